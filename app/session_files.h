// The session files a project file names, rewritten in the copy with the
// project file's folder rule: "C:\WS01\Motor\motor.hsf" naming the folder
// C:\ws01\motor becomes the new folder's path, in any letter case, at path
// boundaries. The project name itself is left as it is.
#ifndef HWSDUP_APP_SESSION_FILES_H
#define HWSDUP_APP_SESSION_FILES_H

#include <cstddef>

#include "app/duplication_plan.h"
#include "app/folder_pattern.h"
#include "app/phase_failure.h"
#include "text/byte_string.h"

namespace hwsdup {

// Where the copy holds the source folder's file `path`.
ByteString placeInCopy(const DuplicationPlan& plan, const ByteString& path);

// Counts the references to `folder` in `file`, line by line, and how many
// lines hold one. On failure names the file.
bool countFolderReferences(const ByteString& file, const FolderPattern& folder,
                           std::size_t* references, std::size_t* lines, Failure* failure);

// Writes each of the plan's sessionFiles into the new folder with the
// source folder replaced by the new one, each line with the line end it
// had, and puts it on the medium before the workspace lists the copy. On
// failure names the session file that could not be read or written, and
// why.
bool rewriteSessionFiles(const DuplicationPlan& plan, Failure* failure);

}  // namespace hwsdup

#endif  // HWSDUP_APP_SESSION_FILES_H
