// Standard input's reader thread and its queue of lines.
#include "platform/input_queue.h"

#if defined(_WIN32)
#include <windows.h>
#else
#include <poll.h>
#include <pthread.h>
#include <unistd.h>

#include <cerrno>
#endif

#include "platform/debug_log.h"

FILE* commandInput = stdin;
void (*lineReadHook)() = nullptr;

namespace {

constexpr size_t QueueCapacity = size_t(1) << 16;
constexpr size_t ReadChunk = 4096;

// The queue: a ring of bytes, guarded by one lock.  Everything here is
// plain static storage without destructors, so that a reader thread still
// blocked in its read when the process ends touches nothing that is gone.
char ring[QueueCapacity];
size_t ringStart = 0;  // index of the oldest byte
size_t ringCount = 0;  // bytes waiting
size_t lineEnds = 0;   // '\n' bytes among them
bool inputEnded = false;
bool queueInUse = false;  // standard input is read through the queue
bool readerStarted = false;

#if defined(_WIN32)
SRWLOCK queueLock = SRWLOCK_INIT;
CONDITION_VARIABLE bytesArrived = CONDITION_VARIABLE_INIT;
CONDITION_VARIABLE spaceFreed = CONDITION_VARIABLE_INIT;
void Lock() { AcquireSRWLockExclusive(&queueLock); }
void Unlock() { ReleaseSRWLockExclusive(&queueLock); }
void Wait(CONDITION_VARIABLE* condition) { SleepConditionVariableSRW(condition, &queueLock, INFINITE, 0); }
void WakeAll(CONDITION_VARIABLE* condition) { WakeAllConditionVariable(condition); }
#else
pthread_mutex_t queueLock = PTHREAD_MUTEX_INITIALIZER;
pthread_cond_t bytesArrived = PTHREAD_COND_INITIALIZER;
pthread_cond_t spaceFreed = PTHREAD_COND_INITIALIZER;
void Lock() { pthread_mutex_lock(&queueLock); }
void Unlock() { pthread_mutex_unlock(&queueLock); }
void Wait(pthread_cond_t* condition) { pthread_cond_wait(condition, &queueLock); }
void WakeAll(pthread_cond_t* condition) { pthread_cond_broadcast(condition); }
#endif

char RingByte(size_t offset) { return ring[(ringStart + offset) % QueueCapacity]; }

// Copies what ReadInputLine(out, size) returns from the front of the ring
// without taking it; the number of bytes.  Called with the lock held.
size_t CopyFront(char* out, size_t size) {
  size_t n = 0;
  while (n + 1 < size && n < ringCount) {
    out[n] = RingByte(n);
    if (out[n++] == '\n') break;
  }
  out[n] = '\0';
  return n;
}

void Drop(size_t n) {
  for (size_t i = 0; i < n; ++i)
    if (RingByte(i) == '\n') --lineEnds;
  ringStart = (ringStart + n) % QueueCapacity;
  ringCount -= n;
}

// Appends with the lock held, waiting for room while the ring is full.
void Append(const char* bytes, size_t length) {
  for (size_t i = 0; i < length; ++i) {
    while (ringCount == QueueCapacity) {
      WakeAll(&bytesArrived);
      Wait(&spaceFreed);
    }
    ring[(ringStart + ringCount) % QueueCapacity] = bytes[i];
    ++ringCount;
    if (bytes[i] == '\n') ++lineEnds;
  }
}

// fgets on a stream other than standard input (or on standard input where
// no reader thread could be started), with the number of bytes stored.
size_t ReadStreamLine(FILE* stream, char* out, size_t size) {
  if (size == 0) return 0;
  size_t n = 0;
  int c;
  while (n + 1 < size && (c = getc(stream)) != EOF) {
    out[n++] = char(c);
    if (c == '\n') break;
  }
  out[n] = '\0';
  return n;
}

#if defined(_WIN32)
// The console and pipes deliver "\r\n" line ends; the runtime's text mode,
// which the engine's reads had before, gave "\n".  A '\r' at the end of a
// read waits for the next one.
DWORD WINAPI ReaderThread(void*) {
  HANDLE input = GetStdHandle(STD_INPUT_HANDLE);
  char chunk[ReadChunk + 1];
  bool heldReturn = false;
  for (;;) {
    DWORD got = 0;
    SetLastError(ERROR_SUCCESS);
    const bool read = input != nullptr && input != INVALID_HANDLE_VALUE &&
                      ReadFile(input, chunk + 1, DWORD(ReadChunk), &got, nullptr) && got > 0;
    // Ctrl+C at a console ends the read that waits, not the input.
    if (!read && GetLastError() == ERROR_OPERATION_ABORTED) continue;
    char* text = chunk + 1;
    size_t length = read ? size_t(got) : 0;
    if (heldReturn && !(length > 0 && text[0] == '\n')) {
      *--text = '\r';
      ++length;
    }
    heldReturn = false;
    size_t kept = 0;
    for (size_t i = 0; i < length; ++i) {
      if (text[i] == '\r' && i + 1 < length && text[i + 1] == '\n') continue;
      if (text[i] == '\r' && i + 1 == length && read) {
        heldReturn = true;
        continue;
      }
      text[kept++] = text[i];
    }
    if (kept > 0) QueueInputBytes(text, kept);
    if (!read) {
      QueueInputEnd();
      return 0;
    }
  }
}
#else
void* ReaderThread(void*) {
  char chunk[ReadChunk];
  for (;;) {
    const ssize_t got = read(0, chunk, sizeof chunk);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) break;
    QueueInputBytes(chunk, size_t(got));
  }
  QueueInputEnd();
  return nullptr;
}
#endif

// Whether standard input is read through the queue; starts the reader.
// Only the engine's thread writes queueInUse and readerStarted.
bool UsesQueue() {
  if (!readerStarted) StartInputReader();
  return queueInUse;
}

}  // namespace

void StartInputReader() {
  if (readerStarted) return;
  readerStarted = true;
  queueInUse = true;
#if defined(_WIN32)
  HANDLE thread = CreateThread(nullptr, 0, ReaderThread, nullptr, 0, nullptr);
  if (thread != nullptr) CloseHandle(thread);
  if (thread == nullptr) queueInUse = false;
#else
  pthread_t thread;
  if (pthread_create(&thread, nullptr, ReaderThread, nullptr) == 0)
    pthread_detach(thread);
  else
    queueInUse = false;
#endif
}

size_t ReadInputLine(char* out, size_t size) {
  if (lineReadHook != nullptr) lineReadHook();
  if (commandInput != stdin || !UsesQueue()) return ReadStreamLine(commandInput, out, size);
  Lock();
  size_t n = 0;
  while (n + 1 < size) {
    while (ringCount == 0 && !inputEnded) Wait(&bytesArrived);
    if (ringCount == 0) break;  // the end of input
    const size_t part = CopyFront(out + n, size - n);
    Drop(part);
    n += part;
    WakeAll(&spaceFreed);
    if (out[n - 1] == '\n') break;
  }
  if (size > 0) out[n] = '\0';
  Unlock();
  return n;
}

LineRead ReadWholeLine(char* out, size_t size) {
  LineRead read = {0, false, false};
  if (size < 2) return read;
  read.length = ReadInputLine(out, size);
  if (read.length > 0 && out[read.length - 1] == '\n') {
    read.ended = true;
    LogInputLine(out, read.length, false);
    return read;
  }
  if (read.length + 1 < size) {  // the last line, or the end of input
    if (read.length > 0) LogInputLine(out, read.length, false);
    return read;
  }
  // out is full: the rest of the line is read and dropped.  Only its line
  // end may come alone, from a line that had just room for its characters.
  char rest[256];
  size_t got;
  while ((got = ReadInputLine(rest, sizeof rest)) > 0) {
    const bool lineEnd = rest[got - 1] == '\n';
    if (got > (lineEnd ? 1u : 0u)) read.cut = true;
    if (lineEnd) {
      read.ended = true;
      break;
    }
  }
  LogInputLine(out, read.length, read.cut);
  return read;
}

bool InputPending() {
  if (commandInput != stdin) return false;
  if (!UsesQueue()) {
#if defined(_WIN32)
    return false;
#else
    struct pollfd watch = {0, POLLIN, 0};
    return poll(&watch, 1, 0) > 0;
#endif
  }
  Lock();
  const bool pending = lineEnds > 0 || inputEnded || ringCount == QueueCapacity;
  Unlock();
  return pending;
}

bool PeekWholeLine(char* out, size_t size) {
  if (size == 0) return false;
  out[0] = '\0';
  if (commandInput != stdin || !UsesQueue()) return false;
  Lock();
  size_t length = 0;  // the characters of the first line, without its end
  while (length < ringCount && RingByte(length) != '\n') ++length;
  const bool whole = length < ringCount || (inputEnded && length > 0);
  const bool ready = whole && length + 1 <= size;
  if (ready) CopyFront(out, size);
  Unlock();
  return ready;
}

void QueueInputBytes(const char* bytes, size_t length) {
  Lock();
  Append(bytes, length);
  WakeAll(&bytesArrived);
  Unlock();
}

void QueueInputEnd() {
  Lock();
  inputEnded = true;
  WakeAll(&bytesArrived);
  Unlock();
}

void ResetInputQueue() {
  Lock();
  ringStart = ringCount = lineEnds = 0;
  inputEnded = false;
  Unlock();
  readerStarted = true;
  queueInUse = true;
}
