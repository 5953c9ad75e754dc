/*
 * Lays three projects out on disk and builds, as strings, the bytes a test expects there before
 * and after motor is copied. The constructor keeps the workspace text it wrote, and the expected
 * texts come from that text and the same scratch folder, so their paths agree byte for byte.
 */
#include "tests/support/small_workspace.h"

namespace hwsdup {
namespace testing_support {

const char* const kSourceFile = "int main(void) { return 0; }\n";

SmallWorkspace::SmallWorkspace() {
  std::string workspace = "[HIMDBVersion]\r\n2.0\r\n[PROJECTS]\r\n";
  for (const char* name : {"motor", "sensor", "comm"}) {
    std::string projectFolder = folder.file(name);
    // The folder has to exist before the two writes below, which create files inside it.
    folder.makeFolder(name);
    folder.write(inFolder(name, std::string(name) + ".hwp"), projectFileOf(name));
    folder.write(inFolder(name, "main.c"), kSourceFile);
    workspace += "\"" + std::string(name) + "\" \"" + projectFolder + "\" \"" +
                 projectFolder + kSeparator + name + ".hwp\" 0 \r\n";
  }
  workspace += "[INFORMATION]\r\n\"an example\"\r\n";
  folder.write("ws01.hws", workspace);
  originalWorkspace = workspace;
}

std::string SmallWorkspace::inFolder(const std::string& name, const std::string& file) {
  return name + kSeparator + file;
}

std::string SmallWorkspace::projectFileOf(const std::string& name) const {
  return "[PROJECT_NAME]\r\n\"" + name + "\"\r\n[FILES]\r\n\"" + folder.file(name) +
         kSeparator + "main.c\"\r\n";
}

std::string SmallWorkspace::workspaceWithCopy(const std::string& newName) const {
  std::string expected = originalWorkspace;
  const std::string to = folder.file(newName);
  // Inserting in front of "[INFORMATION]" makes the new row the last of the project list. The row
  // keeps the file name motor.hwp: a copy gets a new folder and project name.
  expected.insert(expected.find("[INFORMATION]"),
                  "\"" + newName + "\" \"" + to + "\" \"" + to + kSeparator + "motor.hwp\" 0 \r\n");
  return expected;
}

std::string SmallWorkspace::copiedProjectFile(const std::string& newName) const {
  return "[PROJECT_NAME]\r\n\"" + newName + "\"\r\n[FILES]\r\n\"" + folder.file(newName) +
         kSeparator + "main.c\"\r\n";
}

}  // namespace testing_support
}  // namespace hwsdup
