// Work beside the game on a thread of its own; the thread is joined before the next one starts
// and at the program's end, before anything the work may read is torn down.
#include <atomic>
#include <thread>

#include "platform/platform.h"

namespace {

struct Worker {
  std::thread thread;
  std::atomic<bool> done{true};
  bool joinedAtEnd = false;
  ~Worker() { Join(); }
  void Join() {
    if (thread.joinable()) thread.join();
  }
} worker;

}  // namespace

void StartBackgroundWork(std::function<void()> work) {
  if (!worker.joinedAtEnd) {
    AtProgramEnd([] { worker.Join(); });
    worker.joinedAtEnd = true;
  }
  worker.Join();
  worker.done.store(false, std::memory_order_relaxed);
  worker.thread = std::thread([work = std::move(work)] {
    work();
    worker.done.store(true, std::memory_order_release);
  });
}

bool BackgroundWorkDone() { return worker.done.load(std::memory_order_acquire); }
