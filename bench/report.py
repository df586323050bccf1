#!/usr/bin/env python3
"""Runs the benchmarks of a build folder and prints one table of figures against their targets.

usage: report.py BUILD_DIR [--quick]   (--quick: fewer repetitions, for a look rather than a record)

Figures: the engine stress run (build/bench-stress at N = 1,000, 10,000 and 100,000, medians of five
runs), the Google Benchmark suites (bench-engine:
scene moments, idle frames, scene loads, lookups, ray casts, tweens, the in-process autoplay), the
headless --autoplay run of the real binary (wall time, game time, peak memory), the window game
(start-up to the first frame with the offscreen video driver, peak memory of an offscreen autoplay
and of a scripted scene under a virtual X server), the web build's first frame and download size as
the last web/test-web measured them, and a short soak
(slowest frame of random play, peak memory). Exit status 1 when a figure misses its target.
"""
import json
import os
import re
import subprocess
import sys
import tempfile
import time

FRAME_US = 300  # game logic of any frame
# The engine stress run, by N: (whole frame, engine frame, 100 lookups, 10 rays) in us, peak in MB;
# None where there is no target.
STRESS = {
    1000: dict(whole=10, frame=None, lookup=None, ray=None, peak=None, hit_sum=205200),
    10000: dict(whole=50, frame=40, lookup=5, ray=5, peak=20, hit_sum=297000),
    100000: dict(whole=None, frame=None, lookup=None, ray=None, peak=None, hit_sum=297000),
}
EASE_ERR = 1e-3
AUTOPLAY_SPEEDUP = 1000
LOAD_MS = 20
GAME_PEAK_MB = 60
START_MS = 150  # process start to the first frame of the title at 1280x720, and exit
WINDOW_PEAK_MB = 100  # the window game under a virtual X server
OFFSCREEN_AUTOPLAY_PEAK_MB = 140  # a whole autoplay with the offscreen video driver
WEB_FIRST_FRAME_MS = 400
WEB_DOWNLOAD_BYTES = 4 * 1024 * 1024  # the page's download (the browser test checks it too)

rows = []  # (figure, measured, target, verdict)


def row(figure, measured, target="", ok=None):
    verdict = "" if ok is None else ("ok" if ok else "MISSED")
    rows.append((figure, measured, target, verdict))


TIME = "/usr/bin/time"  # GNU time: the peak memory of the program alone


def run_child(command, env=None, timed=True):
    """Runs a command; returns (exit status, output, wall seconds, peak kB of the program).

    The peak is measured by GNU time when it is there: a child of this interpreter would count the
    interpreter's own pages from before its exec."""
    with tempfile.TemporaryDirectory() as tmp:
        peak_file = os.path.join(tmp, "peak")
        if timed and os.path.exists(TIME):
            command = [TIME, "-q", "-f", "%M", "-o", peak_file] + command
        start = time.monotonic()
        with tempfile.TemporaryFile() as out:
            proc = subprocess.Popen(command, stdout=out, stderr=subprocess.STDOUT, env=env)
            _, status, usage = os.wait4(proc.pid, 0)
            wall = time.monotonic() - start
            out.seek(0)
            text = out.read().decode(errors="replace")
        peak = usage.ru_maxrss
        if os.path.exists(peak_file):
            with open(peak_file) as f:
                peak = int(f.read().split()[-1])
    return os.waitstatus_to_exitcode(status), text, wall, peak


def median(values):
    values = sorted(values)
    mid = len(values) // 2
    return values[mid] if len(values) % 2 else (values[mid - 1] + values[mid]) / 2


def at_most(figure, value, target, unit, digits=1):
    shown = f"{value:.{digits}f} {unit}".strip()
    if target is None:
        row(figure, shown)
    else:
        row(figure, shown, f"<= {target} {unit}".strip(), value <= target)


def stress(build, runs):
    """Medians of `runs` runs of the stress world at each N, against the targets."""
    per_object = {}
    for n, target in STRESS.items():
        runs_n = runs if n < 100000 else max(1, runs // 2 + 1)
        figures = []
        for _ in range(runs_n):
            status, text, _, _ = run_child([f"{build}/bench-stress", str(n), "--check", str(target["hit_sum"])])
            m = re.search(r"^RESULT .*$", text, re.M)
            if status != 0 or not m:
                last = text.strip().splitlines()[-1] if text.strip() else "?"
                row(f"bench-stress {n}", "failed: " + last, "exit 0", False)
                figures = []
                break
            figures.append({k: float(v) for k, v in re.findall(r"(\w+)=([-+\d.e]+)", m.group(0))})
        if not figures:
            continue
        med = {k: median([f[k] for f in figures]) for k in figures[0]}
        print(f"bench-stress {n}: median of {len(figures)}: " +
              " ".join(f"{k}={med[k]:g}" for k in ("frame_us", "tween_us", "lookup_us", "ray_us", "whole_us",
                                                     "ease_err", "peak_kb")))
        at_most(f"stress N={n}: whole frame (frame + lookups + rays)", med["whole_us"], target["whole"], "us")
        at_most(f"stress N={n}: engine frame", med["frame_us"], target["frame"], "us")
        row(f"stress N={n}: of which tweens", f"{med['tween_us']:.1f} us")
        at_most(f"stress N={n}: 100 lookups", med["lookup_us"], target["lookup"], "us")
        at_most(f"stress N={n}: 10 ray casts", med["ray_us"], target["ray"], "us")
        at_most(f"stress N={n}: peak memory", med["peak_kb"] / 1024, target["peak"], "MB")
        worst = max(f["ease_err"] for f in figures)
        row(f"stress N={n}: tweened positions off the curve", f"{worst:.1e}", f"<= {EASE_ERR:g}", worst <= EASE_ERR)
        hit_sum = int(figures[0]["hit_sum"])
        row(f"stress N={n}: hit_sum (geometry check)", str(hit_sum), str(target["hit_sum"]),
            hit_sum == target["hit_sum"])
        per_object[n] = med["frame_us"] / n * 1000
    if per_object:
        row("stress: engine frame per 1,000 objects by N (stays flat when linear)",
            ", ".join(f"{n}: {v:.1f} us" for n, v in per_object.items()))


def google_benchmarks(build, quick):
    out = os.path.join(build, "bench-engine.json")
    command = [f"{build}/bench-engine", f"--benchmark_out={out}", "--benchmark_out_format=json"]
    if not quick:
        command.append("--benchmark_repetitions=3")
        command.append("--benchmark_report_aggregates_only=true")
    status, text, _, _ = run_child(command)
    if status != 0 or not os.path.exists(out):
        row("bench-engine", "failed: " + (text.strip().splitlines() or ["?"])[-1])
        return
    with open(out) as f:
        results = json.load(f)["benchmarks"]
    seen = {}
    for b in results:
        # With repetitions keep the median; without, the one run.
        if b.get("run_type") == "aggregate" and b.get("aggregate_name") != "median":
            continue
        name = b.get("run_name", b["name"]).split("/iterations:")[0].replace("/manual_time", "")
        seen[name] = b
    for name, b in seen.items():
        if b.get("error_occurred"):
            row(name, "skipped: " + b.get("error_message", "?"))
            continue
        unit = b.get("time_unit", "ns")
        t = b["real_time"]
        us = t / 1000 if unit == "ns" else t * 1000 if unit == "ms" else t
        if name in ("KitchenMixing", "MouldsPouring", "FrostingTenThousandStamps", "EatingThreeHundredBites") \
                or name.startswith("SceneIdleFrame"):
            worst = b.get("max_us", 0)
            extra = "".join(f", {k} {b[k]:.0f}" for k in ("stamps", "bites") if k in b)
            row(f"frame: {name}", f"{us:.1f} us mean, {worst:.0f} us slowest{extra}", f"< {FRAME_US} us",
                worst < FRAME_US)
        elif name.startswith("SceneLoad"):
            ms = us / 1000
            row(f"scene load {name.split('/')[-1]} ({b.get('objects', 0):.0f} objects)", f"{ms:.2f} ms",
                f"< {LOAD_MS} ms", ms < LOAD_MS)
        elif name == "WholeGameAutoplay":
            row("autoplay in process: game time", f"{b['game_s']:.1f} s")
            row("autoplay in process: speed", f"{b['speedup']:.0f}x real time", f">= {AUTOPLAY_SPEEDUP}x",
                b["speedup"] >= AUTOPLAY_SPEEDUP)
            row("autoplay in process: slowest frame", f"{b['max_us']:.0f} us", f"< {FRAME_US} us",
                b["max_us"] < FRAME_US)
            row("autoplay in process: slowest frame with a scene load", f"{b['max_load_frame_us']:.0f} us")
        elif name == "NameLookup":
            row("lookup by name, 10,000 objects", f"{t:.0f} {unit}")
        else:
            row(name, f"{us:.1f} us")


def autoplay_binary(build):
    if not os.path.exists(f"{build}/cupcake"):
        row("cupcake --headless --autoplay", "not built")
        return
    with tempfile.TemporaryDirectory() as tmp:
        dump = os.path.join(tmp, "dump.json")
        status, text, wall, peak_kb = run_child(
            [f"{build}/cupcake", "--headless", "--autoplay", "--log", os.path.join(tmp, "log.txt"), "--dump", dump])
        if status != 0:
            row("cupcake --headless --autoplay", "failed: " + (text.strip().splitlines() or ["?"])[-1])
            return
        with open(dump) as f:
            game = json.load(f)["time"]
    row("cupcake --headless --autoplay: game time / wall", f"{game:.1f} s / {wall * 1000:.0f} ms")
    row("cupcake --headless --autoplay: speed", f"{game / wall:.0f}x real time", f">= {AUTOPLAY_SPEEDUP}x",
        game / wall >= AUTOPLAY_SPEEDUP)
    row("cupcake --headless --autoplay: peak memory", f"{peak_kb / 1024:.1f} MB", f"< {GAME_PEAK_MB} MB",
        peak_kb / 1024 < GAME_PEAK_MB)


def window_runs(build, runs):
    """Start-up and memory of the window game, with the offscreen video driver and a virtual X server."""
    game = f"{build}/cupcake"
    if not os.path.exists(game):
        row("window game", "not built")
        return
    offscreen = dict(os.environ, SDL_VIDEODRIVER="offscreen")
    walls, status = [], 0
    for _ in range(runs):
        status, text, wall, _ = run_child([game, "--frames", "1"], env=offscreen)
        if status != 0:
            row("start-up: cupcake --frames 1 (offscreen)", "failed: " + (text.strip().splitlines() or ["?"])[-1],
                f"<= {START_MS} ms", False)
            break
        walls.append(wall * 1000)
    if walls:
        at_most(f"start-up to the first frame and exit (offscreen, median of {len(walls)})", median(walls), START_MS,
                "ms", 0)
    with tempfile.TemporaryDirectory() as tmp:
        status, text, wall, peak_kb = run_child([game, "--autoplay", "--log", os.path.join(tmp, "log.txt")],
                                                env=offscreen)
    if status != 0:
        row("autoplay, offscreen window", "failed: " + (text.strip().splitlines() or ["?"])[-1])
    else:
        at_most(f"autoplay, offscreen window ({wall:.0f} s): peak memory", peak_kb / 1024,
                OFFSCREEN_AUTOPLAY_PEAK_MB, "MB")
    if not os.path.exists("/usr/bin/xvfb-run"):
        row("window game under a virtual X server", "skipped: no xvfb-run")
        return
    with tempfile.TemporaryDirectory() as tmp:
        peak_file = os.path.join(tmp, "peak")
        command = ["/usr/bin/xvfb-run", "-a", TIME, "-q", "-f", "%M", "-o", peak_file, game, "--scene", "5",
                   "--script", "tests/runs/frosting.script", "--log", os.path.join(tmp, "log.txt")]
        status, text, _, _ = run_child(command, timed=False)
        peak = int(open(peak_file).read().split()[-1]) if os.path.exists(peak_file) else 0
    if status != 0 or not peak:
        row("window game, frosting script (virtual X)", "failed: " + (text.strip().splitlines() or ["?"])[-1])
    else:
        at_most("window game, frosting script (virtual X): peak memory", peak / 1024, WINDOW_PEAK_MB, "MB")


def web_figures():
    path = "build-web/screens/figures.json"
    if not os.path.exists(path):
        row("web first frame (headless browser)", "not measured: run web/test-web")
        return
    with open(path) as f:
        figures = json.load(f)
    first = figures.get("firstFrameMs")
    total = figures.get("bytes", {}).get("total")
    if total is not None:
        row("web download (last web/test-web)", f"{total:,} bytes", f"<= {WEB_DOWNLOAD_BYTES:,} bytes",
            total <= WEB_DOWNLOAD_BYTES)
    if first is None:
        row("web first frame (headless browser)", "missing from " + path)
    else:
        at_most("web first frame (headless browser, last web/test-web)", float(first), WEB_FIRST_FRAME_MS, "ms", 0)


def soak(build):
    if not os.path.exists(f"{build}/soak"):
        row("soak", "not built")
        return
    status, text, wall, peak_kb = run_child([f"{build}/soak", "--minutes", "10", "--seed", "1"])
    m = re.search(r"slowest frame (\d+) us .* slowest with a scene load (\d+) us", text)
    if status != 0 or not m:
        row("soak 10 game minutes", "failed: " + (text.strip().splitlines() or ["?"])[-1])
        return
    row("soak 10 game minutes (seed 1): wall", f"{wall:.1f} s")
    row("soak: slowest frame of random play", f"{m.group(1)} us", f"< {FRAME_US} us", int(m.group(1)) < FRAME_US)
    row("soak: slowest frame with a scene load", f"{m.group(2)} us")
    row("soak: peak memory", f"{peak_kb / 1024:.1f} MB", f"< {GAME_PEAK_MB} MB", peak_kb / 1024 < GAME_PEAK_MB)


def main(argv):
    if not argv or argv[0].startswith("-"):
        print(__doc__)
        return 2
    build, quick = argv[0], "--quick" in argv
    stress(build, 1 if quick else 5)
    google_benchmarks(build, quick)
    autoplay_binary(build)
    window_runs(build, 1 if quick else 5)
    web_figures()
    soak(build)
    widths = [max(len(r[i]) for r in rows + [("figure", "measured", "target", "")]) for i in range(4)]
    line = lambda r: "  ".join(str(c).ljust(w) for c, w in zip(r, widths)).rstrip()
    print()
    print(line(("figure", "measured", "target", "")))
    print(line(tuple("-" * w for w in widths)))
    for r in rows:
        print(line(r))
    missed = [r for r in rows if r[3] == "MISSED"]
    print(f"\n{len(missed)} of {sum(1 for r in rows if r[3])} targets missed (load average "
          f"{os.getloadavg()[0]:.1f} on {os.cpu_count()} cores)")
    return 1 if missed else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
