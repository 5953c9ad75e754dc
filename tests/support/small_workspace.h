// A small workspace on disk for whole-run tests: projects motor, sensor and
// comm, each a folder with its project file and one source file, and a
// separate working folder for the tool.
#ifndef HWSDUP_TESTS_SUPPORT_SMALL_WORKSPACE_H
#define HWSDUP_TESTS_SUPPORT_SMALL_WORKSPACE_H

#include <string>

#include "tests/support/test_support.h"

namespace hwsdup {
namespace testing_support {

struct SmallWorkspace {
  SmallWorkspace();

  // name + separator + file
  static std::string inFolder(const std::string& name, const std::string& file);
  std::string workspacePath() const { return folder.file("ws01.hws"); }
  // The answer to the first question, with its line end.
  std::string workspaceAnswer() const { return workspacePath() + "\r\n"; }
  // The project file `name` has before any copy.
  std::string projectFileOf(const std::string& name) const;
  // The workspace after `newName` was registered as a copy of motor.
  std::string workspaceWithCopy(const std::string& newName) const;
  // The new project file of that copy.
  std::string copiedProjectFile(const std::string& newName) const;
  RunOutcome run(const std::string& input) const {
    return runDialogueWith(input, work.path());
  }

  ScratchFolder work;    // the working folder
  ScratchFolder folder;  // the workspace folder
  std::string originalWorkspace;
};

}  // namespace testing_support
}  // namespace hwsdup

#endif  // HWSDUP_TESTS_SUPPORT_SMALL_WORKSPACE_H
