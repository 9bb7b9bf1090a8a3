#include "net/client.h"

#include <gtest/gtest.h>

#include <boost/asio.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/websocket.hpp>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

namespace {

namespace asio = boost::asio;
namespace websocket = boost::beast::websocket;
using tcp = asio::ip::tcp;

// A server of one connection that greets with `greeting` and then holds the line.
class FakeServer {
 public:
  explicit FakeServer(std::string greeting) : greeting_(std::move(greeting)) {
    acceptor_.open(tcp::v4());
    acceptor_.bind({asio::ip::make_address("127.0.0.1"), 0});
    acceptor_.listen();
    thread_ = std::thread([this] {
      websocket::stream<tcp::socket> ws(acceptor_.accept());
      ws.accept();
      ws.text(true);
      ws.write(asio::buffer(greeting_));
      boost::beast::flat_buffer buffer;
      boost::system::error_code error;
      ws.read(buffer, error);  // until the client goes
    });
  }
  ~FakeServer() { thread_.join(); }
  uint16_t Port() const { return acceptor_.local_endpoint().port(); }

 private:
  std::string greeting_;
  asio::io_context io_;
  tcp::acceptor acceptor_{io_};
  std::thread thread_;
};

net::ClientEvent FirstEvent(net::Client& client) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (std::chrono::steady_clock::now() < deadline) {
    auto events = client.Poll();
    if (!events.empty()) return events.front();
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  ADD_FAILURE() << "no event";
  return {};
}

TEST(ClientTest, AServerOfAnotherVersionIsRefusedWithItsVersionNamed) {
  FakeServer server("HELLO 2");
  net::Client client;
  client.Connect("127.0.0.1", server.Port());
  const net::ClientEvent event = FirstEvent(client);
  EXPECT_EQ(event.Type, net::ClientEvent::Kind::Failed);
  EXPECT_EQ(event.Reason, "the server speaks protocol version 2, this game 1");
}

TEST(ClientTest, AServerThatSpeaksNonsenseIsRefused) {
  FakeServer server("MOVED 1 0 0");
  net::Client client;
  client.Connect("127.0.0.1", server.Port());
  const net::ClientEvent event = FirstEvent(client);
  EXPECT_EQ(event.Type, net::ClientEvent::Kind::Failed);
  EXPECT_EQ(event.Reason, "the server sent a malformed message");
}

TEST(ClientTest, NoServerAtTheAddressIsAFailureNotAHang) {
  uint16_t port = 0;
  {
    FakeServer probe("HELLO 1");  // a port that was free a moment ago
    port = probe.Port();
    net::Client client;
    client.Connect("127.0.0.1", port);
    EXPECT_EQ(FirstEvent(client).Type, net::ClientEvent::Kind::Connected);
  }
  net::Client client;
  client.Connect("127.0.0.1", port);
  EXPECT_EQ(FirstEvent(client).Type, net::ClientEvent::Kind::Failed);
}

}  // namespace
