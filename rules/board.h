// The play area's size, which the game, the engine, the protocol and the screen share.
#pragma once

namespace rules {

constexpr int PlayColumns = 33;
constexpr int PlayRows = 24;

}  // namespace rules
