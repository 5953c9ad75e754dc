// Where the tool spends its time with files: reading fields, rewriting a
// project file and updating a workspace, each set against a plain copy of
// the same file through the platform layer (one read, one write).
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <string>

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

std::string sourceProjectFile() { return (benchFolder() / "motor" / "motor.hwp").string(); }

// Writes the generated project file of that many megabytes, unless it is
// there already; 0 only forgets what was written.
std::size_t prepareProjectFile(std::size_t megabytes) {
  static std::size_t preparedFor = 0, longest = 0;
  if (megabytes == 0) {
    preparedFor = 0;
    return 0;
  }
  if (preparedFor != megabytes) {
    writeFile(sourceProjectFile(), projectLikeText(megabytes * 1000 * 1000, &longest));
    preparedFor = megabytes;
  }
  return longest;
}

// The physical limit: the whole file read at once and written at once.
void plainCopy(const std::string& from, const std::string& to) {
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

void BM_PlainCopy(benchmark::State& state) {
  prepareProjectFile(static_cast<std::size_t>(state.range(0)));
  const std::string to = (benchFolder() / "copy.hwp").string();
  for (auto _ : state) plainCopy(sourceProjectFile(), to);
  state.SetBytesProcessed(state.iterations() * state.range(0) * 1000 * 1000);
}
BENCHMARK(BM_PlainCopy)->Arg(1)->Arg(10)->Arg(50)->Unit(benchmark::kMillisecond);

void BM_ReadFields(benchmark::State& state) {
  prepareProjectFile(static_cast<std::size_t>(state.range(0)));
  std::size_t fields = 0;
  for (auto _ : state) {
    openChannel(sourceProjectFile(), kRead, 1);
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

void setRewriteState() {
  resetRunState();
  run.sourceNumber = 1;
  run.projectTable[1] = {"motor", sourceFolder(), sourceProjectFile()};
  run.newName = "drive";
  run.workspaceFolder = benchFolder().string() + "/";
  run.newFolder = (benchFolder() / "drive").string();
}

// Rewrites the prepared project file once per iteration and reports the
// peak heap of a rewrite.
void measureRewrites(benchmark::State& state) {
  setRewriteState();
  std::size_t peak = 0;
  for (auto _ : state) {
    resetHeapPeak();
    if (!rewriteProjectFile()) state.SkipWithError("rewrite failed");
    if (heapPeakSinceReset() > peak) peak = heapPeakSinceReset();
  }
  state.counters["peak_heap_bytes"] = static_cast<double>(peak);
}

void BM_Rewrite(benchmark::State& state) {
  std::size_t longest = prepareProjectFile(static_cast<std::size_t>(state.range(0)));
  measureRewrites(state);
  state.counters["longest_line"] = static_cast<double>(longest);
  state.SetBytesProcessed(state.iterations() * state.range(0) * 1000 * 1000);
}
BENCHMARK(BM_Rewrite)->Arg(1)->Arg(10)->Arg(50)->Unit(benchmark::kMillisecond);

// A 20 MB project file of long lines, to show the peak memory against the
// longest line.
void BM_RewriteLongLines(benchmark::State& state) {
  const std::size_t lineLength = static_cast<std::size_t>(state.range(0)) * 1000;
  std::string text;
  while (text.size() < 20 * 1000 * 1000)
    text += "\"" + sourceFolder() + "\\" + std::string(lineLength, 'x') + "\", a\r\n";
  writeFile(sourceProjectFile(), text);
  measureRewrites(state);
  state.counters["longest_line"] = static_cast<double>(lineLength + sourceFolder().size() + 6);
  // The next benchmark of normal lines writes its file again.
  prepareProjectFile(0);
}
BENCHMARK(BM_RewriteLongLines)->Arg(1000)->Arg(5000)->Unit(benchmark::kMillisecond);

std::string workspaceOf(int projects) {
  std::string text = "[HIMDBVersion]\r\n2.0\r\n[PROJECTS]\r\n";
  for (int i = 1; i <= projects; ++i) {
    std::string folder = (benchFolder() / ("p" + std::to_string(i))).string();
    text += "\"p" + std::to_string(i) + "\" \"" + folder + "\" \"" + folder + "\\p.hwp\" 0 \r\n";
  }
  return text + "[INFORMATION]\r\n\"a workspace of many projects\"\r\n";
}

void BM_PlainCopyWorkspace(benchmark::State& state) {
  const fs::path ws = benchFolder() / "ws.hws";
  writeFile(ws, workspaceOf(static_cast<int>(state.range(0))));
  for (auto _ : state) plainCopy(ws.string(), (benchFolder() / "ws-copy.hws").string());
}
BENCHMARK(BM_PlainCopyWorkspace)->Arg(1000)->Unit(benchmark::kMicrosecond);

void BM_WorkspaceUpdate(benchmark::State& state) {
  const fs::path ws = benchFolder() / "ws.hws";
  const std::string original = workspaceOf(static_cast<int>(state.range(0)));
  setRewriteState();
  run.workspacePath = ws.string();
  run.newProjectFile = run.newFolder + "\\motor.hwp";
  for (auto _ : state) {
    state.PauseTiming();
    writeFile(ws, original);
    state.ResumeTiming();
    if (!updateWorkspaceFile()) state.SkipWithError("update failed");
  }
}
BENCHMARK(BM_WorkspaceUpdate)->Arg(1000)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace hwsdup

BENCHMARK_MAIN();
