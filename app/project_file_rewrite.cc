#include "app/project_file_rewrite.h"

#include "app/folder_copy.h"
#include "app/run_state.h"
#include "textio/channels.h"
#include "textio/line_copy.h"
#include "textio/line_fields.h"

namespace hwsdup {
namespace {

constexpr std::int32_t kSourceChannel = 1;
constexpr std::int32_t kNewFileChannel = 2;
// The shortest rest after the folder: one byte of stem and ".hwp".
constexpr std::int32_t kShortestFileName = 5;

// Whether every quoted name and folder in a line lies inside one field, and
// replacing one can neither make nor break another: neither holds a comma
// or a NUL (which may end a field) or begins with a blank (which may lead
// one), and the folder holds no double quote and lies in neither name.
bool referencesStayApart(const ByteString& folder) {
  auto endsNoField = [](const ByteString& text) {
    return text.find(',') == ByteString::npos && text.find('\0') == ByteString::npos;
  };
  return !folder.empty() && endsNoField(folder) && endsNoField(run.quotedOldName) &&
         folder[0] != ' ' && folder[0] != '\t' && folder.find('"') == ByteString::npos &&
         run.quotedOldName.find(folder) == ByteString::npos &&
         run.quotedNewName.find(folder) == ByteString::npos;
}

void editReferencesByField(ByteString& line) {
  editLineFieldsInPlace(line, replaceProjectReferences);
}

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

  // Within each field the first quoted name and the first two folders are
  // replaced. When references stay apart, a line that holds at most one
  // quoted name and two folders has each of them replaced, whatever its
  // fields; any other line that holds one is edited field by field.
  const bool apart = referencesStayApart(source.folder);
  const std::vector<LineMark> marks = {
      {run.quotedOldName, run.quotedNewName, apart ? 1u : 0u},
      {source.folder, run.newFolder, apart ? 2u : 0u}};
  bool ok = openChannel(source.projectFile, kRead, kSourceChannel) &&
            openChannel(run.newProjectFile, kCreateWrite, kNewFileChannel) &&
            copyLines(kSourceChannel, kNewFileChannel, marks, editReferencesByField);
  bool written = closeChannel(kNewFileChannel);
  closeChannel(kSourceChannel);
  return ok && written;
}

}  // namespace hwsdup
