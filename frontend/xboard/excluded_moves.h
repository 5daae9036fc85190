// The root moves an analysis leaves out: xboard's "exclude" and "include".
// They belong to the position they were given in; any other position (a
// move, "undo", "new", edit mode) starts again with every move.
#pragma once

// "exclude MOVE", "exclude all", "include MOVE", "include all" from
// inputLine (exclude: the first word is "exclude").
void CommandExclude(bool exclude);
// The root filter of the next analysis: the legal moves not excluded (none
// listed where nothing is excluded).  False when every move is excluded:
// there is nothing to analyse until one is included again.
bool FilterExcludedMoves();
// Every move counts again.
void ClearExcludedMoves();
