// Taking back what a failed duplication made: the files its copy put into
// the new folder, the new project file, and the new folder itself.
#ifndef HWSDUP_APP_ROLLBACK_H
#define HWSDUP_APP_ROLLBACK_H

#include <vector>

#include "app/phase_failure.h"
#include "text/byte_string.h"

namespace hwsdup {

// Removes the files of `madeFiles` that are in `newFolder` (names inside
// it), then the folder. Only what the run made is removed: a file it did
// not make keeps the folder. Returns the paths that could not be removed,
// each with why.
std::vector<Failure> removeNewProject(const ByteString& newFolder,
                                      const std::vector<ByteString>& madeFiles);

}  // namespace hwsdup

#endif  // HWSDUP_APP_ROLLBACK_H
