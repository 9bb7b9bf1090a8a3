// kivirivi: five-in-a-row for two players on one keyboard and one mouse, or the computer.
#include "game/online_link.h"
#include "game/remote_player.h"
#include "game/startup.h"
#include "launch/command_line.h"
#include "launch/online_options.h"
#include "platform/platform.h"

// The online options are read first and acted on last.
int main(int argc, char** argv) {
  PrepareStandardStreams();
  const OnlineRequest online = TakeOnlineOptions(argc, argv);
  EnterDataFolder(argc, argv,
                  {"Five in a row for two players on one keyboard and one mouse, or against the\n"
                   "computer (F8 and F9 in the menu), or online (--host, --join). It also runs in\n"
                   "a web browser.",
                   true, true, true});
  // Must come before Startup: MainLoop asks JoinsOnline before its first menu, and the answer
  // comes from the request stored here. Nothing connects yet; MeetRemotePlayer opens the link
  // later.
  if (online.Role != OnlineRole::None) RequestOnlinePlay(online, MachineOnlineLink());
  Startup();
}
