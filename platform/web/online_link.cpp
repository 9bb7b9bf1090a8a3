// The game's connection to the online server in the page: the browser's WebSocket, kept by
// site/online.js. The page cannot host; it joins.
#include "game/online_link.h"

#include <emscripten.h>

#include <cstdlib>
#include <string>

namespace {

// JavaScript, which clang-format would take for C++:
// clang-format off
EM_JS(void, kr_online_open, (const char* url), { Module.krOnline.open(UTF8ToString(url)); });
EM_JS(void, kr_online_send, (const char* line), { Module.krOnline.send(UTF8ToString(line)); });
// clang-format on
// The text in a malloc'd block, which Take frees.
// JavaScript, which clang-format would take for C++:
// clang-format off
EM_JS(char*, kr_online_text, (int ended), {
  const text = ended ? Module.krOnline.ended() : Module.krOnline.next();
  const size = lengthBytesUTF8(text) + 1, block = _malloc(size);
  stringToUTF8(text, block, size);
  return block;
});
EM_JS(void, kr_online_close, (), { Module.krOnline.close(); });
// clang-format on

std::string Take(char* text) {
  std::string taken(text);
  std::free(text);
  return taken;
}

void Open(const std::string& host, uint16_t port, bool secure) {
  const bool v6 = host.find(':') != std::string::npos;
  const std::string url = std::string(secure ? "wss://" : "ws://") +
                          (v6 ? "[" + host + "]" : host) + ":" + std::to_string(port) + "/kivirivi";
  kr_online_open(url.c_str());
}

void Send(const std::string& line) { kr_online_send(line.c_str()); }

bool Poll(std::vector<std::string>& lines, std::string& reason) {
  for (std::string line = Take(kr_online_text(0)); !line.empty(); line = Take(kr_online_text(0)))
    lines.push_back(line);
  reason = Take(kr_online_text(1));
  return reason.empty();
}

void Close() { kr_online_close(); }

const OnlineLink PageLink = {Open, Send, Poll, Close, nullptr, nullptr};

}  // namespace

const OnlineLink& MachineOnlineLink() { return PageLink; }
