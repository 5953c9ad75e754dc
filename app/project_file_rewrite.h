// Writing the new project's project file: the source project file with the
// quoted project name and the project folder replaced, line by line.
#ifndef HWSDUP_APP_PROJECT_FILE_REWRITE_H
#define HWSDUP_APP_PROJECT_FILE_REWRITE_H

#include "app/run_state.h"

namespace hwsdup {

// The new project file: the source project file's name (the stem, taken by
// byte counts, and ".hwp") inside `newFolder`. False when the source project
// file does not lie in its folder or its name is too short to have a stem
// and a 4-byte extension.
bool deriveNewProjectFile(const ProjectEntry& source, const ByteString& newFolder,
                          ByteString* newProjectFile);

// What a field of the project file has replaced: the quoted name once, the
// folder at most twice.
struct ProjectRenaming {
  ByteString quotedOldName;
  ByteString quotedNewName;
  ByteString oldFolder;
  ByteString newFolder;
};
ProjectRenaming renamingOf(const ProjectEntry& source, const ByteString& newName,
                           const ByteString& newFolder);

// One field with the quoted name replaced once and the folder replaced at
// most twice, the second search starting past the first replacement.
void replaceProjectReferences(ByteString& field, const ProjectRenaming& renaming);

// Sets newProjectFile and writes it. False, with the reason unprinted, when
// the source cannot be read or the new file cannot be written.
bool rewriteProjectFile();

}  // namespace hwsdup

#endif  // HWSDUP_APP_PROJECT_FILE_REWRITE_H
