// Edit mode: setting up a position piece by piece.
#pragma once

void EditPosition();
void PlacePieceFromText(const char* text);
