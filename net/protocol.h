// The online play protocol's messages (docs/online-protocol.md): parsing is strict and bounded,
// so that whatever a peer sends is either one of these records or refused.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "rules/board.h"

namespace net {

constexpr int ProtocolVersion = 1;
constexpr std::size_t MaxMessageBytes = 512;
constexpr const char* WebSocketPath = "/kivirivi";
constexpr int PlayColumns = rules::PlayColumns;
constexpr int PlayRows = rules::PlayRows;
constexpr std::size_t MaxNameBytes = 7;
// Steps and wins are counted in 32 bits; a peer's number beyond this is malformed.
constexpr uint32_t MaxCount = 999999999;

// The settings of a match, as the host's menu left them (0 for no point limit).
struct MatchSettings {
  int GameType = 1;
  int PointLimit = 0;
  int WinsNeeded = 1;
  int BackgroundIndex = 1;
  int GridColour = 0;
  int GridColourChoice = 1;
  int ModuleIndex = 1;
  std::array<std::string, 2> Names;  // CP437 bytes of player 1's and player 2's names
};

// The settings the menu can make.
bool ValidSettings(const MatchSettings& settings);

enum class ClientKind { Host, Join, Move, Cursor, Key, Quit, Ping };

struct ClientMessage {
  ClientKind Kind = ClientKind::Ping;
  int Version = ProtocolVersion;  // Host, Join
  MatchSettings Settings;         // Host
  std::string Code;               // Join: the room code in its shown form
  int Seat = 0;                   // Join: 0 for any seat
  int Col = 0, Row = 0;           // Move, Cursor
  uint32_t Step = 0;              // Key
  uint8_t Byte = 0;               // Key
};

enum class ServerKind {
  Hello,
  Room,
  Start,
  Resume,
  Moved,
  Cursor,
  Key,
  Away,
  Back,
  Quit,
  Over,
  Error,
  Pong
};

struct ServerMessage {
  ServerKind Kind = ServerKind::Pong;
  int Version = ProtocolVersion;   // Hello; Error with the reason "version"
  std::string Code;                // Room
  int Seat = 0;                    // Start (the receiver's), Moved, Cursor, Key, Away, Back, Quit
  MatchSettings Settings;          // Start
  std::array<uint32_t, 2> Wins{};  // Resume
  uint32_t Step = 0;               // Resume
  int Col = 0, Row = 0;            // Moved, Cursor
  uint8_t Byte = 0;                // Key
  std::string Reason;              // Error: one of ErrorReasons
};

// The reasons an ERROR may give.
constexpr std::array<const char*, 10> ErrorReasons = {
    "version", "too-large", "malformed", "not-your-turn", "cell-taken",
    "no-room", "room-full", "rate",      "timeout",       "busy"};

// Messages that break the grammar, or carry a value out of range, give nothing.
std::optional<ClientMessage> ParseClientMessage(std::string_view text);
std::optional<ServerMessage> ParseServerMessage(std::string_view text);
std::string FormatClientMessage(const ClientMessage& message);
std::string FormatServerMessage(const ServerMessage& message);

// Room codes: 64 bits as 13 Crockford base-32 characters in groups of four ("B7QD-2MXA-9PTF-R").
std::string FormatRoomCode(uint64_t bits);
// A code as a user may type it (any case, any hyphens, O for 0, I and L for 1).
std::optional<uint64_t> ParseRoomCode(std::string_view text);

}  // namespace net
