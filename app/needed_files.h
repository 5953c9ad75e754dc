// The files a project needs that lie in subfolders of its folder, as its
// project file names them, and the session files it names.
#ifndef HWSDUP_APP_NEEDED_FILES_H
#define HWSDUP_APP_NEEDED_FILES_H

#include <map>
#include <set>
#include <string_view>
#include <vector>

#include "app/folder_pattern.h"
#include "app/phase_failure.h"
#include "text/byte_string.h"

namespace hwsdup {

// The folder reference a project file may use instead of the folder's
// path, in any letter case: "$(PROJDIR)\src\main.c" is the folder's
// "src\main.c".
inline const ByteString kProjectFolderMacro = "$(PROJDIR)";

struct NeededFile {
  ByteString written;   // as the project file writes it
  ByteString path;      // where the source holds it ("C:\ws\motor\src\main.c")
  ByteString relative;  // its path from the folder, with backslashes ("src\main.c")
};

// What the finder found so far. Each folder a path names is listed once,
// however many paths name it: an option line may name 100,000 files that
// the build makes, which are not there.
struct NeededFiles {
  std::vector<NeededFile> files;
  // Folded as Windows compares names: the paths noted, and each folder
  // listed with the files in it (none when it cannot be listed).
  std::set<ByteString> noted;
  std::map<ByteString, std::set<ByteString>> listedFolders;
};

// Notes each path of the field that goes on from the folder (named by its
// path in any letter case and with either separator, or by
// kProjectFolderMacro) through another separator to a file that is there,
// with no "." or ".." step. Files the build makes ("Debug\motor.abs") are
// not there yet, nor are names the IDE fills in ("$(FILELEAF).obj").
// `recorded` is the folder as a moved workspace recorded it: its paths are
// found under `folder`.
void noteNeededFiles(std::string_view field, const FolderPattern& folder, NeededFiles* found,
                     const FolderPattern& recorded = FolderPattern(""));

// Reads the project file field by field and notes its needed files. On
// failure names the project file.
bool readNeededFiles(const ByteString& projectFile, const FolderPattern& folder,
                     NeededFiles* found, Failure* failure,
                     const FolderPattern& recorded = FolderPattern(""));

// The session files the project file's "[SESSIONS]" section names (the
// lines after it up to the next "[...]" line, each a path, absolute or
// relative to `folder`, double quotes around it dropped) that lie directly
// in `folder`, as absolute paths, each once. On failure names the project
// file.
bool readSessionFiles(const ByteString& projectFile, const ByteString& folder,
                      std::vector<ByteString>* sessions, Failure* failure);

}  // namespace hwsdup

#endif  // HWSDUP_APP_NEEDED_FILES_H
