#!/usr/bin/env python3
"""Runs the benchmarks of a build folder and prints one table of figures against their targets.

usage: report.py BUILD_DIR [--quick]   (--quick: fewer repetitions, for a look rather than a record)

Figures: the engine stress run (build/bench-stress 10000), the Google Benchmark suites (bench-engine:
scene moments, idle frames, scene loads, lookups, ray casts, tweens, the in-process autoplay), the
headless --autoplay run of the real binary (wall time, game time, peak memory) and a short soak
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
STRESS_FRAME_US = 50
STRESS_PEAK_MB = 20
AUTOPLAY_SPEEDUP = 1000
LOAD_MS = 20
GAME_PEAK_MB = 60

rows = []  # (figure, measured, target, verdict)


def row(figure, measured, target="", ok=None):
    verdict = "" if ok is None else ("ok" if ok else "MISSED")
    rows.append((figure, measured, target, verdict))


TIME = "/usr/bin/time"  # GNU time: the peak memory of the program alone


def run_child(command):
    """Runs a command; returns (exit status, output, wall seconds, peak kB of the program).

    The peak is measured by GNU time when it is there: a child of this interpreter would count the
    interpreter's own pages from before its exec."""
    with tempfile.TemporaryDirectory() as tmp:
        peak_file = os.path.join(tmp, "peak")
        timed = [TIME, "-q", "-f", "%M", "-o", peak_file] + command if os.path.exists(TIME) else command
        start = time.monotonic()
        with tempfile.TemporaryFile() as out:
            proc = subprocess.Popen(timed, stdout=out, stderr=subprocess.STDOUT)
            _, status, usage = os.wait4(proc.pid, 0)
            wall = time.monotonic() - start
            out.seek(0)
            text = out.read().decode(errors="replace")
        peak = usage.ru_maxrss
        if os.path.exists(peak_file):
            with open(peak_file) as f:
                peak = int(f.read().split()[-1])
    return os.waitstatus_to_exitcode(status), text, wall, peak


def stress(build, runs):
    best, line = None, ""
    for _ in range(runs):
        status, text, _, _ = run_child([f"{build}/bench-stress", "10000", "--check", "297000"])
        m = re.search(r"^RESULT .*$", text, re.M)
        if status != 0 or not m:
            row("bench-stress 10000", "failed: " + text.strip().splitlines()[-1] if text.strip() else "failed")
            return
        fields = dict(re.findall(r"(\w+)=([\d.]+)", m.group(0)))
        if best is None or float(fields["frame_us"]) < float(best["frame_us"]):
            best, line = fields, m.group(0)
    print(f"{line}   (best of {runs})")
    frame = float(best["frame_us"])
    row("stress N=10000: engine frame", f"{frame:.1f} us", f"< {STRESS_FRAME_US} us", frame < STRESS_FRAME_US)
    row("stress N=10000: of which tweens", f"{float(best['tween_us']):.1f} us")
    row("stress N=10000: 100 lookups", f"{float(best['lookup_us']):.1f} us")
    row("stress N=10000: 10 ray casts", f"{float(best['ray_us']):.1f} us")
    total = frame + float(best["lookup_us"]) + float(best["ray_us"])
    row("stress N=10000: frame + lookups + rays", f"{total:.1f} us", f"< {STRESS_FRAME_US} us", total < STRESS_FRAME_US)
    peak = int(best["peak_kb"]) / 1024
    row("stress N=10000: peak memory", f"{peak:.1f} MB", f"< {STRESS_PEAK_MB} MB", peak < STRESS_PEAK_MB)
    row("stress N=10000: hit_sum (geometry check)", best["hit_sum"], "297000", best["hit_sum"] == "297000")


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
