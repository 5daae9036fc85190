// PathMove chains.  Freed nodes go to a free list and are handed out again,
// so the search reaches the heap only while the pool grows.
#include "search/variation.h"

#include <cstdlib>

#include "platform/platform.h"

// Supplies and recycles the nodes of move lines through a per-thread free list, counts the nodes
// in use, and produces a node's text from its stored move when asked.
THREAD_OWNED uint16_t allocatedPathMoves = 0;

namespace {
THREAD_OWNED PathMove* freeNodes = nullptr;
}

PathMove* NewPathMove() {
  PathMove* node = freeNodes;
  if (node != nullptr) {
    freeNodes = node->next;
  } else {
    node = static_cast<PathMove*>(malloc(sizeof(PathMove)));
    if (node == nullptr) {
      Print("ERROR: malloc van ptr mislukt\n");
      EndProcess(1);
    }
  }
  // A recycled node still holds old data; textMover and textContext may stay stale because they
  // are read only while LineTextPending is set.
  node->text[0] = 0;
  node->textState = 0;
  node->move = NoMove;
  node->next = nullptr;
  allocatedPathMoves++;
  return node;
}

void FreeVariation(PathMove* node) {
  if (node == nullptr) return;
  PathMove* last = node;
  allocatedPathMoves--;
  while (last->next != nullptr) {
    last = last->next;
    allocatedPathMoves--;
  }
  // The chain's own links serve as free-list links, so only its tail needs joining.
  last->next = freeNodes;
  freeNodes = node;
}

void ReleasePathMovePool() {
  while (freeNodes != nullptr) {
    PathMove* next = freeNodes->next;
    free(freeNodes);
    freeNodes = next;
  }
}

void WriteLineText(const PathMove* node, char* text) {
  if (!(node->textState & LineTextPending)) {
    memcpy(text, node->text, MoveTextLength + 1);
    return;
  }
  WriteMoveTextAs(node->move, node->textMover, node->textContext, text);
  if (node->textState & LineTextMarked) {
    // Text abcdefg becomes .abcdef, losing its seventh character.
    memmove(text + 1, text, 6);
    text[0] = '.';
  } else if (node->textState & LineTextShortened) {
    // After unmarking, abcdefg reads abcdef and a blank, just as UnmarkLine leaves written text.
    text[6] = ' ';
  }
  text[7] = 0;
}
