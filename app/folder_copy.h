// Copying the source project's folder to the new project's folder, through a
// one-line batch file "copy.bat" that the system shell runs.
#ifndef HWSDUP_APP_FOLDER_COPY_H
#define HWSDUP_APP_FOLDER_COPY_H

#include "text/byte_string.h"

namespace hwsdup {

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
