// Placeholder until the generated table lands.
#include "platform/platform.h"

namespace {
constexpr uint8_t Font8x8[256 * 8] = {};
}

const uint8_t* Font8x8Table() { return Font8x8; }
