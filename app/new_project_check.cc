#include "app/new_project_check.h"

#include "app/duplication_checks.h"
#include "app/path_rules.h"
#include "app/run_state.h"
#include "platform/platform.h"

namespace hwsdup {
namespace {

// A double quote or a control byte cannot stand inside a quoted argument.
bool fitsInQuotes(const ByteString& path) {
  for (char c : path) {
    unsigned char b = static_cast<unsigned char>(c);
    if (b == '"' || b < 0x20) return false;
  }
  return true;
}

bool nameListed(const ByteString& name) {
  for (const ByteString& listed : run.listedNames)
    if (sameNameAsWindows(listed, name)) return true;
  return false;
}

// A path without the \\?\ that lets the system's calls take it as it is:
// "\\?\C:\w" is "C:\w", "\\?\UNC\server\share" is "\\server\share".
// Any other form (a volume's name) keeps it.
ByteString withoutVerbatimPrefix(const ByteString& path) {
  const ByteString prefix = "\\\\?\\";
  if (path.compare(0, prefix.size(), prefix) != 0) return path;
  const ByteString rest = path.substr(prefix.size());
  const ByteString unc = "UNC\\";
  if (rest.size() > unc.size() && sameNameAsWindows(rest.substr(0, unc.size()), unc))
    return "\\\\" + rest.substr(unc.size());
  const bool drive = rest.size() >= 2 && rest[1] == ':' &&
                     ((rest[0] >= 'A' && rest[0] <= 'Z') || (rest[0] >= 'a' && rest[0] <= 'z'));
  return drive ? rest : path;
}

}  // namespace

bool deriveProjectFolders() {
  ByteString fullPath;
  if (!sys().fullPathName(run.workspacePath.c_str(), &fullPath)) return false;
  // A path the system cannot lengthen (a share that refuses the lookup)
  // is taken as it is.
  ByteString longPath;
  if (sys().longPathName(fullPath.c_str(), &longPath)) fullPath = longPath;
  fullPath = withoutVerbatimPrefix(fullPath);
  run.workspaceFolder = folderOf(fullPath);
  run.newFolder = concatText(run.workspaceFolder, run.newName);
  return !run.workspaceFolder.empty();
}

NameCheck checkNewProject() {
  if (!windowsCanHoldName(run.newName) || !fitsInQuotes(sourceEntry().folder) ||
      !fitsInQuotes(run.newFolder))
    return NameCheck::UnusableCharacters;
  if (nameListed(run.newName)) return NameCheck::AlreadyUsed;
  // Past the limit the lookup itself fails, with the system's own words.
  if (!fitsInLongestPath(run.newFolder)) return NameCheck::TooLong;
  switch (sys().pathKind(run.newFolder.c_str())) {
    case PathKind::Missing:
      break;
    case PathKind::Unknown:
      return NameCheck::LookupFailed;
    case PathKind::File:
    case PathKind::Folder:
      return NameCheck::AlreadyUsed;
  }
  return NameCheck::Accepted;
}

}  // namespace hwsdup
