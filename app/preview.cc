#include "app/preview.h"

#include <set>

#include "app/path_rules.h"
#include "text/messages.h"
#include "app/workspace_format.h"
#include "platform/platform.h"
#include "textio/channels.h"
#include "textio/line_fields.h"

namespace hwsdup {
namespace {

constexpr std::int32_t kReadChannel = 1;

// Where a path that starts at `at` ends: at a double quote (or the ^" of
// an option string), a blank, a comma, a semicolon or the field's end.
std::size_t pathEnd(const ByteString& field, std::size_t at) {
  for (; at < field.size(); at = characterEnd(field, at)) {
    const char c = field[at];
    if (c == '"' || c == ' ' || c == '\t' || c == ',' || c == ';') break;
    if (c == '^' && at + 1 < field.size() && field[at + 1] == '"') break;
  }
  return at;
}

// Notes each path of the field that goes on from the folder through
// another separator to a file that is there: it lies in a subfolder, which
// the copy leaves out. Files the build makes ("Debug\motor.abs") are not
// there yet, nor are names the IDE fills in ("$(FILELEAF).obj").
void notePathsInSubfolders(const ByteString& field, const FolderPattern& folder,
                           std::vector<ByteString>* paths, std::set<ByteString>* lookedUp) {
  for (std::size_t at : folderReferencesIn(field, folder)) {
    // A reference ends on a whole character, so a character starts here.
    const std::size_t rest = at + folder.size();
    if (rest == field.size() || !isPathSeparator(field[rest])) continue;
    const std::size_t end = pathEnd(field, rest);
    bool inSubfolder = false;
    for (std::size_t i = rest + 1; i < end; i = characterEnd(field, i))
      inSubfolder = inSubfolder || isPathSeparator(field[i]);
    const ByteString path = field.substr(at, end - at);
    // Each path is looked up once, however often the file names it.
    if (inSubfolder && lookedUp->insert(path).second &&
        sys().pathKind(path.c_str()) == PathKind::File)
      paths->push_back(path);
  }
}

}  // namespace

bool previewProjectFile(const ByteString& sourceFile, const ProjectRenaming& renaming,
                        ProjectFilePreview* preview, Failure* failure) {
  *preview = ProjectFilePreview();
  if (!openChannel(sourceFile, kRead, kReadChannel)) {
    fail(sourceFile, failure);
    closeChannel(kReadChannel);
    return false;
  }
  ByteString line;
  std::set<ByteString> lookedUp;
  bool readToEnd = true;
  for (;;) {
    if (!readLine(kReadChannel, &line)) {
      readToEnd = atEndOfChannel(kReadChannel) != 0;
      break;
    }
    ByteString edited = line;
    std::size_t replaced = 0;
    editLineFieldsInPlace(edited, [&](ByteString& field) {
      notePathsInSubfolders(field, renaming.oldFolder, &preview->inSubfolders, &lookedUp);
      replaced += replaceProjectReferences(field, renaming);
    });
    if (replaced > 0) {
      preview->references += replaced;
      ++preview->lines;
      if (preview->firstLines.size() < kPreviewedLines)
        preview->firstLines.emplace_back(line, edited);
    }
    if (atEndOfChannel(kReadChannel) != 0) break;
  }
  if (!readToEnd) fail(sourceFile, failure);
  closeChannel(kReadChannel);
  return readToEnd;
}

bool lineOfSectionEnd(const ByteString& workspacePath, std::int32_t section, std::size_t* line,
                      Failure* failure) {
  if (!openChannel(workspacePath, kRead, kReadChannel)) {
    fail(workspacePath, failure);
    closeChannel(kReadChannel);
    return false;
  }
  ByteString text;
  std::int32_t sectionsSeen = 0;
  bool inSection = false, found = false;
  *line = 0;
  while (!found && readLine(kReadChannel, &text)) {
    ++*line;
    if (isMarkerLine(text, kProjectsMarker))
      inSection = ++sectionsSeen == section;
    else if (inSection && isMarkerLine(text, kInformationMarker))
      found = true;
    if (atEndOfChannel(kReadChannel) != 0) break;
  }
  const bool readToEnd = found || atEndOfChannel(kReadChannel) != 0;
  if (!readToEnd) fail(workspacePath, failure);
  closeChannel(kReadChannel);
  if (!readToEnd) return false;
  if (!found) return fail(workspacePath, kReasonNoSectionEnd, failure);
  return true;
}

}  // namespace hwsdup
