// The online play server, to run as kivirivi-server or inside the game (kivirivi --host).
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace server {

struct ServerOptions {
  std::string Address = "127.0.0.1";
  uint16_t Port = 0;  // 0: a free port of the system's choice
  std::size_t MaxRooms = 10000;
  std::size_t MaxConnections = 25000;
  // How long a dropped player's seat is kept.
  std::chrono::milliseconds AwayTime = std::chrono::seconds(60);
  // One line a room event; empty: standard error.
  std::function<void(const std::string&)> Log;
};

class RunningServer {
 public:
  struct State;
  explicit RunningServer(std::unique_ptr<State> state);
  ~RunningServer();  // stops it
  RunningServer(const RunningServer&) = delete;
  RunningServer& operator=(const RunningServer&) = delete;

  uint16_t Port() const;
  // Ends every match (QUIT 0 and a close to each client) and the server's thread, within a
  // bounded time. Safe to call more than once and from any thread but the server's.
  void Stop();

 private:
  std::unique_ptr<State> state_;
};

// Listens and serves on a thread of its own. Throws std::runtime_error when the address
// cannot be bound.
std::unique_ptr<RunningServer> StartServer(const ServerOptions& options);

}  // namespace server
