// Copying the source project's folder to the new project's folder, through a
// one-line batch file "copy.bat" that the system shell runs.
#ifndef HWSDUP_APP_FOLDER_COPY_H
#define HWSDUP_APP_FOLDER_COPY_H

#include <vector>

#include "text/byte_string.h"

namespace hwsdup {

// The batch line: xcopy "FROM" "TO\" and CR LF, percent signs doubled.
ByteString copyCommandLine(const ByteString& from, const ByteString& to);

// The names of the files the system folder copy takes from `folder`: its
// own files, not its subfolders, nor hidden or system files.
bool filesTheCopyBrings(const ByteString& folder, std::vector<ByteString>* names);
// The path of a file named `name` inside `folder`, joined with the
// separator the folder's path uses.
ByteString copiedFilePath(const ByteString& folder, const ByteString& name);

// Creates the new project's folder. Taken: it exists already (another run
// may have claimed the name just now).
enum class FolderClaim { Claimed, Taken, Failed };
FolderClaim claimNewFolder(const ByteString& folder);

// Copies `from` into the claimed folder `to` through the batch file at
// `batchFile`, waits for the copy, checks it and puts the copied files on
// the medium. On failure names the path that failed.
bool copyProjectFolder(const ByteString& from, const ByteString& to,
                       const ByteString& batchFile, ByteString* failedPath);

// Whether `copy` holds each file directly inside `original` that the system
// folder copy copies, with the same size.
bool folderCopyComplete(const ByteString& original, const ByteString& copy);

}  // namespace hwsdup

#endif  // HWSDUP_APP_FOLDER_COPY_H
