#include "app/preview.h"

#include <set>

#include "app/path_rules.h"
#include "app/workspace_sections.h"
#include "platform/platform.h"
#include "text/messages.h"
#include "text/number_format.h"
#include "textio/console.h"
#include "textio/file_reader.h"
#include "textio/line_fields.h"

namespace hwsdup {
namespace {

// Where a path that starts at `at` ends (pathEndsAt).
std::size_t pathEnd(const ByteString& field, std::size_t at) {
  while (!pathEndsAt(field, at)) at = characterEnd(field, at);
  return at;
}

ByteString numberText(std::size_t number) { return numberToText(static_cast<double>(number)); }

// Notes each path of the field that goes on from the folder through
// another separator to a file that is there: it lies in a subfolder, which
// the copy leaves out. Files the build makes ("Debug\motor.abs") are not
// there yet, nor are names the IDE fills in ("$(FILELEAF).obj").
void notePathsInSubfolders(const ByteString& field, const FolderPattern& folder,
                           std::vector<ByteString>* paths, std::set<ByteString>* lookedUp) {
  for (std::size_t at : folderReferencesIn(field, folder)) {
    // A reference ends on a whole character, so a character starts here.
    const std::size_t rest = at + folder.size();
    if (rest == field.size() || !isPathSeparator(field[rest])) continue;
    const std::size_t end = pathEnd(field, rest);
    bool inSubfolder = false;
    for (std::size_t i = rest + 1; i < end; i = characterEnd(field, i))
      inSubfolder = inSubfolder || isPathSeparator(field[i]);
    const ByteString path = field.substr(at, end - at);
    // Each path is looked up once, however often the file names it.
    if (inSubfolder && lookedUp->insert(path).second &&
        sys().pathKind(path.c_str()) == PathKind::File)
      paths->push_back(path);
  }
}

}  // namespace

bool previewProjectFile(const ByteString& sourceFile, const ProjectRenaming& renaming,
                        ProjectFilePreview* preview, Failure* failure) {
  *preview = ProjectFilePreview();
  FileReader source(sourceFile);
  ByteString line;
  std::set<ByteString> lookedUp;
  while (source.readLine(&line)) {
    ByteString edited = line;
    std::size_t replaced = 0;
    editLineFieldsInPlace(edited, [&](ByteString& field) {
      notePathsInSubfolders(field, renaming.oldFolder, &preview->inSubfolders, &lookedUp);
      replaced += replaceProjectReferences(field, renaming);
    });
    if (replaced > 0) {
      preview->references += replaced;
      ++preview->lines;
      if (preview->firstLines.size() < kPreviewedLines)
        preview->firstLines.emplace_back(line, edited);
    }
  }
  if (source.failed()) return failWithSystemError(sourceFile, source.error(), failure);
  return true;
}

bool lineOfSectionEnd(const ByteString& workspacePath, std::int32_t section, std::size_t* line,
                      Failure* failure) {
  *line = 0;
  auto findEnd = [&](const WorkspaceLine& read) {
    if (read.kind == WorkspaceLineKind::SectionEnd && read.section == section) *line = read.number;
    return *line == 0;
  };
  if (!walkWorkspace(workspacePath, findEnd, failure)) return false;
  if (*line == 0) return fail(workspacePath, kReasonNoSectionEnd, failure);
  return true;
}

bool printPreview(const DuplicationPlan& plan, PhaseFailure* failure) {
  printLine(kPreviewNewFolder + plan.newFolder);
  std::uint64_t bytes = 0;
  for (const FolderEntry& file : plan.copiedFiles) bytes += file.size;
  printLine(kPreviewFiles + numberText(plan.copiedFiles.size()) + kPreviewFileCount +
            numberToText(static_cast<double>(bytes)) + kPreviewBytes);
  ProjectFilePreview projectFile;
  failure->phase = Phase::ProjectFile;
  if (!previewProjectFile(plan.source.projectFile,
                          renamingOf(plan.source, plan.newName, plan.newFolder), &projectFile,
                          failure))
    return false;
  printLine(kPreviewReferences + numberText(projectFile.references) + kPreviewReferenceCount +
            numberText(projectFile.lines) + kPreviewLines);
  for (const auto& [before, after] : projectFile.firstLines) {
    printLine(kPreviewBefore + shownAsRead(before));
    printLine(kPreviewAfter + shownAsRead(after));
  }
  std::size_t sectionEnd = 0;
  failure->phase = Phase::Workspace;
  if (!lineOfSectionEnd(plan.workspacePath, plan.projectSection, &sectionEnd, failure))
    return false;
  printText(kPreviewWorkspaceLine);
  printText(newProjectLine(plan));
  printLine(kPreviewPlace + numberText(sectionEnd) + kPreviewPlaceLine);
  if (!projectFile.inSubfolders.empty()) {
    printLine(kPreviewNotCopied);
    for (const ByteString& path : projectFile.inSubfolders) printLine(path);
  }
  return true;
}

}  // namespace hwsdup
