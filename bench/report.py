#!/usr/bin/env python3
"""Runs the file-handling benchmarks once (with repetitions) and prints the
figures as Markdown tables: medians, and each ratio from the same run.

Each piece of work is set against a streaming copy of the same file (one
256 KiB buffer, reused), the same copy flushed to the medium as often as
the work flushes its output, and a copy in one read and one write. Each
peak heap is measured in a fresh process, one for each row
(BENCH_EXECUTABLE --peak-heap=ROW), so that two runs give the same figure.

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
SHAPES = [("one 5 MB line of folder references", 0), ("the same references, one a line", 1),
          ("10 MB, Japanese text before the folder", 2),
          ("10 MB, the folder in other letter case", 3)]
print("| rewrite, its flush skipped | longest line | median | streaming copy of the same file "
      "| ratio |")
print("| --- | --- | --- | --- | --- |")
for label, shape in SHAPES:
    work, copy = f"BM_RewriteShape/{shape}", f"BM_StreamingCopyShape/{shape}"
    print(f"| {label} | {results[work]['longest_line']:,.0f} B | {ms(work):.2f} ms "
          f"| {ms(copy):.2f} ms | {ms(work) / ms(copy):.2f} |")
print()
print("One 5 MB line of references against the same references one a line: "
      f"{ms('BM_RewriteShape/0') / ms('BM_RewriteShape/1'):.2f}.")
print()


def peak_heap(row):
    """The rewrite's peak heap for a row, measured alone in a fresh process."""
    out = subprocess.run([bench, f"--peak-heap={row}"], check=True, capture_output=True,
                         text=True).stdout
    return json.loads(out)


print("| rewrite | longest line | peak heap | fixed buffers | (peak - fixed) / longest line |")
print("| --- | --- | --- | --- | --- |")
for row, label in (("lines/1", "1 MB, lines of 20 to 200 B"),
                   ("lines/50", "50 MB, lines of 20 to 200 B"),
                   ("long/1000", "20 MB, lines of 1 MB"),
                   ("long/5000", "20 MB, lines of 5 MB"),
                   ("long/5000/edited", "20 MB, lines of 5 MB, edited field by field"),
                   ("shape/reference-line", "one 5 MB line of folder references"),
                   ("shape/japanese", "10 MB, Japanese text before the folder")):
    b = peak_heap(row)
    peak, fixed, longest = b["peak_heap_bytes"], b["fixed_buffer_bytes"], b["longest_line"]
    print(f"| {label} | {longest:,.0f} B | {peak:,.0f} B | {fixed:,.0f} B "
          f"| {(peak - fixed) / longest:.2f} |")
