/*
 * Keeps the open rooms by code and the admitted sessions by address, and enforces the cap on both.
 * The lobby shares ownership of its rooms but holds sessions weakly, so an entry does not keep a
 * connection alive. The maps have no lock and belong to the network thread; the session count is
 * copied into an atomic for other threads.
 */
#include "server/lobby.h"

#include <sys/random.h>

#include <cerrno>
#include <cstdio>
#include <vector>

#include "server/room.h"
#include "server/session.h"

namespace server {

namespace {

constexpr std::size_t LoggedCodeCharacters = 4;

// 64 bits from the kernel's random source; none when it cannot give them.
bool RandomBits(uint64_t& bits) {
  auto* out = reinterpret_cast<unsigned char*>(&bits);
  std::size_t done = 0;
  while (done < sizeof bits) {
    const ssize_t got = getrandom(out + done, sizeof bits - done, 0);
    // A signal may interrupt the call before it delivers bytes; that is a retry, not a failure.
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) return false;
    done += static_cast<std::size_t>(got);
  }
  return true;
}

}  // namespace

std::string CodePrefix(const std::string& code) { return code.substr(0, LoggedCodeCharacters); }

Lobby::Lobby(boost::asio::io_context& io, const ServerOptions& options)
    : io_(io), options_(options) {}

// Rooms are built with a reference to this lobby, so the map lets go of them while the other
// members still exist.
Lobby::~Lobby() { rooms_.clear(); }

void Lobby::Log(const std::string& line) const {
  if (options_.Log)
    options_.Log(line);
  else
    std::fprintf(stderr, "kivirivi-server: %s\n", line.c_str());
}

std::shared_ptr<Room> Lobby::OpenRoom(const net::MatchSettings& settings) {
  if (rooms_.size() >= options_.MaxRooms) return nullptr;
  std::string code;
  do {
    uint64_t bits = 0;
    // The caller gets no room here either, just as at the cap.
    if (!RandomBits(bits)) return nullptr;
    code = net::FormatRoomCode(bits);
  } while (rooms_.count(code) != 0);
  // The loop has drawn codes until one was unused, so the emplace below cannot meet a duplicate.
  auto room = std::make_shared<Room>(*this, code, settings);
  rooms_.emplace(code, room);
  Log("room " + CodePrefix(code) + " opened (rooms open: " + std::to_string(rooms_.size()) + ")");
  return room;
}

std::shared_ptr<Room> Lobby::FindRoom(const std::string& code) const {
  const auto found = rooms_.find(code);
  return found == rooms_.end() ? nullptr : found->second;
}

void Lobby::RemoveRoom(const std::string& code) { rooms_.erase(code); }

void Lobby::ClearRooms() { rooms_.clear(); }

bool Lobby::AdmitSession(const std::shared_ptr<Session>& session) {
  if (sessions_.size() >= options_.MaxConnections) return false;
  sessions_.emplace(session.get(), session);
  // Must follow each change of the map, or SessionCount reports an old number.
  sessionCount_ = sessions_.size();
  return true;
}

void Lobby::ForgetSession(Session* session) {
  sessions_.erase(session);
  sessionCount_ = sessions_.size();
}

void Lobby::CloseAll() {
  // Works on a copy, because a room removed from the map while it ends would upset a loop over the
  // map itself.
  std::vector<std::shared_ptr<Room>> rooms;
  for (const auto& entry : rooms_) rooms.push_back(entry.second);
  for (const auto& room : rooms) room->End(0, "server stopping", RoomEnd::GoingAway);
  std::vector<std::shared_ptr<Session>> sessions;
  for (const auto& entry : sessions_)
    if (auto session = entry.second.lock()) sessions.push_back(session);
  for (const auto& session : sessions)
    session->Close(boost::beast::websocket::close_code::going_away, "server stopping");
}

}  // namespace server
