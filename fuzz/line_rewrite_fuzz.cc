// The line-preserving rewrite on any line: without edits it gives the line
// back byte for byte, and the project file edits keep every byte outside
// the fields.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "app/project_file_rewrite.h"
#include "app/run_state.h"
#include "textio/field_scan.h"
#include "textio/line_fields.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace hwsdup;
  if (size < 2) return 0;
  // The first byte splits the rest into a folder and a line.
  std::size_t folderLength = data[0] % 16;
  if (folderLength > size - 1) folderLength = size - 1;
  const ByteString folder(reinterpret_cast<const char*>(data) + 1, folderLength);
  const ByteString line(reinterpret_cast<const char*>(data) + 1 + folderLength,
                        size - 1 - folderLength);
  if (editLineFields(line, [](ByteString&) {}) != line) std::abort();

  // The fields are those the field reader's rules give (for a line, which
  // holds no LF).
  if (line.find('\n') == ByteString::npos) {
    std::vector<FieldSpan> spans = lineFieldSpans(line);
    MemorySource source{line, 0};
    for (std::size_t i = 0;; ++i) {
      ByteString field;
      if (!scanField(source, false, &field)) {
        if (i != spans.size()) std::abort();
        break;
      }
      if (i >= spans.size() || line.compare(spans[i].start, spans[i].length, field) != 0)
        std::abort();
    }
  }

  resetRunState();
  run.sourceNumber = 1;
  run.projectTable[1] = {"m", folder, folder + "\\m.hwp"};
  const ProjectRenaming renaming = renamingOf(sourceEntry(), "new", folder + "2");
  ByteString edited = editLineFields(
      line, [&renaming](ByteString& field) { replaceProjectReferences(field, renaming); });
  std::vector<FieldSpan> spans = lineFieldSpans(line);
  // What lies before the first field is untouched.
  if (!spans.empty() && edited.compare(0, spans[0].start, line, 0, spans[0].start) != 0)
    std::abort();
  return 0;
}
