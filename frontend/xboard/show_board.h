// The board diagram.
#pragma once

void ShowBoard();
