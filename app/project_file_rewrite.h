// Writing the new project's project file: the source project file with the
// quoted project name and the project folder replaced, line by line.
#ifndef HWSDUP_APP_PROJECT_FILE_REWRITE_H
#define HWSDUP_APP_PROJECT_FILE_REWRITE_H

#include "text/byte_string.h"

namespace hwsdup {

// Sets projectFileStem and newProjectFile. False when the source project
// file does not lie in its folder or its name is too short to have a stem
// and a 4-byte extension.
bool deriveNewProjectFile();

// One field with the quoted name replaced once and the folder replaced at
// most twice, the second search starting past the first replacement.
void replaceProjectReferences(ByteString& field);

// Writes newProjectFile. False, with the reason unprinted, when the source
// cannot be read or the new file cannot be written.
bool rewriteProjectFile();

}  // namespace hwsdup

#endif  // HWSDUP_APP_PROJECT_FILE_REWRITE_H
