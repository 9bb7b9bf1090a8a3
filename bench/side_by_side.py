#!/usr/bin/env python3
"""Side by side, under one Xvfb: what kivirivi costs in its menu, in play and in the screen
saver, next to the bare presenting floor (bench/floor) and DOSBox idle at its prompt.

For each program: CPU of one core over a 20 s window (utime + stime from /proc), the X
server's CPU over the same window, peak resident memory (VmHWM), the time from launch to
the first present, presents a second and the spread of the present interval. Presents are
timed inside each program by the frame probe (bench/frame_probe), preloaded.

Usage: side_by_side.py [--build DIR] [--window SECONDS] [--shots DIR]
"""

import argparse
import os
import shutil
import signal
import statistics
import subprocess
import sys
import tempfile
import time
from pathlib import Path

REPO = Path(__file__).resolve().parent.parent
SCREEN = "1280x1024x24"
CLOCK_TICKS = os.sysconf("SC_CLK_TCK")
FRAME_MS = 1000 / 70.086  # the VGA's retrace period

PROMPT = "Kaikki OK. Paina mitä tahansa nappia aloittaaksesi pelin."
PROMPT_TIMEOUT_S = 10
MENU_FADE_S = 3.0      # the menu's palette fade-in, with room to spare
KEY_GAP_S = 0.3        # between the menu's keys, and between moves in play
ZOOM_IN_S = 3.0        # the play screen zooms in and settles
SAVER_WAIT_S = 46.0    # 3000 idle passes at 70.086 Hz are 42.8 s
SETTLE_S = 3.0         # the floor and DOSBox: up and idle
END_TIMEOUT_S = 5

# kivirivi's targets: play and the saver present only what changes, so they stay under
# the floor, which presents a whole frame every retrace
FLOOR_CPU_FACTORS = {"play": 0.5, "saver": 0.8}
STILL_CPU_LIMIT = 2.0
PEAK_MB_LIMIT = 20.0
LAUNCH_MS_LIMIT = 50.0
SD_MS_LIMIT = 0.4

# A snake over the board from the start cell: along the row, down one, back, down one...
SNAKE_RUN = 14


class Failure(Exception):
    pass


# ---- /proc ----

def cpu_ticks(pid):
    with open(f"/proc/{pid}/stat") as stat:
        fields = stat.read().rsplit(")", 1)[1].split()
    return int(fields[11]) + int(fields[12])  # utime, stime (fields 14 and 15)


def peak_resident_kb(pid):
    with open(f"/proc/{pid}/status") as status:
        for line in status:
            if line.startswith("VmHWM:"):
                return int(line.split()[1])
    return None


# ---- the X server ----

def display_free(number):
    return not (Path(f"/tmp/.X{number}-lock").exists() or
                Path(f"/tmp/.X11-unix/X{number}").exists())


def x_server_answers(number):
    """Whether the server has finished starting: it takes connections on its socket before
    that, and the first program would wait for it in its launch time."""
    if not Path(f"/tmp/.X11-unix/X{number}").exists():
        return False
    answer = subprocess.run(["xdotool", "getdisplaygeometry"], env=dict(os.environ, DISPLAY=f":{number}"),
                            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, check=False)
    return answer.returncode == 0


def start_x_server():
    for number in range(90, 200):
        if not display_free(number):
            continue
        # -noreset: by default Xvfb resets whenever its last client leaves, and a program
        # started during a reset waits for it (some 70 ms more to the first present).
        server = subprocess.Popen(["Xvfb", f":{number}", "-screen", "0", SCREEN, "-nolisten", "tcp",
                                   "-noreset"],
                                  stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        deadline = time.monotonic() + 5
        while time.monotonic() < deadline and server.poll() is None:
            if x_server_answers(number):
                return server, f":{number}"
            time.sleep(0.05)
        stop(server)
    raise Failure("no Xvfb display could be started")


def stop(process):
    if process.poll() is not None:
        return
    process.send_signal(signal.SIGTERM)
    try:
        process.wait(END_TIMEOUT_S)
    except subprocess.TimeoutExpired:
        process.kill()
        process.wait()


# ---- one measured program ----

class Bench:
    def __init__(self, args, display, server, work):
        self.build = args.build
        self.window = args.window
        self.shots = args.shots
        self.display = display
        self.server = server
        self.work = work
        self.probe = self.build / "bench" / "frame_probe" / "libframe_probe.so"

    def env(self, log, extra=None):
        env = dict(os.environ, DISPLAY=self.display, LD_PRELOAD=str(self.probe),
                   KR_FRAME_LOG=str(log), SDL_AUDIODRIVER="disk", SDL_DISKAUDIOFILE="/dev/null")
        env.update(extra or {})
        return env

    def xdotool(self, *args):
        subprocess.run(["xdotool", *args], env=dict(os.environ, DISPLAY=self.display), check=True)

    def keys(self, *names):
        for name in names:
            self.xdotool("key", name)
            time.sleep(KEY_GAP_S)

    def shoot(self, name):
        if self.shots and shutil.which("import"):
            self.shots.mkdir(parents=True, exist_ok=True)
            subprocess.run(["import", "-window", "root", str(self.shots / f"{name}.png")],
                           env=dict(os.environ, DISPLAY=self.display), check=False)

    def measure(self, name, command, cwd, reach, drive=None, extra_env=None):
        """Launches, reaches the state, measures one window, ends the program."""
        log = self.work / f"{name}.frames"
        out = self.work / f"{name}.out"
        with open(out, "wb") as output:
            launched = time.monotonic()
            process = subprocess.Popen(command, cwd=cwd, env=self.env(log, extra_env),
                                       stdout=output, stderr=subprocess.STDOUT)
        try:
            reach(process, out)
            alive(process, name, out)
            start, ticks, server_ticks = time.monotonic(), cpu_ticks(process.pid), cpu_ticks(self.server.pid)
            end = start + self.window
            if drive:
                drive(end)
            time.sleep(max(0.0, end - time.monotonic()))
            alive(process, name, out)
            end = time.monotonic()
            ticks = cpu_ticks(process.pid) - ticks
            server_ticks = cpu_ticks(self.server.pid) - server_ticks
            peak = peak_resident_kb(process.pid)
            self.shoot(name)
        finally:
            stop(process)
        stamps = read_stamps(log)
        return figures(name, launched, start, end, ticks, server_ticks, peak, stamps)


def alive(process, name, out):
    if process.poll() is not None:
        tail = out.read_text(errors="replace").strip().splitlines()[-5:]
        raise Failure(f"{name} ended early (exit {process.returncode}): " + " | ".join(tail))


def read_stamps(log):
    if not log.exists():
        return []
    return [int(line) / 1e9 for line in log.read_text().split()]


def figures(name, launched, start, end, ticks, server_ticks, peak, stamps):
    seconds = end - start
    inside = [t for t in stamps if start <= t <= end]
    gaps = [(b - a) * 1000 for a, b in zip(inside, inside[1:])]
    # Unchanged frames are skipped, so an interval is a whole number of frames give or take
    # the pacing's error; that error alone is what the grid sd measures.
    misses = [g - round(g / FRAME_MS) * FRAME_MS for g in gaps]
    return {
        "name": name,
        "cpu": ticks / CLOCK_TICKS / seconds * 100,
        "server": server_ticks / CLOCK_TICKS / seconds * 100,
        "peak_mb": peak / 1024 if peak else None,
        "launch_ms": (stamps[0] - launched) * 1000 if stamps else None,
        "fps": len(inside) / seconds,
        "presents": len(inside),
        "sd_ms": statistics.pstdev(gaps) if len(gaps) >= 2 else None,
        "max_ms": max(gaps) if gaps else None,
        "grid_sd_ms": statistics.pstdev(misses) if len(misses) >= 2 else None,
        "seen": bool(stamps),
    }


# ---- kivirivi's states ----

def wait_for_prompt(process, out):
    deadline = time.monotonic() + PROMPT_TIMEOUT_S
    while time.monotonic() < deadline:
        if PROMPT in out.read_text(errors="replace"):
            return
        if process.poll() is not None:
            break
        time.sleep(0.05)
    raise Failure("kivirivi showed no start-up prompt: " + out.read_text(errors="replace")[-300:])


def snake():
    """Endless moves over the board, so that most Returns find an empty cell."""
    while True:
        for across in ("Right", "Left"):
            yield from [across] * SNAKE_RUN
            yield "Down"


class Game:
    def __init__(self, bench):
        self.bench = bench

    def to_menu(self, process, out):
        wait_for_prompt(process, out)
        self.bench.keys("space")
        time.sleep(MENU_FADE_S)

    def to_play(self, process, out):
        self.to_menu(process, out)
        # Start a match, a point game, no point limit.
        self.bench.keys("F1", "F1", "F1")
        time.sleep(ZOOM_IN_S)

    def to_saver(self, process, out):
        self.to_play(process, out)
        time.sleep(SAVER_WAIT_S)

    def place_marks(self, end):
        moves = snake()
        while time.monotonic() + KEY_GAP_S < end:
            self.bench.xdotool("key", next(moves), "Return")
            time.sleep(KEY_GAP_S)

    def measure(self, state, reach, drive=None):
        game = self.bench.build / "kivirivi"
        return self.bench.measure(f"kivirivi {state}", [str(game)], self.bench.build / "data", reach, drive)


def settle(process, out):
    time.sleep(SETTLE_S)


DOSBOX_CONF = """\
[sdl]
fullscreen=false
output=surface
[autoexec]
"""


def measure_dosbox(bench):
    if not shutil.which("dosbox"):
        return None
    home = bench.work / "dosbox-home"  # so that DOSBox finds and leaves no user files
    home.mkdir()
    conf = home / "dosbox.conf"
    conf.write_text(DOSBOX_CONF)
    return bench.measure("DOSBox prompt", ["dosbox", "-conf", str(conf)], home, settle,
                         extra_env={"HOME": str(home)})


# ---- the table ----

def cell(value, digits=1):
    return "-" if value is None else f"{value:.{digits}f}"


def print_table(rows):
    header = f"{'program':<18}{'CPU %':>8}{'Xvfb %':>8}{'peak MB':>9}{'launch ms':>11}" \
             f"{'fps':>7}{'sd ms':>8}{'max ms':>8}{'grid sd':>9}"
    print(header)
    print("-" * len(header))
    for r in rows:
        note = "" if r["seen"] else "   (no presents seen by the probe)"
        print(f"{r['name']:<18}{cell(r['cpu'], 2):>8}{cell(r['server'], 2):>8}{cell(r['peak_mb']):>9}"
              f"{cell(r['launch_ms']):>11}{cell(r['fps']):>7}{cell(r['sd_ms'], 3):>8}"
              f"{cell(r['max_ms'], 2):>8}{cell(r['grid_sd_ms'], 3):>9}{note}")


def ratio(a, b):
    return None if a is None or not b else a / b


def print_ratios(games, reference):
    print(f"\nratios to {reference['name']}:")
    for r in games:
        print(f"  {r['name']:<18} CPU {cell(ratio(r['cpu'], reference['cpu']), 2)}x"
              f"   peak {cell(ratio(r['peak_mb'], reference['peak_mb']), 2)}x"
              f"   launch {cell(ratio(r['launch_ms'], reference['launch_ms']), 2)}x"
              f"   sd {cell(ratio(r['sd_ms'], reference['sd_ms']), 2)}x")


def print_targets(games, floor):
    print("\ntargets for kivirivi:")
    checks = []  # (row, what, figure, limit)
    for r in games:
        if r["name"].endswith("menu"):
            checks.append((r, "CPU % (still screen)", r["cpu"], STILL_CPU_LIMIT))
        else:
            factor = FLOOR_CPU_FACTORS[r["name"].split()[-1]]
            checks.append((r, f"CPU % ({factor} x floor)", r["cpu"], factor * floor["cpu"]))
            checks.append((r, "interval sd ms", r["sd_ms"], SD_MS_LIMIT))
            checks.append((r, "grid sd ms", r["grid_sd_ms"], SD_MS_LIMIT))
        checks.append((r, "peak MB", r["peak_mb"], PEAK_MB_LIMIT))
        checks.append((r, "launch ms", r["launch_ms"], LAUNCH_MS_LIMIT))
    for r, what, value, limit in checks:
        verdict = "-" if value is None else ("met" if value <= limit else "MISSED")
        print(f"  {r['name']:<18} {what:<24} {cell(value, 3):>9}  target {limit:.2f}  {verdict}")


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--build", default="build",
                        help="the build folder, relative to the repository unless absolute")
    parser.add_argument("--window", type=float, default=20.0, help="seconds measured for each")
    parser.add_argument("--shots", help="a folder for a screenshot at the end of each window")
    args = parser.parse_args()
    args.build = Path(args.build) if Path(args.build).is_absolute() else REPO / args.build
    args.shots = Path(args.shots).resolve() if args.shots else None
    for needed in (args.build / "kivirivi", args.build / "data" / "kr2.cfg",
                   args.build / "bench" / "floor" / "present_floor",
                   args.build / "bench" / "frame_probe" / "libframe_probe.so"):
        if not needed.exists():
            sys.exit(f"missing {needed}: build the kivirivi, data, present_floor and frame_probe targets")

    load_before = os.getloadavg()[0]
    server, display = start_x_server()
    try:
        with tempfile.TemporaryDirectory(prefix="side_by_side.") as work:
            bench = Bench(args, display, server, Path(work))
            game = Game(bench)
            games = [game.measure("menu", game.to_menu),
                     game.measure("play", game.to_play, game.place_marks),
                     game.measure("saver", game.to_saver)]
            floor = bench.measure("present_floor", [str(args.build / "bench" / "floor" / "present_floor")],
                                  work, settle)
            dosbox = measure_dosbox(bench)
    except Failure as failure:
        sys.exit(f"side_by_side: {failure}")
    finally:
        stop(server)

    print(f"\n{args.window:.0f} s each under Xvfb {SCREEN}; kivirivi and the floor at 960 x 720, "
          "DOSBox at its own 640 x 400")
    print(f"{os.cpu_count()} cores, load average {load_before:.1f} before and "
          f"{os.getloadavg()[0]:.1f} after (other work on the machine widens the intervals)")
    print_table(games + [floor] + ([dosbox] if dosbox else []))
    if not dosbox:
        print("DOSBox: not installed (apt-get install dosbox)")
    print_ratios(games, floor)
    if dosbox:
        print_ratios(games, dosbox)
    print_targets(games, floor)
    print("\nThe menu is a still screen: unchanged frames are not presented, so 0 fps there is the design.")
    print("grid sd: the sd of each interval's distance from a whole number of frames, the pacing")
    print("error alone; in play, frames without change are skipped, so the plain sd there mostly")
    print("measures how often the picture changes.")
    if not all(r["seen"] for r in games):
        sys.exit("side_by_side: the probe saw no presents from kivirivi")


if __name__ == "__main__":
    main()
