#include "app/project_file_rewrite.h"

#include "app/path_rules.h"
#include "textio/channels.h"
#include "textio/line_fields.h"

namespace hwsdup {
namespace {

constexpr std::int32_t kSourceChannel = 1;
constexpr std::int32_t kNewFileChannel = 2;
// The shortest rest after the folder: one byte of stem and ".hwp".
constexpr std::int32_t kShortestFileName = 5;

ByteString quoted(const ByteString& text) { return "\"" + text + "\""; }

}  // namespace

bool deriveNewProjectFile(const ProjectEntry& source, const ByteString& newFolder,
                          ByteString* newProjectFile) {
  std::int32_t n = textLength(source.folder);
  if (n == 0 || textLength(source.projectFile) <= n ||
      source.projectFile.compare(0, static_cast<std::size_t>(n), source.folder) != 0 ||
      !isPathSeparator(source.projectFile[static_cast<std::size_t>(n)]))
    return false;
  ByteString rest = midText(source.projectFile, n + 2, 0);
  if (textLength(rest) < kShortestFileName) return false;
  ByteString stem = midText(rest, 1, textLength(rest) - 4);
  *newProjectFile = newFolder + "\\" + stem + ".hwp";
  return true;
}

ProjectRenaming renamingOf(const ProjectEntry& source, const ByteString& newName,
                           const ByteString& newFolder) {
  return {quoted(source.name), quoted(newName), source.folder, newFolder};
}

void replaceProjectReferences(ByteString& field, const ProjectRenaming& renaming) {
  replaceFirst(field, renaming.quotedOldName, renaming.quotedNewName);
  std::int32_t past =
      replaceFirstFrom(field, 1, renaming.oldFolder, renaming.newFolder);
  if (past > 0)
    replaceFirstFrom(field, past, renaming.oldFolder, renaming.newFolder);
}

bool rewriteProjectFile() {
  const ProjectEntry& source = sourceEntry();
  if (!deriveNewProjectFile(source, run.newFolder, &run.newProjectFile))
    return false;
  const ProjectRenaming renaming = renamingOf(source, run.newName, run.newFolder);
  auto replace = [&renaming](ByteString& field) {
    replaceProjectReferences(field, renaming);
  };

  bool ok = openChannel(source.projectFile, kRead, kSourceChannel) &&
            openChannel(run.newProjectFile, kCreateWrite, kNewFileChannel);
  if (ok) {
    while (readLine(kSourceChannel, &run.lineText)) {
      editLineFieldsInPlace(run.lineText, replace);
      ok = writeChannel(kNewFileChannel, run.lineText) && ok;
      ok = writeChannel(kNewFileChannel, "\r\n") && ok;
      if (atEndOfChannel(kSourceChannel) != 0) break;
    }
    // A read that failed before the end leaves the new file short.
    ok = ok && atEndOfChannel(kSourceChannel) != 0;
  }
  bool written = closeChannel(kNewFileChannel);
  closeChannel(kSourceChannel);
  return ok && written;
}

}  // namespace hwsdup
