// The command line of online play: what --join and --host take, and what they refuse.
#include "launch/online_options.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The code comes back as typed, without changes to case or dashes, while the brackets around an
// IPv6 host are removed. A missing port becomes DefaultOnlinePort, and wss sets Secure.
TEST(OnlineOptionsTest, AJoinAddressGivesTheCodeTheServerAndThePort) {
  struct Case {
    std::string Text;
    std::string Code, Server;
    uint16_t Port;
    bool Secure;
  };
  const Case cases[] = {
      {"K7QD-2MXA-9PTF-R@192.168.1.20:5000", "K7QD-2MXA-9PTF-R", "192.168.1.20", 5000, false},
      {"k7qd2mxa9ptfr@kivirivi.example.org", "k7qd2mxa9ptfr", "kivirivi.example.org",
       DefaultOnlinePort, false},
      {"ABC@[fd00::1]:6000", "ABC", "fd00::1", 6000, false},
      {"ABC@[::1]", "ABC", "::1", DefaultOnlinePort, false},
      {"ABC@ws://127.0.0.1:9000", "ABC", "127.0.0.1", 9000, false},
      {"ABC@wss://example.org:443/", "ABC", "example.org", 443, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Text);
    // A new request for each case, so no field can pass on a value left by the case before.
    OnlineRequest request;
    ASSERT_TRUE(ReadJoinAddress(c.Text, request));
    EXPECT_EQ(request.Code, c.Code);
    EXPECT_EQ(request.Server, c.Server);
    EXPECT_EQ(request.Port, c.Port);
    EXPECT_EQ(request.Secure, c.Secure);
  }
}

// The ports 0 and 65536 lie just outside the usable range of 1 to 65535, and 65536 would wrap to 0
// in a uint16_t. The last two entries use plain letters throughout, so only their length, 33 for
// the code and 254 for the host, can rule them out.
TEST(OnlineOptionsTest, AJoinAddressThatIsNotOneIsRefused) {
  const std::vector<std::string> refused = {"K7QD2MXA",
                                            "@host",
                                            "ABC@",
                                            "ABC@host:0",
                                            "ABC@host:65536",
                                            "ABC@host:12a",
                                            "ABC@host:",
                                            "A B@host",
                                            "ABC@ho st",
                                            "ABC@[::1",
                                            "ABC@[::1]x",
                                            "ABC@[]:80",
                                            "ABC@host;reboot",
                                            "ABC@host/x",
                                            std::string(33, 'A') + "@host",
                                            "ABC@" + std::string(254, 'h')};
  for (const std::string& text : refused) {
    SCOPED_TRACE(text);
    OnlineRequest request;
    EXPECT_FALSE(ReadJoinAddress(text, request));
  }
}

// Covers the value as a separate argument and after an equals sign, and --host with no value,
// which leaves Server empty. An option of another kind, such as --help, stays in place and gives
// the role None.
TEST(OnlineOptionsTest, TheOnlineOptionsLeaveTheRestOfTheCommandLineAsItWas) {
  struct Case {
    std::vector<std::string> Args, Rest;
    OnlineRole Role;
    std::string Server;
  };
  const Case cases[] = {
      {{"kivirivi", "--data", "d", "--join", "C@h:7"},
       {"kivirivi", "--data", "d"},
       OnlineRole::Join,
       "h"},
      {{"kivirivi", "--join=C@h", "--no-exit-wait"},
       {"kivirivi", "--no-exit-wait"},
       OnlineRole::Join,
       "h"},
      {{"kivirivi", "--host"}, {"kivirivi"}, OnlineRole::Host, ""},
      {{"kivirivi", "--host=server.example:80"}, {"kivirivi"}, OnlineRole::Host, "server.example"},
      {{"kivirivi", "--help"}, {"kivirivi", "--help"}, OnlineRole::None, ""},
  };
  for (const Case& c : cases) {
    std::vector<char*> argv;
    // The pointers lead into the strings of the const table, which outlive the call. The cast only
    // fits the type of argv: entries may be moved, but writing to their text would be undefined
    // behaviour.
    for (const std::string& arg : c.Args) argv.push_back(const_cast<char*>(arg.c_str()));
    // The closing null matches the argv that main gets and is not counted in argc.
    argv.push_back(nullptr);
    int argc = static_cast<int>(c.Args.size());
    const OnlineRequest request = TakeOnlineOptions(argc, argv.data());
    EXPECT_EQ(request.Role, c.Role);
    EXPECT_EQ(request.Server, c.Server);
    // The call shortens argc and closes the gaps in argv: in the first case 5 arguments become 3.
    // Only those first argc entries are compared, so what remains behind them does not matter.
    EXPECT_EQ(std::vector<std::string>(argv.begin(), argv.begin() + argc), c.Rest);
  }
}

}  // namespace
