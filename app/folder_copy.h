// Copying the source project's folder to the new project's folder, through a
// one-line batch file "copy.bat" that the system shell runs.
#ifndef HWSDUP_APP_FOLDER_COPY_H
#define HWSDUP_APP_FOLDER_COPY_H

#include "text/byte_string.h"

namespace hwsdup {

// Both separators of Windows paths.
inline bool isPathSeparator(char c) { return c == '\\' || c == '/'; }

// The folder that holds `path`: its bytes up to and including the last
// path separator (never the second byte of a double-byte character); empty,
// meaning the current folder, when there is none.
ByteString folderOf(const ByteString& path);

// Sets workspaceFolder and newFolder from the workspace path and new name.
void deriveProjectFolders();

// LookupFailed: the system could not tell whether the new folder exists.
enum class NameCheck { Accepted, UnusableCharacters, AlreadyUsed, LookupFailed };

// Whether the new project may be made: both folders must be writable as
// single batch arguments, and neither the new folder nor a project of the
// new name may exist already.
NameCheck checkNewProject();

// The batch line: xcopy "FROM" "TO\" and CR LF, percent signs doubled.
ByteString copyCommandLine(const ByteString& from, const ByteString& to);

// Runs the copy and waits for it. True when the new folder holds every file
// that the copy is to bring, at its size.
bool copyProjectFolder();

// Whether `copy` holds each file directly inside `original` that the system
// folder copy copies, with the same size.
bool folderCopyComplete(const ByteString& original, const ByteString& copy);

}  // namespace hwsdup

#endif  // HWSDUP_APP_FOLDER_COPY_H
