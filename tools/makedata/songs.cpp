/*
 * Pairs each module's file name with the function that composes it, in a table built on first use.
 */
#include "tools/makedata/songs.h"

namespace makedata {

const std::vector<Composition>& Compositions() {
  static const std::vector<Composition> songs = {
      {"MARSSI.MOD", ComposeMarch},  {"POLKKA.MOD", ComposePolka},  {"RAUHA.MOD", ComposeCalm},
      {"TAISTO.MOD", ComposeBattle}, {"KUUTAMO.MOD", ComposeNight},
  };
  return songs;
}

}  // namespace makedata
