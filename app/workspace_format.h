// The workspace file's format, as the tool reads and writes it.
//
// A workspace file lists its projects between a "[PROJECTS]" line and an
// "[INFORMATION]" line. A project line is
//   "name" "folder" "project file" 0
// with the rest of the line after the third value never read.
#ifndef HWSDUP_APP_WORKSPACE_FORMAT_H
#define HWSDUP_APP_WORKSPACE_FORMAT_H

#include <string_view>
#include <vector>

#include "text/byte_string.h"

namespace hwsdup {

// One project line's values.
struct ProjectEntry {
  ByteString name;
  ByteString folder;
  ByteString projectFile;
};

// The projects as listed: row 0 is never filled, so a project's number is
// its row.
using ProjectTable = std::vector<ProjectEntry>;

// The lines that open and close the project section.
inline const ByteString kProjectsMarker = "[PROJECTS]";
inline const ByteString kInformationMarker = "[INFORMATION]";

// Whether `line` is the marker line: the marker alone, blanks and tabs
// around it aside (byte-exact; letter case counts). A line that holds more,
// such as a value that quotes the marker's text, is no marker. The listing
// and the update both go by this, so that they find the same section.
bool isMarkerLine(std::string_view line, std::string_view marker);

// The first three double-quoted values of a project line. A value without
// its closing double quote runs to the end of the line; values still
// missing are empty.
ProjectEntry parseProjectLine(const ByteString& line);

// The project line of `entry`, with its CR LF.
ByteString formatProjectLine(const ProjectEntry& entry);

}  // namespace hwsdup

#endif  // HWSDUP_APP_WORKSPACE_FORMAT_H
