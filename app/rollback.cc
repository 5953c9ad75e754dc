#include "app/rollback.h"

#include "app/folder_copy.h"
#include "app/working_files.h"
#include "platform/platform.h"

namespace hwsdup {

std::vector<ByteString> removeNewProject(const ByteString& newFolder,
                                         const std::vector<ByteString>& madeFiles) {
  std::vector<ByteString> notRemoved;
  for (const ByteString& name : madeFiles) {
    ByteString path = copiedFilePath(newFolder, name);
    if (!removeWorkingFile(path)) notRemoved.push_back(path);
  }
  if (!sys().removeFolder(newFolder.c_str()) &&
      sys().pathKind(newFolder.c_str()) != PathKind::Missing)
    notRemoved.push_back(newFolder);
  return notRemoved;
}

}  // namespace hwsdup
