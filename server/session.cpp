#include "server/session.h"

#include <algorithm>

#include "server/lobby.h"
#include "server/room.h"

namespace server {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;
namespace websocket = beast::websocket;
using tcp = asio::ip::tcp;
using namespace std::chrono_literals;

namespace {
constexpr auto HandshakeTimeout = 10s;
// A silent client is pinged at half this time and dropped at the end of it.
constexpr auto IdleTimeout = 20s;
constexpr auto FirstMessageTimeout = 10s;
// Frames up to this size are read whole, so that a too large one can still be told why.
constexpr std::size_t ReadLimit = 4096;
constexpr std::size_t MaxRequestHeader = 8192;
// A client that reads less than this behind is too slow to keep.
constexpr std::size_t MaxOutboxBytes = 64 * 1024;
constexpr double RateBurst = 100;
constexpr double RatePerSecond = 20;
}  // namespace

Session::Session(tcp::socket socket, Lobby& lobby)
    : lobby_(lobby),
      ws_(std::move(socket)),
      firstMessageTimer_(lobby.Io()),
      tokens_(RateBurst),
      lastRefill_(std::chrono::steady_clock::now()) {}

Session::~Session() { lobby_.ForgetSession(this); }

void Session::Start() {
  beast::error_code ignored;
  beast::get_lowest_layer(ws_).socket().set_option(tcp::no_delay(true), ignored);
  request_.header_limit(MaxRequestHeader);
  request_.body_limit(0);
  beast::get_lowest_layer(ws_).expires_after(HandshakeTimeout);
  http::async_read(beast::get_lowest_layer(ws_), buffer_, request_,
                   [self = shared_from_this()](beast::error_code error, std::size_t) {
                     if (error) return self->Ended();
                     self->Accept();
                   });
}

void Session::Accept() {
  const auto& request = request_.get();
  std::string_view target(request.target().data(), request.target().size());
  target = target.substr(0, target.find('?'));
  if (!websocket::is_upgrade(request) || target != net::WebSocketPath) {
    auto response =
        std::make_shared<http::response<http::string_body>>(http::status::not_found, 11);
    response->set(http::field::content_type, "text/plain");
    response->body() = "Not a Kivirivi game server address.\n";
    response->keep_alive(false);
    response->prepare_payload();
    http::async_write(
        beast::get_lowest_layer(ws_), *response,
        [self = shared_from_this(), response](beast::error_code, std::size_t) { self->Ended(); });
    return;
  }
  beast::get_lowest_layer(ws_).expires_never();
  websocket::stream_base::timeout timeout{};
  timeout.handshake_timeout = HandshakeTimeout;
  timeout.idle_timeout = IdleTimeout;
  timeout.keep_alive_pings = true;
  ws_.set_option(timeout);
  ws_.set_option(websocket::stream_base::decorator([](websocket::response_type& response) {
    response.set(http::field::server, "kivirivi-server");
  }));
  ws_.read_message_max(ReadLimit);
  ws_.text(true);
  buffer_.consume(buffer_.size());
  ws_.async_accept(request, [self = shared_from_this()](beast::error_code error) {
    if (error) return self->Ended();
    self->open_ = true;
    net::ServerMessage hello;
    hello.Kind = net::ServerKind::Hello;
    self->Send(hello);
    self->firstMessageTimer_.expires_after(FirstMessageTimeout);
    self->firstMessageTimer_.async_wait([weak = self->weak_from_this()](beast::error_code e) {
      const auto session = weak.lock();
      if (!e && session && !session->room_) session->Refuse("timeout");
    });
    self->Read();
  });
}

void Session::Read() {
  ws_.async_read(buffer_, [self = shared_from_this()](beast::error_code error, std::size_t) {
    if (error) return self->Ended();
    const std::string text = beast::buffers_to_string(self->buffer_.data());
    self->buffer_.consume(self->buffer_.size());
    // Once closing, frames are read only to let the close handshake finish.
    if (!self->closing_) {
      if (!self->ws_.got_text())
        self->Refuse("malformed");
      else if (text.size() > net::MaxMessageBytes)
        self->Refuse("too-large");
      else if (!self->WithinRate())
        self->Refuse("rate");
      else
        self->OnText(text);
    }
    self->Read();
  });
}

bool Session::WithinRate() {
  const auto now = std::chrono::steady_clock::now();
  const std::chrono::duration<double> elapsed = now - lastRefill_;
  lastRefill_ = now;
  tokens_ = std::min(RateBurst, tokens_ + elapsed.count() * RatePerSecond);
  if (tokens_ < 1) return false;
  tokens_ -= 1;
  return true;
}

void Session::OnText(const std::string& text) {
  const auto message = net::ParseClientMessage(text);
  if (!message) return Refuse("malformed");
  if (message->Kind == net::ClientKind::Ping) {
    net::ServerMessage pong;
    pong.Kind = net::ServerKind::Pong;
    return Send(pong);
  }
  if (!room_) return OnFirstMessage(*message);
  const auto room = room_;
  const std::string reason = room->OnMessage(seat_, *message);
  if (!reason.empty()) Refuse(reason);
}

void Session::OnFirstMessage(const net::ClientMessage& message) {
  if (message.Kind != net::ClientKind::Host && message.Kind != net::ClientKind::Join)
    return Refuse("malformed");
  if (message.Version != net::ProtocolVersion) return Refuse("version");
  const auto self = shared_from_this();
  if (message.Kind == net::ClientKind::Host) {
    const auto room = lobby_.OpenRoom(message.Settings);
    if (!room) return Refuse("busy");
    firstMessageTimer_.cancel();
    room_ = room;
    seat_ = 1;
    room->Host(self);
    return;
  }
  const auto room = lobby_.FindRoom(message.Code);
  if (!room) return Refuse("no-room");
  const int seat = room->Seat(self, message.Seat);
  if (seat == 0) return Refuse("room-full");
  firstMessageTimer_.cancel();
  room_ = room;
  seat_ = seat;
}

void Session::Refuse(const std::string& reason) {
  if (closing_ || ended_) return;
  net::ServerMessage error;
  error.Kind = net::ServerKind::Error;
  error.Reason = reason;
  Send(error);
  Close(
      reason == "too-large" ? websocket::close_code::too_big : websocket::close_code::policy_error,
      reason);
  lobby_.Log(std::string(room_ ? "room " + CodePrefix(room_->Code()) + ": seat " +
                                     std::to_string(seat_) + " refused: "
                               : "a client refused: ") +
             reason);
  if (room_) {
    const auto room = room_;
    const int seat = seat_;
    Detach();
    room->OnDrop(seat, this);
  }
}

void Session::Detach() {
  room_.reset();
  seat_ = 0;
}

void Session::Send(const net::ServerMessage& message) {
  if (closing_ || ended_) return;
  std::string text = net::FormatServerMessage(message);
  if (outboxBytes_ + text.size() > MaxOutboxBytes) {
    beast::error_code ignored;
    beast::get_lowest_layer(ws_).socket().close(ignored);
    return;
  }
  outboxBytes_ += text.size();
  outbox_.push_back(std::move(text));
  Write();
}

void Session::Close(websocket::close_code code, const std::string& reason) {
  if (closing_ || ended_) return;
  closing_ = true;
  closeReason_ = websocket::close_reason(code, reason);
  firstMessageTimer_.cancel();
  if (!open_) {
    beast::error_code ignored;
    beast::get_lowest_layer(ws_).socket().close(ignored);
    return;
  }
  Write();
}

void Session::Write() {
  if (!open_ || writing_ || ended_) return;
  if (outbox_.empty()) {
    if (closing_ && !closeSent_) {
      closeSent_ = true;
      writing_ = true;
      ws_.async_close(closeReason_,
                      [self = shared_from_this()](beast::error_code) { self->writing_ = false; });
    }
    return;
  }
  writing_ = true;
  ws_.async_write(asio::buffer(outbox_.front()),
                  [self = shared_from_this()](beast::error_code error, std::size_t) {
                    self->writing_ = false;
                    if (error) {
                      beast::error_code ignored;
                      beast::get_lowest_layer(self->ws_).socket().close(ignored);
                      return;
                    }
                    self->outboxBytes_ -= self->outbox_.front().size();
                    self->outbox_.pop_front();
                    self->Write();
                  });
}

// The connection is gone, whoever ended it.
void Session::Ended() {
  if (ended_) return;
  ended_ = true;
  firstMessageTimer_.cancel();
  beast::error_code ignored;
  beast::get_lowest_layer(ws_).socket().close(ignored);
  if (room_) {
    const auto room = room_;
    const int seat = seat_;
    Detach();
    room->OnDrop(seat, this);
  }
}

}  // namespace server
