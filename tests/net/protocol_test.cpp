#include "net/protocol.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Every message that a peer may send comes back unchanged from parse and format.
TEST(ProtocolTest, WellFormedMessagesRoundTrip) {
  const char* client[] = {
      "HOST 1 3 2 2 1 0 1 1 41696e6f 8e6c6d61",  // "Aino", CP437 "Älma"
      "HOST 1 1 0 1 3 216 6 5 - -",
      "JOIN 1 B7QD-2MXA-9PTF-R",
      "JOIN 1 0000-0000-0000-0 2",
      "MOVE 0 0",
      "MOVE 32 23",
      "CURSOR 16 11",
      "KEY 0 27",
      "KEY 999999999 255",
      "QUIT",
      "PING",
  };
  for (const char* text : client) {
    const auto message = net::ParseClientMessage(text);
    ASSERT_TRUE(message) << text;
    EXPECT_EQ(net::FormatClientMessage(*message), text);
  }
  const char* server[] = {
      "HELLO 1",
      "ROOM FZZZ-ZZZZ-ZZZZ-Z",
      "START 2 4 3 5 2 39 2 4 41 -",
      "RESUME 1 0 57",
      "MOVED 1 5 7",
      "CURSOR 2 0 23",
      "KEY 2 101",
      "AWAY 1",
      "BACK 2",
      "QUIT 0",
      "OVER",
      "ERROR version 1",
      "ERROR cell-taken",
      "PONG",
  };
  for (const char* text : server) {
    const auto message = net::ParseServerMessage(text);
    ASSERT_TRUE(message) << text;
    EXPECT_EQ(net::FormatServerMessage(*message), text);
  }
}

TEST(ProtocolTest, ClientMessagesOutsideTheGrammarAreRefused) {
  const std::string tooLong = "PING" + std::string(600, ' ');
  const std::string nul("MOVE 1\0 2", 9);
  const char* cases[] = {
      "",
      "PING ",
      " PING",
      "PING  PING",
      "ping",
      "MOVE 1",
      "MOVE 1 2 3",
      "MOVE 33 0",
      "MOVE 0 24",
      "MOVE -1 0",
      "MOVE 01 2",
      "MOVE 1 2\n",
      "MOVE 1\t2",
      "CURSOR a b",
      "KEY 0 256",
      "KEY 1000000000 1",
      "KEY 0",
      "QUIT 1",
      "MOVED 1 2 3",
      // settings the menu cannot make
      "HOST 1 1 3 1 1 0 1 1 - -",  // a point game's limit is 0, 2, 5 or 10
      "HOST 1 3 2 5 1 0 1 1 - -",  // a two-win tournament needs two wins
      "HOST 1 2 1 1 4 0 1 1 - -",  // three backgrounds
      "HOST 1 2 1 1 1 256 1 1 - -",
      "HOST 1 2 1 1 1 0 7 1 - -",
      "HOST 1 2 1 1 1 0 1 0 - -",
      "HOST 1 5 1 1 1 0 1 1 - -",
      // names: lower-case hex of 1 to 7 printable bytes
      "HOST 1 2 1 1 1 0 1 1 41424344454647 4142434445464748",
      "HOST 1 2 1 1 1 0 1 1 4 -",
      "HOST 1 2 1 1 1 0 1 1 4A -",
      "HOST 1 2 1 1 1 0 1 1 0a -",
      "HOST 1 2 1 1 1 0 1 1 -",
      "HOST 1 2 1 1 1 0 1 1 - - -",
      // codes: 13 characters, the first one of 16
      "JOIN 1 B7QD-2MXA-9PTF",
      "JOIN 1 B7QD-2MXA-9PTF-RR",
      "JOIN 1 Z7QD-2MXA-9PTF-R",
      "JOIN 1 B7QD-2MXA-9PTF-U",
      "JOIN 1 B7QD-2MXA-9PTF-R 3",
      "JOIN 1 -------------",
      "JOIN 1",
  };
  for (const char* text : cases) EXPECT_FALSE(net::ParseClientMessage(text)) << text;
  EXPECT_FALSE(net::ParseClientMessage(tooLong));
  EXPECT_FALSE(net::ParseClientMessage(nul));
  for (const char* text : {"ERROR", "ERROR nonsense", "ERROR version", "ERROR rate 1", "HELLO",
                           "QUIT 3", "START 0 2 1 1 1 0 1 1 - -", "KEY 1 1 1"})
    EXPECT_FALSE(net::ParseServerMessage(text)) << text;
}

// Another version's HOST or JOIN must reach the server whole enough to be told the version.
TEST(ProtocolTest, AnotherVersionIsReadForItsNumberAlone) {
  for (const char* text : {"HOST 2 whatever the new settings are", "JOIN 7"}) {
    const auto message = net::ParseClientMessage(text);
    ASSERT_TRUE(message) << text;
    EXPECT_EQ(message->Version, text[0] == 'H' ? 2 : 7);
  }
}

TEST(ProtocolTest, RoomCodesCarry64BitsAndReadAsUsersTypeThem) {
  for (const uint64_t bits : {uint64_t{0}, ~uint64_t{0}, uint64_t{0x0123456789abcdef}}) {
    const std::string code = net::FormatRoomCode(bits);
    EXPECT_EQ(code.size(), 16u);
    EXPECT_EQ(net::ParseRoomCode(code), bits) << code;
  }
  const auto bits = net::ParseRoomCode("B7QD-2MXA-9PTF-R");
  ASSERT_TRUE(bits);
  for (const char* typed : {"b7qd2mxa9ptfr", "B7QD-2MXA-9PTF-R", "b-7-q-d-2mxa9ptfr"})
    EXPECT_EQ(net::ParseRoomCode(typed), bits) << typed;
  EXPECT_EQ(net::ParseRoomCode("O1IL-0000-0000-0"), net::ParseRoomCode("0111-0000-0000-0"));
  const auto joined = net::ParseClientMessage("JOIN 1 b7qd2mxa9ptfr");
  ASSERT_TRUE(joined);
  EXPECT_EQ(joined->Code, "B7QD-2MXA-9PTF-R");
}

}  // namespace
