#include "app/project_file_rewrite.h"

#include "app/folder_copy.h"
#include "app/run_state.h"
#include "textio/channels.h"
#include "textio/line_fields.h"

namespace hwsdup {
namespace {

constexpr std::int32_t kSourceChannel = 1;
constexpr std::int32_t kNewFileChannel = 2;
// The shortest rest after the folder: one byte of stem and ".hwp".
constexpr std::int32_t kShortestFileName = 5;

}  // namespace

bool deriveNewProjectFile() {
  const ProjectEntry& source = sourceEntry();
  std::int32_t n = textLength(source.folder);
  if (n == 0 || textLength(source.projectFile) <= n ||
      source.projectFile.compare(0, static_cast<std::size_t>(n), source.folder) != 0 ||
      !isPathSeparator(source.projectFile[static_cast<std::size_t>(n)]))
    return false;
  ByteString rest = midText(source.projectFile, n + 2, 0);
  if (textLength(rest) < kShortestFileName) return false;
  run.projectFileStem = midText(rest, 1, textLength(rest) - 4);
  run.newProjectFile = run.workspaceFolder + run.newName + "\\" +
                       run.projectFileStem + ".hwp";
  return true;
}

void replaceProjectReferences(ByteString& field) {
  const ByteString& folder = sourceEntry().folder;
  replaceFirst(field, run.quotedOldName, run.quotedNewName);
  std::int32_t past = replaceFirstFrom(field, 1, folder, run.newFolder);
  if (past > 0) replaceFirstFrom(field, past, folder, run.newFolder);
}

bool rewriteProjectFile() {
  if (!deriveNewProjectFile()) return false;
  const ProjectEntry& source = sourceEntry();
  run.quotedOldName = "\"" + source.name + "\"";
  run.quotedNewName = "\"" + run.newName + "\"";

  bool ok = openChannel(source.projectFile, kRead, kSourceChannel) &&
            openChannel(run.newProjectFile, kCreateWrite, kNewFileChannel);
  if (ok) {
    while (readLine(kSourceChannel, &run.lineText)) {
      editLineFieldsInPlace(run.lineText, replaceProjectReferences);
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
