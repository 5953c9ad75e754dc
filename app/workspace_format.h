// The workspace file's format, as the tool reads and writes it.
//
// A workspace file lists its projects between a "[PROJECTS]" line and an
// "[INFORMATION]" line. A project line is
//   "name" "folder" "project file" 0
// with the rest of the line after the fourth value, the unquoted one after
// the project file, never read.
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
  // The unquoted value after the project file ("4" of ... "motor.hwp" 4);
  // empty when the line has none.
  ByteString trailingValue = {};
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

// The first three double-quoted values of a project line and the value
// after them: the bytes after the third value's closing double quote, blanks
// and tabs before them skipped, up to the next blank or tab (none when they
// hold a double quote). A value without its closing double quote runs to
// the end of the line; values still missing are empty.
ProjectEntry parseProjectLine(const ByteString& line);

// The project line of `entry`, ended with `lineEnd`: its trailing value,
// or 0 when it has none, and a blank after it ("motor" "..." "..." 4 ).
ByteString formatProjectLine(const ProjectEntry& entry, const ByteString& lineEnd = "\r\n");

}  // namespace hwsdup

#endif  // HWSDUP_APP_WORKSPACE_FORMAT_H
