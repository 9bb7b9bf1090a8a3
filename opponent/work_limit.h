// Bounds a search by the nodes it visits; the clock is only a safety cap behind that bound.
#pragma once

#include <chrono>
#include <cstdint>

namespace opponent {

class WorkLimit {
 public:
  WorkLimit(int64_t nodes, int timeBudgetMs)
      : nodes_(nodes), deadline_(std::chrono::steady_clock::now() + std::chrono::milliseconds(timeBudgetMs)) {}
  WorkLimit(int64_t nodes, std::chrono::steady_clock::time_point deadline)
      : nodes_(nodes), deadline_(deadline) {}

  // Counts `work` nodes; false once the work (or, rarely, the time) is used up.
  bool Spend(int64_t work = 1) {
    if (out_) return false;
    nodes_ -= work;
    if (nodes_ < 0) out_ = true;
    if ((++calls_ & 255) == 0 && std::chrono::steady_clock::now() > deadline_) out_ = timedOut_ = true;
    return !out_;
  }
  bool Out() const { return out_; }
  int64_t Left() const { return nodes_ > 0 ? nodes_ : 0; }
  // Counts the work a part did against this bound.
  void Charge(const WorkLimit& part, int64_t given) {
    nodes_ -= given - part.Left();
    out_ = out_ || nodes_ <= 0 || part.TimedOut();
    timedOut_ = timedOut_ || part.TimedOut();
  }
  bool TimedOut() const { return timedOut_; }
  // A fresh work bound for a part of the search, under the same clock.
  WorkLimit Part(int64_t nodes) const {
    WorkLimit part = *this;
    part.nodes_ = nodes;
    part.out_ = timedOut_;
    return part;
  }

 private:
  int64_t nodes_;
  std::chrono::steady_clock::time_point deadline_;
  int64_t calls_ = 0;
  bool out_ = false;
  bool timedOut_ = false;
};

}  // namespace opponent
