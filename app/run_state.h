// The state of one run, shared by the dialogue and its phases. Everything
// starts empty or 0.
#ifndef HWSDUP_APP_RUN_STATE_H
#define HWSDUP_APP_RUN_STATE_H

#include <array>
#include <cstdint>
#include <vector>

#include "text/byte_string.h"

namespace hwsdup {

struct ProjectEntry {
  ByteString name;
  ByteString folder;
  ByteString projectFile;
};

constexpr int kLastProjectRow = 20;
// Rows 0 to 20; row 0 is never filled, so a project's number is its row.
using ProjectTable = std::array<ProjectEntry, kLastProjectRow + 1>;

struct RunState {
  ByteString workspacePath;
  ProjectTable projectTable;
  std::int8_t projectCount = 0;
  // Names of every project line read, also those past row 20.
  std::vector<ByteString> listedNames;
  std::int8_t sourceNumber = 0;
  ByteString newName;
  ByteString lineText;

  ByteString workspaceFolder;
  ByteString newFolder;
  ByteString newProjectFile;
  ByteString tempCopyPath;
  ByteString backupPath;
};

extern RunState run;

void resetRunState();

// Whether sourceNumber names a row of the table.
bool sourceNumberInTable();
// The row of sourceNumber; only when sourceNumberInTable().
const ProjectEntry& sourceEntry();

}  // namespace hwsdup

#endif  // HWSDUP_APP_RUN_STATE_H
