// Taking back what a failed duplication made: the files its copy put into
// the new folder, the new project file, and the new folder itself.
#ifndef HWSDUP_APP_ROLLBACK_H
#define HWSDUP_APP_ROLLBACK_H

#include <vector>

#include "app/phase_failure.h"
#include "platform/platform.h"
#include "text/byte_string.h"

namespace hwsdup {

// Removes the `copied` entries (as the source folder's listing gave them,
// so that a name code page 932 cannot hold is removed too) and the file
// `projectFile` from `newFolder`, then the folder. Only what the run made
// is removed: a file it did not make keeps the folder. The `folders` the
// copy made (by their paths from `newFolder`, each after the one that holds
// it) go after the files, the innermost first. Returns the paths that could
// not be removed, each with why.
std::vector<Failure> removeNewProject(const ByteString& newFolder,
                                      const std::vector<FolderEntry>& copied,
                                      const ByteString& projectFile,
                                      const std::vector<FolderEntry>& folders = {});

}  // namespace hwsdup

#endif  // HWSDUP_APP_ROLLBACK_H
