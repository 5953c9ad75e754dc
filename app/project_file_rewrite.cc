#include "app/project_file_rewrite.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <functional>
#include <string_view>
#include <vector>

#include "app/path_rules.h"
#include "app/working_files.h"
#include "textio/file_reader.h"
#include "textio/file_writer.h"
#include "textio/line_end.h"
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
                           const ByteString& newFolder, const ByteString& sourceFolderAsRecorded) {
  return {quoted(source.name), quoted(newName), FolderPattern(source.folder), newFolder,
          FolderPattern(sourceFolderAsRecorded)};
}

ProjectRenaming renamingOf(const DuplicationPlan& plan) {
  return renamingOf(plan.source, plan.newName, plan.newFolder, plan.sourceFolderAsRecorded);
}

std::size_t nextFolderReference(std::string_view field, const FolderPattern& folder,
                               std::size_t from) {
  std::size_t character = from;  // a character of the field starts here
  for (std::size_t at = folder.find(field, from); at != ByteString::npos;
       at = folder.find(field, at + 1)) {
    while (character < at) character = characterEnd(field, character);
    const std::size_t end = at + folder.size();
    if (character == at && wholeCharactersUpTo(field, at, end) && endsAtPathBoundary(field, end))
      return at;
  }
  return ByteString::npos;
}

std::vector<std::size_t> folderReferencesIn(std::string_view field, const FolderPattern& folder) {
  std::vector<std::size_t> found;
  // The search goes on after the folder, so a new folder that holds the
  // old one is not replaced again.
  for (std::size_t at = nextFolderReference(field, folder, 0); at != ByteString::npos;
       at = nextFolderReference(field, folder, at + folder.size()))
    found.push_back(at);
  return found;
}

std::size_t replaceFolderEverywhere(ByteString& field, const FolderPattern& folder,
                                    const ByteString& newFolder) {
  return replaceFolderEverywhere(field, folder, FolderPattern(""), newFolder);
}

namespace {

// Hands on the field with each reference to either folder replaced by
// `newFolder`, each searched for after the one before; where both start at
// one place the longer is taken. Gives how many it replaced. Nothing is
// held but where each folder is next found.
std::size_t emitReplaced(std::string_view field, const FolderPattern& folder,
                         const FolderPattern& other, const ByteString& newFolder,
                         const std::function<void(std::string_view)>& emit) {
  std::size_t copied = 0, replaced = 0;  // the field's bytes before `copied` are handed on
  std::size_t nextOfFolder = nextFolderReference(field, folder, 0);
  std::size_t nextOfOther = nextFolderReference(field, other, 0);
  for (;;) {
    if (nextOfFolder != ByteString::npos && nextOfFolder < copied)
      nextOfFolder = nextFolderReference(field, folder, copied);
    if (nextOfOther != ByteString::npos && nextOfOther < copied)
      nextOfOther = nextFolderReference(field, other, copied);
    if (nextOfFolder == ByteString::npos && nextOfOther == ByteString::npos) break;
    const bool takeFolder = nextOfFolder < nextOfOther ||
                            (nextOfFolder == nextOfOther && folder.size() >= other.size());
    const std::size_t at = takeFolder ? nextOfFolder : nextOfOther;
    if (at > copied) emit(field.substr(copied, at - copied));
    emit(newFolder);
    copied = at + (takeFolder ? folder.size() : other.size());
    ++replaced;
  }
  if (copied < field.size()) emit(field.substr(copied));
  return replaced;
}

}  // namespace

std::size_t replaceFolderEverywhere(ByteString& field, const FolderPattern& folder,
                                    const FolderPattern& otherFolder,
                                    const ByteString& newFolder) {
  ByteString out;
  const std::size_t replaced = emitReplaced(field, folder, otherFolder, newFolder,
                                            [&out](std::string_view piece) { out.append(piece); });
  if (replaced > 0) field.swap(out);
  return replaced;
}

std::size_t replaceProjectReferences(ByteString& field, const ProjectRenaming& renaming) {
  std::size_t replaced = 0;
  const std::size_t name = field.find(renaming.quotedOldName);
  if (name != ByteString::npos) {
    field.replace(name, renaming.quotedOldName.size(), renaming.quotedNewName);
    replaced = 1;
  }
  return replaced + replaceFolderEverywhere(field, renaming.oldFolder, renaming.recordedFolder,
                                            renaming.newFolder);
}

std::size_t emitProjectReferencesReplaced(std::string_view field, const ProjectRenaming& renaming,
                                          const std::function<void(std::string_view)>& emit) {
  // A field that holds the name is edited as a whole, name first; the
  // others, long option lines among them, are handed on piece by piece.
  if (field.find(renaming.quotedOldName) != std::string_view::npos) {
    ByteString edited(field);
    const std::size_t replaced = replaceProjectReferences(edited, renaming);
    emit(edited);
    return replaced;
  }
  return emitReplaced(field, renaming.oldFolder, renaming.recordedFolder, renaming.newFolder, emit);
}

namespace {

// Reads `source` to its end and hands `emit` each of its lines as the
// rewrite writes it, the references replaced, piece by piece (a line of
// megabytes is held once); `lineDone` gets each line's own line end, and
// stops the reading when it returns false.
void forEachRewrittenLine(FileReader& source, const ProjectRenaming& renaming,
                          const std::function<void(std::string_view)>& emit,
                          const std::function<bool(LineEnd)>& lineDone) {
  auto replace = [&](std::string_view field) {
    emitProjectReferencesReplaced(field, renaming, emit);
  };
  ByteString line;
  LineEnd end = LineEnd::None;
  while (source.readLine(&line, &end)) {
    visitLineFields(line, emit, replace);
    if (!lineDone(end)) return;
  }
}

}  // namespace

bool rewrittenSize(const ByteString& sourceFile, const ProjectRenaming& renaming,
                   std::uint64_t* size, Failure* failure) {
  FileReader source(sourceFile);
  if (!source.isOpen()) return failWithSystemError(sourceFile, source.error(), failure);
  std::uint64_t bytes = 0, lines = 0;
  LineEndTally lineEnds;
  forEachRewrittenLine(
      source, renaming, [&bytes](std::string_view piece) { bytes += piece.size(); },
      [&](LineEnd end) {
        lineEnds.note(end);
        ++lines;
        return true;
      });
  if (source.failed()) return failWithSystemError(sourceFile, source.error(), failure);
  *size = bytes + lines * std::strlen(lineEndBytes(lineEnds.chosen()));
  return true;
}

bool rewriteProjectFile(const ByteString& sourceFile, const ByteString& newFile,
                        const ProjectRenaming& renaming, Failure* failure) {
  FileReader source(sourceFile);
  if (!source.isOpen()) return failWithSystemError(sourceFile, source.error(), failure);
  // The line end comes from every line of the source, read once before the
  // first line is written; the source stays held meanwhile.
  LineEndTally lineEnds;
  {
    FileReader scan(sourceFile);
    ByteString read;
    LineEnd end = LineEnd::None;
    while (scan.readLine(&read, &end)) lineEnds.note(end);
    if (scan.failed()) return failWithSystemError(sourceFile, scan.error(), failure);
  }
  const char* const lineEnd = lineEndBytes(lineEnds.chosen());
  FileWriter written(newFile, FileWriter::Create::Always);
  if (written.isOpen())
    forEachRewrittenLine(
        source, renaming, [&written](std::string_view piece) { written.write(piece); },
        [&](LineEnd) { return written.write(lineEnd); });
  return finishRewrite(source, sourceFile, written, newFile, failure);
}

bool finishRewrite(const FileReader& source, const ByteString& sourceFile, FileWriter& written,
                   const ByteString& newFile, Failure* failure) {
  // A read that failed before the end would leave the new file short.
  if (source.failed()) failWithSystemError(sourceFile, source.error(), failure);
  // The workspace will list this file: it must be on the medium first.
  bool ok = written.flush();
  ok = written.close() && ok;
  if (!ok) failWithSystemError(newFile, written.error(), failure);
  return ok && !source.failed();
}

}  // namespace hwsdup
