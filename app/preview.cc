#include "app/preview.h"

#include <algorithm>


#include "app/duplication_checks.h"
#include "app/folder_copy.h"
#include "app/path_rules.h"
#include "app/session_files.h"
#include "app/workspace_sections.h"
#include "platform/platform.h"
#include "text/messages.h"
#include "text/number_format.h"
#include "textio/console.h"
#include "textio/file_reader.h"
#include "textio/line_fields.h"

namespace hwsdup {
namespace {

ByteString numberText(std::size_t number) { return numberToText(static_cast<double>(number)); }

// Each subfolder of the source folder that the copy leaves out, with the
// count and bytes of the files in it and below it ("Debug 12 個 340,112
// バイト"); none with /s.
bool printFoldersLeftOut(const DuplicationPlan& plan, Failure* failure) {
  if (plan.copySubfolders) return true;
  std::vector<FolderEntry> entries;
  if (!sys().listFolder(plan.source.folder.c_str(), &entries))
    return fail(plan.source.folder, failure);
  std::sort(entries.begin(), entries.end(),
            [](const FolderEntry& a, const FolderEntry& b) { return a.name < b.name; });
  bool first = true;
  for (const FolderEntry& entry : entries) {
    if (!entry.isFolder || entry.leftOutByCopy) continue;
    const ByteString path = copiedFilePath(plan.source.folder, entry.name);
    std::vector<FolderEntry> files;
    std::vector<FolderEntry> folders;
    ByteString unlisted;
    if (!filesTheTreeCopyBrings(path, &files, &folders, &unlisted)) return fail(unlisted, failure);
    std::uint64_t bytes = 0;
    for (const FolderEntry& file : files) bytes += file.size;
    if (first) printLine(kPreviewFoldersLeftOut);
    first = false;
    printLine(entry.name + " " + numberText(files.size()) + kPreviewFolderCount +
              withThousands(bytes) + kPreviewFolderBytes);
  }
  return true;
}

// Each session file with the references its copy will have replaced, then
// the other copied files that name the source folder, which stay as they
// are, with the count of lines that do.
bool printCopiedTextFiles(const DuplicationPlan& plan, Failure* failure) {
  const FolderPattern folder(plan.source.folder);
  for (const ByteString& session : plan.sessionFiles) {
    std::size_t references = 0, lines = 0;
    if (!countFolderReferences(session, folder, &references, &lines, failure)) return false;
    printLine(kPreviewSessionFile + placeInCopy(plan, session) + " " + numberText(references) +
              kPreviewSessionReferences);
  }
  bool first = true;
  for (const FolderEntry& file : plan.copiedFiles) {
    const ByteString path = copiedFilePath(plan.source.folder, file.name);
    if (samePathAsWindows(path, plan.source.projectFile)) continue;
    bool session = false;
    for (const ByteString& known : plan.sessionFiles)
      session = session || samePathAsWindows(known, path);
    std::size_t references = 0, lines = 0;
    if (session || !countFolderReferences(path, folder, &references, &lines, failure)) {
      if (session) continue;
      return false;
    }
    if (lines == 0) continue;
    if (first) printLine(kPreviewOldFolderFiles);
    first = false;
    printLine(file.name + " " + numberText(lines) + kPreviewOldFolderLines);
  }
  return true;
}

}  // namespace

bool previewProjectFile(const ByteString& sourceFile, const ProjectRenaming& renaming,
                        ProjectFilePreview* preview, Failure* failure) {
  *preview = ProjectFilePreview();
  FileReader source(sourceFile);
  ByteString line;
  NeededFiles needed;
  while (source.readLine(&line)) {
    ByteString edited = line;
    std::size_t replaced = 0;
    editLineFieldsInPlace(edited, [&](ByteString& field) {
      noteNeededFiles(field, renaming.oldFolder, &needed);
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
  preview->needed = needed.files;
  for (const NeededFile& file : needed.files) preview->inSubfolders.push_back(file.written);
  return true;
}

ByteString withThousands(std::uint64_t number) {
  ByteString digits = numberToText(static_cast<double>(number));
  ByteString out;
  for (std::size_t i = 0; i < digits.size(); ++i) {
    if (i > 0 && (digits.size() - i) % 3 == 0) out.push_back(',');
    out.push_back(digits[i]);
  }
  return out;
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
                          renamingOf(plan.source, plan.newName, plan.newFolder,
                                     plan.sourceFolderAsRecorded),
                          &projectFile, failure))
    return false;
  printLine(kPreviewReferences + numberText(projectFile.references) + kPreviewReferenceCount +
            numberText(projectFile.lines) + kPreviewLines);
  for (const auto& [before, after] : projectFile.firstLines) {
    printLine(kPreviewBefore + before);
    printLine(kPreviewAfter + after);
  }
  std::size_t sectionEnd = 0;
  failure->phase = Phase::Workspace;
  if (!lineOfSectionEnd(plan.workspacePath, plan.projectSection, &sectionEnd, failure))
    return false;
  printText(kPreviewWorkspaceLine);
  // Shown with CR LF, whatever line end the workspace is written with.
  printText(formatProjectLine(newProjectEntry(plan)));
  printLine(kPreviewPlace + numberText(sectionEnd) + kPreviewPlaceLine);
  failure->phase = Phase::Copy;
  if (!projectFile.needed.empty()) {
    printLine(kPreviewNeeded);
    for (const NeededFile& file : projectFile.needed)
      printLine(file.written + kPreviewNeededArrow + placeInCopy(plan, file.path));
  }
  if (!printFoldersLeftOut(plan, failure)) return false;
  failure->phase = Phase::ProjectFile;
  if (!printCopiedTextFiles(plan, failure)) return false;
  std::vector<ByteString> leftOut;
  for (const NeededFile& file : projectFile.needed)
    if (!copyBrings(plan, file.path)) leftOut.push_back(file.path);
  if (!leftOut.empty()) {
    printLine(kPreviewNotCopied);
    for (const ByteString& path : leftOut) printLine(path);
  }
  return true;
}

}  // namespace hwsdup
