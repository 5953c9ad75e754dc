// The state of one run, shared by the dialogue and its phases. Everything
// starts empty or 0.
#ifndef HWSDUP_APP_RUN_STATE_H
#define HWSDUP_APP_RUN_STATE_H

#include <cstdint>
#include <vector>

#include "platform/platform.h"
#include "text/byte_string.h"

namespace hwsdup {

struct ProjectEntry {
  ByteString name;
  ByteString folder;
  ByteString projectFile;
};

// Row 0 is never filled, so a project's number is its row.
using ProjectTable = std::vector<ProjectEntry>;

struct RunState {
  ByteString workspacePath;
  // Rows 0 to projectCount: the projects of the last "[PROJECTS]" section.
  ProjectTable projectTable = ProjectTable(1);
  int projectCount = 0;
  // Names of every project line read, also those of an earlier section.
  std::vector<ByteString> listedNames;
  // Which "[PROJECTS]" section the table came from (the first is 1; 0 when
  // there was none), and whether an "[INFORMATION]" line closed it. The new
  // project goes in front of that closing line.
  std::int32_t projectSectionNumber = 0;
  bool projectSectionClosed = false;
  int sourceNumber = 0;
  ByteString newName;
  // The line buffer of the workspace's readers: the listing and the update
  // read the workspace into it a line at a time, so it holds the line last
  // read.
  ByteString lineText;

  ByteString workspaceFolder;
  ByteString newFolder;
  ByteString newProjectFile;
  // The files the copy brings, as the source folder holds them.
  std::vector<FolderEntry> copiedFiles;
  // The working files, as absolute paths.
  ByteString batchFilePath;
  // The batch file's place when the current folder cannot be written, in
  // the user's temporary folder; empty when there is none.
  ByteString tempBatchFilePath;
  ByteString tempCopyPath;
  ByteString backupPath;
  ByteString backupDraftPath;
};

extern RunState run;

void resetRunState();

// The row of sourceNumber; the dialogue sets it only to a row of the table.
const ProjectEntry& sourceEntry();

}  // namespace hwsdup

#endif  // HWSDUP_APP_RUN_STATE_H
