// The five modules of the data set, each with its own character.
#pragma once

#include <string_view>
#include <vector>

#include "tools/makedata/composer.h"

namespace makedata {

Song ComposeMarch();   // MARSSI: a brass march with a gentler trio
Song ComposePolka();   // POLKKA: accordion and tuba, oom-pah
Song ComposeCalm();    // RAUHA: flute over harp, slow
Song ComposeBattle();  // TAISTO: fast, minor, driving bass
Song ComposeNight();   // KUUTAMO: soft electric piano with an echo

struct Composition {
  std::string_view FileName;
  Song (*Compose)();
};
const std::vector<Composition>& Compositions();

}  // namespace makedata
