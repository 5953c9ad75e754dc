// The files a run makes for itself ("copy.bat", "tmp.txt") and removes again.
#ifndef HWSDUP_APP_WORKING_FILES_H
#define HWSDUP_APP_WORKING_FILES_H

#include "text/byte_string.h"

namespace hwsdup {

// Deletes a working file, trying again after a short pause when the system
// refuses while the file is still there (a virus scanner may hold a new
// file for a moment). Nothing is done for a file that is not there.
void removeWorkingFile(const ByteString& path);

}  // namespace hwsdup

#endif  // HWSDUP_APP_WORKING_FILES_H
