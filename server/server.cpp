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
  explicit State(const ServerOptions& options) : Rooms(Io, options) {}

  void AcceptNext() {
    Acceptor.async_accept([this](boost::system::error_code error, tcp::socket socket) {
      if (error == asio::error::operation_aborted || !Acceptor.is_open()) return;
      if (error) {
        Retry.expires_after(AcceptRetry);
        Retry.async_wait([this](boost::system::error_code e) {
          if (!e) AcceptNext();
        });
        return;
      }
      const auto session = std::make_shared<Session>(std::move(socket), Rooms);
      if (Rooms.AdmitSession(session)) session->Start();
      AcceptNext();
    });
  }

  Lobby Rooms;  // the rooms and their sessions
  asio::io_context Io;
  tcp::acceptor Acceptor{Io};
  asio::steady_timer Retry{Io};
  std::thread Thread;
  uint16_t Port = 0;
  bool Stopped = false;
};

RunningServer::RunningServer(std::unique_ptr<State> state) : state_(std::move(state)) {}

RunningServer::~RunningServer() { Stop(); }

uint16_t RunningServer::Port() const { return state_->Port; }

void RunningServer::Stop() {
  State& s = *state_;
  if (s.Stopped) return;
  s.Stopped = true;
  asio::post(s.Io, [&s] {
    boost::system::error_code ignored;
    s.Acceptor.close(ignored);
    s.Retry.cancel();
    s.Rooms.CloseAll();
  });
  const auto deadline = std::chrono::steady_clock::now() + StopGrace;
  while (s.Rooms.SessionCount() > 0 && std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(10ms);
  s.Io.stop();
  if (s.Thread.joinable()) s.Thread.join();
  s.Rooms.ClearRooms();
  s.Rooms.Log("stopped");
}

std::unique_ptr<RunningServer> StartServer(const ServerOptions& options) {
  auto state = std::make_unique<RunningServer::State>(options);
  try {
    const tcp::endpoint endpoint(asio::ip::make_address(options.Address), options.Port);
    state->Acceptor.open(endpoint.protocol());
    state->Acceptor.set_option(asio::socket_base::reuse_address(true));
    state->Acceptor.bind(endpoint);
    state->Acceptor.listen(asio::socket_base::max_listen_connections);
    state->Port = state->Acceptor.local_endpoint().port();
  } catch (const boost::system::system_error& error) {
    throw std::runtime_error("cannot listen on " + options.Address + " port " +
                             std::to_string(options.Port) + ": " + error.code().message());
  }
  state->AcceptNext();
  RunningServer::State* s = state.get();
  s->Thread = std::thread([s] { s->Io.run(); });
  const std::string address = options.Address.find(':') == std::string::npos
                                  ? options.Address
                                  : "[" + options.Address + "]";
  s->Rooms.Log("listening on " + address + ":" + std::to_string(s->Port));
  return std::make_unique<RunningServer>(std::move(state));
}

}  // namespace server
