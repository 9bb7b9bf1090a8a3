// One room: two seats, the match's referee, the current game's replay and the away timers.
#pragma once

#include <array>
#include <boost/asio/steady_timer.hpp>
#include <memory>
#include <string>
#include <vector>

#include "net/protocol.h"
#include "server/referee.h"

namespace server {

class Lobby;
class Session;

enum class RoomEnd { Normal, GoingAway };

class Room : public std::enable_shared_from_this<Room> {
 public:
  Room(Lobby& lobby, std::string code, const net::MatchSettings& settings);

  const std::string& Code() const { return code_; }
  // Seat 1 for the host; the joiner's seat, or 0 when no seat is free for it.
  int Seat(const std::shared_ptr<Session>& session, int wanted);
  void Host(const std::shared_ptr<Session>& session);
  // An empty reason: fine; otherwise the ERROR reason for which the sender is closed.
  std::string OnMessage(int seat, const net::ClientMessage& message);
  void OnDrop(int seat, const Session* session);
  // The match ends: QUIT <seat> (0: by the server) or OVER (seat -1) to both, then the room closes.
  void End(int quitSeat, const std::string& why, RoomEnd how = RoomEnd::Normal);

 private:
  struct SeatState {
    std::shared_ptr<Session> Client;
    bool Taken = false;
    bool Away = false;
    boost::asio::steady_timer AwayTimer;
  };
  // A MOVED (Seat 1..2, Col, Row) or KEY (Byte) line of the current game.
  struct Entry {
    bool IsKey;
    uint8_t Seat, A, B;
  };

  SeatState& At(int seat) { return seats_[seat - 1]; }
  bool Playing() const;
  void Broadcast(const net::ServerMessage& message);
  void SendTo(int seat, const net::ServerMessage& message);
  void Record(const Entry& entry);
  void Replay(int seat);
  net::ServerMessage Line(const Entry& entry) const;
  std::string Where() const;

  Lobby& lobby_;
  std::string code_;
  net::MatchSettings settings_;
  Referee referee_;
  std::array<SeatState, 2> seats_;
  bool started_ = false;
  bool ended_ = false;
  std::vector<Entry> game_;
  uint32_t step_ = 0, gameStartStep_ = 0;
  std::array<uint32_t, 2> winsAtGameStart_{};
};

}  // namespace server
