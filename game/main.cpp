// kivirivi: five-in-a-row for two players on one keyboard and one mouse, or the computer.
#include "game/startup.h"
#include "launch/command_line.h"
#include "platform/platform.h"

int main(int argc, char** argv) {
  PrepareStandardStreams();
  EnterDataFolder(argc, argv,
                  {"Five in a row for two players on one keyboard and one mouse, or against the\n"
                   "computer (F8 and F9 in the menu). It also runs in a web browser.",
                   true, true});
  Startup();
}
