// Helper search threads: made when the count is set, idle between searches,
// woken with a copy of the main thread's root for every search.
#include "search/threads.h"

#include <atomic>
#include <condition_variable>
#include <cstdlib>
#include <mutex>
#include <thread>

#include "board/move_list.h"
#include "board/position.h"
#include "search/busy_moves.h"
#include "search/search_node.h"
#include "search/transposition.h"
#include "search/variation.h"

THREAD_OWNED bool helperThread = false;
THREAD_OWNED int helperIndex = 0;

namespace {

// Moves of a helper's line that the main thread can take over; a longer
// line is cut there.
constexpr int SharedLineLength = 128;

struct Helper {
  std::thread thread;
  StateBlock position[PositionBlockCount];  // the helper's own copy of the position
  std::atomic<uint32_t> nodes{0};
  std::atomic<uint16_t> deepestPly{0};
  bool ready = false;
  // The last iteration it completed in the running search (depth 0: none).
  std::mutex lineMutex;
  int lineDepth = 0;
  Score lineScore = 0;
  int lineLength = 0;
  PathMove line[SharedLineLength];
};

// The helpers' common state, made once and never destroyed: a helper may
// still wait on it while the process ends.
struct HelperPool {
  std::mutex mutex;
  std::condition_variable wake;  // a search to start, or the end
  std::condition_variable idle;  // a helper became ready or finished its search
  uint64_t generation = 0;       // counts the searches started
  int busy = 0;                  // helpers still searching
  int helperCount = 0;
  int maxDepth = 1;
  RootSearch search = nullptr;
  bool quit = false;
  std::atomic<bool> stop{false};
  Helper* helpers[MaxSearchThreads] = {};
};

HelperPool& Pool() {
  static HelperPool* pool = new HelperPool;
  return *pool;
}

THREAD_OWNED Helper* ownHelper = nullptr;

void Publish() {
  ownHelper->nodes.store(searchStats.nodes - searchStats.nodeCredit, std::memory_order_relaxed);
  ownHelper->deepestPly.store(deepestPly, std::memory_order_relaxed);
}

// The helper's clock check: its progress for the main thread's reports, and
// the main thread's stop, which aborts the helper's search at once (the
// quiescence search, too, which a stop alone lets finish its captures): the
// main thread waits for every helper before it answers, and nothing of a
// stopped helper's search is used.
void HelperPoll() {
  Publish();
  if (Pool().stop.load(std::memory_order_relaxed)) {
    stopSearch = 1;
    searchAborted = 1;
  }
}

void HelperLoop(Helper* helper, int index) {
  HelperPool& pool = Pool();
  helperThread = true;
  helperIndex = index;
  ownHelper = helper;
  searchPollHook = HelperPoll;
  GetPositionBlocks(helper->position);
  std::unique_lock<std::mutex> lock(pool.mutex);
  helper->ready = true;
  pool.idle.notify_all();
  uint64_t seen = pool.generation;
  for (;;) {
    pool.wake.wait(lock, [&] { return pool.quit || pool.generation != seen; });
    if (pool.quit) break;
    seen = pool.generation;
    const int depth = pool.maxDepth;
    const RootSearch search = pool.search;
    lock.unlock();
    deepestPly = ply;
    Move move;
    Score score = 0;
    search(int8_t(depth), move, score);
    Publish();
    lock.lock();
    if (--pool.busy == 0) pool.idle.notify_all();
  }
  lock.unlock();
  ReleaseMoveListPool();
  ReleasePathMovePool();
}

// Ends every helper; they are idle, or stop at their next clock check.
void EndHelpers() {
  HelperPool& pool = Pool();
  {
    std::lock_guard<std::mutex> lock(pool.mutex);
    pool.quit = true;
  }
  pool.wake.notify_all();
  for (int i = 0; i < pool.helperCount; ++i) {
    pool.helpers[i]->thread.join();
    delete pool.helpers[i];
    pool.helpers[i] = nullptr;
  }
  std::lock_guard<std::mutex> lock(pool.mutex);
  pool.quit = false;
  pool.helperCount = 0;
}

void EndAtExit() {
  if (!helperThread) EndSearchThreads();
}

}  // namespace

int SearchThreads() { return Pool().helperCount + 1; }

int SetSearchThreads(int count) {
  HelperPool& pool = Pool();
  if (!SearchThreadsSupported || count < 1) count = 1;
  if (count > MaxSearchThreads) count = MaxSearchThreads;
  const int helpers = count - 1;
  if (helpers == pool.helperCount) return count;
  static const bool endRegistered = atexit(EndAtExit) == 0;
  (void)endRegistered;
  EndHelpers();
  std::unique_lock<std::mutex> lock(pool.mutex);
  for (int i = 0; i < helpers; ++i) {
    Helper* helper = new Helper;
    pool.helpers[i] = helper;
    helper->thread = std::thread(HelperLoop, helper, i + 1);
    pool.helperCount = i + 1;
  }
  pool.idle.wait(lock, [&] {
    for (int i = 0; i < pool.helperCount; ++i)
      if (!pool.helpers[i]->ready) return false;
    return true;
  });
  return pool.helperCount + 1;
}

void StartHelpers(int maxDepth, RootSearch search) {
  HelperPool& pool = Pool();
  busyMarking = pool.helperCount > 0;
  if (pool.helperCount == 0) return;
  StateBlock root[PositionBlockCount];
  GetPositionBlocks(root);
  pool.stop.store(false, std::memory_order_relaxed);
  {
    std::lock_guard<std::mutex> lock(pool.mutex);
    for (int i = 0; i < pool.helperCount; ++i) {
      Helper* helper = pool.helpers[i];
      CopyPositionBlocks(helper->position, root);
      helper->nodes.store(0, std::memory_order_relaxed);
      helper->deepestPly.store(0, std::memory_order_relaxed);
      std::lock_guard<std::mutex> lineLock(helper->lineMutex);
      helper->lineDepth = 0;
    }
    __atomic_store_n(&deepestHelperIteration, 0, __ATOMIC_RELAXED);
    pool.maxDepth = maxDepth;
    pool.search = search;
    pool.busy = pool.helperCount;
    ++pool.generation;
  }
  pool.wake.notify_all();
}

void StopHelpers() {
  HelperPool& pool = Pool();
  if (pool.helperCount == 0) return;
  pool.stop.store(true, std::memory_order_relaxed);
  std::unique_lock<std::mutex> lock(pool.mutex);
  pool.idle.wait(lock, [&] { return pool.busy == 0; });
}

void PublishIteration(int depth, Score score, const PathMove* line) {
  Helper* helper = ownHelper;
  {
    std::lock_guard<std::mutex> lock(helper->lineMutex);
    int n = 0;
    for (const PathMove* node = line; node != nullptr && n < SharedLineLength; node = node->next, ++n) {
      helper->line[n] = *node;
      helper->line[n].next = nullptr;
    }
    helper->lineLength = n;
    helper->lineScore = score;
    helper->lineDepth = depth;
  }
  int deepest = __atomic_load_n(&deepestHelperIteration, __ATOMIC_RELAXED);
  while (deepest < depth && !__atomic_compare_exchange_n(&deepestHelperIteration, &deepest, depth, true,
                                                         __ATOMIC_RELEASE, __ATOMIC_RELAXED)) {
  }
}

int TakeDeeperIteration(int depth, Score& score, PathMove*& line) {
  HelperPool& pool = Pool();
  if (__atomic_load_n(&deepestHelperIteration, __ATOMIC_ACQUIRE) <= depth) return 0;
  Helper* chosen = nullptr;
  int chosenDepth = depth;
  Score chosenScore = 0;
  for (int i = 0; i < pool.helperCount; ++i) {
    Helper* helper = pool.helpers[i];
    std::lock_guard<std::mutex> lock(helper->lineMutex);
    if (helper->lineLength == 0) continue;
    if (helper->lineDepth > chosenDepth || (helper->lineDepth == chosenDepth && chosen != nullptr &&
                                            helper->lineScore > chosenScore)) {
      chosen = helper;
      chosenDepth = helper->lineDepth;
      chosenScore = helper->lineScore;
    }
  }
  if (chosen == nullptr) return 0;
  // The chosen helper may have completed a further iteration since.
  std::lock_guard<std::mutex> lock(chosen->lineMutex);
  PathMove** slot = &line;
  for (int n = 0; n < chosen->lineLength; ++n) {
    PathMove* node = NewPathMove();
    *node = chosen->line[n];
    node->next = nullptr;
    *slot = node;
    slot = &node->next;
  }
  score = chosen->lineScore;
  return chosen->lineDepth;
}

uint32_t HelperNodes() {
  HelperPool& pool = Pool();
  uint32_t total = 0;
  for (int i = 0; i < pool.helperCount; ++i) total += pool.helpers[i]->nodes.load(std::memory_order_relaxed);
  return total;
}

uint16_t HelperDeepestPly() {
  HelperPool& pool = Pool();
  uint16_t deepest = 0;
  for (int i = 0; i < pool.helperCount; ++i) {
    const uint16_t d = pool.helpers[i]->deepestPly.load(std::memory_order_relaxed);
    if (d > deepest) deepest = d;
  }
  return deepest;
}

void EndSearchThreads() {
  HelperPool& pool = Pool();
  if (pool.helperCount == 0) return;
  pool.stop.store(true, std::memory_order_relaxed);
  EndHelpers();
}
