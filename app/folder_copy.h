// Copying the source project's folder to the new project's folder, through a
// one-line batch file "copy.bat" that the system shell runs.
#ifndef HWSDUP_APP_FOLDER_COPY_H
#define HWSDUP_APP_FOLDER_COPY_H

#include <vector>

#include "app/phase_failure.h"
#include "platform/platform.h"
#include "text/byte_string.h"

namespace hwsdup {

// The batch line, the same for every copy: the system's xcopy from FROM to
// TO, both from the batch file's environment, and CR LF.
ByteString copyCommandLine();

// The files the system folder copy takes from `folder`: its own files, not
// its subfolders, nor hidden or system files.
bool filesTheCopyBrings(const ByteString& folder, std::vector<FolderEntry>* files);
// The path of a file named `name` inside `folder`, joined with the
// separator the folder's path uses.
ByteString copiedFilePath(const ByteString& folder, const ByteString& name);

// Creates the new project's folder. Taken: it exists already (another run
// may have claimed the name just now). Failed: `failure` says why.
enum class FolderClaim { Claimed, Taken, Failed };
FolderClaim claimNewFolder(const ByteString& folder, Failure* failure);

// Copies `from` into the claimed folder `to` through a batch file, waits
// for the copy, checks it and puts the copied files on the medium, all but
// `newProjectFile`, which the rewrite replaces. The batch file goes in the
// first of `batchPlaces` (its paths, in order) whose folder can be written.
// `copied` receives the files the copy is to bring (what a rollback
// removes). On failure `failure` names the path that failed (for an
// incomplete copy, the first file that did not arrive) and why.
bool copyProjectFolder(const ByteString& from, const ByteString& to,
                       const ByteString& newProjectFile,
                       const std::vector<ByteString>& batchPlaces,
                       std::vector<FolderEntry>* copied, Failure* failure);

// Whether the folder `copy` holds each of the `wanted` files, by their
// exact names, with the same size. False too when `copy` cannot be listed.
// `failure`, when given, names the first file that is missing or short, or
// the folder.
bool folderCopyComplete(const std::vector<FolderEntry>& wanted, const ByteString& copy,
                        Failure* failure = nullptr);

}  // namespace hwsdup

#endif  // HWSDUP_APP_FOLDER_COPY_H
