// What one run will do, as the checks before writing work it out: the
// paths, the source, the new name, the files to copy and the working
// files. The checks fill it in the order of the dialogue; every step after
// them takes it, or the parts it needs, and changes nothing in it.
#ifndef HWSDUP_APP_DUPLICATION_PLAN_H
#define HWSDUP_APP_DUPLICATION_PLAN_H

#include <cstdint>
#include <vector>

#include "app/needed_files.h"
#include "app/workspace_format.h"
#include "platform/platform.h"
#include "text/byte_string.h"
#include "textio/file_reader.h"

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
  // The folder the workspace was made in, when that is not workspaceFolder
  // (a copy of the tree opened at another place), as the workspace writes
  // it without its trailing separator; empty otherwise (moved_workspace.h).
  ByteString recordedFolder;
  // The source row's folder as the workspace writes it, when it lies in
  // recordedFolder and `source` reads it under workspaceFolder; empty
  // otherwise.
  ByteString sourceFolderAsRecorded;
  // The line end the updated workspace is written with, as the listing
  // chose it from the workspace's lines (line_end.h).
  LineEnd workspaceLineEnd = LineEnd::CrLf;
  // The row of the project to copy.
  ProjectEntry source;
  ByteString newName;
  ByteString newFolder;       // the workspace folder and the new name
  ByteString newProjectFile;  // in the new folder, named as the source's
  // Which "[PROJECTS]" section gets the new project line (the first is 1).
  std::int32_t projectSection = 0;
  // /s: the copy takes the subfolders too (xcopy /E /I).
  bool copySubfolders = false;
  // The files the copy brings, as the source folder holds them; a file of
  // a subfolder by its path from the folder ("src\main.c").
  std::vector<FolderEntry> copiedFiles;
  // The subfolders the copy makes, the same way, each after the one that
  // holds it ("src", "src\sub"); none without copySubfolders.
  std::vector<FolderEntry> copiedFolders;
  // The files in subfolders that the project file names and that are there.
  std::vector<NeededFile> neededFiles;
  // The session files the project file names that the copy brings, as
  // absolute paths in the source folder; each is rewritten in the copy.
  std::vector<ByteString> sessionFiles;
  WorkingFiles working;
};

// The new project's row: the new name, folder and project file, and the
// source row's trailing value.
ProjectEntry newProjectEntry(const DuplicationPlan& plan);

// The new project's line of the workspace, with the workspace's line end.
ByteString newProjectLine(const DuplicationPlan& plan);

}  // namespace hwsdup

#endif  // HWSDUP_APP_DUPLICATION_PLAN_H
