/* Frame probe: preloaded into a program, it notes the monotonic time of every present
 * that goes through SDL (2 or 1.2) and writes the times, in nanoseconds, one a line, to
 * the file named by KR_FRAME_LOG when the program ends or is sent SIGTERM. Nothing is
 * allocated while the program runs: the times go into a fixed table. */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <fcntl.h>
#include <signal.h>
#include <stdatomic.h>
#include <stdint.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>
#include <unistd.h>

enum { MaxPresents = 1 << 20, MaxPath = 4096 };

static int64_t presents[MaxPresents];
static atomic_int presentCount;
static atomic_int written;
static char logPath[MaxPath];
static struct sigaction previousTerm;
/* A present that calls another one inside SDL (SDL_Flip calls SDL_UpdateRects) counts once. */
static __thread int presentDepth;

static int64_t MonotonicNs(void) {
  struct timespec now;
  clock_gettime(CLOCK_MONOTONIC, &now);
  return (int64_t)now.tv_sec * 1000000000 + now.tv_nsec;
}

static void EnterPresent(void) { ++presentDepth; }

static void LeavePresent(void) {
  if (--presentDepth > 0) return;
  const int slot = atomic_fetch_add(&presentCount, 1);
  if (slot < MaxPresents) presents[slot] = MonotonicNs();
}

static void *Next(const char *name) {
  void *next = dlsym(RTLD_NEXT, name);
  if (!next) abort(); /* only reached when the program called the function */
  return next;
}

/* Formats by hand, since a signal handler may not use stdio. */
static size_t FormatLine(int64_t value, char *out) {
  char digits[24];
  size_t n = 0;
  do {
    digits[n++] = (char)('0' + value % 10);
    value /= 10;
  } while (value > 0);
  for (size_t i = 0; i < n; ++i) out[i] = digits[n - 1 - i];
  out[n] = '\n';
  return n + 1;
}

static int WriteAll(int fd, const char *bytes, size_t length) {
  while (length > 0) {
    const ssize_t done = write(fd, bytes, length);
    if (done <= 0) return 0;
    bytes += done;
    length -= (size_t)done;
  }
  return 1;
}

static void WriteLog(void) {
  if (!logPath[0] || atomic_exchange(&written, 1)) return;
  const int fd = open(logPath, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) return;
  int count = atomic_load(&presentCount);
  if (count > MaxPresents) count = MaxPresents;
  char buffer[4096];
  size_t used = 0;
  int ok = 1;
  for (int i = 0; i < count && ok; ++i) {
    used += FormatLine(presents[i], buffer + used);
    if (used > sizeof buffer - 32) {
      ok = WriteAll(fd, buffer, used);
      used = 0;
    }
  }
  if (ok) WriteAll(fd, buffer, used);
  close(fd);
}

static void OnTerm(int signal) {
  WriteLog();
  sigaction(SIGTERM, &previousTerm, NULL);
  raise(signal);
}

__attribute__((constructor)) static void StartProbe(void) {
  const char *path = getenv("KR_FRAME_LOG");
  if (!path || strlen(path) >= MaxPath) return;
  strcpy(logPath, path);
  struct sigaction term;
  memset(&term, 0, sizeof term);
  term.sa_handler = OnTerm;
  sigemptyset(&term.sa_mask);
  sigaction(SIGTERM, &term, &previousTerm);
}

/* A program that puts in its own SIGTERM handler ends through exit(), which lands here. */
__attribute__((destructor)) static void StopProbe(void) { WriteLog(); }

/* The presents. Windows, surfaces and rectangles pass through untouched, so they are
 * declared opaque: the probe needs neither version's headers. */

int SDL_UpdateWindowSurface(void *window) {
  static int (*next)(void *);
  if (!next) next = (int (*)(void *))Next(__func__);
  EnterPresent();
  const int result = next(window);
  LeavePresent();
  return result;
}

int SDL_UpdateWindowSurfaceRects(void *window, const void *rects, int count) {
  static int (*next)(void *, const void *, int);
  if (!next) next = (int (*)(void *, const void *, int))Next(__func__);
  EnterPresent();
  const int result = next(window, rects, count);
  LeavePresent();
  return result;
}

void SDL_RenderPresent(void *renderer) {
  static void (*next)(void *);
  if (!next) next = (void (*)(void *))Next(__func__);
  EnterPresent();
  next(renderer);
  LeavePresent();
}

void SDL_GL_SwapWindow(void *window) {
  static void (*next)(void *);
  if (!next) next = (void (*)(void *))Next(__func__);
  EnterPresent();
  next(window);
  LeavePresent();
}

int SDL_Flip(void *screen) {
  static int (*next)(void *);
  if (!next) next = (int (*)(void *))Next(__func__);
  EnterPresent();
  const int result = next(screen);
  LeavePresent();
  return result;
}

void SDL_UpdateRects(void *screen, int count, void *rects) {
  static void (*next)(void *, int, void *);
  if (!next) next = (void (*)(void *, int, void *))Next(__func__);
  EnterPresent();
  next(screen, count, rects);
  LeavePresent();
}
