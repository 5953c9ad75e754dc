#include "app/command_line.h"

namespace hwsdup {

CommandLine readCommandLine(const std::vector<ByteString>& arguments) {
  CommandLine line;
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
    if (argument == "--dry-run" || argument == "/n" || argument == "/N")
      line.dryRun = true;
    else
      line.answers.push_back(argument);
  }
  if (line.answers.size() > kMostAnswers) line.request = CommandLineRequest::TooManyAnswers;
  return line;
}

ByteString versionLine() { return ByteString("hwsdup ") + HWSDUP_VERSION; }

}  // namespace hwsdup
