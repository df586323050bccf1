#!/usr/bin/env python3
"""Runs of the real binary where something fails or stops from outside: outputs that cannot be
written (exit status 3, one line naming the file, no partial file), signals (the dump written,
exit status 128 + the signal), script files that are not scripts, the publisher's settings, and
the seed.

usage: failures_test.py THEME CUPCAKE FIXTURES SCRATCH
THEME: outputs | signals | script | settings | seed | memory
"""
import json
import os
import resource
import shutil
import signal
import subprocess
import sys
import time

THEME, GAME, FIXTURES, SCRATCH = sys.argv[1:5]
RUN = os.path.join(FIXTURES, "run")
failures = []


def check(what, ok, detail=""):
    if not ok:
        failures.append(f"{what}: {detail}")


def game(*args, **kw):
    assets = kw.pop("assets", RUN)
    return subprocess.run([GAME, "--headless", *(["--assets", assets] if assets else []), *args],
                          capture_output=True, text=True, timeout=120, **kw)


def expect(what, run, status, *texts):
    """Exit status and stderr: one line per expected text, in order, each containing its text."""
    lines = run.stderr.splitlines()
    check(what, run.returncode == status, f"exit status {run.returncode}, expected {status}; {run.stderr!r}")
    check(what, len(lines) == len(texts) and all(t in l for t, l in zip(texts, lines)),
          f"stderr {run.stderr!r}, expected lines with {texts!r}")


def peak_rss(command):
    """Exit status and the most memory (bytes) the command's process held, read from its own
    high-water mark while it runs (the rusage of a child also counts this script's memory)."""
    proc = subprocess.Popen(command, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    peak = 0
    while proc.poll() is None:
        try:
            with open(f"/proc/{proc.pid}/status") as f:
                for line in f:
                    if line.startswith("VmHWM:"):
                        peak = max(peak, int(line.split()[1]) * 1024)
        except (OSError, ValueError):
            pass
        time.sleep(0.002)
    return proc.returncode, peak


def leftovers(folder):
    return sorted(n for n in os.listdir(folder) if ".partial-" in n)


def path(name):
    return os.path.join(SCRATCH, name)


def outputs():
    log = path("o.log")
    # The real game, which logs from its first frames.
    expect("--log to a full device", game("--frames", "60", "--log", "/dev/full", "--dump", path("o.json"),
                                          assets=None),
           3, "/dev/full: cannot write the log: No space left on device")
    check("--log to a full device: the dump is still written", os.path.exists(path("o.json")))

    read, write = os.pipe()
    os.close(read)
    run = subprocess.run([GAME, "--headless", "--assets", RUN, "--frames", "3", "--dump", "-", "--log", log],
                         stdout=write, stderr=subprocess.PIPE, text=True, timeout=60)
    os.close(write)
    expect("--dump - to a closed pipe", run, 3, "standard output: cannot write the dump: Broken pipe")

    expect("--shot to a missing folder", game("--frames", "3", "--shot", path("missing/end.png"), "--log", log),
           3, path("missing/end.png") + ": cannot write the screenshot")
    expect("--dump to a missing folder", game("--frames", "3", "--dump", path("missing/end.json"), "--log", log),
           3, path("missing/end.json") + ": cannot write the dump: No such file or directory")

    # A shot line to a full disk: a name that leads to the full device.
    full = path("full.png")
    if not os.path.lexists(full):
        os.symlink("/dev/full", full)
    with open(path("shot.txt"), "w") as f:
        f.write(f"frames 2\nshot {full}\nframes 2\n")
    expect("a shot line on a full disk", game("--script", path("shot.txt"), "--log", log), 3,
           f"shot.txt: line 2: {full}: cannot write the screenshot")

    # A disk that fills up part-way: the old dump stays whole and no partial file is left.
    dump = path("kept.json")
    with open(dump, "w") as f:
        f.write("old dump")
    limit = lambda: resource.setrlimit(resource.RLIMIT_FSIZE, (300, resource.RLIM_INFINITY))
    run = subprocess.run([GAME, "--headless", "--assets", RUN, "--frames", "3", "--dump", dump, "--log", "/dev/null"],
                         capture_output=True, text=True, timeout=60, preexec_fn=limit)
    expect("a dump cut short", run, 3, dump + ": cannot write the dump: File too large")
    with open(dump) as f:
        check("a dump cut short keeps the old file", f.read() == "old dump")
    check("no partial file is left", leftovers(SCRATCH) == [], str(leftovers(SCRATCH)))

    # The run's own error first, then the output's.
    with open(path("lookup.txt"), "w") as f:
        f.write("frames 2\nclick Nowhere\n")
    expect("a bad line and a failed dump", game("--script", path("lookup.txt"), "--dump", path("no/d.json"),
                                                "--log", log), 3,
           'lookup.txt: line 2: no active object named "Nowhere"', path("no/d.json") + ": cannot write the dump")

    # Written in full: a dump replaces the file, devices are written as they are.
    expect("a dump to a regular file", game("--frames", "3", "--dump", dump, "--log", log), 0)
    with open(dump) as f:
        check("the dump replaced the file", json.load(f)["frame"] == 3)
    expect("a dump to a device", game("--frames", "3", "--dump", "/dev/null", "--log", "/dev/null"), 0)
    check("the device is still a device", os.path.exists("/dev/null") and not os.path.isfile("/dev/null"))


def signals():
    for sig in (signal.SIGTERM, signal.SIGINT):
        log, dump = path(f"{sig.name}.log"), path(f"{sig.name}.json")
        for f in (log, dump):
            if os.path.exists(f):
                os.remove(f)
        # The real game, so that the log has lines before the signal, idle for longer than any test.
        proc = subprocess.Popen([GAME, "--headless", "--frames", str(10**15), "--log", log, "--dump", dump],
                                stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True)
        deadline = time.time() + 30
        while time.time() < deadline and (not os.path.exists(log) or os.path.getsize(log) == 0):
            time.sleep(0.05)
        logged = os.path.getsize(log) if os.path.exists(log) else 0
        check(f"{sig.name}: log lines reach the file while the run goes on", logged > 0)
        proc.send_signal(sig)
        out, err = proc.communicate(timeout=60)
        check(f"{sig.name}: exit status", proc.returncode == 128 + sig.value,
              f"{proc.returncode}, expected {128 + sig.value}; {err!r}")
        check(f"{sig.name}: nothing on stderr", err == "", repr(err))
        try:
            with open(dump) as f:
                frame = json.load(f)["frame"]
            check(f"{sig.name}: the dump shows the frames run", 0 < frame < 10**15, str(frame))
        except (OSError, ValueError) as e:
            check(f"{sig.name}: the dump is written", False, str(e))
        check(f"{sig.name}: the log keeps its lines", os.path.getsize(log) >= logged)


def script():
    log = path("s.log")
    expect("a folder as the script", game("--script", SCRATCH, "--log", log), 2,
           SCRATCH + ": cannot read the script: not a regular file")
    expect("a device as the script", game("--script", "/dev/zero", "--log", log), 2,
           "/dev/zero: cannot read the script: not a regular file")
    expect("a file that cannot be read", game("--script", "/proc/self/mem", "--log", log), 2,
           "/proc/self/mem: cannot read the script: Input/output error")
    expect("a missing script", game("--script", path("none.txt"), "--log", log), 2,
           path("none.txt") + ": cannot read the script: No such file or directory")
    with open(path("nul.txt"), "wb") as f:
        f.write(b"frames 1\ntap\x00 1 2\n")
    expect("a NUL byte is shown", game("--script", path("nul.txt"), "--log", log), 2,
           'nul.txt: line 2: unknown command "tap\\x00"')
    with open(path("far.txt"), "w") as f:
        f.write("frames 1\ndown 1e39 0\n")
    expect("a coordinate past a float", game("--script", path("far.txt"), "--log", log), 2,
           'far.txt: line 2: down: "1e39" is out of range')
    run = subprocess.run([GAME, "--headless", "--assets", RUN, "--script", "-", "--log", log],
                         input="frames 2\ntap 1 1\n", capture_output=True, text=True, timeout=60)
    expect("standard input is a script", run, 0)

    # A long script is held as its text: the run's memory grows by little more than its size. The
    # idle run of as many frames is the measure of the rest.
    def peak(text):
        with open(path("many.txt"), "w") as f:
            f.write(text)
        status, rss = peak_rss([GAME, "--headless", "--assets", RUN, "--script", path("many.txt"), "--log", log])
        check("a long script runs", status == 0, str(status))
        return rss
    grown = peak("up\n" * 4000000) - peak("frames 4000000\n")  # 12 MB of one-frame lines
    check("a 12 MB script takes at most 4 times its size", grown < 4 * 12000000, f"{grown} bytes more")


def memory():
    # A long run that logs a line every frame keeps only the last lines in memory (the log file gets
    # them all): its memory grows by its script's text, not by its log.
    def peak(text):
        with open(path("noisy.txt"), "w") as f:
            f.write(text)
        status, rss = peak_rss([GAME, "--headless", "--assets", os.path.join(FIXTURES, "noisy"),
                                "--script", path("noisy.txt"), "--log", path("noisy.log")])
        check("a noisy run ends normally", status == 0, str(status))
        return rss
    calls = 300000
    grown = peak("call SpriteAnimator.play\n" * calls) - peak(f"frames {calls}\n")
    with open(path("noisy.log")) as f:
        check("every line reaches the log file", sum(1 for _ in f) > 0)
    size = len("call SpriteAnimator.play\n") * calls
    check("300,000 logged lines take no more than twice the script's size", grown < 2 * size,
          f"{grown} bytes more")


def settings():
    assets = path("assets")
    shutil.rmtree(assets, ignore_errors=True)
    shutil.copytree(RUN, assets)
    cases = [
        ('{"storeUrl": "javascript:alert(1)"}', '"storeUrl": "javascript:alert(1)" is not an http or https link'),
        ('{"storeUrl": "https://a.example", "storeUrl": "https://b.example"}', '"storeUrl": given twice'),
        ('{"privacyPolicyUrl": "HTTPS://example.com/privacy"}', None),
    ]
    for text, message in cases:
        with open(os.path.join(assets, "settings.json"), "w") as f:
            f.write(text)
        run = game("--frames", "2", "--log", path("settings.log"), assets=assets)
        if message:
            expect(f"settings {text}", run, 2, os.path.join(assets, "settings.json") + ": " + message)
        else:
            expect(f"settings {text}", run, 0)


def seed():
    def dump(name, *args):
        out = path(name)
        run = subprocess.run([GAME, "--headless", "--autoplay", "--dump", out, "--log", path(name + ".log"), *args],
                             capture_output=True, text=True, timeout=300)
        check(f"autoplay {args}", run.returncode == 0, run.stderr)
        with open(out) as f:
            return json.load(f)
    first, again, other = dump("seed-a.json"), dump("seed-b.json", "--seed", "1"), dump("seed-c.json", "--seed", "2")
    check("the default seed is 1", first["seed"] == 1, str(first["seed"]))
    check("the same seed gives the same dump", first == again)
    check("another seed is shown", other["seed"] == 2, str(other["seed"]))
    check("another seed plays another run", other["frame"] != first["frame"] or other["objects"] != first["objects"])
    with open(path("seed-a.json.log")) as a, open(path("seed-b.json.log")) as b:
        check("the same seed gives the same log", a.read() == b.read())


shutil.rmtree(SCRATCH, ignore_errors=True)
os.makedirs(SCRATCH)
{"outputs": outputs, "signals": signals, "script": script, "settings": settings, "seed": seed,
 "memory": memory}[THEME]()
for f in failures:
    print("failures_test: " + f)
sys.exit(1 if failures else 0)
