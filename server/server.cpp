#include "server/server.h"

#include <boost/asio.hpp>
#include <stdexcept>
#include <thread>

#include "server/lobby.h"
#include "server/session.h"

namespace server {

namespace asio = boost::asio;
using tcp = asio::ip::tcp;
using namespace std::chrono_literals;

namespace {
// Closing handshakes that take longer than this are cut when the server stops.
constexpr auto StopGrace = 3s;
// After an accept fails (no file descriptors left), the next try waits this long.
constexpr auto AcceptRetry = 100ms;
}  // namespace

// The lobby first: it outlives the network context whose handlers still hold connections.
struct RunningServer::State {
  explicit State(const ServerOptions& options) : lobby(io, options) {}

  void AcceptNext() {
    acceptor.async_accept([this](boost::system::error_code error, tcp::socket socket) {
      if (error == asio::error::operation_aborted || !acceptor.is_open()) return;
      if (error) {
        retry.expires_after(AcceptRetry);
        retry.async_wait([this](boost::system::error_code e) {
          if (!e) AcceptNext();
        });
        return;
      }
      const auto session = std::make_shared<Session>(std::move(socket), lobby);
      if (lobby.AdmitSession(session)) session->Start();
      AcceptNext();
    });
  }

  Lobby lobby;
  asio::io_context io;
  tcp::acceptor acceptor{io};
  asio::steady_timer retry{io};
  std::thread thread;
  uint16_t port = 0;
  bool stopped = false;
};

RunningServer::RunningServer(std::unique_ptr<State> state) : state_(std::move(state)) {}

RunningServer::~RunningServer() { Stop(); }

uint16_t RunningServer::Port() const { return state_->port; }

void RunningServer::Stop() {
  State& s = *state_;
  if (s.stopped) return;
  s.stopped = true;
  asio::post(s.io, [&s] {
    boost::system::error_code ignored;
    s.acceptor.close(ignored);
    s.retry.cancel();
    s.lobby.CloseAll();
  });
  const auto deadline = std::chrono::steady_clock::now() + StopGrace;
  while (s.lobby.SessionCount() > 0 && std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(10ms);
  s.io.stop();
  if (s.thread.joinable()) s.thread.join();
  s.lobby.ClearRooms();
  s.lobby.Log("stopped");
}

std::unique_ptr<RunningServer> StartServer(const ServerOptions& options) {
  auto state = std::make_unique<RunningServer::State>(options);
  try {
    const tcp::endpoint endpoint(asio::ip::make_address(options.Address), options.Port);
    state->acceptor.open(endpoint.protocol());
    state->acceptor.set_option(asio::socket_base::reuse_address(true));
    state->acceptor.bind(endpoint);
    state->acceptor.listen(asio::socket_base::max_listen_connections);
    state->port = state->acceptor.local_endpoint().port();
  } catch (const boost::system::system_error& error) {
    throw std::runtime_error("cannot listen on " + options.Address + " port " +
                             std::to_string(options.Port) + ": " + error.code().message());
  }
  state->AcceptNext();
  RunningServer::State* s = state.get();
  s->thread = std::thread([s] { s->io.run(); });
  const std::string address = options.Address.find(':') == std::string::npos
                                  ? options.Address
                                  : "[" + options.Address + "]";
  s->lobby.Log("listening on " + address + ":" + std::to_string(s->port));
  return std::make_unique<RunningServer>(std::move(state));
}

}  // namespace server
