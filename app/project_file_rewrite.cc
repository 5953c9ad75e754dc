#include "app/project_file_rewrite.h"

#include <cstdint>
#include <functional>
#include <string_view>
#include <vector>

#include "app/path_rules.h"
#include "app/working_files.h"
#include "textio/file_reader.h"
#include "textio/file_writer.h"
#include "textio/line_fields.h"

namespace hwsdup {
namespace {

// The shortest rest after the folder: one byte of stem and ".hwp".
constexpr std::size_t kShortestFileName = 5;

ByteString quoted(const ByteString& text) { return "\"" + text + "\""; }

// A reference to the folder ends at a separator or where the path ends
// (pathEndsAt). Anything else continues a longer name (motor_lib for
// motor).
bool endsAtPathBoundary(std::string_view field, std::size_t at) {
  return pathEndsAt(field, at) || isPathSeparator(field[at]);
}

// Whether the characters from `from` end exactly at `to`, so that a match
// does not end inside a double-byte character.
bool wholeCharactersUpTo(std::string_view text, std::size_t from, std::size_t to) {
  while (from < to) from = characterEnd(text, from);
  return from == to;
}

}  // namespace

namespace {

// Where the file's name starts when `file` lies directly in `folder`, and
// npos when it does not. A folder that ends in its separator (a drive's
// root, "T:\") is followed by the name at once: "T:\root.hwp".
std::size_t nameStartInFolder(const ByteString& file, const ByteString& folder) {
  // As Windows sees it: letter case and the kind of separator do not
  // matter.
  const std::size_t n = folder.size();
  if (n == 0 || file.size() <= n || !samePathAsWindows(file.substr(0, n), folder))
    return ByteString::npos;
  std::size_t start = n;
  if (!isSeparatorAt(folder, n - 1)) {
    if (!isSeparatorAt(file, n)) return ByteString::npos;
    start = n + 1;
  }
  if (start >= file.size()) return ByteString::npos;
  for (std::size_t at = start; at < file.size(); at = characterEnd(file, at))
    if (isSeparatorAt(file, at)) return ByteString::npos;
  return start;
}

}  // namespace

bool liesDirectlyInFolder(const ByteString& file, const ByteString& folder) {
  return nameStartInFolder(file, folder) != ByteString::npos;
}

bool deriveNewProjectFile(const ProjectEntry& source, const ByteString& newFolder,
                          ByteString* newProjectFile) {
  const std::size_t start = nameStartInFolder(source.projectFile, source.folder);
  if (start == ByteString::npos) return false;
  const ByteString rest = source.projectFile.substr(start);
  if (rest.size() < kShortestFileName || !endsInExtension(rest, ".hwp")) return false;
  const ByteString stem = rest.substr(0, rest.size() - 4);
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
  std::size_t replaced = 0;
  const std::size_t name = field.find(renaming.quotedOldName);
  if (name != ByteString::npos) {
    field.replace(name, renaming.quotedOldName.size(), renaming.quotedNewName);
    replaced = 1;
  }
  return replaced + replaceFolderEverywhere(field, renaming.oldFolder, renaming.newFolder);
}

namespace {

// Reads `source` to its end and hands `take` each of its lines as the
// rewrite writes it: the references replaced, ended with CR LF. Stops when
// `take` returns false.
void forEachRewrittenLine(FileReader& source, const ProjectRenaming& renaming,
                          const std::function<bool(const ByteString&)>& take) {
  auto replace = [&renaming](ByteString& field) { replaceProjectReferences(field, renaming); };
  ByteString line;
  while (source.readLine(&line)) {
    editLineFieldsInPlace(line, replace);
    line += "\r\n";
    if (!take(line)) return;
  }
}

}  // namespace

bool rewrittenSize(const ByteString& sourceFile, const ProjectRenaming& renaming,
                   std::uint64_t* size, Failure* failure) {
  FileReader source(sourceFile);
  if (!source.isOpen()) return failWithSystemError(sourceFile, source.error(), failure);
  *size = 0;
  forEachRewrittenLine(source, renaming, [size](const ByteString& line) {
    *size += line.size();
    return true;
  });
  if (source.failed()) return failWithSystemError(sourceFile, source.error(), failure);
  return true;
}

bool rewriteProjectFile(const ByteString& sourceFile, const ByteString& newFile,
                        const ProjectRenaming& renaming, Failure* failure) {
  FileReader source(sourceFile);
  if (!source.isOpen()) return failWithSystemError(sourceFile, source.error(), failure);
  FileWriter written(newFile, FileWriter::Create::Always);
  if (written.isOpen())
    forEachRewrittenLine(source, renaming,
                         [&written](const ByteString& line) { return written.write(line); });
  // A read that failed before the end would leave the new file short.
  if (source.failed()) failWithSystemError(sourceFile, source.error(), failure);
  // The workspace will list this file: it must be on the medium first.
  bool ok = written.flush();
  ok = written.close() && ok;
  if (!ok) failWithSystemError(newFile, written.error(), failure);
  return ok && !source.failed();
}

}  // namespace hwsdup
