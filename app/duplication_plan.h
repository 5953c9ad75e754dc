// What one run will do, as the checks before writing work it out: the
// paths, the source, the new name, the files to copy and the working
// files. The checks fill it in the order of the dialogue; every step after
// them takes it, or the parts it needs, and changes nothing in it.
#ifndef HWSDUP_APP_DUPLICATION_PLAN_H
#define HWSDUP_APP_DUPLICATION_PLAN_H

#include <cstdint>
#include <vector>

#include "app/workspace_format.h"
#include "platform/platform.h"
#include "text/byte_string.h"

namespace hwsdup {

// The files a run makes for itself, as absolute paths (working_files.h).
struct WorkingFiles {
  ByteString batchFile;      // "copy.bat" in the current folder
  ByteString tempBatchFile;  // its place in the temporary folder; empty for none
  ByteString tempCopy;       // "tmp.txt" beside the workspace, its lock
  ByteString backup;         // the workspace path and ".bak"
  ByteString backupDraft;    // the backup before it is complete
};

struct DuplicationPlan {
  // The workspace as the user gave it (or the file it leads to, when it is
  // a symbolic link), and its folder made absolute and long, with its
  // separator at the end ("C:\HEW\ws01\").
  ByteString workspacePath;
  ByteString workspaceFolder;
  // The row of the project to copy.
  ProjectEntry source;
  ByteString newName;
  ByteString newFolder;       // the workspace folder and the new name
  ByteString newProjectFile;  // in the new folder, named as the source's
  // Which "[PROJECTS]" section gets the new project line (the first is 1).
  std::int32_t projectSection = 0;
  // The files the copy brings, as the source folder holds them.
  std::vector<FolderEntry> copiedFiles;
  WorkingFiles working;
};

// The new project's line of the workspace, with its CR LF.
ByteString newProjectLine(const DuplicationPlan& plan);

}  // namespace hwsdup

#endif  // HWSDUP_APP_DUPLICATION_PLAN_H
