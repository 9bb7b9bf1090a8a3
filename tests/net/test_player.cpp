/*
 * Turns the client's polled events into blocking reads, so a test can be written as a script of
 * sends and expected lines. Every read goes through one queue, since a single poll can yield
 * several events and those not yet asked for must keep their order. The step count changes as an
 * event leaves the queue, so it covers what the test has read, not what has arrived.
 */
#include "tests/net/test_player.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

namespace testing_net {

namespace {
// Far beyond what a loaded machine needs on loopback; reached only when something is wrong.
constexpr auto EventBound = std::chrono::seconds(20);
}  // namespace

// Takes the Connected event off the queue, so the first Next() gives a message.
TestPlayer::TestPlayer(uint16_t port) : client_(std::make_unique<net::Client>()) {
  client_->Connect("127.0.0.1", port);
  const net::ClientEvent event = NextEvent();
  EXPECT_EQ(event.Type, net::ClientEvent::Kind::Connected) << event.Reason;
}

// On a timeout it returns a made-up Failed event, which lets loops such as WaitForEnd stop instead
// of hanging.
net::ClientEvent TestPlayer::NextEvent() {
  const auto deadline = std::chrono::steady_clock::now() + EventBound;
  while (pending_.empty() && std::chrono::steady_clock::now() < deadline) {
    for (auto& event : client_->Poll()) pending_.push_back(std::move(event));
    if (pending_.empty()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  if (pending_.empty()) {
    ADD_FAILURE() << "no event from the server";
    return {net::ClientEvent::Kind::Failed, {}, "no event"};
  }
  net::ClientEvent event = std::move(pending_.front());
  pending_.pop_front();
  if (event.Type == net::ClientEvent::Kind::Received &&
      (event.Message.Kind == net::ServerKind::Moved || event.Message.Kind == net::ServerKind::Key))
    ++step_;
  // A resume replaces the count: with Step 4, the next MOVED or KEY read makes it 5.
  if (event.Type == net::ClientEvent::Kind::Received &&
      event.Message.Kind == net::ServerKind::Resume)
    step_ = static_cast<int>(event.Message.Step);
  return event;
}

net::ServerMessage TestPlayer::Next() {
  const net::ClientEvent event = NextEvent();
  EXPECT_EQ(event.Type, net::ClientEvent::Kind::Received) << event.Reason;
  return event.Message;
}

void TestPlayer::Expect(const std::string& line) {
  EXPECT_EQ(net::FormatServerMessage(Next()), line);
}

// The time bound applies to each event, not to the whole wait.
net::ClientEvent TestPlayer::WaitForEnd(std::deque<std::string>* before) {
  for (;;) {
    net::ClientEvent event = NextEvent();
    if (event.Type != net::ClientEvent::Kind::Received) return event;
    if (before) before->push_back(net::FormatServerMessage(event.Message));
  }
}

std::string TestPlayer::HostRoom(const std::string& settings) {
  Send("HOST 1 " + settings);
  const net::ServerMessage room = Next();
  EXPECT_EQ(room.Kind, net::ServerKind::Room);
  return room.Code;
}

// The echo must be the very next unread message; anything queued before it fails the test.
void TestPlayer::Move(int seat, int col, int row) {
  Send("MOVE " + std::to_string(col) + " " + std::to_string(row));
  Expect("MOVED " + std::to_string(seat) + " " + std::to_string(col) + " " + std::to_string(row));
}

}  // namespace testing_net
