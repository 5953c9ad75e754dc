// Writing the new project's project file: the source project file with the
// quoted project name and the project folder replaced, line by line.
//
// The dialogue hands it the source project file, the new one (as the checks
// before writing derived it) and what to replace (renamingOf the source
// entry, the new name and the new folder).
#ifndef HWSDUP_APP_PROJECT_FILE_REWRITE_H
#define HWSDUP_APP_PROJECT_FILE_REWRITE_H

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string_view>
#include <vector>

#include "app/duplication_plan.h"
#include "app/folder_pattern.h"
#include "app/phase_failure.h"
#include "app/workspace_format.h"
#include "textio/file_reader.h"
#include "textio/file_writer.h"

namespace hwsdup {

// Whether `file` lies directly in `folder`, not in a subfolder of it
// (which the copy does not bring), compared as Windows compares paths.
bool liesDirectlyInFolder(const ByteString& file, const ByteString& folder);

// The new project file: the source project file's name (the stem, taken by
// byte counts, and ".hwp") inside `newFolder`, joined with the separator
// that `newFolder` uses. False when the source project file does not lie
// directly in its folder, or its name does not end in ".hwp" (in any
// letter case: "MOTOR.HWP") after a stem of at least one byte ("comm.txt"
// and ".hwp" do not).
bool deriveNewProjectFile(const ProjectEntry& source, const ByteString& newFolder,
                          ByteString* newProjectFile);

// What a field of the project file has replaced: the quoted name as it
// is written, the folder in any letter case. A moved workspace's project
// file names the source folder where it was made too
// ("C:\WorkSpace\ws01\motor" for D:\git\ws01\motor, moved_workspace.h):
// either becomes the new folder.
struct ProjectRenaming {
  ByteString quotedOldName;
  ByteString quotedNewName;
  FolderPattern oldFolder;
  ByteString newFolder;
  FolderPattern recordedFolder = FolderPattern("");  // empty: none
};
ProjectRenaming renamingOf(const ProjectEntry& source, const ByteString& newName,
                           const ByteString& newFolder,
                           const ByteString& sourceFolderAsRecorded = ByteString());
// The same for the plan's source, new name and folder, and its folder as a
// moved workspace recorded it: what the rewrite, the room check and the
// preview all replace.
ProjectRenaming renamingOf(const DuplicationPlan& plan);

// Where the references to `folder` in the field start: each occurrence, in
// any letter case and with either separator, that starts a character, is
// whole characters and ends at a path boundary (as below), each searched
// for after the one before.
std::vector<std::size_t> folderReferencesIn(std::string_view field, const FolderPattern& folder);
// The first of them at or after `from`, a character's start; npos for none.
std::size_t nextFolderReference(std::string_view field, const FolderPattern& folder,
                               std::size_t from);

// Every occurrence of `folder` in the field, in any letter case and with
// either separator, that is whole characters and ends at a separator or
// where a path ends (pathEndsAt) becomes `newFolder`, as Windows would take it for the
// folder. The search goes on past each replacement, so a new folder that
// holds the old one is not replaced again. Gives how many it replaced.
std::size_t replaceFolderEverywhere(ByteString& field, const FolderPattern& folder,
                                    const ByteString& newFolder);

// The same for references to either folder, each searched for after the
// one before; where both start at one place the longer is taken.
std::size_t replaceFolderEverywhere(ByteString& field, const FolderPattern& folder,
                                    const FolderPattern& otherFolder,
                                    const ByteString& newFolder);

// One field with the quoted name replaced once and the folder (in either
// form) everywhere. Gives how many references it replaced.
std::size_t replaceProjectReferences(ByteString& field, const ProjectRenaming& renaming);

// The field as replaceProjectReferences would leave it, handed to `emit` in
// pieces, so that a field of megabytes is not held twice. Gives how many
// references it replaced.
std::size_t emitProjectReferencesReplaced(std::string_view field, const ProjectRenaming& renaming,
                                          const std::function<void(std::string_view)>& emit);

// The size in bytes of the file rewriteProjectFile would write from
// `sourceFile`: a longer new name or folder makes it grow by the
// difference once for the quoted name and once for each folder reference.
// False when the source could not be read to its end; `failure` names it.
bool rewrittenSize(const ByteString& sourceFile, const ProjectRenaming& renaming,
                   std::uint64_t* size, Failure* failure);

// Writes `newFile`: each line of `sourceFile` with replaceProjectReferences
// applied to each of its fields (as line_fields cuts them), ended with
// the line end the source's lines choose (line_end.h: LF when all of them
// end in LF, else CR LF), and puts it on the medium. Only one line is held at a time. On
// failure `failure` names the source when it could not be read to its end,
// or the new file when it could not be written, and why.
bool rewriteProjectFile(const ByteString& sourceFile, const ByteString& newFile,
                        const ProjectRenaming& renaming, Failure* failure);

// Ends a rewrite of `sourceFile` into `newFile`: names the source when it
// could not be read to its end, puts the new file on the medium and
// closes it, and names it when that failed. True when both went well.
bool finishRewrite(const FileReader& source, const ByteString& sourceFile, FileWriter& written,
                   const ByteString& newFile, Failure* failure);

}  // namespace hwsdup

#endif  // HWSDUP_APP_PROJECT_FILE_REWRITE_H
