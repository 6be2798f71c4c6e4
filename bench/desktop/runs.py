#!/usr/bin/env python3
# The runs of the desktop benchmarks' scripts (stage.sh, walk.sh).
#   runs.py run LABEL WALL LOG REPORT -- PROGRAM ARGS...
#     runs the program once, its output into LOG (or nowhere for "-"), and
#     prints one line: how many times faster than real time it ran
#     (simulated_seconds of REPORT over the wall time, and over the process's
#     CPU time, all threads) and its peak memory. WALL is "process" (exec to
#     exit, measured here) or "report" (the run's own wall_seconds).
#   runs.py medians FILE
#     prints the medians of the lines `run` printed into FILE.
import json
import os
import re
import statistics
import subprocess
import sys
import time


def run(label, wall_kind, log_path, report_path, command):
    output = subprocess.DEVNULL if log_path == "-" else open(log_path, "w")
    started = time.monotonic()
    child = subprocess.Popen(command, stdout=output, stderr=output)
    # The program's own CPU time, from its wait: this process's children's
    # total also holds what Python's start-up ran, about 0.07 s here.
    _, status, usage = os.wait4(child.pid, 0)
    wall = time.monotonic() - started
    code = child.returncode = os.waitstatus_to_exitcode(status)
    if code != 0:
        raise subprocess.CalledProcessError(code, command)
    report = json.load(open(report_path))
    if wall_kind == "report":
        wall = report["wall_seconds"]
    cpu = usage.ru_utime + usage.ru_stime
    simulated = report["simulated_seconds"]
    print("%s: %.0f x real time (%.0f s simulated in %.3f s wall), %.0f x by CPU time (%.3f s), peak %.0f MiB, "
          "%d assertions"
          % (label, simulated / wall, simulated, wall, simulated / cpu, cpu, report["peak_memory_kib"] / 1024,
             len(report["assertions"])), flush=True)


def medians(path):
    lines = [line for line in open(path) if line.strip()]

    def numbers(pattern):
        return [float(re.search(pattern, line).group(1)) for line in lines]

    print("median %.0f x real time (%.0f x by CPU time), median peak %.0f MiB over %d runs"
          % (statistics.median(numbers(r": (\d+) x real")), statistics.median(numbers(r"(\d+) x by CPU")),
             statistics.median(numbers(r"peak (\d+) MiB")), len(lines)))


if sys.argv[1] == "run":
    label, wall_kind, log_path, report_path, separator = sys.argv[2:7]
    assert separator == "--" and wall_kind in ("process", "report")
    run(label, wall_kind, log_path, report_path, sys.argv[7:])
else:
    medians(sys.argv[2])
