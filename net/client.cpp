/*
 * Runs a WebSocket connection on a thread of its own and hands the outcome to the caller as
 * events. Connect starts the thread and the name lookup; each handler then starts the next step:
 * connect, handshake, a read that renews itself, and writes fed from Outbox. Send and Close only
 * post work to that thread, so the flags and Outbox need no lock, while Events is filled under
 * Mutex and emptied by Poll. Finish reports the last event, after which the object can't connect
 * again.
 */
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
  asio::io_context Io;
  // Keeps Io.run from returning while nothing is pending; Finish releases it so that the thread
  // can end.
  asio::executor_work_guard<asio::io_context::executor_type> Work{Io.get_executor()};
  tcp::resolver Resolver{Io};
  websocket::stream<beast::tcp_stream> Ws{Io};
  beast::flat_buffer Buffer;
  std::string Host;
  std::deque<std::string> Outbox;
  // Open means the WebSocket handshake is done, Greeted that the server's Hello has come too.
  // Writing covers a write or the close in progress.
  bool Open = false, Writing = false, CloseWanted = false, Finished = false, Greeted = false;
  std::thread Thread;

  std::mutex Mutex;
  std::vector<ClientEvent> Events;

  void Report(ClientEvent event) {
    std::lock_guard<std::mutex> lock(Mutex);
    Events.push_back(std::move(event));
  }

  // The one way out: one final event, then no more.
  void Finish(ClientEvent::Kind kind, std::string reason) {
    if (Finished) return;
    Finished = true;
    beast::error_code ignored;
    // Operations still pending now complete with an error; their handlers find Finished set and
    // return without a second event.
    beast::get_lowest_layer(Ws).socket().close(ignored);
    Resolver.cancel();
    Report({kind, {}, std::move(reason)});
    Work.reset();
  }

  void Fail(const std::string& what, const beast::error_code& error) {
    Finish(ClientEvent::Kind::Failed, what + ": " + error.message());
  }

  void Start(uint16_t port) {
    Resolver.async_resolve(
        Host, std::to_string(port),
        [this](beast::error_code error, tcp::resolver::results_type results) {
          if (Finished) return;
          if (error) return Fail("cannot find the server", error);
          beast::get_lowest_layer(Ws).expires_after(ConnectTimeout);
          beast::get_lowest_layer(Ws).async_connect(
              results, [this](beast::error_code e, const tcp::endpoint&) { OnConnect(e); });
        });
  }

  void OnConnect(beast::error_code error) {
    if (Finished) return;
    if (error) return Fail("cannot connect to the server", error);
    // From here the WebSocket stream keeps its own timeouts; the connect timer left running would
    // cut the connection after its 10 seconds.
    beast::get_lowest_layer(Ws).expires_never();
    websocket::stream_base::timeout timeout{};
    timeout.handshake_timeout = HandshakeTimeout;
    timeout.idle_timeout = IdleTimeout;
    timeout.keep_alive_pings = true;
    Ws.set_option(timeout);
    Ws.read_message_max(MaxMessageBytes);
    Ws.text(true);
    Ws.async_handshake(Host, WebSocketPath, [this](beast::error_code e) {
      if (Finished) return;
      if (e) return Fail("the server refused the connection", e);
      // Texts sent before this point have waited in Outbox, and the Write below starts on them.
      Open = true;
      Read();
      Write();
    });
  }

  void Read() {
    Ws.async_read(Buffer, [this](beast::error_code error, std::size_t) {
      if (Finished) return;
      if (error == websocket::error::closed) {
        const auto& reason = Ws.reason();
        return Finish(ClientEvent::Kind::Closed,
                      reason.reason.empty() ? "closed (" + std::to_string(reason.code) + ")"
                                            : std::string(reason.reason.c_str()));
      }
      if (error) return Fail("the connection was lost", error);
      const std::string text = beast::buffers_to_string(Buffer.data());
      // A read appends to Buffer, so without this the next message would begin with the old one.
      Buffer.consume(Buffer.size());
      if (!Ws.got_text()) return Finish(ClientEvent::Kind::Failed, "the server sent binary data");
      Deliver(text);
      if (!Finished) Read();
    });
  }

  void Deliver(const std::string& text) {
    const auto message = ParseServerMessage(text);
    // Hello must come first and only once. Connected is reported on a Hello of the right version,
    // not on the handshake.
    if (!message || (!Greeted && message->Kind != ServerKind::Hello))
      return Finish(ClientEvent::Kind::Failed, "the server sent a malformed message");
    if (message->Kind == ServerKind::Hello) {
      if (Greeted) return Finish(ClientEvent::Kind::Failed, "the server sent a malformed message");
      if (message->Version != ProtocolVersion)
        return Finish(ClientEvent::Kind::Failed,
                      "the server speaks protocol version " + std::to_string(message->Version) +
                          ", this game " + std::to_string(ProtocolVersion));
      Greeted = true;
      return Report({ClientEvent::Kind::Connected, {}, {}});
    }
    Report({ClientEvent::Kind::Received, *message, {}});
  }

  void Write() {
    // The stream allows one write at a time; a text that arrives meanwhile stays queued until the
    // handler calls Write again.
    if (!Open || Writing || Finished) return;
    if (Outbox.empty()) {
      // The close waits for an empty Outbox, so texts accepted before Close go out first. Writing
      // then stays set, and no write can follow the close.
      if (CloseWanted) {
        Writing = true;
        Ws.async_close(websocket::close_code::normal, [this](beast::error_code) {
          Finish(ClientEvent::Kind::Closed, "closed by this side");
        });
      }
      return;
    }
    Writing = true;
    // The buffer only refers to the string, so it stays at the front until the handler pops it.
    // Adding to the back of a deque doesn't move it.
    Ws.async_write(asio::buffer(Outbox.front()), [this](beast::error_code error, std::size_t) {
      Writing = false;
      if (Finished) return;
      if (error) return Fail("the connection was lost", error);
      Outbox.pop_front();
      Write();
    });
  }
};

Client::Client() : impl_(std::make_unique<Impl>()) {}

Client::~Client() {
  // Pending handlers are dropped unrun; the socket closes with the stream.
  impl_->Io.stop();
  // The thread works on Impl through a plain pointer, so it must be over before impl_ is
  // destroyed.
  if (impl_->Thread.joinable()) impl_->Thread.join();
}

void Client::Connect(const std::string& host, uint16_t port) {
  // The thread stays joinable until the destructor, so a second call does nothing, even after a
  // failure.
  if (impl_->Thread.joinable()) return;
  Impl* impl = impl_.get();
  impl->Host = host;
  asio::post(impl->Io, [impl, port] { impl->Start(port); });
  impl->Thread = std::thread([impl] { impl->Io.run(); });
}

void Client::Send(const ClientMessage& message) { SendText(FormatClientMessage(message)); }

void Client::SendText(std::string text) {
  Impl* impl = impl_.get();
  asio::post(impl->Io, [impl, text = std::move(text)]() mutable {
    // A text sent after Close or after the end is dropped without an event.
    if (impl->Finished || impl->CloseWanted) return;
    impl->Outbox.push_back(std::move(text));
    impl->Write();
  });
}

void Client::Close() {
  Impl* impl = impl_.get();
  asio::post(impl->Io, [impl] {
    // Before the handshake is done there is nothing to close politely: Finish cancels the lookup
    // or connect, and queued texts are lost.
    if (!impl->Open) return impl->Finish(ClientEvent::Kind::Closed, "closed by this side");
    impl->CloseWanted = true;
    impl->Write();
  });
}

std::vector<ClientEvent> Client::Poll() {
  std::lock_guard<std::mutex> lock(impl_->Mutex);
  std::vector<ClientEvent> events;
  // The swap keeps the lock short and gives the events in the order they were reported; with none,
  // the list is empty.
  events.swap(impl_->Events);
  return events;
}

}  // namespace net
