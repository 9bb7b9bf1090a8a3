// Work beside the game on a thread of its own; the thread is joined before the next one starts
// and at the program's end, before anything the work may read is torn down.
#include <atomic>
#include <thread>

#include "platform/platform.h"

namespace {

struct Worker {
  std::thread Thread;
  std::atomic<bool> Done{true};
  bool JoinedAtEnd = false;
  ~Worker() { Join(); }
  void Join() {
    if (Thread.joinable()) Thread.join();
  }
} worker;

}  // namespace

void StartBackgroundWork(std::function<void()> work) {
  if (!worker.JoinedAtEnd) {
    AtProgramEnd([] { worker.Join(); });
    worker.JoinedAtEnd = true;
  }
  worker.Join();
  worker.Done.store(false, std::memory_order_relaxed);
  worker.Thread = std::thread([work = std::move(work)] {
    work();
    worker.Done.store(true, std::memory_order_release);
  });
}

bool BackgroundWorkDone() { return worker.Done.load(std::memory_order_acquire); }
