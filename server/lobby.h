// The server's rooms and connections on its one network thread: codes, caps and the log.
#pragma once

#include <atomic>
#include <boost/asio/io_context.hpp>
#include <memory>
#include <string>
#include <unordered_map>

#include "net/protocol.h"
#include "server/server.h"

namespace server {

class Room;
class Session;

class Lobby {
 public:
  Lobby(boost::asio::io_context& io, const ServerOptions& options);
  ~Lobby();

  boost::asio::io_context& Io() { return io_; }
  const ServerOptions& Options() const { return options_; }
  void Log(const std::string& line) const;

  // A new room with a fresh code, or none when the cap is reached.
  std::shared_ptr<Room> OpenRoom(const net::MatchSettings& settings);
  std::shared_ptr<Room> FindRoom(const std::string& code) const;
  void RemoveRoom(const std::string& code);
  // Once the network thread has ended: the rooms go while their timers' context still exists.
  void ClearRooms();

  // False when the connection cap is reached.
  bool AdmitSession(const std::shared_ptr<Session>& session);
  void ForgetSession(Session* session);
  // Readable from any thread.
  std::size_t SessionCount() const { return sessionCount_; }
  // Every room ends, every connection closes.
  void CloseAll();

 private:
  boost::asio::io_context& io_;
  ServerOptions options_;
  std::unordered_map<std::string, std::shared_ptr<Room>> rooms_;
  std::unordered_map<Session*, std::weak_ptr<Session>> sessions_;
  std::atomic<std::size_t> sessionCount_{0};
};

// The first characters of a code: enough to follow a room in the log, far too few to join it.
std::string CodePrefix(const std::string& code);

}  // namespace server
