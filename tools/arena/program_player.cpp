#include "tools/arena/program_player.h"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <stdexcept>
#include <vector>

namespace arena {

namespace {

class ProgramMover : public Player {
 public:
  ProgramMover(const std::string& path, int moveMs) : path_(path), moveMs_(moveMs) {
    int toChild[2], fromChild[2];
    if (pipe(toChild) != 0 || pipe(fromChild) != 0) throw std::runtime_error("pipe");
    pid_ = fork();
    if (pid_ < 0) throw std::runtime_error("fork");
    if (pid_ == 0) {
      dup2(toChild[0], 0);
      dup2(fromChild[1], 1);
      close(toChild[1]);
      close(fromChild[0]);
      execl(path.c_str(), path.c_str(), static_cast<char*>(nullptr));
      _exit(127);
    }
    close(toChild[0]);
    close(fromChild[1]);
    in_ = fdopen(toChild[1], "w");
    out_ = fdopen(fromChild[0], "r");
  }
  ~ProgramMover() override {
    Send("END");
    fclose(in_);
    fclose(out_);
    waitpid(pid_, nullptr, 0);
  }
  std::string Name() const override { return path_.substr(path_.rfind('/') + 1); }

  std::optional<Move> Choose(const Game& game, uint64_t) override {
    const Board& b = game.board;
    // The cells that changed since the program last moved: one mark of the other side when
    // the game goes on, which goes as TURN; anything else starts its board afresh.
    std::vector<Move> changed;
    const bool sameSize = known_.columns == b.columns && known_.rows == b.rows;
    for (int y = 0; y < b.rows && sameSize; ++y) {
      for (int x = 0; x < b.columns; ++x) {
        if (b.At(x, y) != known_.At(x, y)) changed.push_back({x, y});
      }
    }
    std::string line;
    if (started_ && sameSize && changed.size() == 1 && known_.At(changed[0].x, changed[0].y) == Cell::Empty &&
        b.At(changed[0].x, changed[0].y) != game.toMove) {
      Send("TURN " + std::to_string(changed[0].x) + "," + std::to_string(changed[0].y));
    } else {
      // The limits a manager sends, the board's size, then the position.
      Send("INFO timeout_turn " + std::to_string(moveMs_));
      Send("INFO timeout_match 0");
      Send("INFO time_left 2147483647");
      Send("INFO max_memory 367001600");
      Send("INFO rule 0");
      Send(b.columns == b.rows ? "START " + std::to_string(b.columns)
                               : "RECTSTART " + std::to_string(b.columns) + "," + std::to_string(b.rows));
      if (Reply().rfind("OK", 0) != 0) return std::nullopt;
      started_ = true;
      Send("BOARD");
      for (int y = 0; y < b.rows; ++y) {
        for (int x = 0; x < b.columns; ++x) {
          const Cell c = b.At(x, y);
          if (c == Cell::Cross || c == Cell::Nought)
            Send(std::to_string(x) + "," + std::to_string(y) + "," + (c == game.toMove ? "1" : "2"));
        }
      }
      Send("DONE");
    }
    line = Reply();
    int x = 0, y = 0;
    if (std::sscanf(line.c_str(), "%d,%d", &x, &y) != 2 || !b.Inside(x, y)) return std::nullopt;
    known_ = b;
    known_.Set(x, y, game.toMove);
    return Move{x, y};
  }

 private:
  void Send(const std::string& line) {
    std::fputs((line + "\n").c_str(), in_);
    std::fflush(in_);
  }
  // The next line that is not a message or a debug line.
  std::string Reply() {
    char buffer[256];
    while (std::fgets(buffer, sizeof buffer, out_)) {
      const std::string line(buffer);
      if (line.rfind("MESSAGE", 0) == 0 || line.rfind("DEBUG", 0) == 0) continue;
      return line;
    }
    return "";
  }

  std::string path_;
  int moveMs_;
  pid_t pid_ = -1;
  FILE* in_ = nullptr;
  FILE* out_ = nullptr;
  bool started_ = false;
  Board known_{0, 0};  // the board as the program has it
};

}  // namespace

std::unique_ptr<Player> ProgramPlayer(const std::string& path, int moveMs) {
  signal(SIGPIPE, SIG_IGN);
  return std::make_unique<ProgramMover>(path, moveMs);
}

}  // namespace arena
