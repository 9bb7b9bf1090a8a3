/*
 * Takes the online options out of argv and turns them into an OnlineRequest. TakeOnlineOptions
 * walks the arguments once; a --join value goes to ReadJoinAddress, which keeps the code before
 * the @ and hands the rest to ReadServerAddress, while --host= goes there directly. The two
 * readers report bad text by returning false and may have filled part of the request by then;
 * TakeOnlineOptions ends the program instead. It has to run before EnterDataFolder, which rejects
 * these options as unknown.
 */
#include "launch/online_options.h"

#include <string>

#include "platform/platform.h"

namespace {

constexpr std::size_t MaxCodeLength = 32;
constexpr std::size_t MaxHostLength = 253;  // the longest DNS name

bool CodeCharacter(char c) {
  return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '-';
}

bool HostCharacter(char c) { return CodeCharacter(c) || c == '.' || c == '_'; }

bool Ipv6Character(char c) {
  return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F') || c == ':' ||
         c == '.';
}

template <typename Test>
bool All(std::string_view text, Test test) {
  for (char c : text)
    if (!test(c)) return false;
  return true;
}

bool ReadPort(std::string_view text, uint16_t& port) {
  // At most five digits reach std::stoi, so it can neither throw nor overflow: 99999 still
  // converts and is then refused by the range test. The port is written on success alone.
  if (text.empty() || text.size() > 5 || !All(text, [](char c) { return c >= '0' && c <= '9'; }))
    return false;
  const int value = std::stoi(std::string(text));
  if (value < 1 || value > 65535) return false;
  port = static_cast<uint16_t>(value);
  return true;
}

[[noreturn]] void BadOption(const std::string& what) { ErrorExit(what); }

}  // namespace

const char* const OnlineOptionsHelp =
    "  --host          play a friend online: the game opens a match on its own\n"
    "                  server (port 47515 when free) and shows the code to give\n"
    "  --host=ADDRESS[:PORT]  open the match on a kivirivi-server instead\n"
    "  --join CODE@ADDRESS[:PORT]  join a friend's match (the port is 47515\n"
    "                  unless given)\n";

bool ReadServerAddress(std::string_view text, OnlineRequest& request) {
  // A page's link names the server as a WebSocket address.
  for (const std::string_view scheme : {"ws://", "wss://"})
    if (text.substr(0, scheme.size()) == scheme) {
      request.Secure = scheme == "wss://";
      text.remove_prefix(scheme.size());
      if (!text.empty() && text.back() == '/') text.remove_suffix(1);
    }
  std::string_view host = text, port;
  // Brackets keep the colons of an IPv6 address apart from the port's: [::1]:5000 gives host ::1
  // and port 5000.
  if (!text.empty() && text.front() == '[') {
    const std::size_t close = text.find(']');
    if (close == std::string_view::npos) return false;
    host = text.substr(1, close - 1);
    const std::string_view rest = text.substr(close + 1);
    if (!rest.empty() && (rest.front() != ':' || !ReadPort(rest.substr(1), request.Port)))
      return false;
    if (host.empty() || !All(host, Ipv6Character)) return false;
  } else {
    // An IPv6 address without brackets is refused here: ::1 splits into host ":" and port 1, and
    // HostCharacter allows no colon.
    const std::size_t colon = text.rfind(':');
    if (colon != std::string_view::npos) {
      host = text.substr(0, colon);
      port = text.substr(colon + 1);
      if (!ReadPort(port, request.Port)) return false;
    }
    if (host.empty() || !All(host, HostCharacter)) return false;
  }
  if (host.size() > MaxHostLength) return false;
  request.Server = std::string(host);
  return true;
}

bool ReadJoinAddress(std::string_view text, OnlineRequest& request) {
  const std::size_t at = text.find('@');
  if (at == std::string_view::npos) return false;
  const std::string_view code = text.substr(0, at);
  if (code.empty() || code.size() > MaxCodeLength || !All(code, CodeCharacter)) return false;
  request.Code = std::string(code);
  return ReadServerAddress(text.substr(at + 1), request);
}

OnlineRequest TakeOnlineOptions(int& argc, char** argv) {
  OnlineRequest request;
  // The other arguments move down in place; kept never passes i, so no unread argument is
  // overwritten. With --host, --data, d after the program name, argc drops from 4 to 3.
  int kept = 1;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    const bool join = arg == "--join" || arg.rfind("--join=", 0) == 0;
    const bool host = arg == "--host" || arg.rfind("--host=", 0) == 0;
    if (!join && !host) {
      argv[kept++] = argv[i];
      continue;
    }
    if (request.Role != OnlineRole::None) BadOption("give only one of --host and --join");
    if (host) {
      request.Role = OnlineRole::Host;
      // Both "--host=" and "--join=" are seven characters long, hence substr(7).
      if (arg != "--host" && !ReadServerAddress(arg.substr(7), request))
        BadOption("option --host= needs a server as ADDRESS[:PORT]: " + arg);
      continue;
    }
    request.Role = OnlineRole::Join;
    std::string value;
    if (arg == "--join") {
      if (i + 1 >= argc) BadOption("option --join needs CODE@ADDRESS[:PORT]");
      value = argv[++i];
    } else {
      value = arg.substr(7);
    }
    if (!ReadJoinAddress(value, request))
      BadOption("option --join needs CODE@ADDRESS[:PORT], not: " + value);
  }
  argc = kept;
  argv[kept] = nullptr;
  return request;
}
