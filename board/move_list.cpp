// Move lists: recycled fixed-size blocks behind the generators' heap lists.
#include "board/move_list.h"

#include <cstdlib>

#include "platform/platform.h"

THREAD_OWNED uint16_t allocatedMoveLists = 0;
THREAD_OWNED uint32_t generatorCalls = 0;
THREAD_OWNED uint32_t movesGenerated = 0;
void* (*moveListAllocator)(size_t bytes) = malloc;

namespace {

// Every list is preceded by a header; freed blocks of the standard capacity
// wait on a free list for the next generator call.
struct BlockHeader {
  BlockHeader* next;
  size_t capacity;
};
static_assert(sizeof(BlockHeader) % alignof(Move) == 0, "moves follow the header");

THREAD_OWNED BlockHeader* freeBlocks = nullptr;

inline Move* MovesOf(BlockHeader* header) { return reinterpret_cast<Move*>(header + 1); }
inline BlockHeader* HeaderOf(Move* list) { return reinterpret_cast<BlockHeader*>(list) - 1; }

}  // namespace

Move* AllocateMoveList(int count) {
  BlockHeader* header;
  if (count <= MoveBufferSize && freeBlocks != nullptr) {
    header = freeBlocks;
    freeBlocks = header->next;
  } else {
    const size_t capacity = count <= MoveBufferSize ? size_t(MoveBufferSize) : size_t(count);
    header = static_cast<BlockHeader*>(moveListAllocator(sizeof(BlockHeader) + capacity * sizeof(Move)));
    if (header == nullptr) {
      PrintText("ERROR: malloc van ptr mislukt\n");
      EndProcess(1);
    }
    header->capacity = capacity;
  }
  header->next = nullptr;
  ++allocatedMoveLists;
  return MovesOf(header);
}

void FreeMoveList(Move* list) {
  if (list == nullptr) return;
  BlockHeader* header = HeaderOf(list);
  --allocatedMoveLists;
  if (header->capacity == size_t(MoveBufferSize)) {
    header->next = freeBlocks;
    freeBlocks = header;
  } else {
    free(header);
  }
}

void ReleaseMoveListPool() {
  while (freeBlocks != nullptr) {
    BlockHeader* next = freeBlocks->next;
    free(freeBlocks);
    freeBlocks = next;
  }
}
