#include "app/new_project_check.h"

#include "app/duplication_checks.h"
#include "app/path_rules.h"
#include "platform/platform.h"

namespace hwsdup {
namespace {

// A double quote or a control byte cannot stand inside a quoted argument.
bool fitsInQuotes(const ByteString& path) {
  // Going byte by byte is enough here: the second byte of a Shift-JIS character is 0x40 or more,
  // never a quote (0x22) or a control byte.
  for (char c : path) {
    unsigned char b = static_cast<unsigned char>(c);
    if (b == '"' || b < 0x20) return false;
  }
  return true;
}

bool nameListed(const ByteString& name, const ProjectTable& listed) {
  for (std::size_t row = 1; row < listed.size(); ++row)
    if (sameNameAsWindows(listed[row].name, name)) return true;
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

bool deriveProjectFolders(DuplicationPlan* plan, Failure* failure) {
  // A workspace that is a symbolic link is updated where the link leads:
  // replacing the link would leave its target behind, unchanged. A link
  // that cannot be followed is taken as it is.
  ByteString target;
  if (sys().finalPath(plan->workspacePath.c_str(), &target) && !target.empty())
    plan->workspacePath = target;
  ByteString fullPath;
  if (!sys().fullPathName(plan->workspacePath.c_str(), &fullPath))
    return fail(plan->workspacePath, failure);
  // A path the system cannot lengthen (a share that refuses the lookup)
  // is taken as it is.
  ByteString longPath;
  if (sys().longPathName(fullPath.c_str(), &longPath)) fullPath = longPath;
  fullPath = withoutVerbatimPrefix(fullPath);
  plan->workspaceFolder = folderOf(fullPath);
  plan->newFolder = plan->workspaceFolder + plan->newName;
  if (plan->workspaceFolder.empty()) return fail(plan->workspacePath, failure);
  return true;
}

NameCheck checkNewProject(const DuplicationPlan& plan, const ProjectTable& listed,
                          Failure* failure) {
  if (!windowsCanHoldName(plan.newName) || !fitsInQuotes(plan.source.folder) ||
      !fitsInQuotes(plan.newFolder))
    return NameCheck::UnusableCharacters;
  if (nameListed(plan.newName, listed)) return NameCheck::AlreadyUsed;
  // Past the limit the lookup itself fails, with the system's own words.
  if (!fitsInLongestPath(plan.newFolder)) {
    fail(plan.newFolder, tooLongReason(), failure);
    return NameCheck::TooLong;
  }
  switch (sys().pathKind(plan.newFolder.c_str())) {
    case PathKind::Missing:
      break;
    case PathKind::Unknown:
      fail(plan.newFolder, failure);
      return NameCheck::LookupFailed;
    case PathKind::File:
    case PathKind::Folder:
      return NameCheck::AlreadyUsed;
  }
  return NameCheck::Accepted;
}

}  // namespace hwsdup
