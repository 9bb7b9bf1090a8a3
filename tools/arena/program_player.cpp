/*
 * Runs an external engine as a child process and turns its line protocol into moves. Choose starts
 * the program when none is running, sends score and position, then waits for one answer line.
 * NewGame and the destructor both end the process, so a fresh one is started by the next game's
 * first Choose. The process id, the two pipe ends, the unread bytes and the last known position
 * belong to one running program and are reset around each start. A failed start, a late answer or
 * an unreadable one comes back as no move.
 */
#include "tools/arena/program_player.h"

#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <vector>

extern char** environ;

namespace arena {

namespace {

using Clock = std::chrono::steady_clock;

// A program that has ended or stopped answering gets this long to leave after END.
constexpr int LeaveMs = 2000;
// Protocol rule bits; 1024 is this game's point rule.
constexpr int ExactFiveRule = 1, PointRule = 1024;

class ProgramMover : public Player {
 public:
  ProgramMover(std::string path, int turnMs, int graceMs)
      : path_(std::move(path)), turnMs_(turnMs), graceMs_(graceMs) {}
  ~ProgramMover() override { Stop(); }
  std::string Name() const override {
    const std::size_t slash = path_.rfind('/');
    return slash == std::string::npos ? path_ : path_.substr(slash + 1);
  }
  void NewGame() override { Stop(); }
  std::optional<Move> Choose(const Game& game, uint64_t) override {
    // A negative pid_ means no program is running, so the start is put off until the first move,
    // when the board size and goal are known.
    if (pid_ < 0 && !StartGame(game)) return std::nullopt;
    // As managers do: the match has no limit, and the whole position before each move.
    Send("INFO time_left 2147483647");
    if (game.Goal == Goal::Points) {
      // The mover's own score goes first: with Cross on 2 and Nought on 5, a program playing
      // Nought is sent "5,2".
      const int own = game.ToMove == Cell::Cross ? 0 : 1;
      Send("INFO kivirivi_score " + std::to_string(game.Points[own]) + "," +
           std::to_string(game.Points[1 - own]));
    }
    // After the first move only the other side's move, as managers send it; the point rule
    // has spent cells, so there the whole position every time.
    const std::optional<Move> theirs =
        game.Goal == Goal::Points ? std::nullopt : OnlyNewMark(game.Board);
    if (theirs) {
      Send("TURN " + std::to_string(theirs->X) + "," + std::to_string(theirs->Y));
    } else {
      SendBoard(game);
    }
    std::string answer;
    if (!ReadAnswer(turnMs_ + graceMs_, answer)) return std::nullopt;
    int x = 0, y = 0;
    char rest = 0;
    // The trailing %c catches text after the move: "7,8" converts two fields and passes, "7,8x"
    // converts three and "ERROR" none, and both are turned down. Whether the cell is free is not
    // checked here.
    if (std::sscanf(answer.c_str(), "%d,%d%c", &x, &y, &rest) != 2) {
      std::fprintf(stderr, "arena: %s answered '%s'\n", Name().c_str(), answer.c_str());
      return std::nullopt;
    }
    // The program's own mark is added to the stored position, so that at its next turn the only
    // difference should be the other side's mark. Inside guards Set against an answer off the
    // board.
    known_ = game.Board;
    if (known_.Inside(x, y)) known_.Set(x, y, game.ToMove);
    return Move{x, y};
  }

 private:
  void SendBoard(const Game& game) {
    Send("BOARD");
    for (int y = 0; y < game.Board.Rows; ++y)
      for (int x = 0; x < game.Board.Columns; ++x) {
        const Cell c = game.Board.At(x, y);
        if (c == Cell::Empty) continue;
        // Fields are relative to the side to move: 1 its own mark, 2 the other side's, 3 a spent
        // cell.
        const int field = c == Cell::Spent ? 3 : c == game.ToMove ? 1 : 2;
        Send(std::to_string(x) + "," + std::to_string(y) + "," + std::to_string(field));
      }
    Send("DONE");
  }

  // The one cell marked since this program's last move, when nothing else changed.
  std::optional<Move> OnlyNewMark(const Board& now) const {
    // After a start known_ is a board of no cells, so this test fails and the first move sends the
    // whole position.
    if (known_.Cells.size() != now.Cells.size() || known_.Columns != now.Columns)
      return std::nullopt;
    std::optional<Move> mark;
    for (int y = 0; y < now.Rows; ++y)
      for (int x = 0; x < now.Columns; ++x) {
        if (known_.At(x, y) == now.At(x, y)) continue;
        // A second difference, or a change to a cell that was not empty, cannot be told by one
        // TURN line. No difference at all also ends in nullopt, and the caller then sends the
        // whole board.
        if (mark || known_.At(x, y) != Cell::Empty) return std::nullopt;
        mark = Move{x, y};
      }
    return mark;
  }

  bool StartGame(const Game& game) {
    known_ = Board(0, 0);
    if (!Spawn()) return false;
    const Board& b = game.Board;
    Send(b.Columns == b.Rows
             ? "START " + std::to_string(b.Columns)
             : "RECTSTART " + std::to_string(b.Columns) + "," + std::to_string(b.Rows));
    std::string answer;
    // The wait for OK is the fixed LeaveMs, two seconds, and not the turn time. Any other answer
    // than a bare OK counts as a refusal.
    if (!ReadAnswer(LeaveMs, answer) || answer != "OK") {
      std::fprintf(stderr, "arena: %s refused the board: '%s'\n", Name().c_str(), answer.c_str());
      return false;
    }
    const int rule = game.Goal == Goal::Points      ? PointRule
                     : game.Goal == Goal::ExactFive ? ExactFiveRule
                                                    : 0;
    for (const std::string& info :
         {"timeout_turn " + std::to_string(turnMs_), std::string("timeout_match 0"),
          std::string("max_memory 1073741824"), std::string("game_type 1"),
          "rule " + std::to_string(rule), std::string("folder /tmp")})
      Send("INFO " + info);
    if (game.Goal == Goal::Points) Send("INFO kivirivi_points " + std::to_string(game.PointLimit));
    return true;
  }

  bool Spawn() {
    int in[2], out[2];
    if (pipe(in) != 0) return false;
    // If the second pipe cannot be made, the first one's two ends must be closed here, since no
    // member holds them yet.
    if (pipe(out) != 0) {
      close(in[0]);
      close(in[1]);
      return false;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The actions run in this order in the child: first the pipe ends become its standard input
    // and output, then the four original descriptors are closed. Left open, a copy of in[1] would
    // keep the child from ever seeing the end of its own input.
    posix_spawn_file_actions_adddup2(&actions, in[0], 0);
    posix_spawn_file_actions_adddup2(&actions, out[1], 1);
    for (int fd : {in[0], in[1], out[0], out[1]}) posix_spawn_file_actions_addclose(&actions, fd);
    // posix_spawn takes argv as pointers to non-const char, hence the writable copy with its own
    // terminating zero.
    std::vector<char> program(path_.begin(), path_.end());
    program.push_back('\0');
    char* argv[] = {program.data(), nullptr};
    pid_t pid = -1;
    const int failed = posix_spawn(&pid, program.data(), &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    // The parent drops the child's ends. While it held out[1] itself, a read from a program that
    // has exited would not report end of file.
    close(in[0]);
    close(out[1]);
    // posix_spawn returns the error number instead of setting errno, so strerror gets that value.
    if (failed != 0) {
      std::fprintf(stderr, "arena: cannot run %s: %s\n", path_.c_str(), std::strerror(failed));
      close(in[1]);
      close(out[0]);
      return false;
    }
    pid_ = pid;
    toProgram_ = in[1];
    fromProgram_ = out[0];
    buffer_.clear();
    return true;
  }

  // A failed or short write closes the pipe and sets toProgram_ to -1, which turns later sends
  // into no-ops. The caller is not told; the failure shows up when ReadAnswer gets nothing.
  void Send(const std::string& line) {
    const std::string text = line + "\r\n";
    if (toProgram_ >= 0 &&
        write(toProgram_, text.data(), text.size()) != static_cast<ssize_t>(text.size())) {
      close(toProgram_);
      toProgram_ = -1;
    }
  }

  // The next line that is not a MESSAGE or DEBUG line, within `ms`.
  bool ReadAnswer(int ms, std::string& answer) {
    // One deadline covers the whole call, so a stream of MESSAGE lines does not lengthen the wait.
    const auto deadline = Clock::now() + std::chrono::milliseconds(ms);
    for (;;) {
      const std::size_t end = buffer_.find('\n');
      if (end != std::string::npos) {
        answer = buffer_.substr(0, end);
        buffer_.erase(0, end + 1);
        if (!answer.empty() && answer.back() == '\r') answer.pop_back();
        if (answer.rfind("MESSAGE", 0) == 0 || answer.rfind("DEBUG", 0) == 0) continue;
        return true;
      }
      const auto left =
          std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
      pollfd p{fromProgram_, POLLIN, 0};
      char chunk[4096];
      // A timeout, a poll error, end of file and a read error all end up as got <= 0 and are
      // reported alike.
      const ssize_t got = left > 0 && poll(&p, 1, static_cast<int>(left)) > 0
                              ? read(fromProgram_, chunk, sizeof chunk)
                              : 0;
      if (got <= 0) {
        std::fprintf(stderr, "arena: %s gave no answer within %d ms\n", Name().c_str(), ms);
        return false;
      }
      // A read may bring half a line or several; what follows the first newline stays in buffer_
      // for the next pass or call.
      buffer_.append(chunk, static_cast<std::size_t>(got));
    }
  }

  // END, then the program gets a while to leave before it is stopped.
  void Stop() {
    // Makes a second Stop harmless, as when NewGame has already ended the program and the
    // destructor follows.
    if (pid_ < 0) return;
    Send("END");
    if (toProgram_ >= 0) close(toProgram_);
    int status = 0;
    const auto deadline = Clock::now() + std::chrono::milliseconds(LeaveMs);
    // With WNOHANG, waitpid gives 0 while the child still runs, so this checks about once a
    // millisecond. Past the deadline the child is killed, and the blocking waitpid then collects
    // it so that no zombie remains.
    while (waitpid(pid_, &status, WNOHANG) == 0) {
      if (Clock::now() > deadline) {
        kill(pid_, SIGKILL);
        waitpid(pid_, &status, 0);
        break;
      }
      usleep(1000);
    }
    close(fromProgram_);
    pid_ = -1;
    toProgram_ = fromProgram_ = -1;
  }

  std::string path_;
  int turnMs_;
  int graceMs_;
  pid_t pid_ = -1;
  int toProgram_ = -1, fromProgram_ = -1;
  std::string buffer_;
  Board known_{0, 0};  // the position after this program's last move
};

}  // namespace

std::unique_ptr<Player> ProgramPlayer(const std::string& path, int turnMs, int graceMs) {
  // A program that has left must not end the arena with SIGPIPE on the next line to it.
  signal(SIGPIPE, SIG_IGN);
  return std::make_unique<ProgramMover>(path, turnMs, graceMs);
}

}  // namespace arena
