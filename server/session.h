// One client's connection: the WebSocket handshake, the size and rate limits, the first
// message (HOST or JOIN), and the queue of lines to send.
#pragma once

#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <boost/beast/websocket.hpp>
#include <chrono>
#include <deque>
#include <memory>
#include <string>

#include "net/protocol.h"

namespace server {

class Lobby;
class Room;

class Session : public std::enable_shared_from_this<Session> {
 public:
  Session(boost::asio::ip::tcp::socket socket, Lobby& lobby);
  ~Session();

  void Start();
  void Send(const net::ServerMessage& message);
  // After what is queued, a close with this code and reason; nothing more is read.
  void Close(boost::beast::websocket::close_code code, const std::string& reason);
  // ERROR <reason>, then the close; the room sees a seated sender as dropped.
  void Refuse(const std::string& reason);
  // The room is done with this connection.
  void Detach();

 private:
  void Accept();
  void Read();
  void OnText(const std::string& text);
  void OnFirstMessage(const net::ClientMessage& message);
  bool WithinRate();
  void Write();
  void Ended();

  Lobby& lobby_;
  boost::beast::websocket::stream<boost::beast::tcp_stream> ws_;
  boost::beast::flat_buffer buffer_;
  boost::beast::http::request_parser<boost::beast::http::empty_body> request_;
  boost::asio::steady_timer firstMessageTimer_;
  std::deque<std::string> outbox_;
  std::size_t outboxBytes_ = 0;
  bool open_ = false, writing_ = false, closing_ = false, closeSent_ = false, ended_ = false;
  boost::beast::websocket::close_reason closeReason_;
  std::shared_ptr<Room> room_;
  int seat_ = 0;
  double tokens_;
  std::chrono::steady_clock::time_point lastRefill_;
};

}  // namespace server
