// Copying the source project's folder to the new project's folder, through a
// one-line batch file "copy.bat" that the system shell runs.
#ifndef HWSDUP_APP_FOLDER_COPY_H
#define HWSDUP_APP_FOLDER_COPY_H

#include <vector>

#include "platform/platform.h"
#include "text/byte_string.h"

namespace hwsdup {

// The batch line: xcopy "FROM" "TO\" and CR LF, percent signs doubled.
ByteString copyCommandLine(const ByteString& from, const ByteString& to);

// The files the system folder copy takes from `folder`: its own files, not
// its subfolders, nor hidden or system files.
bool filesTheCopyBrings(const ByteString& folder, std::vector<FolderEntry>* files);
// The path of a file named `name` inside `folder`, joined with the
// separator the folder's path uses.
ByteString copiedFilePath(const ByteString& folder, const ByteString& name);

// Creates the new project's folder. Taken: it exists already (another run
// may have claimed the name just now).
enum class FolderClaim { Claimed, Taken, Failed };
FolderClaim claimNewFolder(const ByteString& folder);

// Copies `from` into the claimed folder `to` through the batch file at
// `batchFile`, waits for the copy, checks it and puts the copied files on
// the medium. `copied` receives the files the copy is to bring (what a
// rollback removes). On failure names the path that failed.
bool copyProjectFolder(const ByteString& from, const ByteString& to,
                       const ByteString& batchFile, std::vector<FolderEntry>* copied,
                       ByteString* failedPath);

// Whether the folder `copy` holds each of the `wanted` files, with the same
// size. False too when `copy` cannot be listed.
bool folderCopyComplete(const std::vector<FolderEntry>& wanted, const ByteString& copy);

}  // namespace hwsdup

#endif  // HWSDUP_APP_FOLDER_COPY_H
