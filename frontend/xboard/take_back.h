// "undo" and "remove".
#pragma once

void TakeBack(const char* text);
