/*
 * Deletes the listed files first, since the folder can go only once it is empty, and carries on
 * past failures to report them together.
 */
#include "app/rollback.h"

#include "app/folder_copy.h"
#include "app/working_files.h"
#include "platform/platform.h"

namespace hwsdup {

std::vector<Failure> removeNewProject(const ByteString& newFolder,
                                      const std::vector<ByteString>& madeFiles) {
  std::vector<Failure> notRemoved;
  for (const ByteString& name : madeFiles) {
    Failure failure;
    if (!removeMadeFile(copiedFilePath(newFolder, name), &failure)) notRemoved.push_back(failure);
  }
  if (!sys().removeFolder(newFolder.c_str())) {
    Failure failure;
    // Recorded before pathKind() makes another system call; a folder already gone is not reported.
    fail(newFolder, &failure);
    if (sys().pathKind(newFolder.c_str()) != PathKind::Missing) notRemoved.push_back(failure);
  }
  return notRemoved;
}

}  // namespace hwsdup
