// The project file rewrite on any bytes (code page 932 lead bytes among
// them), with any name, folder and new folder, against a naive model of its
// rule written here. The first four bytes give the lengths of the source
// name, its folder, the new name and the new folder, which come next; the
// rest is the project file, in which a few bytes stand for more (see
// expanded()): the folder, the folder in other letter case and with "/",
// Japanese text, and a repetition of the line so far, so that long lines
// of references and double-byte characters before them are met often.
//
// - The new file is the model's: each line cut at LF, each field cut at a
//   comma outside double quotes or a NUL, the quoted name replaced once in
//   each field and the folder wherever it is whole characters, in any
//   letter case and with either separator, and ends at a path boundary;
//   each line ended with LF when the source's lines end in LF only, else
//   with CR LF.
// - lineFieldSpans cuts a line as the model does.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/project_file_rewrite.h"
#include "app/workspace_format.h"
#include "fuzz/memory_file.h"
#include "platform/platform.h"
#include "textio/line_fields.h"

namespace {

using namespace hwsdup;

bool lead(char c) { return nativeSystemCalls().isLeadByte(static_cast<unsigned char>(c)); }

// Where each character of `text` starts, by walking it from its first byte.
std::vector<bool> characterStarts(const std::string& text) {
  std::vector<bool> starts(text.size() + 1, false);
  std::size_t at = 0;
  while (at < text.size()) {
    starts[at] = true;
    at += lead(text[at]) && at + 1 < text.size() ? 2 : 1;
  }
  starts[text.size()] = true;
  return starts;
}

// The text as a name is compared: folded, and "/" as "\" where a
// character starts.
std::string comparable(const std::string& text) {
  std::string out = text;
  if (!out.empty()) nativeSystemCalls().foldCase(&out[0], out.size());
  const std::vector<bool> starts = characterStarts(text);
  for (std::size_t at = 0; at < out.size(); ++at)
    if (starts[at] && out[at] == '/') out[at] = '\\';
  return out;
}

bool pathBoundary(const std::string& field, std::size_t at) {
  if (at == field.size()) return true;
  const char c = field[at];
  if (c == '^') return at + 1 < field.size() && field[at + 1] == '"';
  return c == '\\' || c == '/' || c == '"' || c == ' ' || c == '\t' || c == ',' || c == ';';
}

std::string modelField(std::string field, const std::string& name, const std::string& newName,
                       const std::string& folder, const std::string& newFolder) {
  const std::string quotedName = "\"" + name + "\"";
  const std::size_t at = field.find(quotedName);
  if (at != std::string::npos) field.replace(at, quotedName.size(), "\"" + newName + "\"");
  if (folder.empty()) return field;
  const std::string key = comparable(folder);
  const std::vector<bool> starts = characterStarts(field);
  std::string out;
  std::size_t i = 0;
  while (i < field.size()) {
    const std::size_t end = i + folder.size();
    if (starts[i] && end <= field.size() && starts[end] &&
        comparable(field.substr(i, folder.size())) == key && pathBoundary(field, end)) {
      out += newFolder;
      i = end;
      continue;
    }
    out += field[i++];
  }
  return out;
}

// The fields of a line: leading blanks skipped, each ended by a NUL or a
// comma outside double quotes.
std::vector<FieldSpan> modelFields(const std::string& line) {
  std::vector<FieldSpan> spans;
  std::size_t i = 0;
  for (;;) {
    while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
    if (i == line.size()) return spans;
    const std::size_t start = i;
    bool quoted = false;
    while (i < line.size() && line[i] != '\0' && (quoted || line[i] != ',')) {
      if (line[i] == '"') quoted = !quoted;
      ++i;
    }
    spans.push_back({start, i - start});
    if (i == line.size()) return spans;
    ++i;
  }
}

// LF when some line ends in LF and none in CR LF; CR LF otherwise.
std::string modelLineEnd(const std::string& text) {
  bool lf = false, crlf = false;
  for (std::size_t at = text.find('\n'); at != std::string::npos; at = text.find('\n', at + 1))
    (at > 0 && text[at - 1] == '\r' ? crlf : lf) = true;
  return lf && !crlf ? "\n" : "\r\n";
}

std::string modelRewrite(const std::string& text, const std::string parts[4]) {
  const std::string lineEnd = modelLineEnd(text);
  std::string out;
  for (std::size_t start = 0; start < text.size();) {
    std::size_t end = text.find('\n', start);
    const bool lastWithoutEnd = end == std::string::npos;
    if (lastWithoutEnd) end = text.size();
    std::string line = text.substr(start, end - start);
    start = end + 1;
    if (!lastWithoutEnd && !line.empty() && line.back() == '\r') line.pop_back();
    if (lastWithoutEnd && line.find_first_not_of(" \t") == std::string::npos) break;
    const std::vector<FieldSpan> spans = modelFields(line);
    const std::vector<FieldSpan> cut = lineFieldSpans(line);
    if (cut.size() != spans.size()) std::abort();
    std::size_t copied = 0;
    for (std::size_t k = 0; k < spans.size(); ++k) {
      if (cut[k].start != spans[k].start || cut[k].length != spans[k].length) std::abort();
      out.append(line, copied, spans[k].start - copied);
      out += modelField(line.substr(spans[k].start, spans[k].length), parts[0], parts[2],
                        parts[1], parts[3]);
      copied = spans[k].start + spans[k].length;
    }
    out.append(line, copied, std::string::npos);
    out += lineEnd;
  }
  return out;
}

// The folder with the case of its ASCII letters turned and its separators
// turned round, as another tool may have written it.
std::string otherForm(const std::string& folder) {
  std::string out = folder;
  for (char& c : out) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    else if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    else if (c == '\\') c = '/';
  }
  return out;
}

// The project file with 0x01 written as the folder, 0x02 as its other form,
// 0x03 as Japanese text ("motor control" in katakana and kanji, whose
// second bytes include 0x5C), and 0x04 N as the line so far N more times (N
// up to 255), up to 64 KiB in all.
std::string expanded(const std::string& source, const std::string& folder) {
  static const std::string kJapanese = "\x83\x82\x81\x5b\x83\x5e\x90\xa7\x8c\xe4\x95\x5c";
  constexpr std::size_t kMost = 1 << 16;
  std::string out;
  for (std::size_t i = 0; i < source.size() && out.size() < kMost; ++i) {
    switch (source[i]) {
      case '\x01': out += folder; break;
      case '\x02': out += otherForm(folder); break;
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

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 4) return 0;
  const char* bytes = reinterpret_cast<const char*>(data);
  std::size_t lengths[4], at = 4;
  std::string parts[4];
  for (int i = 0; i < 4; ++i) {
    lengths[i] = data[i] % 12;
    if (lengths[i] > size - at) lengths[i] = size - at;
    parts[i].assign(bytes + at, lengths[i]);
    at += lengths[i];
  }
  const std::string source = expanded(std::string(bytes + at, size - at), parts[1]);
  const ProjectEntry entry = {parts[0], parts[1], parts[1] + "\\m.hwp"};
  serveFromMemory(source);
  Failure failure;
  if (!rewriteProjectFile(entry.projectFile, parts[3] + "\\m.hwp",
                          renamingOf(entry, parts[2], parts[3]), &failure))
    std::abort();
  if (writtenToMemory() != modelRewrite(source, parts)) std::abort();
  return 0;
}
