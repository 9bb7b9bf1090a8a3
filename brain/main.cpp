// pbrain-kivirivi: the computer player behind the line protocol of engine tournaments.
#include <csignal>
#include <cstdio>
#include <string>

#include "brain/command.h"
#include "brain/session.h"

namespace {

// One line, CR or LF ending it; a line longer than the reader takes is kept too long by one
// character, so that it is refused whole, and the rest of it is skipped.
bool ReadLine(std::FILE* in, std::string& line) {
  line.clear();
  int c = 0;
  while ((c = std::getc(in)) != EOF && c != '\n' && c != '\r')
    if (line.size() <= brain::MaxLineLength) line.push_back(static_cast<char>(c));
  return c != EOF || !line.empty();
}

bool WriteLine(const std::string& answer) {
  return std::fputs(answer.c_str(), stdout) >= 0 && std::fputc('\n', stdout) != EOF;
}

}  // namespace

int main() {
  // A manager that has gone away shows as a failed write, not as a signal.
  std::signal(SIGPIPE, SIG_IGN);
  brain::Session session;
  std::string line;
  while (!session.Ended() && ReadLine(stdin, line)) {
    bool written = true;
    for (const std::string& answer : session.Respond(line)) written = written && WriteLine(answer);
    if (!written || std::fflush(stdout) != 0) {
      std::perror("pbrain-kivirivi: standard output");
      return 1;
    }
  }
  return 0;
}
