#include "app/project_file_rewrite.h"

#include <cstdint>
#include <string_view>
#include <vector>

#include "app/path_rules.h"
#include "app/working_files.h"
#include "textio/channels.h"
#include "textio/line_fields.h"

namespace hwsdup {
namespace {

constexpr std::int32_t kSourceChannel = 1;
constexpr std::int32_t kNewFileChannel = 2;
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
bool wholeCharactersUpTo(std::string_view text, std::size_t from, std::size_t to) {
  while (from < to) from = characterEnd(text, from);
  return from == to;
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
  return {quoted(source.name), quoted(newName), FolderPattern(source.folder), newFolder};
}

std::vector<std::size_t> folderReferencesIn(std::string_view field, const FolderPattern& folder) {
  std::vector<std::size_t> found;
  std::size_t character = 0;  // a character of the field starts here
  for (std::size_t at = folder.find(field, 0); at != ByteString::npos;
       at = folder.find(field, at + 1)) {
    while (character < at) character = characterEnd(field, character);
    const std::size_t end = at + folder.size();
    if (character != at || !wholeCharactersUpTo(field, at, end) ||
        !endsAtPathBoundary(field, end))
      continue;
    found.push_back(at);
    // The search goes on after the folder, so a new folder that holds the
    // old one is not replaced again.
    character = end;
    at = end - 1;
  }
  return found;
}

std::size_t replaceFolderEverywhere(ByteString& field, const FolderPattern& folder,
                                    const ByteString& newFolder) {
  const std::vector<std::size_t> found = folderReferencesIn(field, folder);
  if (found.empty()) return 0;
  ByteString out;
  std::size_t copied = 0;  // the field's bytes before this are in `out`
  for (std::size_t at : found) {
    out.append(field, copied, at - copied).append(newFolder);
    copied = at + folder.size();
  }
  out.append(field, copied, ByteString::npos);
  field.swap(out);
  return found.size();
}

std::size_t replaceProjectReferences(ByteString& field, const ProjectRenaming& renaming) {
  const std::size_t name = replaceFirst(field, renaming.quotedOldName, renaming.quotedNewName);
  return name + replaceFolderEverywhere(field, renaming.oldFolder, renaming.newFolder);
}

bool rewriteProjectFile(const ByteString& sourceFile, const ByteString& newFile,
                        const ProjectRenaming& renaming, Failure* failure) {
  if (!openChannel(sourceFile, kRead, kSourceChannel)) {
    fail(sourceFile, failure);
    closeChannel(kSourceChannel);
    return false;
  }
  auto replace = [&renaming](ByteString& field) { replaceProjectReferences(field, renaming); };
  bool written = openChannel(newFile, kCreateWrite, kNewFileChannel);
  bool readToEnd = true;
  ByteString line;
  while (written) {
    if (!readLine(kSourceChannel, &line)) {
      // A read that failed before the end would leave the new file short.
      readToEnd = atEndOfChannel(kSourceChannel) != 0;
      break;
    }
    editLineFieldsInPlace(line, replace);
    line += "\r\n";
    written = writeChannel(kNewFileChannel, line);
    if (atEndOfChannel(kSourceChannel) != 0) break;
  }
  if (!readToEnd) fail(sourceFile, failure);
  // The workspace will list this file: it must be on the medium first.
  written = written && flushChannel(kNewFileChannel);
  written = closeChannel(kNewFileChannel) && written;
  if (!written) fail(newFile, failure);
  closeChannel(kSourceChannel);
  return written && readToEnd;
}

}  // namespace hwsdup
