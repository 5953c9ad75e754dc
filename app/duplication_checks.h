// What is checked once the new name is accepted and before anything is
// written, so that a duplication that cannot end well never starts.
#ifndef HWSDUP_APP_DUPLICATION_CHECKS_H
#define HWSDUP_APP_DUPLICATION_CHECKS_H

#include "app/duplication_plan.h"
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

// Fills the plan's working files (also the batch file's second place, in
// the user's temporary folder), its new project file and the files the
// copy brings, then checks, in this order:
// - the source project file can be read, is no UTF-16 text, lies directly
//   in its folder and is named as a project file ("motor.hwp");
// - the listing saw the end of its project section (`sectionClosed`);
// - the project file can be read for the files it needs in subfolders
//   (neededFiles) and its session files (sessionFiles, those the copy
//   brings);
// - every path the run will create fits in kLongestPath characters;
// - neither the workspace nor its backup is read-only, and no other
//   program holds the workspace or its backup against its replacement;
// - the volume has room for the copy, the new project file and the backup;
// - no "copy.bat" stands in the current folder, and no "tmp.txt" and no
//   backup draft beside the workspace.
// Another run's hold on the workspace, "copy.bat" or "tmp.txt" is waited
// for, for up to 5 s. On failure names the path, why, and the phase it belongs to;
// nothing has been changed.
bool checkBeforeWriting(bool sectionClosed, DuplicationPlan* plan, PhaseFailure* failure);

// Whether the plan's copy brings the file `path` of the source folder
// ("C:\ws\motor\src\main.c" when copiedFiles holds "src\main.c"), its path
// compared as Windows compares paths.
bool copyBrings(const DuplicationPlan& plan, const ByteString& path);

// Whether the new folder would stand where a working file of the run goes
// ("tmp.txt", the backup or its draft beside the workspace, "copy.bat" in
// the current folder or the temporary folder): such a name is taken.
bool newFolderTakesAWorkingFilesPlace(const DuplicationPlan& plan);

}  // namespace hwsdup

#endif  // HWSDUP_APP_DUPLICATION_CHECKS_H
