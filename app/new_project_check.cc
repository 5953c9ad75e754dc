/*
 * Works out the folder of a new project and decides whether it may be made there.
 * deriveProjectFolders fills the shared run state and checkNewProject reads it, so the first must
 * succeed before the second is called. The tests on the text and the listed names come before the
 * lookup on disk.
 */
#include "app/new_project_check.h"

#include "app/path_rules.h"
#include "app/run_state.h"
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

bool nameListed(const ByteString& name) {
  for (const ByteString& listed : run.listedNames)
    if (sameNameAsWindows(listed, name)) return true;
  return false;
}

}  // namespace

bool deriveProjectFolders() {
  ByteString fullPath;
  if (!sys().fullPathName(run.workspacePath.c_str(), &fullPath)) return false;
  run.workspaceFolder = folderOf(fullPath);
  run.newFolder = concatText(run.workspaceFolder, run.newName);
  return !run.workspaceFolder.empty();
}

NameCheck checkNewProject() {
  if (!windowsCanHoldName(run.newName) || !fitsInQuotes(sourceEntry().folder) ||
      !fitsInQuotes(run.newFolder))
    return NameCheck::UnusableCharacters;
  if (nameListed(run.newName)) return NameCheck::AlreadyUsed;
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
