// A port feature: the connection of online play to its server, a WebSocket carrying one
// protocol line a message. Natively it runs on a thread of its own; in the page it is the
// browser's WebSocket. The program that plays online registers one before the game starts.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct OnlineLink {
  // Starts connecting to ws://host:port/kivirivi (wss:// when secure); returns at once.
  void (*Open)(const std::string& host, uint16_t port, bool secure);
  // Queued behind the opening; nothing once the connection has ended.
  void (*Send)(const std::string& line);
  // Appends the lines that came since the last call, in order; false once the connection
  // has ended (refused, dropped or closed), with the reason.
  bool (*Poll)(std::vector<std::string>& lines, std::string& reason);
  void (*Close)();
  // Starts the server inside the game on a free port and returns it; 0 when it cannot.
  // Null where the game cannot host (the page).
  uint16_t (*StartServer)();
  // The addresses at which a friend can reach this machine, the most likely first.
  std::vector<std::string> (*HostAddresses)();
};

// This machine's connection: natively a thread of its own (online/), in the page the
// browser's WebSocket (platform/web).
const OnlineLink& MachineOnlineLink();
