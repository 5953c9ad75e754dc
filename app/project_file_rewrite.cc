#include "app/project_file_rewrite.h"

#include <cstdint>
#include <cstring>
#include <limits>

#include "app/path_rules.h"
#include "app/working_files.h"
#include "textio/channels.h"
#include "textio/line_copy.h"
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

// Whether the characters from `from` end exactly at `to`, so that a match
// does not end inside a double-byte character.
bool wholeCharactersUpTo(const ByteString& text, std::size_t from, std::size_t to) {
  while (from < to) from = characterEnd(text, from);
  return from == to;
}

bool anyHighByte(std::string_view text) {
  std::size_t i = 0;
  for (std::uint64_t word; i + 8 <= text.size(); i += 8) {
    std::memcpy(&word, text.data() + i, 8);
    if (word & 0x8080808080808080u) return true;
  }
  for (; i < text.size(); ++i)
    if (static_cast<unsigned char>(text[i]) & 0x80) return true;
  return false;
}

// Whether a line's references can be replaced where they stand, without
// cutting the line into fields: each lies inside one field, since neither
// the quoted name nor the folder holds a comma or a NUL (which may end a
// field) or begins with a blank (which may lead one); replacing the name
// neither makes nor breaks a folder, which holds no double quote and lies
// in neither name; and the three are single bytes, so that they are whole
// characters wherever the line's bytes before them are too.
bool referencesStandApart(const ProjectRenaming& renaming) {
  const ByteString& folder = renaming.oldFolder;
  auto endsNoField = [](const ByteString& text) {
    return text.find(',') == ByteString::npos && text.find('\0') == ByteString::npos;
  };
  return !folder.empty() && endsNoField(folder) && endsNoField(renaming.quotedOldName) &&
         folder[0] != ' ' && folder[0] != '\t' && folder.find('"') == ByteString::npos &&
         renaming.quotedOldName.find(folder) == ByteString::npos &&
         renaming.quotedNewName.find(folder) == ByteString::npos &&
         !anyHighByte(folder) && !anyHighByte(renaming.quotedOldName) &&
         !anyHighByte(renaming.quotedNewName);
}

// The marks of the copy: within each field the first quoted name and every
// folder that is whole characters and ends at a path boundary are replaced.
// When references stand apart, a line with at most one quoted name has them
// replaced where they stand, whatever its fields: a folder starts a
// character where no byte before it in the line can lead a double-byte
// one, and it ends at a path boundary, or at a NUL, which ends its field.
// Any other line that holds a reference is edited field by field.
std::vector<LineMark> referenceMarks(const ProjectRenaming& renaming) {
  if (!referencesStandApart(renaming))
    return {{renaming.quotedOldName, renaming.quotedNewName, 0, {}},
            {renaming.oldFolder, renaming.newFolder, 0, {}}};
  const std::size_t folderSize = renaming.oldFolder.size();
  auto folderUse = [folderSize](std::string_view line, std::size_t at) {
    if (anyHighByte(line.substr(0, at))) return MarkUse::EditLine;
    const std::size_t end = at + folderSize;
    return endsAtPathBoundary(line, end) || line[end] == '\0' ? MarkUse::Replace : MarkUse::Keep;
  };
  return {{renaming.quotedOldName, renaming.quotedNewName, 1, {}},
          {renaming.oldFolder, renaming.newFolder, std::numeric_limits<std::size_t>::max(),
           folderUse}};
}

}  // namespace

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
  return {quoted(source.name), quoted(newName), source.folder, newFolder};
}

void replaceFolderEverywhere(ByteString& field, const ByteString& folder,
                             const ByteString& newFolder) {
  if (folder.empty()) return;
  for (std::size_t at = 0; at < field.size();) {
    if (field.compare(at, folder.size(), folder) == 0 &&
        wholeCharactersUpTo(field, at, at + folder.size()) &&
        endsAtPathBoundary(field, at + folder.size())) {
      field.replace(at, folder.size(), newFolder);
      at += newFolder.size();
      continue;
    }
    at = characterEnd(field, at);
  }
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
  LineCopyEnd copy = written ? copyLines(kSourceChannel, kNewFileChannel,
                                         referenceMarks(renaming), editByField)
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
