// The options of online play: --host, --host=ADDRESS[:PORT], --join CODE@ADDRESS[:PORT].
#pragma once

#include <string_view>

#include "game/remote_player.h"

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
