// Plays N matches at once through a kivirivi-server process on loopback and reports moves a
// second, the move latency (MOVE sent to its MOVED back) and the server's memory per match.
// Usage: server_bench [--matches N] [--moves M] [--pause-ms P] [--seconds S] [--threads T]
//                     [--server PATH]
// With a pause, each match waits P ms after every move, as players think; without, every match
// moves as fast as the server answers.
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <boost/asio.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/websocket.hpp>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "net/protocol.h"

namespace {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace websocket = beast::websocket;
using tcp = asio::ip::tcp;
using Clock = std::chrono::steady_clock;

// A point game without a limit: it ends only at the full grid, so any number of moves fits.
const std::string Settings = "1 0 1 1 0 1 1 41 42";
constexpr int MaxMoves = 792;
constexpr int ConnectsAtOnce = 256;

// Cells in an order that makes no five: pairs of columns alternate, rows shift by a pair.
std::vector<std::pair<int, int>> MoveOrder() {
  std::vector<std::pair<int, int>> crosses, noughts, order;
  for (int row = 0; row < net::PlayRows; ++row)
    for (int col = 0; col < net::PlayColumns; ++col)
      ((col / 2 + row) % 2 ? crosses : noughts).push_back({col, row});
  for (std::size_t i = 0; i < crosses.size(); ++i) {
    order.push_back(crosses[i]);
    order.push_back(noughts[i]);
  }
  return order;
}

struct Results {
  std::mutex Mutex;
  std::vector<double> LatencyMicros;
  std::atomic<int> Started{0}, Finished{0}, Failed{0};
  std::atomic<long> Moves{0};
};

struct Bench {
  asio::io_context& Io;
  tcp::endpoint Server;
  int MovesPerMatch;
  Results& Out;
  std::vector<std::pair<int, int>> Order;
  std::chrono::milliseconds Pause;  // between a move's echo and the next move
  std::atomic<bool> Play{false};
};

// One match: two connections on one strand, so its handlers never run at the same time.
class Match : public std::enable_shared_from_this<Match> {
 public:
  explicit Match(Bench& bench)
      : bench_(bench),
        strand_(asio::make_strand(bench.Io)),
        seats_{Ws(strand_), Ws(strand_)},
        pause_(strand_) {}

  void Open() { Connect(0); }
  // Paced matches start spread over one pause, as real ones would be, not all in one instant.
  void BeginPlay(std::chrono::microseconds offset) {
    pause_.expires_after(offset);
    pause_.async_wait([self = shared_from_this()](beast::error_code e) {
      if (!e) self->SendMove();
    });
  }

 private:
  using Ws = websocket::stream<beast::tcp_stream>;

  void Connect(int seat) {
    beast::get_lowest_layer(seats_[seat])
        .async_connect(bench_.Server, [self = shared_from_this(), seat](beast::error_code error) {
          if (error) return self->Fail("connect", error);
          beast::get_lowest_layer(self->seats_[seat]).socket().set_option(tcp::no_delay(true));
          self->seats_[seat].async_handshake("127.0.0.1", net::WebSocketPath,
                                             [self, seat](beast::error_code e) {
                                               if (e) return self->Fail("handshake", e);
                                               self->Read(seat);
                                             });
        });
  }

  void Read(int seat) {
    seats_[seat].async_read(
        buffers_[seat], [self = shared_from_this(), seat](beast::error_code error, std::size_t) {
          if (error) return self->done_ ? void() : self->Fail("read", error);
          const std::string text = beast::buffers_to_string(self->buffers_[seat].data());
          self->buffers_[seat].consume(self->buffers_[seat].size());
          self->OnMessage(seat, text);
          if (!self->done_) self->Read(seat);
        });
  }

  void Write(int seat, std::string text) {
    auto shared = std::make_shared<std::string>(std::move(text));
    // At most one write a seat is ever pending: each side speaks only on its turn.
    seats_[seat].async_write(asio::buffer(*shared),
                             [self = shared_from_this(), shared](beast::error_code e, std::size_t) {
                               if (e && !self->done_) self->Fail("write", e);
                             });
  }

  void OnMessage(int seat, const std::string& text) {
    if (text == "HELLO 1") {
      if (seat == 0) Write(0, "HOST 1 " + Settings);
      if (seat == 1) Write(1, "JOIN 1 " + code_);
    } else if (text.rfind("ROOM ", 0) == 0) {
      code_ = text.substr(5);
      Connect(1);
    } else if (text.rfind("START ", 0) == 0) {
      if (++starts_ == 2) ++bench_.Out.Started;
    } else if (text.rfind("MOVED ", 0) == 0) {
      // Only the mover's own echo: the other seat gets the same line.
      if (seat != mover_ || text[6] != static_cast<char>('1' + mover_)) return;
      const double micros = std::chrono::duration<double, std::micro>(Clock::now() - sent_).count();
      latencies_.push_back(micros);
      ++bench_.Out.Moves;
      ++moves_;
      mover_ = 1 - mover_;
      if (moves_ == bench_.MovesPerMatch || !bench_.Play) return Finish();
      if (bench_.Pause.count() == 0) return SendMove();
      pause_.expires_after(bench_.Pause);
      pause_.async_wait([self = shared_from_this()](beast::error_code e) {
        if (!e && !self->done_) self->SendMove();
      });
    } else {
      Fail("unexpected '" + text + "'", {});
    }
  }

  void SendMove() {
    const auto [col, row] = bench_.Order[static_cast<std::size_t>(moves_)];
    sent_ = Clock::now();
    Write(mover_, "MOVE " + std::to_string(col) + " " + std::to_string(row));
  }

  void Finish() {
    if (done_) return;
    done_ = true;
    {
      std::lock_guard<std::mutex> lock(bench_.Out.Mutex);
      bench_.Out.LatencyMicros.insert(bench_.Out.LatencyMicros.end(), latencies_.begin(),
                                      latencies_.end());
    }
    ++bench_.Out.Finished;
    for (Ws& ws : seats_) {
      beast::error_code ignored;
      beast::get_lowest_layer(ws).socket().close(ignored);
    }
  }

  void Fail(const std::string& what, beast::error_code error) {
    if (done_) return;
    std::fprintf(stderr, "server_bench: a match failed: %s %s\n", what.c_str(),
                 error ? error.message().c_str() : "");
    ++bench_.Out.Failed;
    Finish();
  }

  Bench& bench_;
  asio::strand<asio::io_context::executor_type> strand_;
  Ws seats_[2];
  beast::flat_buffer buffers_[2];
  asio::steady_timer pause_;
  std::string code_;
  int starts_ = 0, mover_ = 0, moves_ = 0;
  bool done_ = false;
  Clock::time_point sent_;
  std::vector<double> latencies_;
};

long ResidentKilobytes(pid_t pid) {
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  std::string word;
  while (status >> word)
    if (word == "VmRSS:") {
      long kilobytes = 0;
      status >> kilobytes;
      return kilobytes;
    }
  return -1;
}

// Starts the server on a free port and reads the port from its first log line; the rest of
// its log is read and dropped by a thread of its own.
pid_t StartServer(const std::string& path, int matches, uint16_t& port) {
  int pipeFds[2];
  if (pipe(pipeFds) != 0) return -1;
  const pid_t pid = fork();
  if (pid == 0) {
    dup2(pipeFds[1], STDERR_FILENO);
    close(pipeFds[0]);
    const std::string rooms = std::to_string(matches + 16);
    const std::string connections = std::to_string(2 * matches + 64);
    execl(path.c_str(), path.c_str(), "--listen", "127.0.0.1:0", "--max-rooms", rooms.c_str(),
          "--max-connections", connections.c_str(), static_cast<char*>(nullptr));
    _exit(127);
  }
  close(pipeFds[1]);
  FILE* log = fdopen(pipeFds[0], "r");
  char line[512];
  port = 0;
  while (port == 0 && std::fgets(line, sizeof line, log)) {
    const std::string text = line;
    const auto at = text.find("listening on 127.0.0.1:");
    if (at != std::string::npos) port = static_cast<uint16_t>(std::atoi(text.c_str() + at + 23));
  }
  std::thread([log] {
    char drop[512];
    while (std::fgets(drop, sizeof drop, log)) {
    }
    std::fclose(log);
  }).detach();
  return pid;
}

double Percentile(std::vector<double>& values, double p) {
  if (values.empty()) return 0;
  const auto at = static_cast<std::size_t>(p * static_cast<double>(values.size() - 1));
  std::nth_element(values.begin(), values.begin() + static_cast<long>(at), values.end());
  return values[at];
}

}  // namespace

int main(int argc, char** argv) {
  int matches = 1000, moves = 40, seconds = 60, threads = 4, pause = 0;
  std::string serverPath = KR_SERVER_PATH;
  for (int i = 1; i + 1 < argc; i += 2) {
    const std::string arg = argv[i];
    if (arg == "--matches")
      matches = std::atoi(argv[i + 1]);
    else if (arg == "--moves")
      moves = std::atoi(argv[i + 1]);
    else if (arg == "--seconds")
      seconds = std::atoi(argv[i + 1]);
    else if (arg == "--threads")
      threads = std::atoi(argv[i + 1]);
    else if (arg == "--pause-ms")
      pause = std::atoi(argv[i + 1]);
    else if (arg == "--server")
      serverPath = argv[i + 1];
  }
  matches = std::clamp(matches, 1, 20000);
  moves = std::clamp(moves, 1, MaxMoves);
  seconds = std::clamp(seconds, 1, 600);
  threads = std::clamp(threads, 1, 8);
  // Two sockets a match here and two in the server: the limit is raised for both.
  rlimit files{static_cast<rlim_t>(4 * matches + 1024), static_cast<rlim_t>(4 * matches + 1024)};
  if (setrlimit(RLIMIT_NOFILE, &files) != 0) {
    getrlimit(RLIMIT_NOFILE, &files);
    files.rlim_cur = files.rlim_max;
    setrlimit(RLIMIT_NOFILE, &files);
  }
  std::signal(SIGPIPE, SIG_IGN);

  uint16_t port = 0;
  const pid_t server = StartServer(serverPath, matches, port);
  if (server < 0 || port == 0) {
    std::fprintf(stderr, "server_bench: cannot start %s\n", serverPath.c_str());
    return 1;
  }
  const long idleKilobytes = ResidentKilobytes(server);

  asio::io_context io;
  auto work = asio::make_work_guard(io);
  std::vector<std::thread> pool;
  for (int t = 0; t < threads; ++t) pool.emplace_back([&io] { io.run(); });
  Results results;
  Bench bench{io,          {asio::ip::make_address("127.0.0.1"), port},           moves, results,
              MoveOrder(), std::chrono::milliseconds(std::clamp(pause, 0, 10000))};
  const auto deadline = Clock::now() + std::chrono::seconds(seconds);

  // Open the matches a batch at a time, so that the listen queue never overflows.
  std::vector<std::shared_ptr<Match>> all;
  const auto openStart = Clock::now();
  for (int i = 0; i < matches && Clock::now() < deadline; ++i) {
    while (static_cast<int>(all.size()) - results.Started - results.Failed >= ConnectsAtOnce &&
           Clock::now() < deadline)
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    all.push_back(std::make_shared<Match>(bench));
    all.back()->Open();
  }
  while (results.Started + results.Failed < static_cast<int>(all.size()) && Clock::now() < deadline)
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  const double openSeconds = std::chrono::duration<double>(Clock::now() - openStart).count();
  const long busyKilobytes = ResidentKilobytes(server);

  bench.Play = true;
  const auto playStart = Clock::now();
  const auto spread = std::chrono::duration_cast<std::chrono::microseconds>(bench.Pause);
  for (std::size_t i = 0; i < all.size(); ++i)
    all[i]->BeginPlay(spread * static_cast<long>(i) / static_cast<long>(all.size()));
  while (results.Finished < static_cast<int>(all.size()) && Clock::now() < deadline)
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  bench.Play = false;
  const double playSeconds = std::chrono::duration<double>(Clock::now() - playStart).count();
  const long playedKilobytes = ResidentKilobytes(server);

  kill(server, SIGTERM);
  waitpid(server, nullptr, 0);
  work.reset();
  io.stop();
  for (auto& thread : pool) thread.join();

  std::vector<double> latencies;
  {
    std::lock_guard<std::mutex> lock(results.Mutex);
    latencies = results.LatencyMicros;
  }
  const int started = results.Started;
  std::printf("matches %d (started %d, finished %d, failed %d), %d moves each, %d ms apart\n",
              matches, started, results.Finished.load(), results.Failed.load(), moves, pause);
  std::printf("opening: %.2f s for %d matches\n", openSeconds, started);
  std::printf("moves: %ld in %.2f s = %.0f moves/s\n", results.Moves.load(), playSeconds,
              static_cast<double>(results.Moves) / playSeconds);
  std::printf("move latency: p50 %.0f us, p99 %.0f us\n", Percentile(latencies, 0.50),
              Percentile(latencies, 0.99));
  std::printf("server memory: %ld KiB idle, %ld KiB with the matches open, %ld KiB after play\n",
              idleKilobytes, busyKilobytes, playedKilobytes);
  if (started > 0)
    std::printf("server memory per match: %.1f KiB (open), %.1f KiB (after play)\n",
                static_cast<double>(busyKilobytes - idleKilobytes) / started,
                static_cast<double>(playedKilobytes - idleKilobytes) / started);
  return results.Failed == 0 && started == matches ? 0 : 1;
}
