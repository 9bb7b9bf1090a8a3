#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include "platform/platform.h"

void PrepareStandardStreams() {
  // A closed descriptor would go to the next file opened, the X connection say, and the
  // report would be written into it.
  for (int fd = STDIN_FILENO; fd <= STDERR_FILENO; ++fd) {
    if (fcntl(fd, F_GETFD) != -1) continue;
    const int opened = open("/dev/null", fd == STDIN_FILENO ? O_RDONLY : O_WRONLY);
    if (opened >= 0 && opened != fd) {
      dup2(opened, fd);
      close(opened);
    }
  }
  // The writers of standard output and error decide what a closed pipe means.
  signal(SIGPIPE, SIG_IGN);
}
