// Placeholder until the generated table lands.
#include "platform/platform.h"

namespace {
constexpr uint8_t Font8x16[256 * 16] = {};
}

const uint8_t* Font8x16Table() { return Font8x16; }
