// Copying the source project's folder to the new project's folder, through a
// one-line batch file "copy.bat" that the system shell runs.
#ifndef HWSDUP_APP_FOLDER_COPY_H
#define HWSDUP_APP_FOLDER_COPY_H

#include <vector>

#include "app/duplication_plan.h"
#include "app/phase_failure.h"
#include "platform/platform.h"
#include "text/byte_string.h"

namespace hwsdup {

// The switches of the batch line that copy the subfolders too, empty
// subfolders included.
inline const ByteString kSubfolderSwitches = " /E /I";

// The batch line, the same for every copy but its `switches`
// (kSubfolderSwitches or nothing): the system's xcopy from FROM to TO, all
// three from the batch file's environment, and CR LF.
ByteString copyCommandLine(const ByteString& switches = "");

// The files the system folder copy takes from `folder`: its own files, not
// its subfolders, nor hidden or system files.
bool filesTheCopyBrings(const ByteString& folder, std::vector<FolderEntry>* files);
// The same for a copy with kSubfolderSwitches: every file of the tree by its
// path from `folder` ("src\main.c"), and in `folders` each subfolder that is
// not hidden, each after the one that holds it. On failure `failedFolder`
// names the folder that could not be listed.
bool filesTheTreeCopyBrings(const ByteString& folder, std::vector<FolderEntry>* files,
                            std::vector<FolderEntry>* folders, ByteString* failedFolder);
// The path of a file named `name` inside `folder`, joined with the
// separator the folder's path uses.
ByteString copiedFilePath(const ByteString& folder, const ByteString& name);

// Creates the new project's folder. Taken: it exists already (another run
// may have claimed the name just now). Failed: `failure` says why.
enum class FolderClaim { Claimed, Taken, Failed };
FolderClaim claimNewFolder(const ByteString& folder, Failure* failure);

// Copies the plan's source folder into its claimed new folder through a
// batch file, waits for the copy, checks that the plan's copiedFiles
// arrived and puts them on the medium, all but the new project file, which
// the rewrite replaces. The batch file goes in the first of its places
// (the current folder, then the temporary folder) whose folder can be
// written. On failure `failure` names the path that failed (for an
// incomplete copy, the first file that did not arrive) and why.
bool copyProjectFolder(const DuplicationPlan& plan, Failure* failure);

// Whether the folder `copy` holds each of the `wanted` files, by their
// exact names, with the same size. False too when `copy` cannot be listed.
// `failure`, when given, names the first file that is missing or short, or
// the folder.
bool folderCopyComplete(const std::vector<FolderEntry>& wanted, const ByteString& copy,
                        Failure* failure = nullptr);
// The same for a tree: each of the `folders` (as filesTheTreeCopyBrings
// gives them) is looked into for the wanted files it holds.
bool treeCopyComplete(const std::vector<FolderEntry>& wanted,
                      const std::vector<FolderEntry>& folders, const ByteString& copy,
                      Failure* failure = nullptr);

}  // namespace hwsdup

#endif  // HWSDUP_APP_FOLDER_COPY_H
