#!/usr/bin/env python3
# Checks the include rules between the game's folders: no folder cycles, and the interaction and
# game-state folders never include a scene controller or the aggregate registration (game/).
# Prints one line per broken rule, naming the files, and exits 1; exits 0 when all hold.
import argparse
import pathlib
import re
import sys

GAME_FOLDERS = ["core", "scenes", "batter", "toppings", "tools", "eating", "ads", "delight", "game"]
# Lower folders reach scene controllers only through the engine's lookups and operation calls.
LOWER_FOLDERS = ["core", "batter", "toppings", "tools", "eating", "ads", "delight"]
INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"/]+)/[^"]*"')


def folder_edges(src):
    """{(from, to): ["file:line", ...]} for includes from one game folder into another."""
    edges = {}
    for folder in GAME_FOLDERS:
        for path in sorted((src / folder).rglob("*")):
            if path.suffix not in (".h", ".cpp"):
                continue
            for number, line in enumerate(path.read_text(encoding="utf-8").splitlines(), 1):
                m = INCLUDE.match(line)
                if m and m.group(1) in GAME_FOLDERS and m.group(1) != folder:
                    where = f"{path.relative_to(src)}:{number}"
                    edges.setdefault((folder, m.group(1)), []).append(where)
    return edges


def find_cycles(edges):
    """Each cycle once, as a list of folders starting and ending at its smallest name."""
    graph = {}
    for a, b in edges:
        graph.setdefault(a, set()).add(b)
    cycles = set()

    def walk(start, node, path):
        for nxt in sorted(graph.get(node, ())):
            if nxt == start:
                cycles.add(tuple(path + [start]))
            elif nxt not in path and nxt > start:
                walk(start, nxt, path + [nxt])

    for start in sorted(graph):
        walk(start, start, [start])
    return [list(c) for c in sorted(cycles)]


def problems(src):
    edges = folder_edges(src)
    out = []
    for cycle in find_cycles(edges):
        steps = [f"{a} -> {b} ({edges[(a, b)][0]})" for a, b in zip(cycle, cycle[1:])]
        out.append("include cycle: " + ", ".join(steps))
    for (a, b), where in sorted(edges.items()):
        if a in LOWER_FOLDERS and b in ("scenes", "game"):
            out.append(f"{a}/ includes {b}/: {', '.join(where)}")
    return out


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("--src", default=str(pathlib.Path(__file__).resolve().parents[2] / "src"))
    args = parser.parse_args()
    found = problems(pathlib.Path(args.src))
    for line in found:
        print(line)
    return 1 if found else 0


if __name__ == "__main__":
    sys.exit(main())
