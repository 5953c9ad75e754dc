// A workspace in the shape the IDE writes, from the data files in
// tests/realistic/: sections before and after the project list, project
// rows ending in 1, a note that holds the text "[INFORMATION]", and project
// files whose option strings name the folder several times, a sibling
// motor_lib folder and ^" escapes. Its projects are motor, sensor and the
// Shift-JIS "hyouji" (0x95 0x5C 0x8E 0xA6).
#ifndef HWSDUP_TESTS_SUPPORT_REALISTIC_WORKSPACE_H
#define HWSDUP_TESTS_SUPPORT_REALISTIC_WORKSPACE_H

#include <string>

#include "tests/support/test_support.h"

namespace hwsdup {
namespace testing_support {

extern const std::string kHyouji;

class RealisticWorkspace {
 public:
  // Lays the workspace out in root/folderName.
  explicit RealisticWorkspace(const std::string& folderName = "ws01");

  const std::string& folderName() const { return folderName_; }
  // The workspace folder, with its separator at the end.
  const std::string& folder() const { return folder_; }
  std::string workspacePath() const { return folder_ + "ws01.hws"; }
  // A path inside the workspace folder; `relative` uses "/" between names.
  std::string path(const std::string& relative) const;
  std::string read(const std::string& relative) const;
  // A data file of tests/realistic/, with @WS@ filled in for this place.
  std::string data(const std::string& name) const;
  // The data files as laid out: data file, project folder, name.
  static const char* const kLaidOut[8][3];

  RunOutcome run(const std::string& input, const std::string& workingFolder) const {
    return runDialogueWith(input, workingFolder);
  }

  ScratchFolder root;  // holds the workspace folder
  ScratchFolder work;  // a working folder apart from it

 private:
  std::string folderName_;
  std::string folder_;
};

// `text` with each backslash that starts a character made the native
// separator; the second byte of a double-byte character is left alone.
std::string withNativeSeparators(const std::string& text);

}  // namespace testing_support
}  // namespace hwsdup

#endif  // HWSDUP_TESTS_SUPPORT_REALISTIC_WORKSPACE_H
