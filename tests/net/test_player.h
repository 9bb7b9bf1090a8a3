// A scripted player for the server tests: a native client and waits with a generous bound.
#pragma once

#include <cstdint>
#include <deque>
#include <memory>
#include <string>

#include "net/client.h"
#include "net/protocol.h"

namespace testing_net {

class TestPlayer {
 public:
  // Connects and waits for the server's greeting.
  explicit TestPlayer(uint16_t port);

  void Send(const std::string& text) { client_->SendText(text); }
  // The next message of the server; a failed test when the connection ends or none comes.
  net::ServerMessage Next();
  // The next message, which must be this line.
  void Expect(const std::string& line);
  // The final event (Closed or Failed), after any messages, which are returned in `before`.
  net::ClientEvent WaitForEnd(std::deque<std::string>* before = nullptr);
  // Drops the connection without a close handshake, as a killed program does.
  void Vanish() { client_.reset(); }

  std::string HostRoom(const std::string& settings = "3 1 2 1 0 1 1 41696e6f 42656e");
  int Step() const { return step_; }
  // MOVE and the echo that must follow to this seat.
  void Move(int seat, int col, int row);

 private:
  net::ClientEvent NextEvent();

  std::unique_ptr<net::Client> client_;
  std::deque<net::ClientEvent> pending_;
  int step_ = 0;
};

}  // namespace testing_net
