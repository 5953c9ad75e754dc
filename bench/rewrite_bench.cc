// The project file rewrite against GNU sed making the same edit on the same
// file: the quoted name once, and the folder in any letter case, with
// either separator, up to a path boundary. Both read a file on disk and
// write a new one; neither puts it on the medium (the rewrite's flush is
// skipped). sed runs as a subprocess started through the shell, so its
// time includes starting it, as a user running it would wait for that too.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <random>
#include <string>

#include "app/project_file_rewrite.h"
#include "app/workspace_format.h"
#include "platform/platform.h"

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
std::string newFolder() { return (benchFolder() / "drive").string(); }
std::string rewriteTarget() { return (benchFolder() / "drive" / "rewrite.hwp").string(); }
std::string sedTarget() { return (benchFolder() / "drive" / "sed.hwp").string(); }

void writeFile(const std::string& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary | std::ios::trunc)
      .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

std::string readFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// CR LF lines of 20 to 200 bytes, like a project file: paths in the source
// folder, options with commas, quoted names.
std::string projectLikeText(std::size_t bytes) {
  std::mt19937 random(42);
  std::string text, line;
  while (text.size() < bytes) {
    switch (random() % 4) {
      case 0: line = "\"" + sourceFolder() + "\\src\\"; break;
      case 1: line = "\"-cpu=sh2a\", \"-include=" + sourceFolder() + "\", "; break;
      case 2: line = "\"motor\" "; break;
      default: line = "[Section" + std::to_string(random() % 100) + "]"; break;
    }
    const std::size_t length = 20 + random() % 181;
    while (line.size() < length) line += static_cast<char>('a' + random() % 26);
    text += line + "\r\n";
  }
  return text;
}

// The dense shapes, a reference every 45 to 65 bytes:
//   reference-line   one 5 MB line of folder references, as an option line
//                    that lists many generated sources
//   reference-lines  the same references one a line
//   japanese         10 MB of lines with Japanese text before each
//                    reference, in its field or the field before
//   other-case       10 MB of lines that name the folder in other letter
//                    case (a lower-case drive letter, capitals)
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

std::string shapeText(Shape shape) {
  const std::string folder = sourceFolder();
  std::string text;
  if (shape == kReferenceLine || shape == kReferenceLines) {
    text = "\"OptLinker\" \"Input\" \"";
    for (int i = 0; text.size() < 5 * 1000 * 1000; ++i) {
      char name[16];
      std::snprintf(name, sizeof name, "gen%06d.c", i);
      if (i > 0) text += shape == kReferenceLine ? "," : "\r\n";
      text += "^\"" + folder + "\\src\\" + name + "^\"";
    }
    return text + "\"\r\n";
  }
  // "mo-ta seigyo" (motor control) in katakana and kanji, with second bytes
  // of 0x5B, 0x5E and 0x5C among them.
  const std::string japanese = "\x83\x82\x81\x5b\x83\x5e\x90\xa7\x8c\xe4\x95\x5c";
  const std::string named = shape == kOtherCase ? withLetterCaseTurned(folder) : folder;
  std::mt19937 random(7);
  while (text.size() < 10 * 1000 * 1000) {
    switch (random() % 3) {
      case 0: text += "\"" + japanese + "\" \"" + named + "\\src\\m.c\" \"User\""; break;
      case 1: text += "\"" + japanese + "=" + named + "\\inc\", \"motor\""; break;
      default: text += japanese + " \"-output=" + named + "\\Debug\\motor.abs\""; break;
    }
    text += "\r\n";
  }
  return text;
}

// Each file is written once, on first use: repetitions run interleaved.
const std::string& projectFile(std::size_t kilobytes) {
  static std::map<std::size_t, std::string> made;
  auto found = made.find(kilobytes);
  if (found != made.end()) return found->second;
  const std::string path =
      (benchFolder() / "motor" / ("p" + std::to_string(kilobytes) + ".hwp")).string();
  writeFile(path, projectLikeText(kilobytes * 1000));
  return made[kilobytes] = path;
}

const std::string& shapeFile(Shape shape) {
  static std::map<int, std::string> made;
  auto found = made.find(shape);
  if (found != made.end()) return found->second;
  const std::string path =
      (benchFolder() / "motor" / (std::string(kShapeNames[shape]) + ".hwp")).string();
  writeFile(path, shapeText(shape));
  return made[shape] = path;
}

ProjectRenaming renaming(const std::string& projectFilePath) {
  return renamingOf(ProjectEntry{"motor", sourceFolder(), projectFilePath}, "drive", newFolder());
}

bool skippedFlush(SysHandle) { return true; }

void measureRewrite(benchmark::State& state, const std::string& from) {
  const ProjectRenaming names = renaming(from);
  sys().flushFile = skippedFlush;
  for (auto _ : state) {
    Failure failure;
    if (!rewriteProjectFile(from, rewriteTarget(), names, &failure))
      state.SkipWithError("the rewrite failed");
  }
  sys() = nativeSystemCalls();
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                          static_cast<std::int64_t>(fs::file_size(from)));
}

// The folder as an extended regular expression: each separator either
// one, every other byte as itself (sed's I flag takes any letter case).
std::string folderRegex(const std::string& folder) {
  std::string regex;
  for (char c : folder) {
    if (c == '/' || c == '\\') regex += "[\\/]";
    else if (std::string(".[]()*+?{}|^$#").find(c) != std::string::npos)
      regex += std::string("\\") + c;
    else regex += c;
  }
  return regex;
}

// `LC_ALL=C sed` with the quoted name replaced once in a line and the folder
// everywhere it ends at a path boundary: a separator, a double quote or ^",
// a blank, a comma, a semicolon or the line's end (before its CR).
std::string sedCommand(const std::string& from, const std::string& to) {
  std::string replacement;
  for (char c : newFolder()) {
    if (c == '\\' || c == '&' || c == '#') replacement += '\\';
    replacement += c;
  }
  return "export LC_ALL=C; exec sed -E -e 's/\"motor\"/\"drive\"/' -e 's#" +
         folderRegex(sourceFolder()) + "(\\^\"|[\\\\/\" ,;\\t\\r]|$)#" + replacement +
         "\\1#Ig' '" + from + "' > '" + to + "'";
}

// Also says whether sed wrote the bytes the rewrite writes (same_bytes 1).
void measureSed(benchmark::State& state, const std::string& from) {
  const std::string command = sedCommand(from, sedTarget());
  for (auto _ : state)
    if (std::system(command.c_str()) != 0) state.SkipWithError("sed failed");
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                          static_cast<std::int64_t>(fs::file_size(from)));
  Failure failure;
  const bool rewritten = rewriteProjectFile(from, rewriteTarget(), renaming(from), &failure);
  state.counters["same_bytes"] = rewritten && readFile(rewriteTarget()) == readFile(sedTarget());
}

// Arguments: kilobytes of project-like lines.
void BM_Rewrite(benchmark::State& state) {
  measureRewrite(state, projectFile(static_cast<std::size_t>(state.range(0))));
}
void BM_Sed(benchmark::State& state) {
  measureSed(state, projectFile(static_cast<std::size_t>(state.range(0))));
}
// Real time: sed's work is another process's.
BENCHMARK(BM_Rewrite)
    ->Arg(200)->Arg(1000)->Arg(10000)->Arg(50000)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Sed)
    ->Arg(200)->Arg(1000)->Arg(10000)->Arg(50000)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

// Arguments: the shape.
void BM_RewriteShape(benchmark::State& state) {
  measureRewrite(state, shapeFile(static_cast<Shape>(state.range(0))));
}
void BM_SedShape(benchmark::State& state) {
  measureSed(state, shapeFile(static_cast<Shape>(state.range(0))));
}
BENCHMARK(BM_RewriteShape)->DenseRange(0, 3)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SedShape)->DenseRange(0, 3)->UseRealTime()->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace hwsdup

BENCHMARK_MAIN();
