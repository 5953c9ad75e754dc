// What the command line asks of a run: answers to the dialogue's questions
// (hwsdup.exe [WORKSPACE [PROJECT [NEWNAME]]], as a workspace dropped on
// the exe or a batch file gives them), the usage, or the version.
#ifndef HWSDUP_APP_COMMAND_LINE_H
#define HWSDUP_APP_COMMAND_LINE_H

#include <cstddef>
#include <vector>

#include "text/byte_string.h"

namespace hwsdup {

// The dialogue has three questions; each argument answers one, in order.
constexpr std::size_t kMostAnswers = 3;

enum class CommandLineRequest {
  Dialogue,        // the dialogue, with `answers` for its first questions
  Usage,           // /?, -h or --help
  Version,         // --version
  TooManyAnswers,  // more arguments than questions: the usage, as a refusal
};

struct CommandLine {
  CommandLineRequest request = CommandLineRequest::Dialogue;
  std::vector<ByteString> answers;
  // --dry-run or /n: every check, then what the run would do, and nothing
  // written.
  bool dryRun = false;
  // --subfolders or /s: the copy takes the subfolders too.
  bool subfolders = false;
};

// Only the options themselves are options: any other argument is an
// answer, also one that starts with "-" or "/". The preview's and the
// subfolders' options may stand anywhere among the answers.
CommandLine readCommandLine(const std::vector<ByteString>& arguments);

// The usage that /? prints, each line with its CR LF.
ByteString usageText();

// The version line that --version prints after the title.
ByteString versionLine();

}  // namespace hwsdup

#endif  // HWSDUP_APP_COMMAND_LINE_H
