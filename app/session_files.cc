/*
 * Copies session files line by line into the new folder, replacing references to the source folder
 * on the way. rewriteSessionFiles derives one renaming from the plan and applies it to each file,
 * with placeInCopy giving the target path. The first failure ends the pass. countFolderReferences
 * reads the same way but writes nothing.
 */
#include "app/session_files.h"

#include "app/path_rules.h"
#include "app/project_file_rewrite.h"
#include "textio/file_reader.h"
#include "textio/file_writer.h"

namespace hwsdup {
namespace {

const char* lineEndText(LineEnd end) {
  switch (end) {
    case LineEnd::CrLf:
      return "\r\n";
    case LineEnd::Lf:
      return "\n";
    case LineEnd::None:
      break;
  }
  return "";
}

bool rewriteSessionFile(const ByteString& sourceFile, const ByteString& newFile,
                        const ProjectRenaming& renaming, Failure* failure) {
  FileReader source(sourceFile);
  if (!source.isOpen()) return failWithSystemError(sourceFile, source.error(), failure);
  FileWriter written(newFile, FileWriter::Create::Always);
  ByteString line;
  LineEnd end = LineEnd::None;
  // A failed open or write only ends the loop; finishRewrite then decides the result from both
  // files.
  while (written.isOpen() && source.readLine(&line, &end)) {
    replaceFolderEverywhere(line, renaming.oldFolder, renaming.recordedFolder, renaming.newFolder);
    line += lineEndText(end);
    if (!written.write(line)) break;
  }
  return finishRewrite(source, sourceFile, written, newFile, failure);
}

}  // namespace

ByteString placeInCopy(const DuplicationPlan& plan, const ByteString& path) {
  // The 1 skips the separator: for folder C:\a, rest is 5 and C:\a\b.hsf gives b.hsf. The path is
  // not checked to lie in the folder.
  const std::size_t rest = plan.source.folder.size() + 1;
  return plan.newFolder + separatorUsedBy(plan.newFolder) +
         (path.size() > rest ? path.substr(rest) : ByteString());
}

bool countFolderReferences(const ByteString& file, const FolderPattern& folder,
                           std::size_t* references, std::size_t* lines, Failure* failure) {
  *references = 0;
  *lines = 0;
  FileReader source(file);
  ByteString line;
  while (source.readLine(&line)) {
    const std::size_t found = folderReferencesIn(line, folder).size();
    *references += found;
    // A line with two references adds 2 to references but 1 to lines.
    if (found > 0) ++*lines;
  }
  if (source.failed()) return failWithSystemError(file, source.error(), failure);
  return true;
}

bool rewriteSessionFiles(const DuplicationPlan& plan, Failure* failure) {
  // The folder in either form of a moved workspace, as in the project file;
  // the project's name stays.
  const ProjectRenaming renaming = renamingOf(plan);
  for (const ByteString& session : plan.sessionFiles)
    if (!rewriteSessionFile(session, placeInCopy(plan, session), renaming, failure)) return false;
  return true;
}

}  // namespace hwsdup
