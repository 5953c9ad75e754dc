// The line-preserving rewrite of a project file on any bytes (code page 932
// lead bytes among them), with any name, folder and new folder. The first
// four bytes give the lengths of the source name, its folder, the new name
// and the new folder, which come next; the rest is the project file, in
// which a few bytes stand for more (see expanded()): the folder, the folder
// in other letter case, Japanese text, and a repetition of the line so far,
// so that long lines of references and double-byte characters before them
// are met often.
//
// - The rewrite, which replaces most references straight away, writes what
//   editing every line field by field writes.
// - Without edits a line comes back byte for byte.
// - A line is cut into the fields the field reader reads from it.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/project_file_rewrite.h"
#include "app/run_state.h"
#include "fuzz/memory_file.h"
#include "textio/channels.h"
#include "textio/field_reader.h"
#include "textio/input_targets.h"
#include "textio/line_fields.h"

namespace {

using namespace hwsdup;

// Every line of the source edited field by field, as the rewrite's rule
// says, each ended with CR LF.
std::string editedFieldByField(const std::string& source, const ProjectRenaming& renaming) {
  serveFromMemory(source);
  if (!openChannel("source", kRead, 3)) std::abort();
  std::string copy;
  ByteString line;
  while (readLine(3, &line)) {
    editLineFieldsInPlace(line,
                          [&](ByteString& field) { replaceProjectReferences(field, renaming); });
    copy += line + "\r\n";
    if (atEndOfChannel(3) != 0) break;
  }
  closeChannel(3);
  return copy;
}

// The folder with the case of its ASCII letters turned, as another tool
// may have written it.
std::string otherCase(const std::string& folder) {
  std::string out = folder;
  for (char& c : out) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    else if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return out;
}

// The project file with 0x01 written as the folder, 0x02 as the folder in
// other case, 0x03 as Japanese text ("motor control" in katakana and kanji,
// whose second bytes include 0x5C), and 0x04 N as the line so far N more
// times (N up to 255), up to 64 KiB in all.
std::string expanded(const std::string& source, const std::string& folder) {
  static const std::string kJapanese = "\x83\x82\x81\x5b\x83\x5e\x90\xa7\x8c\xe4\x95\x5c";
  constexpr std::size_t kMost = 1 << 16;
  std::string out;
  for (std::size_t i = 0; i < source.size() && out.size() < kMost; ++i) {
    switch (source[i]) {
      case '\x01': out += folder; break;
      case '\x02': out += otherCase(folder); break;
      case '\x03': out += kJapanese; break;
      case '\x04': {
        if (++i == source.size()) break;
        std::size_t lineStart = out.rfind('\n');
        const std::string line = out.substr(lineStart == std::string::npos ? 0 : lineStart + 1);
        for (int n = static_cast<unsigned char>(source[i]); n > 0 && out.size() < kMost; --n)
          out += line;
        break;
      }
      default: out += source[i];
    }
  }
  return out;
}

void checkFieldsOf(const std::string& line) {
  ByteString unchanged = line;
  editLineFieldsInPlace(unchanged, [](ByteString&) {});
  if (unchanged != line) std::abort();
  if (line.find('\n') != std::string::npos) return;
  serveFromMemory(line);
  if (!openChannel("line", kRead, 1)) std::abort();
  std::vector<FieldSpan> spans = lineFieldSpans(line);
  std::size_t i = 0;
  ByteString field;
  for (setSingleTarget(field); readFields(1) == 1; setSingleTarget(field), ++i)
    if (i >= spans.size() || line.compare(spans[i].start, spans[i].length, field) != 0)
      std::abort();
  if (i != spans.size()) std::abort();
  closeChannel(1);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 4) return 0;
  const char* bytes = reinterpret_cast<const char*>(data);
  std::size_t lengths[4], at = 4;
  ByteString parts[4];
  for (int i = 0; i < 4; ++i) {
    lengths[i] = data[i] % 12;
    if (lengths[i] > size - at) lengths[i] = size - at;
    parts[i].assign(bytes + at, lengths[i]);
    at += lengths[i];
  }
  const std::string source = expanded(std::string(bytes + at, size - at), parts[1]);
  checkFieldsOf(source);

  resetRunState();
  run.sourceNumber = 1;
  run.projectTable = {{}, {parts[0], parts[1], parts[1] + "\\m.hwp"}};
  run.newName = parts[2];
  run.workspaceFolder = "W\\";
  run.newFolder = parts[3];
  serveFromMemory(source);
  Failure failure;
  if (!deriveNewProjectFile(sourceEntry(), run.newFolder, &run.newProjectFile) ||
      !rewriteProjectFile(&failure))
    return 0;  // an empty folder
  const std::string rewritten = writtenToMemory();
  const ProjectRenaming renaming = renamingOf(sourceEntry(), run.newName, run.newFolder);
  if (rewritten != editedFieldByField(source, renaming)) std::abort();
  return 0;
}
