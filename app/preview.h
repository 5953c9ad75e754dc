// What a run would do, found and shown without writing anything
// (--dry-run): the new folder and the files the copy brings, what the
// project file rewrite would replace, where the new workspace line would
// go, and which files the project file names that the copy will not bring.
#ifndef HWSDUP_APP_PREVIEW_H
#define HWSDUP_APP_PREVIEW_H

#include <cstddef>
#include <utility>
#include <vector>

#include "app/duplication_plan.h"
#include "app/needed_files.h"
#include "app/phase_failure.h"
#include "app/project_file_rewrite.h"
#include "text/byte_string.h"

namespace hwsdup {

// How many lines of the preview show a line before and after, and how
// many characters of each it shows at most: the part around its first
// change ("...-include=C:\ws\motor\inc ...").
constexpr std::size_t kPreviewedLines = 10;
constexpr std::size_t kPreviewedCharacters = 200;

struct ProjectFilePreview {
  std::size_t references = 0;  // replaced, in all
  std::size_t lines = 0;       // that hold a replacement
  // The first kPreviewedLines such lines, before and after, each cut to
  // the part around its first change: from a little before it, at most
  // kPreviewedCharacters, with "..." where the line goes on.
  std::vector<std::pair<ByteString, ByteString>> firstLines;
};

// A number with a comma before each group of three digits ("340,112").
ByteString withThousands(std::uint64_t number);

// Reads `sourceFile` as the rewrite reads it and notes what it would
// replace. On failure names the source file.
bool previewProjectFile(const ByteString& sourceFile, const ProjectRenaming& renaming,
                        ProjectFilePreview* preview, Failure* failure);

// The number of the workspace line (the first is 1) before which the
// update puts the new project line: the "[INFORMATION]" line that closes
// the project section number `section`. On failure names the workspace.
bool lineOfSectionEnd(const ByteString& workspacePath, std::int32_t section,
                      std::size_t* line, Failure* failure);

// Prints the preview of the plan, after the confirmation line. On failure
// `failure` names what could not be read, with its step.
bool printPreview(const DuplicationPlan& plan, PhaseFailure* failure);

}  // namespace hwsdup

#endif  // HWSDUP_APP_PREVIEW_H
