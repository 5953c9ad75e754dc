/*
 * Sorts the arguments in two passes: the first looks only for a help or version request and
 * returns at once, the second separates options from answers. The texts are built and returned
 * here, not printed.
 */
#include "app/command_line.h"

#include "text/messages.h"

namespace hwsdup {
namespace {

ByteString inSmallLetters(const ByteString& argument) {
  // Works on a copy used only for comparing, so an answer keeps its own letter case.
  ByteString small = argument;
  for (char& c : small)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return small;
}

// --dry-run, -n or /n, in any letter case, as Windows tools take options.
bool isDryRunOption(const ByteString& argument) {
  const ByteString small = inSmallLetters(argument);
  return small == "--dry-run" || small == "/n" || small == "-n";
}

// --subfolders or /s, in any letter case ("/S").
bool isSubfoldersOption(const ByteString& argument) {
  const ByteString small = inSmallLetters(argument);
  return small == "--subfolders" || small == "/s";
}

}  // namespace

CommandLine readCommandLine(const std::vector<ByteString>& arguments) {
  CommandLine line;
  // Runs first so that help wins over the count: "--help a b c d" gives Usage, not TooManyAnswers.
  // These spellings are matched exactly, so "--HELP" becomes an answer.
  for (const ByteString& argument : arguments) {
    if (argument == "/?" || argument == "-h" || argument == "--help") {
      line.request = CommandLineRequest::Usage;
      return line;
    }
    if (argument == "--version") {
      line.request = CommandLineRequest::Version;
      return line;
    }
  }
  for (const ByteString& argument : arguments) {
    if (isDryRunOption(argument))
      line.dryRun = true;
    else if (isSubfoldersOption(argument))
      line.subfolders = true;
    else
      line.answers.push_back(argument);
  }
  // Options are not counted: "a /n b c" has three answers and passes, a fourth is refused.
  if (line.answers.size() > kMostAnswers) line.request = CommandLineRequest::TooManyAnswers;
  return line;
}

ByteString usageText() {
  ByteString text;
  // The order here is the printed order.
  for (const ByteString* line : {&kUsageSynopsis, &kUsageWorkspace, &kUsageProject, &kUsageNewName,
                                 &kUsageAsked, &kUsageDryRun, &kUsageSubfolders,
                                 &kUsageHelp, &kUsageVersion,
                                 &kUsageExitCodes})
    text += *line + "\r\n";
  return text;
}

// Adds no CR LF, unlike usageText().
ByteString versionLine() { return ByteString("hwsdup ") + HWSDUP_VERSION; }

}  // namespace hwsdup
