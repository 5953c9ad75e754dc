// Where the tool spends its time with files: reading fields, rewriting a
// project file and updating a workspace, each set against the limit for a
// tool that streams, a copy of the same file through the platform layer
// with one 256 KiB buffer used over and over, and against a copy in one
// read and one write.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "app/project_file_rewrite.h"
#include "app/run_state.h"
#include "app/workspace_update.h"
#include "bench/heap_meter.h"
#include "platform/platform.h"
#include "textio/channels.h"
#include "textio/field_reader.h"
#include "textio/input_targets.h"

namespace hwsdup {
namespace {

namespace fs = std::filesystem;

const fs::path& benchFolder() {
  static const fs::path folder = [] {
    fs::path f = fs::temp_directory_path() / "hwsdup-bench";
    fs::create_directories(f / "motor");
    fs::create_directories(f / "drive");
    return f;
  }();
  return folder;
}

std::string sourceFolder() { return (benchFolder() / "motor").string(); }

// CR LF lines of 20 to 200 bytes, like a project file: paths in the source
// folder, options with commas, quoted names.
std::string projectLikeText(std::size_t bytes, std::size_t* longestLine) {
  std::mt19937 random(42);
  std::string text, line;
  *longestLine = 0;
  while (text.size() < bytes) {
    line.clear();
    switch (random() % 4) {
      case 0: line = "\"" + sourceFolder() + "\\src\\"; break;
      case 1: line = "\"-cpu=sh2a\", \"-include=" + sourceFolder() + "\", "; break;
      case 2: line = "\"motor\" "; break;
      default: line = "[Section" + std::to_string(random() % 100) + "]"; break;
    }
    std::size_t length = 20 + random() % 181;
    while (line.size() < length) line += static_cast<char>('a' + random() % 26);
    if (line.size() > *longestLine) *longestLine = line.size();
    text += line + "\r\n";
  }
  return text;
}

void writeFile(const fs::path& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary | std::ios::trunc).write(bytes.data(),
                                                                static_cast<std::streamsize>(bytes.size()));
}

// A generated project file of that many megabytes, one for each size
// (written once), and its longest line. Repetitions of the benchmarks run
// interleaved, so each size keeps its own file.
struct ProjectFile {
  std::string path;
  std::size_t longestLine;
};
const ProjectFile& projectFile(std::size_t megabytes) {
  static std::map<std::size_t, ProjectFile> made;
  auto found = made.find(megabytes);
  if (found != made.end()) return found->second;
  const fs::path path = benchFolder() / "motor" / ("m" + std::to_string(megabytes) + ".hwp");
  ProjectFile file{path.string(), 0};
  writeFile(file.path, projectLikeText(megabytes * 1000 * 1000, &file.longestLine));
  return made[megabytes] = file;
}

// The flushes (flushFile) the work asks for, counted through the table;
// skipped when the benchmark measures the work without them.
long flushCount = 0;
bool countedFlush(SysHandle handle) {
  ++flushCount;
  return nativeSystemCalls().flushFile(handle);
}
bool skippedFlush(SysHandle) {
  ++flushCount;
  return true;
}
// A flush of many files counts as one flush a file.
bool countedFlushes(const std::vector<std::string>& paths, std::size_t* failedAt) {
  flushCount += static_cast<long>(paths.size());
  return nativeSystemCalls().flushFiles(paths, failedAt);
}
bool skippedFlushes(const std::vector<std::string>& paths, std::size_t* failedAt) {
  flushCount += static_cast<long>(paths.size());
  *failedAt = 0;
  return true;
}

// Runs `work` once per iteration and reports the flushes of one run, so
// that the report can set it against a copy that flushes as often.
template <typename Work>
void measureWithFlushes(benchmark::State& state, Work work, bool flush = true) {
  sys().flushFile = flush ? countedFlush : skippedFlush;
  sys().flushFiles = flush ? countedFlushes : skippedFlushes;
  long flushes = 0;
  for (auto _ : state) {
    flushCount = 0;
    if (!work()) state.SkipWithError("the work failed");
    flushes = flushCount;
  }
  sys() = nativeSystemCalls();
  state.counters["flushes"] = static_cast<double>(flushes);
}

// The limit for a tool that streams: one buffer of a channel's size,
// allocated once and reused for every read and write. With `flushes`, the
// copy is put on the medium before it is closed, as often.
void streamingCopy(const std::string& from, const std::string& to, std::vector<char>& buffer,
                   int flushes) {
  const SystemCalls& calls = sys();
  SysHandle in = calls.createFile(from.c_str(), kGenericRead, kOpenExisting);
  SysHandle out = calls.createFile(to.c_str(), kGenericWrite, kCreateAlways);
  std::uint32_t got = 0, put = 0;
  while (calls.readFile(in, buffer.data(), static_cast<std::uint32_t>(buffer.size()), &got) &&
         got > 0)
    calls.writeFile(out, buffer.data(), got, &put);
  for (int i = 0; i < flushes; ++i) calls.flushFile(out);
  calls.closeHandle(out);
  calls.closeHandle(in);
}

// A copy in one read and one write, the whole file in memory.
void oneReadCopy(const std::string& from, const std::string& to) {
  const SystemCalls& calls = sys();
  SysHandle in = calls.createFile(from.c_str(), kGenericRead, kOpenExisting);
  std::uint32_t size = calls.getFileSize(in);
  std::string buffer(size, '\0');
  std::uint32_t done = 0;
  calls.readFile(in, &buffer[0], size, &done);
  calls.closeHandle(in);
  SysHandle out = calls.createFile(to.c_str(), kGenericWrite, kCreateAlways);
  calls.writeFile(out, buffer.data(), done, &done);
  calls.closeHandle(out);
}

const std::string& copyTarget() {
  static const std::string to = (benchFolder() / "copy.hwp").string();
  return to;
}

// Arguments: megabytes, flushes.
void BM_StreamingCopy(benchmark::State& state) {
  const std::string& from = projectFile(static_cast<std::size_t>(state.range(0))).path;
  std::vector<char> buffer(kChannelBufferBytes);
  for (auto _ : state)
    streamingCopy(from, copyTarget(), buffer, static_cast<int>(state.range(1)));
  state.SetBytesProcessed(state.iterations() * state.range(0) * 1000 * 1000);
}
BENCHMARK(BM_StreamingCopy)
    ->ArgsProduct({{1, 10, 50}, {0, 1}})
    ->Unit(benchmark::kMillisecond);

void BM_OneReadCopy(benchmark::State& state) {
  const std::string& from = projectFile(static_cast<std::size_t>(state.range(0))).path;
  for (auto _ : state) oneReadCopy(from, copyTarget());
  state.SetBytesProcessed(state.iterations() * state.range(0) * 1000 * 1000);
}
BENCHMARK(BM_OneReadCopy)->Arg(1)->Arg(10)->Arg(50)->Unit(benchmark::kMillisecond);

void BM_ReadFields(benchmark::State& state) {
  const std::string& from = projectFile(static_cast<std::size_t>(state.range(0))).path;
  std::size_t fields = 0;
  for (auto _ : state) {
    openChannel(from, kRead, 1);
    ByteString field;
    do {
      setSingleTarget(field);
      if (readFields(1) == 0) break;
      ++fields;
    } while (atEndOfChannel(1) == 0);
    closeChannel(1);
  }
  benchmark::DoNotOptimize(fields);
  state.SetBytesProcessed(state.iterations() * state.range(0) * 1000 * 1000);
}
BENCHMARK(BM_ReadFields)->Arg(1)->Arg(10)->Arg(50)->Unit(benchmark::kMillisecond);

void setRewriteState(const std::string& projectFilePath) {
  resetRunState();
  run.sourceNumber = 1;
  run.projectTable = {{}, {"motor", sourceFolder(), projectFilePath}};
  run.newName = "drive";
  run.workspaceFolder = benchFolder().string() + "/";
  run.newFolder = (benchFolder() / "drive").string();
  deriveNewProjectFile(sourceEntry(), run.newFolder, &run.newProjectFile);
}

// Rewrites the prepared project file once per iteration and reports the
// peak heap of a rewrite, and the channel buffers a rewrite holds whatever
// its lines: the read-ahead of the source and the buffer of the copy.
void measureRewrites(benchmark::State& state, const std::string& from, bool flush = true) {
  setRewriteState(from);
  std::size_t peak = 0;
  measureWithFlushes(
      state,
      [&] {
        resetHeapPeak();
        Failure failure;
        bool ok = rewriteProjectFile(&failure);
        if (heapPeakSinceReset() > peak) peak = heapPeakSinceReset();
        return ok;
      },
      flush);
  state.counters["peak_heap_bytes"] = static_cast<double>(peak);
  state.counters["fixed_buffer_bytes"] = static_cast<double>(2 * kChannelBufferBytes);
}

// Arguments: megabytes; whether the new file is flushed to the medium, as
// the tool does, or the flush is skipped, to see the rewrite's own work.
void BM_Rewrite(benchmark::State& state) {
  const ProjectFile& file = projectFile(static_cast<std::size_t>(state.range(0)));
  measureRewrites(state, file.path, state.range(1) != 0);
  state.counters["longest_line"] = static_cast<double>(file.longestLine);
  state.SetBytesProcessed(state.iterations() * state.range(0) * 1000 * 1000);
}
BENCHMARK(BM_Rewrite)->ArgsProduct({{1, 10, 50}, {0, 1}})->Unit(benchmark::kMillisecond);

// Project files of other line shapes, each written once, and its longest
// line.
//   reference-line   one 5 MB line of folder references, as an option line
//                    that lists many generated sources
//   reference-lines  the same references one a line
//   japanese         10 MB of project-like lines with Japanese text before
//                    the folder (a comment, a folder name of the user's)
//   other-case       10 MB of project-like lines that name the folder in
//                    other letter case (a lower-case drive letter, capitals)
enum Shape { kReferenceLine, kReferenceLines, kJapanese, kOtherCase };
const char* const kShapeNames[] = {"reference-line", "reference-lines", "japanese",
                                   "other-case"};

std::string withLetterCaseTurned(std::string text) {
  for (char& c : text) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    else if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return text;
}

std::string shapeText(Shape shape, std::size_t* longestLine) {
  const std::string folder = sourceFolder();
  std::string text;
  *longestLine = 0;
  auto endLine = [&](std::size_t lineStart) {
    *longestLine = std::max(*longestLine, text.size() - lineStart);
    text += "\r\n";
  };
  if (shape == kReferenceLine || shape == kReferenceLines) {
    std::size_t lineStart = 0;
    text = "\"OptLinker\" \"Input\" \"";
    for (int i = 0; text.size() < 5 * 1000 * 1000; ++i) {
      char name[16];
      std::snprintf(name, sizeof name, "gen%06d.c", i);
      if (i > 0 && shape == kReferenceLine) text += ",";
      if (i > 0 && shape == kReferenceLines) {
        endLine(lineStart);
        lineStart = text.size();
      }
      text += "^\"" + folder + "\\src\\" + name + "^\"";
    }
    text += "\"";
    endLine(lineStart);
    return text;
  }
  // "mo-ta seigyo" (motor control) in katakana and kanji, with second bytes
  // of 0x5B, 0x5E and 0x5C among them.
  const std::string japanese = "\x83\x82\x81\x5b\x83\x5e\x90\xa7\x8c\xe4\x95\x5c";
  std::mt19937 random(7);
  while (text.size() < 10 * 1000 * 1000) {
    const std::size_t lineStart = text.size();
    const std::string named =
        shape == kOtherCase ? withLetterCaseTurned(folder) : folder;
    switch (random() % 3) {
      case 0: text += "\"" + japanese + "\" \"" + named + "\\src\\m.c\" \"User\""; break;
      case 1: text += "\"-include=" + named + "\\inc\", ; " + japanese + ", \"motor\""; break;
      default: text += japanese + " \"-output=" + named + "\\Debug\\motor.abs\""; break;
    }
    endLine(lineStart);
  }
  return text;
}

const ProjectFile& shapeFile(Shape shape) {
  static std::map<int, ProjectFile> made;
  auto found = made.find(shape);
  if (found != made.end()) return found->second;
  const fs::path path = benchFolder() / "motor" / (std::string(kShapeNames[shape]) + ".hwp");
  ProjectFile file{path.string(), 0};
  writeFile(file.path, shapeText(shape, &file.longestLine));
  return made[shape] = file;
}

// Arguments: the shape.
void BM_StreamingCopyShape(benchmark::State& state) {
  const std::string& from = shapeFile(static_cast<Shape>(state.range(0))).path;
  std::vector<char> buffer(kChannelBufferBytes);
  for (auto _ : state) streamingCopy(from, copyTarget(), buffer, 0);
}
BENCHMARK(BM_StreamingCopyShape)->DenseRange(0, 3)->Unit(benchmark::kMillisecond);

// Arguments: the shape; the new file's flush is skipped, to see the
// rewrite's own work.
void BM_RewriteShape(benchmark::State& state) {
  const ProjectFile& file = shapeFile(static_cast<Shape>(state.range(0)));
  measureRewrites(state, file.path, false);
  state.counters["longest_line"] = static_cast<double>(file.longestLine);
}
BENCHMARK(BM_RewriteShape)->DenseRange(0, 3)->Unit(benchmark::kMillisecond);

// A 20 MB project file of long lines, to show the peak memory against the
// longest line. Arguments: line length in thousands of bytes; whether each
// line holds the quoted name twice, so that it is edited field by field.
const ProjectFile& longLinesFile(std::size_t thousands, bool twoNames) {
  static std::map<std::pair<std::size_t, bool>, ProjectFile> made;
  auto found = made.find({thousands, twoNames});
  if (found != made.end()) return found->second;
  const std::size_t lineLength = thousands * 1000;
  const std::string names = twoNames ? "\"motor\" \"motor\" " : "";
  std::string text;
  std::size_t longest = 0;
  while (text.size() < 20 * 1000 * 1000) {
    std::string line =
        names + "\"" + sourceFolder() + "\\" + std::string(lineLength, 'x') + "\", a";
    longest = line.size();
    text += line + "\r\n";
  }
  const std::string path = (benchFolder() / "motor" /
                            ("long" + std::to_string(thousands) + "-" +
                             std::to_string(twoNames ? 1 : 0) + ".hwp")).string();
  writeFile(path, text);
  return made[{thousands, twoNames}] = ProjectFile{path, longest};
}

void BM_RewriteLongLines(benchmark::State& state) {
  const ProjectFile& file =
      longLinesFile(static_cast<std::size_t>(state.range(0)), state.range(1) != 0);
  measureRewrites(state, file.path);
  state.counters["longest_line"] = static_cast<double>(file.longestLine);
}
BENCHMARK(BM_RewriteLongLines)
    ->Args({1000, 0})
    ->Args({5000, 0})
    ->Args({5000, 1})
    ->Unit(benchmark::kMillisecond);

std::string workspaceOf(int projects) {
  std::string text = "[HIMDBVersion]\r\n2.0\r\n[PROJECTS]\r\n";
  for (int i = 1; i <= projects; ++i) {
    std::string folder = (benchFolder() / ("p" + std::to_string(i))).string();
    text += "\"p" + std::to_string(i) + "\" \"" + folder + "\" \"" + folder + "\\p.hwp\" 0 \r\n";
  }
  return text + "[INFORMATION]\r\n\"a workspace of many projects\"\r\n";
}

const fs::path& workspaceFile() {
  static const fs::path ws = benchFolder() / "ws.hws";
  return ws;
}

// Arguments: projects, flushes.
void BM_StreamingCopyWorkspace(benchmark::State& state) {
  writeFile(workspaceFile(), workspaceOf(static_cast<int>(state.range(0))));
  std::vector<char> buffer(kChannelBufferBytes);
  const std::string to = (benchFolder() / "ws-copy.hws").string();
  for (auto _ : state)
    streamingCopy(workspaceFile().string(), to, buffer, static_cast<int>(state.range(1)));
}
BENCHMARK(BM_StreamingCopyWorkspace)
    ->ArgsProduct({{1000}, {0, 1, 2}})
    ->Unit(benchmark::kMicrosecond);

void BM_OneReadCopyWorkspace(benchmark::State& state) {
  writeFile(workspaceFile(), workspaceOf(static_cast<int>(state.range(0))));
  for (auto _ : state)
    oneReadCopy(workspaceFile().string(), (benchFolder() / "ws-copy.hws").string());
}
BENCHMARK(BM_OneReadCopyWorkspace)->Arg(1000)->Unit(benchmark::kMicrosecond);

void BM_WorkspaceUpdate(benchmark::State& state) {
  const std::string original = workspaceOf(static_cast<int>(state.range(0)));
  setRewriteState(projectFile(1).path);
  run.workspacePath = workspaceFile().string();
  run.newProjectFile = run.newFolder + "\\motor.hwp";
  run.projectSectionNumber = 1;
  run.tempCopyPath = (benchFolder() / "tmp.txt").string();
  run.backupPath = run.workspacePath + ".bak";
  run.backupDraftPath = run.workspacePath + ".bak.new";
  measureWithFlushes(state, [&] {
    state.PauseTiming();
    writeFile(workspaceFile(), original);
    state.ResumeTiming();
    Failure failure;
    return updateWorkspaceFile(&failure);
  });
}
BENCHMARK(BM_WorkspaceUpdate)->Arg(1000)->Unit(benchmark::kMicrosecond);

// The files whose rewrite's peak heap the report shows, by row name.
const ProjectFile* peakHeapFile(const std::string& row) {
  if (row == "lines/1") return &projectFile(1);
  if (row == "lines/50") return &projectFile(50);
  if (row == "long/1000") return &longLinesFile(1000, false);
  if (row == "long/5000") return &longLinesFile(5000, false);
  if (row == "long/5000/edited") return &longLinesFile(5000, true);
  for (int shape = kReferenceLine; shape <= kOtherCase; ++shape)
    if (row == std::string("shape/") + kShapeNames[shape])
      return &shapeFile(static_cast<Shape>(shape));
  return nullptr;
}

// One rewrite of the row's file, alone in a fresh process: the peak heap
// then does not depend on what ran before (a line buffer that earlier work
// left grown), and two runs give the same figure.
int printPeakHeap(const std::string& row) {
  const ProjectFile* file = peakHeapFile(row);
  if (!file) {
    std::fprintf(stderr, "no such row: %s\n", row.c_str());
    return 2;
  }
  setRewriteState(file->path);
  sys().flushFile = skippedFlush;
  resetHeapPeak();
  Failure failure;
  if (!rewriteProjectFile(&failure)) return 1;
  std::printf("{\"peak_heap_bytes\": %zu, \"fixed_buffer_bytes\": %zu, \"longest_line\": %zu}\n",
              heapPeakSinceReset(), static_cast<std::size_t>(2 * kChannelBufferBytes),
              file->longestLine);
  return 0;
}

}  // namespace
}  // namespace hwsdup

// With --peak-heap=ROW, the peak heap of that row's rewrite, in this fresh
// process; otherwise the benchmarks.
int main(int argc, char** argv) {
  const std::string peakOption = "--peak-heap=";
  if (argc == 2 && std::string(argv[1]).compare(0, peakOption.size(), peakOption) == 0)
    return hwsdup::printPeakHeap(argv[1] + peakOption.size());
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
