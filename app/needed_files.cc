#include "app/needed_files.h"

#include "app/path_rules.h"
#include "platform/code_page.h"
#include "app/project_file_rewrite.h"
#include "platform/platform.h"
#include "textio/file_reader.h"
#include "textio/line_fields.h"

namespace hwsdup {
namespace {

// Where a path that starts at `at` ends (pathEndsAt).
std::size_t pathEnd(std::string_view field, std::size_t at) {
  while (!pathEndsAt(field, at)) at = characterEnd(field, at);
  return at;
}

// The rest of a path after its folder, from the separator at `rest` to
// `end`, as a path from the folder with backslashes ("src\main.c"); empty
// when it names no file of a subfolder: no second separator, an empty
// step or a "." or ".." step ("..\lib\a.c" lies outside).
ByteString relativeInSubfolder(std::string_view field, std::size_t rest, std::size_t end) {
  ByteString relative;
  ByteString step;
  std::size_t steps = 0;
  for (std::size_t i = rest + 1; i <= end;) {
    if (i == end || isPathSeparator(field[i])) {
      if (step.empty() || step == "." || step == "..") return "";
      relative += (steps++ == 0 ? "" : "\\") + step;
      step.clear();
      if (i == end) break;
      ++i;
      continue;
    }
    const std::size_t next = characterEnd(field, i);
    step.append(field.substr(i, next - i));
    i = next;
  }
  return steps >= 2 ? relative : "";
}

// Whether the bytes of `field` from `at` are kProjectFolderMacro, in any
// ASCII letter case.
bool macroAt(std::string_view field, std::size_t at) {
  if (field.size() - at < kProjectFolderMacro.size()) return false;
  for (std::size_t i = 0; i < kProjectFolderMacro.size(); ++i) {
    char c = field[at + i];
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    if (c != kProjectFolderMacro[i]) return false;
  }
  return true;
}

ByteString foldedName(ByteString text) {
  if (!text.empty()) codePage().fold(&text[0], text.size());
  return text;
}

// Whether `path` is a file, looked up in its folder's listing, taken once.
bool isListedFile(const ByteString& path, NeededFiles* found) {
  const ByteString folder = folderOf(path);
  const ByteString key = foldedName(folder);
  auto listed = found->listedFolders.find(key);
  if (listed == found->listedFolders.end()) {
    std::set<ByteString> names;
    std::vector<FolderEntry> entries;
    if (sys().listFolder(folder.c_str(), &entries))
      for (const FolderEntry& entry : entries)
        if (!entry.isFolder) names.insert(foldedName(entry.name));
    listed = found->listedFolders.emplace(key, std::move(names)).first;
  }
  return listed->second.count(foldedName(path.substr(folder.size()))) > 0;
}

void noteOne(std::string_view field, std::size_t at, std::size_t folderSize,
             const ByteString& folder, NeededFiles* found) {
  const std::size_t rest = at + folderSize;
  if (rest == field.size() || !isPathSeparator(field[rest])) return;
  const std::size_t end = pathEnd(field, rest);
  const ByteString relative = relativeInSubfolder(field, rest, end);
  if (relative.empty()) return;
  NeededFile file{ByteString(field.substr(at, end - at)),
                  folder + ByteString(field.substr(rest, end - rest)), relative};
  if (found->noted.count(foldedName(file.path)) == 0 && isListedFile(file.path, found)) {
    found->noted.insert(foldedName(file.path));
    found->files.push_back(file);
  }
}

}  // namespace

void noteNeededFiles(std::string_view field, const FolderPattern& folder, NeededFiles* found,
                     const FolderPattern& recorded) {
  // The file is looked up under the folder's own path: "C:\WS01\MOTOR\a\b.c"
  // is "C:\ws01\motor\a\b.c", and so is the folder's recorded form of a
  // moved workspace.
  for (const FolderPattern* form : {&folder, &recorded})
    for (std::size_t at : folderReferencesIn(field, *form))
      noteOne(field, at, form->size(), folder.folder(), found);
  // The macro where a character starts, also inside an option string
  // ("-include=$(PROJDIR)\inc").
  std::size_t character = 0;  // a character of the field starts here
  for (std::size_t at = field.find('$'); at != std::string_view::npos; at = field.find('$', at + 1)) {
    while (character < at) character = characterEnd(field, character);
    if (character == at && macroAt(field, at))
      noteOne(field, at, kProjectFolderMacro.size(), folder.folder(), found);
  }
}

bool readNeededFiles(const ByteString& projectFile, const FolderPattern& folder,
                     NeededFiles* found, Failure* failure, const FolderPattern& recorded) {
  FileReader source(projectFile);
  ByteString line;
  while (source.readLine(&line))
    visitLineFields(line, [](std::string_view) {},
                    [&](std::string_view field) { noteNeededFiles(field, folder, found, recorded); });
  if (source.failed()) return failWithSystemError(projectFile, source.error(), failure);
  return true;
}

bool readSessionFiles(const ByteString& projectFile, const ByteString& folder,
                      std::vector<ByteString>* sessions, Failure* failure) {
  sessions->clear();
  FileReader source(projectFile);
  ByteString line;
  bool inSection = false;
  while (source.readLine(&line)) {
    // Only a line that may be a section's name, or one inside the section,
    // is looked at more closely: an option line of megabytes is not copied.
    const std::size_t first = line.find_first_not_of(" \t");
    if (first == ByteString::npos) continue;
    const std::size_t bracket = line[first] == '"' ? first + 1 : first;
    if (!inSection && (bracket >= line.size() || line[bracket] != '[')) continue;
    ByteString text = withoutSurroundingQuotes(line);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.pop_back();
    if (!text.empty() && text.front() == '[' && text.back() == ']') {
      inSection = text == "[SESSIONS]";
      continue;
    }
    if (!inSection || text.empty()) continue;
    const bool absolute = isPathSeparator(text[0]) || (text.size() > 1 && text[1] == ':');
    const ByteString path = absolute ? text : folder + separatorUsedBy(folder) + text;
    if (!liesDirectlyInFolder(path, folder)) continue;
    bool known = false;
    for (const ByteString& session : *sessions) known = known || samePathAsWindows(session, path);
    if (!known) sessions->push_back(path);
  }
  if (source.failed()) return failWithSystemError(projectFile, source.error(), failure);
  return true;
}

}  // namespace hwsdup
