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
// count and bytes of the files in it and below it ("Debug 12" kPreviewFolderCount
// "340,112" kPreviewFolderBytes); none with /s.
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

namespace {

// Where the edited line first differs from the line, and the edited line's
// bytes from there, as the edits are handed on piece by piece: only what
// the preview can show is kept.
class FirstChange {
 public:
  explicit FirstChange(std::string_view line) : line_(line) {}

  // Takes the next piece of the edited line.
  void take(std::string_view piece) {
    if (at_ == ByteString::npos) {
      const std::string_view same = line_.substr(std::min(edited_, line_.size()), piece.size());
      std::size_t m = 0;
      while (m < piece.size() && m < same.size() && piece[m] == same[m]) ++m;
      if (m == piece.size()) {
        edited_ += piece.size();
        return;
      }
      // Until the first change every piece is the line's own bytes: the
      // first that differs is a replacement, and the change starts with it.
      at_ = edited_;
    }
    if (tail_.size() < kTailBytes) tail_.append(piece.substr(0, kTailBytes - tail_.size()));
  }

  // The line and the edited line, each cut to the part around the change.
  std::pair<ByteString, ByteString> excerpts() const {
    // A reference replaced by a new folder that is its own beginning, at
    // the line's end ("...\motor" by "...\mot"), differs from no byte
    // handed on: the edited line ends early, where the change is.
    const std::size_t at = at_ != ByteString::npos ? at_ : std::min(edited_, line_.size());
    std::size_t start = 0;
    for (std::size_t next = 0; next < at && at - next > kContextBytes;
         next = characterEnd(line_, next))
      start = characterEnd(line_, next);
    const ByteString lead = start > 0 ? "..." : "";
    const std::string_view common = line_.substr(start, at - start);
    return {lead + cut(line_.substr(start)),
            lead + cut(ByteString(common) + tail_)};
  }

 private:
  // Enough bytes for kPreviewedCharacters of double-byte text.
  static constexpr std::size_t kTailBytes = 2 * kPreviewedCharacters + 2;
  static constexpr std::size_t kContextBytes = 40;

  static ByteString cut(std::string_view text) {
    std::size_t end = 0;
    for (std::size_t count = 0; end < text.size() && count < kPreviewedCharacters; ++count)
      end = characterEnd(text, end);
    return ByteString(text.substr(0, end)) + (end < text.size() ? "..." : "");
  }

  std::string_view line_;
  std::size_t edited_ = 0;  // the edited bytes handed on before the change
  std::size_t at_ = ByteString::npos;
  ByteString tail_;
};

}  // namespace

bool previewProjectFile(const ByteString& sourceFile, const ProjectRenaming& renaming,
                        ProjectFilePreview* preview, Failure* failure) {
  *preview = ProjectFilePreview();
  FileReader source(sourceFile);
  ByteString line;
  while (source.readLine(&line)) {
    // The line is edited as the rewrite edits it, piece by piece, and never
    // held twice.
    FirstChange change(line);
    const bool shown = preview->firstLines.size() < kPreviewedLines;
    auto take = [&](std::string_view piece) {
      if (shown) change.take(piece);
    };
    std::size_t replaced = 0;
    visitLineFields(line, take, [&](std::string_view field) {
      replaced += emitProjectReferencesReplaced(field, renaming, take);
    });
    if (replaced == 0) continue;
    preview->references += replaced;
    ++preview->lines;
    if (shown) preview->firstLines.push_back(change.excerpts());
  }
  if (source.failed()) return failWithSystemError(sourceFile, source.error(), failure);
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
                          renamingOf(plan),
                          &projectFile, failure))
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
  // Shown with CR LF, whatever line end the workspace is written with.
  printText(formatProjectLine(newProjectEntry(plan)));
  printLine(kPreviewPlace + numberText(sectionEnd) + kPreviewPlaceLine);
  failure->phase = Phase::Copy;
  if (!plan.neededFiles.empty()) {
    printLine(kPreviewNeeded);
    for (const NeededFile& file : plan.neededFiles)
      printLine(file.written + kPreviewNeededArrow + placeInCopy(plan, file.path));
  }
  if (!printFoldersLeftOut(plan, failure)) return false;
  failure->phase = Phase::ProjectFile;
  if (!printCopiedTextFiles(plan, failure)) return false;
  std::vector<ByteString> leftOut;
  for (const NeededFile& file : plan.neededFiles)
    if (!copyBrings(plan, file.path)) leftOut.push_back(file.path);
  if (!leftOut.empty()) {
    printLine(kPreviewNotCopied);
    for (const ByteString& path : leftOut) printLine(path);
  }
  return true;
}

}  // namespace hwsdup
