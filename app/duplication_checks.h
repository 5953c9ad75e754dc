// What is checked once the new name is accepted and before anything is
// written, so that a duplication that cannot end well never starts.
#ifndef HWSDUP_APP_DUPLICATION_CHECKS_H
#define HWSDUP_APP_DUPLICATION_CHECKS_H

#include "app/phase_failure.h"

namespace hwsdup {

// The longest path, in characters, that the system's ANSI calls take:
// MAX_PATH (260) less the terminating zero. The system converts a path to
// UTF-16 before it measures it, so a double-byte character counts once.
constexpr std::int32_t kLongestPath = 259;

// Whether `path` fits in kLongestPath characters, and the reason for one
// that does not.
bool fitsInLongestPath(const ByteString& path);
ByteString tooLongReason();

// Sets the paths of the working files (also the batch file's second place,
// in the user's temporary folder) and the new project file and the names
// of the files the copy brings, then checks that the source project file
// can be read and lies directly in its folder, that the listing saw the
// end of its project section, that every path the run will create fits in
// kLongestPath characters, that neither the workspace nor its backup is
// read-only, that no other program holds the workspace against its
// replacement, that the volume has room for the copy, the new project
// file and the backup, and that no "tmp.txt" stands beside the workspace
// (another run's hold on the workspace or "tmp.txt" is waited for, for up
// to 5 s). On failure names the path, why, and the phase it belongs to;
// nothing has been changed.
//
// Run state: reads workspacePath, workspaceFolder, newFolder, the source
// entry and projectSectionClosed. Fills batchFilePath, tempBatchFilePath,
// tempCopyPath, backupPath, backupDraftPath, newProjectFile and
// copiedFiles.
bool checkBeforeWriting(PhaseFailure* failure);

// Whether the new folder would stand where a working file of the run goes
// ("tmp.txt", the backup or its draft beside the workspace, "copy.bat" in
// the current folder or the temporary folder): such a name is taken.
// Reads newName, newFolder, workspacePath and the batch file's places, so
// it comes after checkBeforeWriting.
bool newFolderTakesAWorkingFilesPlace();

}  // namespace hwsdup

#endif  // HWSDUP_APP_DUPLICATION_CHECKS_H
