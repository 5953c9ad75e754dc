/*
 * Undoes a failed duplication from the inside out, copied files, project file, subfolders, then
 * the new folder, going on after a failure so that as much as possible is removed and the rest is
 * reported.
 */
#include "app/rollback.h"

#include "app/folder_copy.h"
#include "app/working_files.h"
#include "platform/platform.h"

namespace hwsdup {

std::vector<Failure> removeNewProject(const ByteString& newFolder,
                                      const std::vector<FolderEntry>& copied,
                                      const ByteString& projectFile,
                                      const std::vector<FolderEntry>& folders) {
  std::vector<Failure> notRemoved;
  for (const FolderEntry& entry : copied) {
    Failure failure;
    if (!removeMadeEntry(newFolder, entry, &failure)) notRemoved.push_back(failure);
  }
  Failure failure;
  if (!removeMadeFile(projectFile, &failure)) notRemoved.push_back(failure);
  // Parents are listed before their subfolders, so walking backwards empties "a" of "a\b" before
  // "a" itself is removed.
  for (auto folder = folders.rbegin(); folder != folders.rend(); ++folder) {
    const ByteString path = copiedFilePath(newFolder, folder->name);
    if (sys().removeFolder(path.c_str())) continue;
    fail(path, &failure);
    // A folder that is already gone needs no report; only one still standing is returned.
    if (sys().pathKind(path.c_str()) != PathKind::Missing) notRemoved.push_back(failure);
  }
  if (!sys().removeFolder(newFolder.c_str())) {
    fail(newFolder, &failure);
    if (sys().pathKind(newFolder.c_str()) != PathKind::Missing) notRemoved.push_back(failure);
  }
  return notRemoved;
}

}  // namespace hwsdup
