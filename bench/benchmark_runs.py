"""What the benchmark scripts share: the show's phases, a display to run under, and one timed
`fogdemo --benchmark` run read back from its report and results file."""

import os
import re
import shutil
import statistics
import subprocess
import sys

# The show's phases by timeline time, as demo/show_timeline.h names them.
PHASES = [("cavern", 0.0, 68.0), ("hall", 68.0, 79.0), ("flash", 79.0, 81.0), ("sky", 81.0, 106.0),
          ("credits", 106.0, 112.0)]
STEP = 1.0 / 60.0  # the benchmark's fixed step


def percentile(values, p):
    ordered = sorted(values)
    return ordered[min(len(ordered) - 1, int(p * (len(ordered) - 1) + 0.5))]


def summary(times):
    """Median, 95th percentile and frames per second of frame times in ms."""
    total = sum(times)
    return {"frames": len(times), "median": statistics.median(times), "p95": percentile(times, 0.95),
            "fps": 1000.0 * len(times) / total if total > 0 else 0.0}


def stage_cpu(report, name):
    """The stage's CPU milliseconds per frame from the report's "Stages per frame"."""
    match = re.search(r"^\s*" + re.escape(name) + r"\s+[\d.]+ ms wall\s+([\d.]+) ms cpu", report, re.M)
    return float(match.group(1)) if match else float("nan")


def header_line(report, name):
    """The value of a line of the report's header ("Draw path", "Fog distance", ...)."""
    match = re.search(r"^" + re.escape(name) + r":\s+(.*)$", report, re.M)
    return match.group(1).strip() if match else ""


def frame_times(csv_path, phase):
    """The counted frames of the phase in the results file: the ms column, by the header; the
    benchmark's warm-up frames left out."""
    with open(csv_path) as f:
        header = f.readline().strip().split(",")
        ms, phases = header.index("ms"), header.index("phase")
        warmup = header.index("warmup") if "warmup" in header else -1
        times = []
        for line in f:
            cells = line.strip().split(",")
            if len(cells) == len(header) and cells[phases] == phase and (warmup < 0 or cells[warmup] == "0"):
                times.append(float(cells[ms]))
        return times


def phase_frames(name, start, end, seconds):
    """The frames of a phase to time: the whole phase, or its first `seconds` (0: whole)."""
    length = end - start if seconds <= 0 else min(seconds, end - start)
    return int(round(length / STEP))


def ensure_display(script):
    """Runs the script again under xvfb-run when there is no display."""
    if os.environ.get("DISPLAY") or os.environ.get("WAYLAND_DISPLAY"):
        return
    xvfb = shutil.which("xvfb-run")
    if not xvfb:
        sys.exit("%s: no display and no xvfb-run" % script)
    os.execv(xvfb, [xvfb, "-a", "-s", "-screen 0 1280x1024x24", sys.executable] + sys.argv)


def run(script, program, options, threads, phase, start, frames, size, config, work, offscreen=False, env=None):
    """One benchmark run of `frames` frames from `start`: the phase's frame times and the report."""
    csv_path = os.path.join(work, "frames.csv")
    environment = dict(os.environ, LP_NUM_THREADS=str(threads), XDG_CONFIG_HOME=config)
    environment.update(env or {})
    command = [program, "--benchmark", "--offscreen" if offscreen else "--windowed", "--no-sound", "--size", size,
               "--start", "%.4f" % start, "--frames", str(frames), "--results-file", csv_path] + options
    done = subprocess.run(command, env=environment, stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True)
    if done.returncode != 0:
        sys.exit("%s: %s failed (%d):\n%s" % (script, " ".join(command), done.returncode, done.stderr))
    times = frame_times(csv_path, phase)
    if not times:
        sys.exit("%s: no frames of the %s in %s" % (script, phase, csv_path))
    return times, done.stdout
