// kivirivi: five-in-a-row for two players on one keyboard and one mouse.
#include "game/startup.h"

#include "platform/platform.h"

int main() {
  PrepareStandardStreams();
  Startup();
}
