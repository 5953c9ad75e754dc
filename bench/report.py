#!/usr/bin/env python3
"""Runs the rewrite benchmarks once (with repetitions, interleaved) and
prints, as a Markdown table, the median of the project file rewrite and of
GNU sed making the same edit on the same file, and their ratio, for each
file; then one 5 MB line of references against the same references one a
line.

usage: report.py BENCH_EXECUTABLE [REPETITIONS]"""
import json
import subprocess
import sys

bench = sys.argv[1]
repetitions = sys.argv[2] if len(sys.argv) > 2 else "5"
out = subprocess.run([bench, "--benchmark_format=json",
                      f"--benchmark_repetitions={repetitions}",
                      "--benchmark_min_time=0.2",
                      "--benchmark_report_aggregates_only=true",
                      # Repetitions of all benchmarks in a random order, so
                      # that a change in the machine's load falls on all.
                      "--benchmark_enable_random_interleaving=true"],
                     check=True, capture_output=True, text=True).stdout
results = {}
for b in json.loads(out)["benchmarks"]:
    if b.get("aggregate_name") == "median":
        # Names end in "/real_time": the benchmarks take the wall clock.
        results[b["run_name"].removesuffix("/real_time")] = b


def ms(name):
    b = results[name]
    factor = {"ms": 1.0, "us": 0.001, "ns": 1e-6}[b["time_unit"]]
    return b["real_time"] * factor


ROWS = [("project-like lines, 200 KB", "200"), ("project-like lines, 1 MB", "1000"),
        ("project-like lines, 10 MB", "10000"), ("project-like lines, 50 MB", "50000")]
SHAPES = [("one 5 MB line of references", "0"), ("5 MB of references, one a line", "1"),
          ("10 MB, Japanese text before each reference", "2"),
          ("10 MB, the folder in other letter case", "3")]
print(f"rewrite against `LC_ALL=C sed`, medians of {repetitions}")
print()
print("| file | rewrite | sed | rewrite / sed | same bytes |")
print("| --- | --- | --- | --- | --- |")
for label, rewrite, sed in ([(l, f"BM_Rewrite/{a}", f"BM_Sed/{a}") for l, a in ROWS] +
                            [(l, f"BM_RewriteShape/{a}", f"BM_SedShape/{a}") for l, a in SHAPES]):
    same = "yes" if results[sed].get("same_bytes") == 1 else "no"
    print(f"| {label} | {ms(rewrite):.2f} ms | {ms(sed):.2f} ms "
          f"| {ms(rewrite) / ms(sed):.2f} | {same} |")
print()
print("rewrite of one 5 MB line of references / the same references one a line: "
      f"{ms('BM_RewriteShape/0') / ms('BM_RewriteShape/1'):.2f}")
