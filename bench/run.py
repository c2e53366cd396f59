#!/usr/bin/env python3
"""Runs each benchmark built against this library and against the host C
library several times and prints the median wall-clock times and their ratio
(library / host; below 1 means the library is faster).

usage: bench/run.py [--build build] [--runs N] [--repeat K] [NAME...]
Each run starts the program K times in a row (short programs are timed in
batches so that process start-up noise averages out)."""
import argparse
import glob
import os
import statistics
import subprocess
import sys
import time


def time_batch(program, repeat):
    start = time.perf_counter()
    for _ in range(repeat):
        subprocess.run([program], stdout=subprocess.DEVNULL, check=True, env={})
    return (time.perf_counter() - start) / repeat


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--build", default=os.path.join(os.path.dirname(__file__), "..", "build"))
    ap.add_argument("--runs", type=int, default=7)
    ap.add_argument("--repeat", type=int, default=50)
    ap.add_argument("names", nargs="*")
    a = ap.parse_args()
    bench_dir = os.path.join(a.build, "bench")
    subprocess.run(["cmake", "--build", a.build, "--target", "benchmarks"], check=True,
                   stdout=subprocess.DEVNULL)
    names = a.names or sorted(os.path.basename(p)[:-4] for p in glob.glob(os.path.join(bench_dir, "*.vrx")))
    print(f"{'benchmark':<20} {'library ms':>12} {'host ms':>12} {'ratio':>8}")
    for name in names:
        lib = os.path.join(bench_dir, name + ".vrx")
        host = os.path.join(bench_dir, name + ".host")
        lib_times, host_times = [], []
        for _ in range(a.runs):
            lib_times.append(time_batch(lib, a.repeat))
            host_times.append(time_batch(host, a.repeat))
        lm, hm = statistics.median(lib_times) * 1e3, statistics.median(host_times) * 1e3
        print(f"{name:<20} {lm:>12.3f} {hm:>12.3f} {lm / hm:>8.2f}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
