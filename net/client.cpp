#include "net/client.h"

#include <boost/asio.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/websocket.hpp>
#include <chrono>
#include <deque>
#include <mutex>
#include <thread>

namespace net {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace websocket = beast::websocket;
using tcp = asio::ip::tcp;
using namespace std::chrono_literals;

namespace {
constexpr auto ConnectTimeout = 10s;
constexpr auto HandshakeTimeout = 10s;
// A silent server is pinged at half this time and given up at the end of it.
constexpr auto IdleTimeout = 20s;
}  // namespace

// Everything but the event queue belongs to the network thread.
struct Client::Impl {
  asio::io_context io;
  asio::executor_work_guard<asio::io_context::executor_type> work{io.get_executor()};
  tcp::resolver resolver{io};
  websocket::stream<beast::tcp_stream> ws{io};
  beast::flat_buffer buffer;
  std::string host;
  std::deque<std::string> outbox;
  bool open = false, writing = false, closeWanted = false, finished = false, greeted = false;
  std::thread thread;

  std::mutex mutex;
  std::vector<ClientEvent> events;

  void Report(ClientEvent event) {
    std::lock_guard<std::mutex> lock(mutex);
    events.push_back(std::move(event));
  }

  // The one way out: one final event, then no more.
  void Finish(ClientEvent::Kind kind, std::string reason) {
    if (finished) return;
    finished = true;
    beast::error_code ignored;
    beast::get_lowest_layer(ws).socket().close(ignored);
    resolver.cancel();
    Report({kind, {}, std::move(reason)});
    work.reset();
  }

  void Fail(const std::string& what, const beast::error_code& error) {
    Finish(ClientEvent::Kind::Failed, what + ": " + error.message());
  }

  void Start(uint16_t port) {
    resolver.async_resolve(
        host, std::to_string(port),
        [this](beast::error_code error, tcp::resolver::results_type results) {
          if (finished) return;
          if (error) return Fail("cannot find the server", error);
          beast::get_lowest_layer(ws).expires_after(ConnectTimeout);
          beast::get_lowest_layer(ws).async_connect(
              results, [this](beast::error_code e, const tcp::endpoint&) { OnConnect(e); });
        });
  }

  void OnConnect(beast::error_code error) {
    if (finished) return;
    if (error) return Fail("cannot connect to the server", error);
    beast::get_lowest_layer(ws).expires_never();
    websocket::stream_base::timeout timeout{};
    timeout.handshake_timeout = HandshakeTimeout;
    timeout.idle_timeout = IdleTimeout;
    timeout.keep_alive_pings = true;
    ws.set_option(timeout);
    ws.read_message_max(MaxMessageBytes);
    ws.text(true);
    ws.async_handshake(host, WebSocketPath, [this](beast::error_code e) {
      if (finished) return;
      if (e) return Fail("the server refused the connection", e);
      open = true;
      Read();
      Write();
    });
  }

  void Read() {
    ws.async_read(buffer, [this](beast::error_code error, std::size_t) {
      if (finished) return;
      if (error == websocket::error::closed) {
        const auto& reason = ws.reason();
        return Finish(ClientEvent::Kind::Closed,
                      reason.reason.empty() ? "closed (" + std::to_string(reason.code) + ")"
                                            : std::string(reason.reason.c_str()));
      }
      if (error) return Fail("the connection was lost", error);
      const std::string text = beast::buffers_to_string(buffer.data());
      buffer.consume(buffer.size());
      if (!ws.got_text()) return Finish(ClientEvent::Kind::Failed, "the server sent binary data");
      Deliver(text);
      if (!finished) Read();
    });
  }

  void Deliver(const std::string& text) {
    const auto message = ParseServerMessage(text);
    if (!message || (!greeted && message->Kind != ServerKind::Hello))
      return Finish(ClientEvent::Kind::Failed, "the server sent a malformed message");
    if (message->Kind == ServerKind::Hello) {
      if (greeted) return Finish(ClientEvent::Kind::Failed, "the server sent a malformed message");
      if (message->Version != ProtocolVersion)
        return Finish(ClientEvent::Kind::Failed,
                      "the server speaks protocol version " + std::to_string(message->Version) +
                          ", this game " + std::to_string(ProtocolVersion));
      greeted = true;
      return Report({ClientEvent::Kind::Connected, {}, {}});
    }
    Report({ClientEvent::Kind::Received, *message, {}});
  }

  void Write() {
    if (!open || writing || finished) return;
    if (outbox.empty()) {
      if (closeWanted) {
        writing = true;
        ws.async_close(websocket::close_code::normal, [this](beast::error_code) {
          Finish(ClientEvent::Kind::Closed, "closed by this side");
        });
      }
      return;
    }
    writing = true;
    ws.async_write(asio::buffer(outbox.front()), [this](beast::error_code error, std::size_t) {
      writing = false;
      if (finished) return;
      if (error) return Fail("the connection was lost", error);
      outbox.pop_front();
      Write();
    });
  }
};

Client::Client() : impl_(std::make_unique<Impl>()) {}

Client::~Client() {
  // Pending handlers are dropped unrun; the socket closes with the stream.
  impl_->io.stop();
  if (impl_->thread.joinable()) impl_->thread.join();
}

void Client::Connect(const std::string& host, uint16_t port) {
  if (impl_->thread.joinable()) return;
  Impl* impl = impl_.get();
  impl->host = host;
  asio::post(impl->io, [impl, port] { impl->Start(port); });
  impl->thread = std::thread([impl] { impl->io.run(); });
}

void Client::Send(const ClientMessage& message) { SendText(FormatClientMessage(message)); }

void Client::SendText(std::string text) {
  Impl* impl = impl_.get();
  asio::post(impl->io, [impl, text = std::move(text)]() mutable {
    if (impl->finished || impl->closeWanted) return;
    impl->outbox.push_back(std::move(text));
    impl->Write();
  });
}

void Client::Close() {
  Impl* impl = impl_.get();
  asio::post(impl->io, [impl] {
    if (!impl->open) return impl->Finish(ClientEvent::Kind::Closed, "closed by this side");
    impl->closeWanted = true;
    impl->Write();
  });
}

std::vector<ClientEvent> Client::Poll() {
  std::lock_guard<std::mutex> lock(impl_->mutex);
  std::vector<ClientEvent> events;
  events.swap(impl_->events);
  return events;
}

}  // namespace net
