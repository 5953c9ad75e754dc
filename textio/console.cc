#include "textio/console.h"

#include <cstring>

#include "platform/platform.h"
#include "text/messages.h"

namespace hwsdup {
namespace {

constexpr std::size_t kLineLimit = 1024;

SysHandle standardOutput = kInvalidHandle;
SysHandle standardInput = kInvalidHandle;
// Bytes read from standard input beyond the line last taken. A pipe or a
// file can deliver several answers in one read.
ByteString pendingInput;
bool inputEnded = false;
// Whether standard input is a console, which shows each answer as it is
// typed; an answer from a pipe or a file is shown by the tool.
bool inputEchoed = false;

// Takes the next line: the bytes up to and including the first LF, or
// kLineLimit bytes when no LF comes first, or what is left at the end of
// input. False when nothing is left.
bool nextLine(ByteString* line) {
  for (;;) {
    std::size_t lf = pendingInput.find('\n');
    if (lf != ByteString::npos && lf < kLineLimit) {
      *line = pendingInput.substr(0, lf + 1);
      pendingInput.erase(0, lf + 1);
      return true;
    }
    if (pendingInput.size() >= kLineLimit || (inputEnded && !pendingInput.empty())) {
      std::size_t take = pendingInput.size() < kLineLimit ? pendingInput.size() : kLineLimit;
      *line = pendingInput.substr(0, take);
      pendingInput.erase(0, take);
      return true;
    }
    if (inputEnded) return false;
    char buffer[kLineLimit];
    std::uint32_t got = 0;
    if (!sys().readConsole(standardInput, buffer, sizeof buffer, &got) || got == 0)
      inputEnded = true;
    else
      pendingInput.append(buffer, got);
  }
}

// Drops the line end that is there (CR LF or LF). Every other byte stays,
// a zero byte too: the checks of an answer see what was typed.
ByteString answerText(ByteString line) {
  if (!line.empty() && line.back() == '\n') {
    line.pop_back();
    if (!line.empty() && line.back() == '\r') line.pop_back();
  }
  return line;
}

// The first comma of the answer that is not inside the double quotes it
// starts with (blanks before them aside), as a pasted path may hold one:
// npos for "\"C:\\a,b\\ws01.hws\"". Neither byte is ever the second byte of
// a double-byte character.
std::size_t firstCommaOutsideQuotes(const ByteString& answer) {
  std::size_t from = 0;
  std::size_t first = answer.find_first_not_of(" \t", from);
  if (first != ByteString::npos && answer[first] == '"') {
    std::size_t closing = answer.find('"', first + 1);
    if (closing != ByteString::npos) from = closing + 1;
  }
  return answer.find(',', from);
}

}  // namespace

void initConsole() {
  standardOutput = sys().getStdHandle(StdStream::Output);
  standardInput = sys().getStdHandle(StdStream::Input);
  pendingInput.clear();
  inputEnded = false;
  inputEchoed = sys().isConsole(standardInput);
}

void printText(const ByteString& text) {
  std::uint32_t done = 0;
  sys().writeConsole(standardOutput, text.data(),
                     static_cast<std::uint32_t>(text.size()), &done);
}

void printLine(const ByteString& text) { printText(text + "\r\n"); }

ByteString shownAsRead(const ByteString& text) {
  ByteString shown = text;
  // No second byte of a double-byte character is below 0x40.
  for (char& c : shown)
    if (static_cast<unsigned char>(c) < 0x20 && c != '\t') c = '?';
  return shown;
}

bool readAnswer(const ByteString& prompt, ByteString* answer) {
  for (;;) {
    printText(prompt);
    ByteString line;
    if (!nextLine(&line)) return false;
    *answer = answerText(line);
    // As the console would have echoed it: "drive" and CR LF after the
    // prompt.
    if (!inputEchoed) printLine(*answer);
    if (firstCommaOutsideQuotes(*answer) == ByteString::npos) return true;
    printText(kTooManyItems + "\n");
  }
}

}  // namespace hwsdup
