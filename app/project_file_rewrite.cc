#include "app/project_file_rewrite.h"

#include "app/path_rules.h"
#include "app/working_files.h"
#include "textio/channels.h"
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
bool endsAtPathBoundary(const ByteString& field, std::size_t at) {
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

}  // namespace

bool deriveNewProjectFile(const ProjectEntry& source, const ByteString& newFolder,
                          ByteString* newProjectFile) {
  // The project file must lie in the folder as Windows sees it: letter case
  // and the kind of separator do not matter.
  const std::size_t n = source.folder.size();
  if (n == 0 || source.projectFile.size() <= n ||
      !samePathAsWindows(source.projectFile.substr(0, n), source.folder) ||
      !isSeparatorAt(source.projectFile, n))
    return false;
  ByteString rest = source.projectFile.substr(n + 1);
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

bool rewriteProjectFile(ByteString* failedPath) {
  const ProjectEntry& source = sourceEntry();
  *failedPath = source.projectFile;
  if (!deriveNewProjectFile(source, run.newFolder, &run.newProjectFile))
    return false;
  const ProjectRenaming renaming = renamingOf(source, run.newName, run.newFolder);
  auto replace = [&renaming](ByteString& field) {
    replaceProjectReferences(field, renaming);
  };

  if (!openChannel(source.projectFile, kRead, kSourceChannel)) {
    closeChannel(kSourceChannel);
    return false;
  }
  bool written = openChannel(run.newProjectFile, kCreateWrite, kNewFileChannel);
  while (written && readLine(kSourceChannel, &run.lineText)) {
    editLineFieldsInPlace(run.lineText, replace);
    written = writeChannel(kNewFileChannel, run.lineText) &&
              writeChannel(kNewFileChannel, "\r\n");
    if (atEndOfChannel(kSourceChannel) != 0) break;
  }
  // A read that failed before the end leaves the new file short.
  bool readToEnd = atEndOfChannel(kSourceChannel) != 0;
  // The workspace will list this file: it must be on the medium first.
  written = written && flushChannel(kNewFileChannel);
  written = closeChannel(kNewFileChannel) && written;
  closeChannel(kSourceChannel);
  if (written && !readToEnd) return false;  // the source's path stands
  *failedPath = run.newProjectFile;
  return written && readToEnd;
}

}  // namespace hwsdup
