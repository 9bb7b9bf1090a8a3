// kivirivi-server: the online play server on an address of the user's choice.
#include <sys/resource.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <string>

#include "net/protocol.h"
#include "server/server.h"

namespace {

constexpr const char* Usage =
    "Usage: kivirivi-server --listen ADDRESS:PORT [--max-rooms N] [--max-connections N]\n"
    "       kivirivi-server --help | --version\n"
    "Serves online Kivirivi matches over WebSocket (path /kivirivi) until SIGINT or SIGTERM.\n"
    "ADDRESS is numeric: 0.0.0.0 or [::] for every interface, 127.0.0.1 for this machine.\n";

// Splits at the last colon, so [::1]:8080 gives address ::1 and port 8080. The options are written
// after all checks have passed, so a refused text leaves them unchanged.
bool ParseListen(const std::string& text, server::ServerOptions& options) {
  const auto colon = text.rfind(':');
  if (colon == std::string::npos || colon + 1 == text.size()) return false;
  std::string address = text.substr(0, colon);
  if (address.size() >= 2 && address.front() == '[' && address.back() == ']')
    address = address.substr(1, address.size() - 2);
  const std::string port = text.substr(colon + 1);
  if (address.empty() || port.size() > 5 ||
      port.find_first_not_of("0123456789") != std::string::npos)
    return false;
  // At most five digits reach this point, so the conversion cannot overflow; 65536 to 99999 are
  // refused next. Port 0 is accepted.
  const long value = std::strtol(port.c_str(), nullptr, 10);
  if (value > 65535) return false;
  options.Address = address;
  options.Port = static_cast<uint16_t>(value);
  return true;
}

// Accepts 1 to 9999999. The digit check also refuses signs and spaces, which strtoul alone would
// take.
bool ParseCount(const char* text, std::size_t& out) {
  const std::string digits = text;
  if (digits.empty() || digits.size() > 7 ||
      digits.find_first_not_of("0123456789") != std::string::npos)
    return false;
  out = std::strtoul(text, nullptr, 10);
  return out > 0;
}

// Every connection is a file descriptor: take all the system allows this process.
void RaiseFileLimit() {
  rlimit limit{};
  // Failure here is not fatal: the server goes on with the limit it has.
  if (getrlimit(RLIMIT_NOFILE, &limit) != 0) return;
  limit.rlim_cur = limit.rlim_max;
  setrlimit(RLIMIT_NOFILE, &limit);
}

}  // namespace

// Exit code 0 means a normal end, 1 that the server could not start, and 2 a bad command line.
// Arguments are handled from left to right, so --help takes effect if nothing before it was
// refused.
int main(int argc, char** argv) {
  server::ServerOptions options;
  bool listen = false;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    const bool hasValue = i + 1 < argc;
    if (arg == "--help") {
      std::fputs(Usage, stdout);
      return 0;
    }
    if (arg == "--version") {
      std::printf("kivirivi-server %s (protocol %d)\n", KR_VERSION, net::ProtocolVersion);
      return 0;
    }
    // A missing or malformed value makes the condition false and falls through to the last branch,
    // which reports the option's name. On success the extra ++i steps over the value.
    if (arg == "--listen" && hasValue && ParseListen(argv[i + 1], options)) {
      listen = true;
      ++i;
    } else if (arg == "--max-rooms" && hasValue && ParseCount(argv[i + 1], options.MaxRooms)) {
      ++i;
    } else if (arg == "--max-connections" && hasValue &&
               ParseCount(argv[i + 1], options.MaxConnections)) {
      ++i;
    } else {
      std::fprintf(stderr, "kivirivi-server: unknown or bad option '%s'\n%s", arg.c_str(), Usage);
      return 2;
    }
  }
  if (!listen) {
    std::fputs(Usage, stderr);
    return 2;
  }
  RaiseFileLimit();
  // The signals are taken here, by sigwait, never by the server's thread.
  sigset_t signals;
  sigemptyset(&signals);
  sigaddset(&signals, SIGINT);
  sigaddset(&signals, SIGTERM);
  // Has to come before StartServer: threads started later inherit this mask, and sigwait needs the
  // signals blocked. Otherwise SIGTERM could end the process without Stop.
  pthread_sigmask(SIG_BLOCK, &signals, nullptr);
  // Writing to a connection the peer has closed then returns an error and does not kill the
  // process.
  std::signal(SIGPIPE, SIG_IGN);
  // Declared outside the try block so that the server lives on until Stop.
  std::unique_ptr<server::RunningServer> running;
  try {
    running = server::StartServer(options);
  } catch (const std::exception& error) {
    std::fprintf(stderr, "kivirivi-server: %s\n", error.what());
    return 1;
  }
  int signal = 0;
  // The main thread sleeps here for the server's whole life.
  sigwait(&signals, &signal);
  running->Stop();
  return 0;
}
