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
