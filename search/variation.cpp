// PathMove chains.  Freed nodes go to a free list and are handed out again,
// so the search reaches the heap only while the pool grows.
#include "search/variation.h"

#include <cstdlib>

#include "platform/platform.h"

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
  node->text[0] = 0;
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
