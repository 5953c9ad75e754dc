#include "app/project_file_rewrite.h"

#include <cstdint>
#include <cstring>
#include <limits>
#include <memory>
#include <string_view>

#include "app/path_rules.h"
#include "app/working_files.h"
#include "platform/platform.h"
#include "textio/channels.h"
#include "textio/line_copy.h"
#include "textio/line_copy_template.h"
#include "textio/line_fields.h"

namespace hwsdup {
namespace {

constexpr std::int32_t kSourceChannel = kInputChannel;
constexpr std::int32_t kNewFileChannel = kOutputChannel;
// The shortest rest after the folder: one byte of stem and ".hwp".
constexpr std::int32_t kShortestFileName = 5;

ByteString quoted(const ByteString& text) { return "\"" + text + "\""; }

// A reference to the folder ends where a path or a value ends: at a
// separator, a double quote (also the ^" that stands for one inside an
// option string), a blank, a comma, a semicolon or the end of the field.
// Anything else continues a longer name (motor_lib for motor).
bool endsAtPathBoundary(std::string_view field, std::size_t at) {
  if (at == field.size()) return true;
  const char c = field[at];
  if (c == '^') return at + 1 < field.size() && field[at + 1] == '"';
  return isPathSeparator(c) || c == '"' || c == ' ' || c == '\t' || c == ',' || c == ';';
}

bool isLead(char c) { return sys().isLeadByte(static_cast<unsigned char>(c)); }

// The lead bytes, taken once from the system, for the test of each
// occurrence.
struct LeadBytes {
  LeadBytes() {
    for (int byte = 0; byte < 256; ++byte) lead[byte] = isLead(static_cast<char>(byte));
  }
  bool operator()(char c) const { return lead[static_cast<unsigned char>(c)]; }
  bool lead[256];
};

// Whether a character starts at `at`, by the lead-byte rule walked from the
// start of `text`. A byte that is no lead byte ends a character wherever it
// stands (alone or as a second byte), so only the lead bytes just before
// `at` count: a character starts there when they are an even number. This
// holds within a field as within its line, since no lead byte ends a field
// or leads one.
bool startsCharacter(std::string_view text, std::size_t at, const LeadBytes& isLeadByte) {
  std::size_t leads = 0;
  while (leads < at && isLeadByte(text[at - leads - 1])) ++leads;
  return leads % 2 == 0;
}

// Whether the characters from `from` end exactly at `to`, so that a match
// does not end inside a double-byte character.
bool wholeCharactersUpTo(const ByteString& text, std::size_t from, std::size_t to) {
  while (from < to) from = characterEnd(text, from);
  return from == to;
}

// Whether the folder, wherever a character starts, is whole characters
// whatever follows it (it does not end in a lead byte) and holds a
// single-byte one. Two occurrences in a line then lie at least that
// character apart, which keeps the count of lead bytes before each
// occurrence (startsCharacter) within the bytes since the one before.
bool folderIsWholeCharacters(const ByteString& folder) {
  bool singleByte = false;
  std::size_t at = 0;
  while (at < folder.size()) {
    const bool lead = isLead(folder[at]);
    singleByte = singleByte || !lead;
    at += lead ? 2 : 1;
  }
  return at == folder.size() && singleByte;
}

// Whether a line's references can be replaced where they stand, without
// cutting the line into fields: each lies inside one field, since neither
// the quoted name nor the folder holds a comma or a NUL (which may end a
// field) or begins with a blank (which may lead one); replacing the name
// neither makes nor breaks a folder, which holds no double quote and lies
// in neither name, and ends at a double quote, after which a character
// starts whatever the name's bytes; and a folder that starts a character
// in the line starts one in its field, and is whole characters there.
bool referencesStandApart(const ProjectRenaming& renaming) {
  const ByteString& folder = renaming.oldFolder.folder();
  auto endsNoField = [](const ByteString& text) {
    return text.find(',') == ByteString::npos && text.find('\0') == ByteString::npos;
  };
  return !folder.empty() && endsNoField(folder) && endsNoField(renaming.quotedOldName) &&
         folder[0] != ' ' && folder[0] != '\t' && folder.find('"') == ByteString::npos &&
         !holdsFolder(renaming.quotedOldName, renaming.oldFolder) &&
         !holdsFolder(renaming.quotedNewName, renaming.oldFolder) &&
         folderIsWholeCharacters(folder);
}

// The folder in any letter case, for the copy. Where references stand
// apart, only those it replaces where they stand: whole characters that end
// at a path boundary or a NUL. The copy looks at many lines at once, so a
// line end after the folder ends its field as the end of a line would; a
// line end holds no lead byte, so the lead bytes before an occurrence are
// all in its line.
class FolderForms final : public MarkForms {
 public:
  FolderForms(const FolderPattern& folder, bool standApart, std::size_t firstAnchor,
              std::size_t lastAnchor)
      : MarkForms(firstAnchor, lastAnchor), folder_(folder), standApart_(standApart) {}

  bool occursAt(std::string_view text, std::size_t at) const override {
    const std::size_t end = at + folder_.size();
    if (end > text.size() || !folder_.matchesFrom(text.data() + at))
      return false;
    if (!standApart_) return true;
    // Most references follow a byte that is no lead byte.
    if (at > 0 && leads_(text[at - 1]) && !startsCharacter(text, at, leads_)) return false;
    if (end == text.size()) return true;
    switch (const char after = text[end]; ends_[static_cast<unsigned char>(after)]) {
      case After::Ends: return true;
      case After::EndsBeforeNext:
        return end + 1 < text.size() && text[end + 1] == (after == '^' ? '"' : '\n');
      default: return false;
    }
  }

  // Only the lead bytes just before a place count for it.
  bool textMayStartAt(std::string_view text, std::size_t at) const override {
    return !leads_(text[at - 1]);
  }

 private:
  // What the byte after the folder makes of it, taken once for each byte:
  // a path boundary, a NUL or an LF ends a reference, and ^ and CR end one
  // before " and LF.
  enum class After : unsigned char { Continues, Ends, EndsBeforeNext };
  struct AfterTable {
    AfterTable() {
      for (int byte = 0; byte < 256; ++byte) {
        const char c = static_cast<char>(byte);
        after[byte] = c == '^' || c == '\r' ? After::EndsBeforeNext
                      : endsAtPathBoundary(std::string_view(&c, 1), 0) || c == '\0' || c == '\n'
                          ? After::Ends
                          : After::Continues;
      }
    }
    After operator[](unsigned char byte) const { return after[byte]; }
    After after[256];
  };

  const FolderPattern folder_;
  const LeadBytes leads_;
  const AfterTable ends_;
  const bool standApart_;
};

}  // namespace

// The marks of the copy: within each field the first quoted name and every
// folder, in any letter case, that is whole characters and ends at a path
// boundary are replaced. When references stand apart, a line with at most
// one quoted name has them replaced where they stand, whatever its fields:
// a folder is replaced where a character starts and a path boundary, or a
// NUL, which ends its field, follows it. Any other line that holds a
// reference is edited field by field.
std::vector<LineMark> referenceMarks(const ProjectRenaming& renaming) {
  const FolderPattern& folder = renaming.oldFolder;
  std::size_t firstAnchor = 0, lastAnchor = 0;
  // A folder always has one, as an absolute path does; without one every
  // line is edited.
  if (!folder.anchors(&firstAnchor, &lastAnchor)) return {{"", "", 0}};
  const bool standApart = referencesStandApart(renaming);
  auto forms = std::make_shared<FolderForms>(folder, standApart, firstAnchor, lastAnchor);
  if (!standApart)
    return {{renaming.quotedOldName, renaming.quotedNewName, 0},
            {folder.folder(), renaming.newFolder, 0, forms}};
  return {{renaming.quotedOldName, renaming.quotedNewName, 1},
          {folder.folder(), renaming.newFolder, std::numeric_limits<std::size_t>::max(), forms}};
}

bool liesDirectlyInFolder(const ByteString& file, const ByteString& folder) {
  // As Windows sees it: letter case and the kind of separator do not
  // matter.
  const std::size_t n = folder.size();
  if (n == 0 || file.size() <= n || !samePathAsWindows(file.substr(0, n), folder) ||
      !isSeparatorAt(file, n))
    return false;
  for (std::size_t at = n + 1; at < file.size(); at = characterEnd(file, at))
    if (isSeparatorAt(file, at)) return false;
  return true;
}

bool deriveNewProjectFile(const ProjectEntry& source, const ByteString& newFolder,
                          ByteString* newProjectFile) {
  if (!liesDirectlyInFolder(source.projectFile, source.folder)) return false;
  ByteString rest = source.projectFile.substr(source.folder.size() + 1);
  if (textLength(rest) < kShortestFileName) return false;
  ByteString stem = midText(rest, 1, textLength(rest) - 4);
  *newProjectFile = newFolder + separatorUsedBy(newFolder) + stem + ".hwp";
  return true;
}

ProjectRenaming renamingOf(const ProjectEntry& source, const ByteString& newName,
                           const ByteString& newFolder) {
  return {quoted(source.name), quoted(newName), FolderPattern(source.folder), newFolder};
}

void replaceFolderEverywhere(ByteString& field, const FolderPattern& folder,
                             const ByteString& newFolder) {
  if (folder.size() == 0) return;
  std::vector<std::size_t> found;
  for (std::size_t at = 0; at + folder.size() <= field.size();) {
    if (folder.matchesAt(field, at) && wholeCharactersUpTo(field, at, at + folder.size()) &&
        endsAtPathBoundary(field, at + folder.size())) {
      found.push_back(at);
      at += folder.size();
      continue;
    }
    at = characterEnd(field, at);
  }
  if (found.empty()) return;
  // Each byte is moved once, whatever the number of references: in place
  // when the new folder is no longer, else into a text of the new size.
  const std::size_t oldSize = folder.size(), newSize = newFolder.size();
  auto nextStart = [&](std::size_t k) {
    return k + 1 < found.size() ? found[k + 1] : field.size();
  };
  if (newSize <= oldSize) {
    std::size_t written = found[0];
    for (std::size_t k = 0; k < found.size(); ++k) {
      std::memcpy(&field[written], newFolder.data(), newSize);
      written += newSize;
      const std::size_t from = found[k] + oldSize, length = nextStart(k) - from;
      std::memmove(&field[written], field.data() + from, length);
      written += length;
    }
    field.resize(written);
    return;
  }
  ByteString out;
  out.reserve(field.size() + found.size() * (newSize - oldSize));
  out.append(field, 0, found[0]);
  for (std::size_t k = 0; k < found.size(); ++k) {
    const std::size_t from = found[k] + oldSize;
    out.append(newFolder).append(field, from, nextStart(k) - from);
  }
  field.swap(out);
}

void replaceProjectReferences(ByteString& field, const ProjectRenaming& renaming) {
  replaceFirst(field, renaming.quotedOldName, renaming.quotedNewName);
  replaceFolderEverywhere(field, renaming.oldFolder, renaming.newFolder);
}

bool rewriteProjectFile(Failure* failure) {
  const ProjectEntry& source = sourceEntry();
  const ProjectRenaming renaming = renamingOf(source, run.newName, run.newFolder);
  auto replace = [&renaming](ByteString& field) {
    replaceProjectReferences(field, renaming);
  };
  auto editByField = [&replace](ByteString& line) { editLineFieldsInPlace(line, replace); };

  if (!openChannel(source.projectFile, kRead, kSourceChannel)) {
    fail(source.projectFile, failure);
    closeChannel(kSourceChannel);
    return false;
  }
  bool written = openChannel(run.newProjectFile, kCreateWrite, kNewFileChannel);
  // The copy is made again onto the file emptied, should a long line have
  // to be held whole after part of it was written.
  auto emptyNewFile = [] {
    return closeChannel(kNewFileChannel) &&
           openChannel(run.newProjectFile, kCreateWrite, kNewFileChannel);
  };
  // The folder's forms are checked at each place the copy stops at; made
  // for them, the copy calls the check directly.
  LineCopyEnd copy = written ? copyLinesWith<FolderForms>(kSourceChannel, kNewFileChannel,
                                                          referenceMarks(renaming), editByField,
                                                          emptyNewFile)
                             : LineCopyEnd::WriteFailed;
  // A read that failed before the end leaves the new file short.
  bool readToEnd = copy != LineCopyEnd::ReadFailed;
  if (!readToEnd) fail(source.projectFile, failure);
  written = copy != LineCopyEnd::WriteFailed;
  // The workspace will list this file: it must be on the medium first.
  written = written && flushChannel(kNewFileChannel);
  written = closeChannel(kNewFileChannel) && written;
  if (!written) fail(run.newProjectFile, failure);
  closeChannel(kSourceChannel);
  return written && readToEnd;
}

}  // namespace hwsdup
