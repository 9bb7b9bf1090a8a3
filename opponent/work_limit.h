// Bounds a search by the nodes it visits and, in tournament play, by a deadline.
#pragma once

#include <chrono>
#include <cstdint>
#include <optional>

namespace opponent {

using Clock = std::chrono::steady_clock;

// What one whole move may spend, shared by every part of its search. Without a deadline the
// nodes alone decide, so that a search replays exactly.
class MoveBudget {
 public:
  MoveBudget(int64_t nodes, std::optional<Clock::time_point> deadline)
      : left_(nodes), deadline_(deadline) {}

  bool Spend(int64_t work) {
    if (out_) return false;
    left_ -= work;
    used_ += work;
    if (left_ < 0) out_ = true;
    // A leaf can take tens of microseconds to weigh (far more in a sanitized build): reading
    // the clock every 16th call keeps a move within a few milliseconds of its deadline.
    if (deadline_ && (++calls_ & 15) == 0 && Clock::now() > *deadline_) out_ = true;
    return !out_;
  }
  bool Out() const { return out_; }
  int64_t Used() const { return used_; }
  // Whether `nodes` more work, taking `time`, would fit in what is left.
  bool Affords(int64_t nodes, Clock::duration time) const {
    return !out_ && left_ >= nodes && (!deadline_ || Clock::now() + time <= *deadline_);
  }

 private:
  int64_t left_;
  int64_t used_ = 0;
  std::optional<Clock::time_point> deadline_;
  int64_t calls_ = 0;
  bool out_ = false;
};

// The bound of one part of a move's search: its own nodes, within the move's budget.
class WorkLimit {
 public:
  WorkLimit(int64_t nodes, MoveBudget& move)
      : nodes_(nodes), move_(&move), cut_(move.Out()), out_(cut_) {}

  // Counts `work` nodes; false once the part's work or the move's budget is used up.
  bool Spend(int64_t work = 1) {
    if (out_) return false;
    nodes_ -= work;
    if (nodes_ < 0) out_ = true;
    if (!move_->Spend(work)) out_ = cut_ = true;
    return !out_;
  }
  bool Out() const { return out_; }
  int64_t Left() const { return nodes_ > 0 ? nodes_ : 0; }
  // Counts the work a part did against this bound.
  void Charge(const WorkLimit& part, int64_t given) {
    nodes_ -= given - part.Left();
    out_ = out_ || nodes_ <= 0 || part.Cut();
    cut_ = cut_ || part.Cut();
  }
  // The move's whole budget is used up: no part can finish any more.
  bool Cut() const { return cut_; }
  // A fresh work bound for a part of the search, under the same move budget.
  WorkLimit Part(int64_t nodes) const {
    WorkLimit part = *this;
    part.nodes_ = nodes;
    part.cut_ = move_->Out();
    part.out_ = part.cut_;
    return part;
  }

 private:
  int64_t nodes_;
  MoveBudget* move_;
  bool cut_;
  bool out_;
};

}  // namespace opponent
