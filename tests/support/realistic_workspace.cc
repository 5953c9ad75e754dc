/*
 * Builds a sample workspace on disk from the data files under tests/realistic and gives access to
 * its files by relative path. The constructor walks kLaidOut and writes each file as data()
 * prepares it, with native separators and the folder's real path filled in.
 */
#include "tests/support/realistic_workspace.h"

#include "platform/platform.h"

namespace hwsdup {
namespace testing_support {
namespace {

const std::string kDataFolder = std::string(HWSDUP_SOURCE_DIR) + "/tests/realistic/";

std::string replaceAll(std::string text, const std::string& from, const std::string& to) {
  // The search resumes after the inserted text, so a replacement containing `from` is not replaced
  // again. `from` must not be empty.
  for (std::size_t at = 0; (at = text.find(from, at)) != std::string::npos; at += to.size())
    text.replace(at, from.size(), to);
  return text;
}

}  // namespace

const std::string kHyouji = "\x95\x5c\x8e\xa6";

// Data file, the project folder it goes into (none for the workspace file
// itself), and its name there.
const char* const RealisticWorkspace::kLaidOut[8][3] = {
    {"ws01.hws", "", "ws01.hws"},
    {"motor/motor.hwp", "motor", "motor.hwp"},
    {"motor/main.c", "motor", "main.c"},
    {"motor/motor.c", "motor", "motor.c"},
    {"sensor/sensor.hwp", "sensor", "sensor.hwp"},
    {"sensor/main.c", "sensor", "main.c"},
    {"display/display.hwp", "\x95\x5c\x8e\xa6", "\x95\x5c\x8e\xa6.hwp"},
    {"display/main.c", "\x95\x5c\x8e\xa6", "main.c"},
};

std::string withNativeSeparators(const std::string& text) {
  std::string out = text;
  for (std::size_t i = 0; i < out.size(); ++i) {
    // A lead byte and the byte after it are one character. In "\x95\x5c" the second byte equals a
    // backslash but must stay, or the name would be broken.
    if (nativeSystemCalls().isLeadByte(static_cast<unsigned char>(out[i]))) {
      ++i;
      continue;
    }
    if (out[i] == '\\') out[i] = kSeparator;
  }
  return out;
}

RealisticWorkspace::RealisticWorkspace(const std::string& folderName)
    : folderName_(folderName), folder_(root.file(folderName) + kSeparator) {
  root.makeFolder(folderName);
  for (const auto& file : kLaidOut) {
    const std::string projectFolder = file[1];
    if (projectFolder.empty()) {
      writeFileBytes(folder_ + file[2], data(file[0]));
      continue;
    }
    // Runs once per file, so motor is requested three times and makeFolder has to accept an
    // existing folder.
    root.makeFolder(folderName + kSeparator + projectFolder);
    writeFileBytes(folder_ + projectFolder + kSeparator + file[2], data(file[0]));
  }
}

std::string RealisticWorkspace::path(const std::string& relative) const {
  // Accepts either separator: '/' becomes a backslash first, then all of them become native.
  return folder_ + withNativeSeparators(replaceAll(relative, "/", "\\"));
}

std::string RealisticWorkspace::read(const std::string& relative) const {
  return readFileBytes(path(relative));
}

std::string RealisticWorkspace::data(const std::string& name) const {
  std::string folder = folder_;
  // Drops the trailing separator, so "@WS@\motor" does not end up with two.
  folder.pop_back();
  // The data files use backslashes; natively the tool's paths use slashes.
  return replaceAll(withNativeSeparators(readFileBytes(kDataFolder + name)), "@WS@", folder);
}

}  // namespace testing_support
}  // namespace hwsdup
