// A port feature: online play, the other player at another machine. The host's menu makes
// the match; the joiner skips its menu. Each side plays its own marks: the other's come from
// the server and go through PlaceMark on the cursor cell, as the computer's do, after the
// cursor frame has glided there. The waits of the match (results, the quit question) take
// keys from either side. A match rejoined after a drop is rebuilt from the server's replay.
#pragma once

#include <cstdint>
#include <string>

#include "launch/online_options.h"

struct OnlineLink;

// Exit codes of online play beside those of the game.
constexpr int OnlineRefusedExit = 3;  // no match to join: unreachable, refused, wrong version
constexpr int OnlineLostExit = 4;     // the match was cut off: the connection or server lost

// Before the start-up: what the command line or the page asked for, and the connection.
void RequestOnlinePlay(const OnlineRequest& request, const OnlineLink& link);
bool PlaysOnline();
// What the host gives the friend, CODE@ADDRESS:PORT at the likeliest address, once the
// server has given the room; empty before.
const std::string& OnlineInvitation();
// The joiner takes the match from the host and shows no menu.
bool JoinsOnline();
// Before the first game: the host opens the room and waits for the friend, showing the code;
// the joiner joins and takes the match's settings.
void MeetRemotePlayer();
// After the match: online play is one match; the program ends.
[[noreturn]] void EndOnlinePlay();
// Online every mark comes from the server, the local player's too: a button or Enter asks
// the server, and the mark is placed when the server has checked it.
bool MarksComeFromServer();
// One pass: asks for the local player's mark, sends the cursor, and takes the next mark of
// the match (the frame glides to the other's cell first) or an Esc (the quit question).
void PlayRemotePass();
