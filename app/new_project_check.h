// The test of the new name, which the dialogue makes before anything is
// written: where the new project goes, and whether it may go there.
#ifndef HWSDUP_APP_NEW_PROJECT_CHECK_H
#define HWSDUP_APP_NEW_PROJECT_CHECK_H

#include "app/duplication_plan.h"
#include "app/phase_failure.h"

namespace hwsdup {

// Sets the plan's workspacePath to the file it leads to when it is a
// symbolic link ("ws01.hws" -> "D:\HEW\ws01\ws01.hws"), and its
// workspaceFolder, the folder of that workspacePath made
// absolute (a relative or drive-relative path is taken from the current
// folder, as the system opens it) and long, as the IDE writes folders into
// the workspace (no 8.3 short name such as PROGRA~1, no \\?\ in front),
// and its newFolder, that folder followed by the newName. False when the
// system cannot give the absolute path; `failure` names the workspace.
bool deriveProjectFolders(DuplicationPlan* plan, Failure* failure);

// TooLong: the new folder's path is longer than the system's ANSI calls
// take. LookupFailed: the system could not tell whether the new folder
// exists. Both name the new folder and why in `failure`.
enum class NameCheck { Accepted, UnusableCharacters, AlreadyUsed, TooLong, LookupFailed };

// Whether the new project may be made: Windows must be able to hold the new
// name, both folders must be writable as single batch arguments, the new
// folder's path must fit, and neither the new folder nor a project of the
// new name (in any letter case) may exist already: no row of `listed`.
NameCheck checkNewProject(const DuplicationPlan& plan, const ProjectTable& listed,
                          Failure* failure);

}  // namespace hwsdup

#endif  // HWSDUP_APP_NEW_PROJECT_CHECK_H
