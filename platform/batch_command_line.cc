#include "platform/batch_command_line.h"

#include "platform/path_characters.h"

namespace hwsdup {

std::string batchCommandLine(const std::string& interpreter, const std::string& batchPath,
                             const std::string& systemFolder, std::string* workingFolder) {
  std::size_t nameAt = 0;
  for (std::size_t i = 0; i < batchPath.size(); i = characterEnd(batchPath, i))
    if (isPathSeparator(batchPath[i])) nameAt = i + 1;
  *workingFolder = batchPath.substr(0, nameAt);
  // /d: no AutoRun command of the registry runs first. /v:off: a '!' in a
  // path stays as it is.
  const std::string quoted = "\"" + interpreter + "\" /d /v:off /c \"";
  if (workingFolder->size() >= 2 && isPathSeparator((*workingFolder)[0]) &&
      isPathSeparator((*workingFolder)[1])) {
    *workingFolder = systemFolder;
    return quoted + batchPath + "\"";
  }
  return quoted + ".\\" + batchPath.substr(nameAt) + "\"";
}

}  // namespace hwsdup
