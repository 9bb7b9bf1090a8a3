#!/usr/bin/env python3
"""Every folder includes only from the folders below it: the layers point one way.

Usage: check_layers.py SOURCE_ROOT. Prints each include that reaches up or sideways and exits
1 when there is one."""
import pathlib
import re
import sys

# What each folder (or file prefix) may include besides itself, from the bottom up.
ALLOWED = {
    "rules": set(),
    "platform": set(),
    # The browser's settings panel checks files as setup does; the page's computer player
    # thinks in a Web Worker of its own, behind the opponent's interface; its online link is
    # the browser's WebSocket behind the game's.
    "platform/web": {"config", "opponent", "game/online_link"},
    "config": {"platform"},
    "graphics": {"config", "platform", "rules/board"},
    "match/match_state": {"platform", "rules/board"},
    "pointer": {"graphics", "match/match_state", "platform"},
    "play_screen": {"graphics", "pointer", "match/match_state", "platform"},
    "music": {"config", "platform"},
    "match": {"rules", "config", "graphics", "pointer", "play_screen", "music", "match/match_state",
              "platform"},
    "saver": {"graphics", "pointer", "music", "match/match_state", "platform"},
    "opponent": {"rules"},
    "brain": {"opponent", "rules"},
    "launch": {"platform"},
    # Online play natively: the game's link on a client thread, the server inside the game.
    "online": {"game/online_link", "game/remote_player", "launch", "net", "server"},
    "net": {"rules/board"},
    "server": {"net", "rules"},
    "game": {"rules", "config", "graphics", "pointer", "play_screen", "music", "match", "saver",
             "opponent", "launch", "net", "platform"},
    "setup": {"config", "launch", "platform"},
}
INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"', re.M)


def layer_of(relative: str):
    """The most specific entry of ALLOWED that the path falls under."""
    best = None
    for name in ALLOWED:
        if relative == name or relative.startswith(name + "/") or relative.startswith(name + "."):
            if best is None or len(name) > len(best):
                best = name
    return best


def main() -> int:
    root = pathlib.Path(sys.argv[1])
    faults = []
    for path in sorted(root.rglob("*")):
        if path.suffix not in (".h", ".cpp") or "build" in path.relative_to(root).parts[0]:
            continue
        relative = path.relative_to(root).as_posix()
        layer = layer_of(relative)
        if layer is None:
            continue  # tests, benchmarks, tools and fuzz targets may use every layer
        for target in INCLUDE.findall(path.read_text(errors="replace")):
            target_layer = layer_of(target)
            # A backend may use its own layer's shared parts.
            if target_layer is None or layer == target_layer or layer.startswith(target_layer + "/"):
                continue
            # An entry allows its layer, the layers under it, or one header by its path.
            if not any(target_layer == a or target_layer.startswith(a + "/") or
                       target.startswith(a + ".") for a in ALLOWED[layer]):
                faults.append(f"{relative}: includes {target} ({layer} may not use {target_layer})")
    for fault in faults:
        print(fault)
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
