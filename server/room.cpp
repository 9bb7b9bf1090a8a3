#include "server/room.h"

#include "server/lobby.h"
#include "server/session.h"

namespace server {

namespace {

namespace websocket = boost::beast::websocket;

// Far beyond a real game (792 moves and a few waits): only endless quit questions get here.
constexpr std::size_t MaxGameSteps = 2048;

net::ServerMessage Message(net::ServerKind kind, int seat = 0) {
  net::ServerMessage message;
  message.Kind = kind;
  message.Seat = seat;
  return message;
}

std::string SeatName(int seat) { return "seat " + std::to_string(seat); }

}  // namespace

Room::Room(Lobby& lobby, std::string code, const net::MatchSettings& settings)
    : lobby_(lobby),
      code_(std::move(code)),
      settings_(settings),
      referee_(settings),
      seats_{SeatState{nullptr, false, false, boost::asio::steady_timer(lobby.Io())},
             SeatState{nullptr, false, false, boost::asio::steady_timer(lobby.Io())}} {}

std::string Room::Where() const { return "room " + CodePrefix(code_); }

void Room::Host(const std::shared_ptr<Session>& session) {
  At(1).Client = session;
  At(1).Taken = true;
  net::ServerMessage room = Message(net::ServerKind::Room);
  room.Code = code_;
  SendTo(1, room);
}

int Room::Seat(const std::shared_ptr<Session>& session, int wanted) {
  if (ended_) return 0;
  int seat = 0;
  if (wanted == 0) {
    if (!At(2).Taken)
      seat = 2;
    else if (At(2).Away)
      seat = 2;
    else if (At(1).Away)
      seat = 1;
  } else if ((wanted == 2 && !At(2).Taken) || (At(wanted).Taken && At(wanted).Away)) {
    seat = wanted;
  }
  if (seat == 0) return 0;
  SeatState& taken = At(seat);
  const bool rejoin = taken.Taken;
  taken.Client = session;
  taken.Taken = true;
  taken.Away = false;
  taken.AwayTimer.cancel();
  if (!rejoin) {
    started_ = true;
    lobby_.Log(Where() + ": " + SeatName(seat) + " joined, the match begins");
    for (int s = 1; s <= 2; ++s) {
      net::ServerMessage start = Message(net::ServerKind::Start, s);
      start.Settings = settings_;
      SendTo(s, start);
    }
    if (At(1).Away) SendTo(2, Message(net::ServerKind::Away, 1));
    return seat;
  }
  lobby_.Log(Where() + ": " + SeatName(seat) + " back");
  if (!started_) {
    net::ServerMessage room = Message(net::ServerKind::Room);
    room.Code = code_;
    SendTo(seat, room);
    return seat;
  }
  Replay(seat);
  Broadcast(Message(net::ServerKind::Back, seat));
  if (At(3 - seat).Away) SendTo(seat, Message(net::ServerKind::Away, 3 - seat));
  return seat;
}

void Room::Replay(int seat) {
  net::ServerMessage start = Message(net::ServerKind::Start, seat);
  start.Settings = settings_;
  SendTo(seat, start);
  net::ServerMessage resume = Message(net::ServerKind::Resume);
  resume.Wins = winsAtGameStart_;
  resume.Step = gameStartStep_;
  SendTo(seat, resume);
  for (const Entry& entry : game_) SendTo(seat, Line(entry));
}

net::ServerMessage Room::Line(const Entry& entry) const {
  net::ServerMessage line =
      Message(entry.IsKey ? net::ServerKind::Key : net::ServerKind::Moved, entry.Seat);
  if (entry.IsKey) {
    line.Byte = entry.A;
  } else {
    line.Col = entry.A;
    line.Row = entry.B;
  }
  return line;
}

bool Room::Playing() const { return started_ && !ended_ && seats_[0].Client && seats_[1].Client; }

std::string Room::OnMessage(int seat, const net::ClientMessage& message) {
  const auto self = shared_from_this();
  const std::array<int, 2> winsBefore = {referee_.Wins(1), referee_.Wins(2)};
  const Phase before = referee_.CurrentPhase();
  switch (message.Kind) {
    case net::ClientKind::Move: {
      if (!Playing()) return {};
      const Verdict verdict = referee_.Move(seat, message.Col, message.Row);
      if (verdict == Verdict::NotYourTurn) return "not-your-turn";
      if (verdict == Verdict::CellTaken) return "cell-taken";
      if (verdict == Verdict::Dropped) return {};
      Record({false, static_cast<uint8_t>(seat), static_cast<uint8_t>(message.Col),
              static_cast<uint8_t>(message.Row)});
      break;
    }
    case net::ClientKind::Key: {
      if (!Playing()) return {};
      if (message.Step > step_) return "malformed";
      if (message.Step < step_ || referee_.Key(seat, message.Byte) != Verdict::Accepted) return {};
      Record({true, static_cast<uint8_t>(seat), message.Byte, 0});
      break;
    }
    case net::ClientKind::Cursor: {
      if (!Playing() || referee_.CurrentPhase() != Phase::Play) return {};
      net::ServerMessage cursor = Message(net::ServerKind::Cursor, seat);
      cursor.Col = message.Col;
      cursor.Row = message.Row;
      SendTo(3 - seat, cursor);
      return {};
    }
    case net::ClientKind::Quit: End(seat, "left by " + SeatName(seat)); return {};
    default: return "malformed";
  }
  if (ended_) return {};
  for (int s = 1; s <= 2; ++s)
    if (referee_.Wins(s) != winsBefore[s - 1])
      lobby_.Log(Where() + ": game won by " + SeatName(s) + " (wins " +
                 std::to_string(referee_.Wins(1)) + "-" + std::to_string(referee_.Wins(2)) + ")");
  const Phase after = referee_.CurrentPhase();
  if (before == Phase::ResultWait && after == Phase::Play) {
    game_.clear();
    gameStartStep_ = step_;
    winsAtGameStart_ = {static_cast<uint32_t>(referee_.Wins(1)),
                        static_cast<uint32_t>(referee_.Wins(2))};
  }
  if (after == Phase::Over) {
    const int quitBy = referee_.QuitBy();
    if (quitBy)
      End(quitBy, "quit by " + SeatName(quitBy));
    else
      End(-1, "match over");
  }
  return {};
}

void Room::Record(const Entry& entry) {
  ++step_;
  game_.push_back(entry);
  Broadcast(Line(entry));
  if (game_.size() > MaxGameSteps) End(0, "game too long");
}

void Room::OnDrop(int seat, const Session* session) {
  if (ended_) return;
  SeatState& dropped = At(seat);
  if (dropped.Client.get() != session) return;
  dropped.Client.reset();
  dropped.Away = true;
  lobby_.Log(Where() + ": " + SeatName(seat) + " away");
  SendTo(3 - seat, Message(net::ServerKind::Away, seat));
  dropped.AwayTimer.expires_after(lobby_.Options().AwayTime);
  dropped.AwayTimer.async_wait([weak = weak_from_this(), seat](boost::system::error_code error) {
    const auto room = weak.lock();
    if (error || !room || !room->At(seat).Away) return;
    room->End(0, SeatName(seat) + " away too long");
  });
}

void Room::End(int quitSeat, const std::string& why, RoomEnd how) {
  if (ended_) return;
  ended_ = true;
  const auto self = shared_from_this();
  const net::ServerMessage last =
      quitSeat >= 0 ? Message(net::ServerKind::Quit, quitSeat) : Message(net::ServerKind::Over);
  const auto code =
      how == RoomEnd::GoingAway ? websocket::close_code::going_away : websocket::close_code::normal;
  for (SeatState& seat : seats_) {
    seat.AwayTimer.cancel();
    if (!seat.Client) continue;
    seat.Client->Send(last);
    seat.Client->Close(code, why);
    seat.Client->Detach();
    seat.Client.reset();
  }
  lobby_.Log(Where() + ": closed, " + why);
  lobby_.RemoveRoom(code_);
}

void Room::Broadcast(const net::ServerMessage& message) {
  for (int seat = 1; seat <= 2; ++seat) SendTo(seat, message);
}

void Room::SendTo(int seat, const net::ServerMessage& message) {
  if (const auto& session = At(seat).Client) session->Send(message);
}

}  // namespace server
