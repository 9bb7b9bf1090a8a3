// A WebSocket client of the online play server that runs its network on a thread of its own:
// the game's main loop sends and polls without ever waiting for the network.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "net/protocol.h"

namespace net {

struct ClientEvent {
  enum class Kind {
    Connected,  // the server's HELLO of our version arrived: send HOST or JOIN now
    Received,   // Message holds a message of the server
    Closed,     // the connection ended; Reason says how (the server's close reason, if any)
    Failed,     // no connection, a lost one, or a server we cannot talk to; Reason says why
  };
  Kind Type = Kind::Closed;
  ServerMessage Message;
  std::string Reason;
};

// After Closed or Failed no further event comes; a new Client connects again.
class Client {
 public:
  Client();
  ~Client();  // closes the connection and joins the thread, within a bounded time
  Client(const Client&) = delete;
  Client& operator=(const Client&) = delete;

  // Starts connecting; the outcome arrives as an event. Once per Client.
  void Connect(const std::string& host, uint16_t port);
  // Queued in order; sent once connected. Thread-safe.
  void Send(const ClientMessage& message);
  // The raw text of one frame, for tests that send what no codec would.
  void SendText(std::string text);
  // A clean close (a Closed event follows).
  void Close();
  // Every event since the last call, in order. Thread-safe.
  std::vector<ClientEvent> Poll();

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace net
