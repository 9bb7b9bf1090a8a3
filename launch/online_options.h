// The options of online play: --host, --host=ADDRESS[:PORT], --join CODE@ADDRESS[:PORT].
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// The default port of the server inside the game and of --join without a port.
constexpr uint16_t DefaultOnlinePort = 47515;

enum class OnlineRole { None, Host, Join };

struct OnlineRequest {
  OnlineRole Role = OnlineRole::None;
  std::string Code;    // the room to join
  std::string Server;  // empty for the host's own server
  uint16_t Port = DefaultOnlinePort;
  bool Secure = false;  // wss://, in the page only
};

// Takes the online options out of the command line, so that the rest reads as before;
// an option it cannot read ends the program (code 2).
OnlineRequest TakeOnlineOptions(int& argc, char** argv);
// ADDRESS[:PORT] (an IPv6 address in brackets) into the request's server and port; false
// for anything else. The port stays as it is when none is given.
bool ReadServerAddress(std::string_view text, OnlineRequest& request);
// CODE@ADDRESS[:PORT]; false for anything else.
bool ReadJoinAddress(std::string_view text, OnlineRequest& request);
// The help lines of these options.
extern const char* const OnlineOptionsHelp;
