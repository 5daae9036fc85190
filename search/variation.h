// PathMove chains: the best lines of the search.
#pragma once

#include <cstring>

#include "board/move_text.h"
#include "board/position.h"
#include "board/types.h"

extern THREAD_OWNED uint16_t allocatedPathMoves;

// A new node with next = none; prints the allocation error and ends the
// process when the heap is exhausted.
PathMove* NewPathMove();
// Releases node and every node after it; nothing for none.
void FreeVariation(PathMove* node);
// Releases the calling thread's recycled nodes (a search thread that ends).
void ReleasePathMovePool();

// Most lines the search builds are thrown away before one is printed, so
// the search gives a node its move and what the move's text depends on (the
// piece moving on the current board, the text modes of the moment), and the
// text is written only when the line is printed.  A node whose text is
// written (the root's lines) keeps it in text, as before.
// LineTextMarked: the '.' of a line from the quiescence search before the
// text; LineTextShortened: the text lost its seventh character to such a
// mark that was taken away again.
enum : uint8_t { LineTextPending = 1, LineTextMarked = 2, LineTextShortened = 4 };

// The node's move, its text to be written when the line is printed.
inline void SetLineMove(PathMove* node, const Move& move) {
  node->move = move;
  node->textMover = board[move.from];
  node->textContext = MoveTextContext();
  node->textState = LineTextPending;
}

inline bool IsQuiesceLine(const PathMove* line) {
  return (line->textState & LineTextPending) ? (line->textState & LineTextMarked) != 0 : line->text[0] == '.';
}

// Marks the first move of a line that came back from the quiescence search.
inline void MarkQuiesceLine(PathMove* line) {
  if (line == nullptr || IsQuiesceLine(line)) return;
  if (line->textState & LineTextPending) {
    line->textState |= LineTextMarked | LineTextShortened;
    return;
  }
  memmove(line->text + 1, line->text, 6);
  line->text[0] = '.';
  line->text[7] = 0;
}

// Takes the mark away (the line is followed at full width again).
inline void UnmarkLine(PathMove* line) {
  if (line->textState & LineTextPending) {
    line->textState &= uint8_t(~LineTextMarked);
    return;
  }
  memmove(line->text, line->text + 1, 6);
  line->text[6] = ' ';
  line->text[7] = 0;
}

// The node's text as a line shows it: 7 characters and a zero.
void WriteLineText(const PathMove* node, char* text);
