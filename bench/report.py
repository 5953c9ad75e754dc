#!/usr/bin/env python3
"""Runs the file-handling benchmarks once (with repetitions) and prints the
figures as a Markdown table: medians, and each ratio from the same run.

usage: report.py BENCH_EXECUTABLE [REPETITIONS]"""
import json
import subprocess
import sys

bench = sys.argv[1]
repetitions = sys.argv[2] if len(sys.argv) > 2 else "5"
out = subprocess.run([bench, "--benchmark_format=json",
                      f"--benchmark_repetitions={repetitions}",
                      "--benchmark_report_aggregates_only=true"],
                     check=True, capture_output=True, text=True).stdout
results = {}
for b in json.loads(out)["benchmarks"]:
    if b.get("aggregate_name") == "median":
        results[b["run_name"]] = b


def ms(name):
    b = results[name]
    factor = {"ms": 1.0, "us": 0.001, "ns": 1e-6}[b["time_unit"]]
    return b["real_time"] * factor


rows = []
for size in (1, 10, 50):
    rows.append((f"field-by-field read, {size} MB", ms(f"BM_ReadFields/{size}"),
                 ms(f"BM_PlainCopy/{size}")))
for size in (1, 10, 50):
    rows.append((f"project file rewrite, {size} MB", ms(f"BM_Rewrite/{size}"),
                 ms(f"BM_PlainCopy/{size}")))
rows.append(("workspace update, 1,000 projects", ms("BM_WorkspaceUpdate/1000"),
             ms("BM_PlainCopyWorkspace/1000")))

print(f"| work | median | plain copy (one read, one write) | ratio |")
print(f"| --- | --- | --- | --- |")
for name, t, base in rows:
    print(f"| {name} | {t:.2f} ms | {base:.2f} ms | {t / base:.2f} |")
print()
print(f"Growth from 10 MB to 50 MB: read {ms('BM_ReadFields/50') / ms('BM_ReadFields/10'):.2f}x, "
      f"rewrite {ms('BM_Rewrite/50') / ms('BM_Rewrite/10'):.2f}x (5x the bytes).")
print()
print("| rewrite | longest line | peak heap | peak / longest line |")
print("| --- | --- | --- | --- |")
for name in ("BM_Rewrite/50", "BM_RewriteLongLines/1000", "BM_RewriteLongLines/5000"):
    b = results[name]
    peak, longest = b["peak_heap_bytes"], b["longest_line"]
    print(f"| {name.replace('BM_', '')} | {longest:,.0f} B | {peak:,.0f} B | {peak / longest:.1f} |")
