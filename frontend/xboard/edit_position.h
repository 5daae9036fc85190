// Edit mode: setting up a position piece by piece.
#pragma once

// Reads the pieces up to "." (or the end of input) and shows the board; a
// board no game can reach is answered with "tellusererror Illegal position".
void EditPosition();
void PlacePieceFromText(const char* text);
// The board is one no game can reach: a seventeenth piece of a colour or a
// second king was given (setUpOverfilled), a king is missing, a pawn stands
// on the first or last rank, or the side not to move is in check.  The
// engine neither searches it nor takes moves on it.
bool SetUpImpossible();
