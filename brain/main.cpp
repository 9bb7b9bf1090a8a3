// kivirivi-brain: the computer player behind the line protocol of engine tournaments.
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

}  // namespace

int main() {
  brain::Session session;
  std::string line;
  while (!session.Ended() && ReadLine(stdin, line)) {
    for (const std::string& answer : session.Respond(line)) {
      std::fputs(answer.c_str(), stdout);
      std::fputc('\n', stdout);
    }
    std::fflush(stdout);
  }
  return 0;
}
