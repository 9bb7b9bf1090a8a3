// kivirivi: five-in-a-row for two players on one keyboard and one mouse.
#include "game/startup.h"
#include "launch/command_line.h"
#include "platform/platform.h"

int main(int argc, char** argv) {
  PrepareStandardStreams();
  EnterDataFolder(argc, argv,
                  {"Five in a row for two players on one keyboard and one mouse.", true, true});
  Startup();
}
