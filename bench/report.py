#!/usr/bin/env python3
"""Runs the file-handling benchmarks once (with repetitions) and prints the
figures as Markdown tables: medians, and each ratio from the same run.

Each piece of work is set against a streaming copy of the same file (one
256 KiB buffer, reused), the same copy flushed to the medium as often as
the work flushes its output, and a copy in one read and one write.

usage: report.py BENCH_EXECUTABLE [REPETITIONS]"""
import json
import subprocess
import sys

bench = sys.argv[1]
repetitions = sys.argv[2] if len(sys.argv) > 2 else "5"
out = subprocess.run([bench, "--benchmark_format=json",
                      f"--benchmark_repetitions={repetitions}",
                      "--benchmark_report_aggregates_only=true",
                      # Repetitions of all benchmarks in a random order, so
                      # that a change in the machine's load falls on all.
                      "--benchmark_enable_random_interleaving=true"],
                     check=True, capture_output=True, text=True).stdout
results = {}
for b in json.loads(out)["benchmarks"]:
    if b.get("aggregate_name") == "median":
        results[b["run_name"]] = b


def ms(name):
    b = results[name]
    factor = {"ms": 1.0, "us": 0.001, "ns": 1e-6}[b["time_unit"]]
    return b["real_time"] * factor


def flushes(name):
    return int(results[name].get("flushes", 0))


def flushes_made(name):
    """The flushes of a work that made them (a rewrite may skip its own)."""
    return 0 if name.endswith("/0") and name.startswith("BM_Rewrite/") else flushes(name)


def streaming(base, name, most):
    """The streaming copy that flushes as often as the work (up to `most`)."""
    return f"{base}/{min(flushes(name), most)}"


rows = []
for size in (1, 10, 50):
    rows.append((f"field-by-field read, {size} MB", f"BM_ReadFields/{size}",
                 f"BM_StreamingCopy/{size}/0", f"BM_StreamingCopy/{size}/0",
                 f"BM_OneReadCopy/{size}"))
for size in (1, 10, 50):
    rows.append((f"project file rewrite, {size} MB, its flush skipped", f"BM_Rewrite/{size}/0",
                 f"BM_StreamingCopy/{size}/0", f"BM_StreamingCopy/{size}/0",
                 f"BM_OneReadCopy/{size}"))
for size in (1, 10, 50):
    name = f"BM_Rewrite/{size}/1"
    rows.append((f"project file rewrite, {size} MB", name, f"BM_StreamingCopy/{size}/0",
                 streaming(f"BM_StreamingCopy/{size}", name, 1), f"BM_OneReadCopy/{size}"))
name = "BM_WorkspaceUpdate/1000"
rows.append(("workspace update, 1,000 projects", name, "BM_StreamingCopyWorkspace/1000/0",
             streaming("BM_StreamingCopyWorkspace/1000", name, 2), "BM_OneReadCopyWorkspace/1000"))

print("| work | flushes | median | streaming copy | ratio | streaming copy, as many flushes "
      "| ratio | one read, one write | ratio |")
print("| --- | --- | --- | --- | --- | --- | --- | --- | --- |")
for label, work, stream, flushed, one in rows:
    t = ms(work)
    cells = [f"{ms(b):.2f} ms | {t / ms(b):.2f}" for b in (stream, flushed, one)]
    print(f"| {label} | {flushes_made(work)} | {t:.2f} ms | " + " | ".join(cells) + " |")
print()
print("Growth from 10 MB to 50 MB (5x the bytes): "
      f"read {ms('BM_ReadFields/50') / ms('BM_ReadFields/10'):.2f}x, "
      f"rewrite {ms('BM_Rewrite/50/0') / ms('BM_Rewrite/10/0'):.2f}x "
      f"(with its flush {ms('BM_Rewrite/50/1') / ms('BM_Rewrite/10/1'):.2f}x), "
      f"streaming copy {ms('BM_StreamingCopy/50/0') / ms('BM_StreamingCopy/10/0'):.2f}x.")
print()
print("| rewrite | longest line | peak heap | fixed buffers | (peak - fixed) / longest line |")
print("| --- | --- | --- | --- | --- |")
for name, label in (("BM_Rewrite/1/1", "1 MB, lines of 20 to 200 B"),
                    ("BM_Rewrite/50/1", "50 MB, lines of 20 to 200 B"),
                    ("BM_RewriteLongLines/1000/0", "20 MB, lines of 1 MB"),
                    ("BM_RewriteLongLines/5000/0", "20 MB, lines of 5 MB"),
                    ("BM_RewriteLongLines/5000/1", "20 MB, lines of 5 MB, edited field by field")):
    b = results[name]
    peak, fixed, longest = b["peak_heap_bytes"], b["fixed_buffer_bytes"], b["longest_line"]
    print(f"| {label} | {longest:,.0f} B | {peak:,.0f} B | {fixed:,.0f} B "
          f"| {(peak - fixed) / longest:.2f} |")
