// writeConsole and readConsole of the Win32 backend on a real console, at
// several console code pages, and on a pipe.
#include <gtest/gtest.h>

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include <string>
#include <vector>

#include "platform/platform.h"
#include "tests/support/test_support.h"

namespace hwsdup {
namespace {

// The project name U+99C6 U+52D5 U+90E8 ("drive unit") in UTF-16 and in
// code page 932.
const std::wstring kNameTyped = L"\x99c6\x52d5\x90e8";
const std::string kNameBytes = "\x8b\xec\x93\xae\x95\x94";

SysHandle sysHandle(HANDLE handle) { return reinterpret_cast<SysHandle>(handle); }

// A console of the test's own (the test program normally has none), with
// its input and a screen buffer to write to. The standard handles stay as
// they were.
class Win32Console : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    input = CreateFileA("CONIN$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                        nullptr, OPEN_EXISTING, 0, nullptr);
    inputCodePage = GetConsoleCP();
    outputCodePage = GetConsoleOutputCP();
  }
  static void TearDownTestSuite() {
    SetConsoleCP(inputCodePage);
    SetConsoleOutputCP(outputCodePage);
    CloseHandle(input);
  }

  void SetUp() override {
    ASSERT_NE(INVALID_HANDLE_VALUE, input);
    screen = CreateConsoleScreenBuffer(GENERIC_READ | GENERIC_WRITE,
                                       FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                       CONSOLE_TEXTMODE_BUFFER, nullptr);
    ASSERT_NE(INVALID_HANDLE_VALUE, screen);
    FlushConsoleInputBuffer(input);
  }
  void TearDown() override { CloseHandle(screen); }

  // What the first `length` cells of the screen buffer show.
  std::wstring shown(std::size_t length) {
    std::wstring cells(length, L' ');
    DWORD read = 0;
    COORD origin = {0, 0};
    ReadConsoleOutputCharacterW(screen, &cells[0], static_cast<DWORD>(length), origin, &read);
    cells.resize(read);
    return cells;
  }

  // Types the keys into the console's input, as the keyboard would.
  void type(const std::wstring& keys) {
    std::vector<INPUT_RECORD> records;
    for (wchar_t key : keys) {
      for (BOOL down : {TRUE, FALSE}) {
        INPUT_RECORD record = {};
        record.EventType = KEY_EVENT;
        record.Event.KeyEvent.bKeyDown = down;
        record.Event.KeyEvent.wRepeatCount = 1;
        record.Event.KeyEvent.wVirtualKeyCode =
            key == L'\r' ? VK_RETURN : key == 0x1A ? 'Z' : 0;
        record.Event.KeyEvent.dwControlKeyState = key == 0x1A ? LEFT_CTRL_PRESSED : 0;
        record.Event.KeyEvent.uChar.UnicodeChar = key;
        records.push_back(record);
      }
    }
    DWORD written = 0;
    WriteConsoleInputW(input, records.data(), static_cast<DWORD>(records.size()), &written);
  }

  // One readConsole of at most `count` bytes from the console's input.
  std::string readTyped(std::uint32_t count = 1024) {
    std::string buffer(count, '\0');
    std::uint32_t got = 0;
    EXPECT_TRUE(nativeSystemCalls().readConsole(sysHandle(input), &buffer[0], count, &got));
    buffer.resize(got);
    return buffer;
  }

  static HANDLE input;
  static UINT inputCodePage, outputCodePage;
  HANDLE screen = INVALID_HANDLE_VALUE;
};
HANDLE Win32Console::input = INVALID_HANDLE_VALUE;
UINT Win32Console::inputCodePage = 0;
UINT Win32Console::outputCodePage = 0;

const UINT kCodePages[] = {932, 65001, 437};

TEST_F(Win32Console, TextReadsRightAtEveryCodePage) {
  for (UINT codePage : kCodePages) {
    SCOPED_TRACE(codePage);
    ASSERT_TRUE(SetConsoleOutputCP(codePage));
    COORD origin = {0, 0};
    SetConsoleCursorPosition(screen, origin);
    const std::string text = kNameBytes + " ok>?";
    std::uint32_t done = 0;
    ASSERT_TRUE(nativeSystemCalls().writeConsole(
        sysHandle(screen), text.data(), static_cast<std::uint32_t>(text.size()), &done));
    EXPECT_EQ(text.size(), done);
    EXPECT_EQ(kNameTyped + L" ok>?", shown(kNameTyped.size() + 5));
  }
}

TEST_F(Win32Console, ATypedNameArrivesAsCodePage932AtEveryCodePage) {
  for (UINT codePage : kCodePages) {
    SCOPED_TRACE(codePage);
    ASSERT_TRUE(SetConsoleCP(codePage));
    type(kNameTyped + L"\r");
    EXPECT_BYTES(kNameBytes + "\r\n", readTyped());
  }
}

TEST_F(Win32Console, ACharacterThatCodePage932LacksArrivesAsAControlByte) {
  // U+00E9 and U+20AC have no form in code page 932, not even a look-alike.
  type(L"caf\x00e9\x20ac\r");
  EXPECT_BYTES("caf\x1a\x1a\r\n", readTyped());
}

TEST_F(Win32Console, CtrlZAtTheStartOfALineEndsTheInput) {
  type(L"\x1a\r");
  EXPECT_BYTES("", readTyped());
}

TEST_F(Win32Console, AShortReadTakesWholeCharactersAndLeavesTheRest) {
  type(kNameTyped + L"\r");
  EXPECT_BYTES(kNameBytes.substr(0, 4), readTyped(5));
  EXPECT_BYTES(kNameBytes.substr(4) + "\r\n", readTyped());
}

TEST(Win32Pipe, BytesPassUnchangedBothWays) {
  HANDLE readEnd = nullptr, writeEnd = nullptr;
  ASSERT_TRUE(CreatePipe(&readEnd, &writeEnd, nullptr, 0));
  // A lone lead byte, a zero byte and bytes that are no text in any code page.
  const std::string bytes = kNameBytes + std::string("\x81\0\xff\xfd\r\n", 6);
  std::uint32_t done = 0;
  ASSERT_TRUE(nativeSystemCalls().writeConsole(
      sysHandle(writeEnd), bytes.data(), static_cast<std::uint32_t>(bytes.size()), &done));
  EXPECT_EQ(bytes.size(), done);
  CloseHandle(writeEnd);
  std::string got(64, '\0');
  std::uint32_t read = 0;
  ASSERT_TRUE(nativeSystemCalls().readConsole(sysHandle(readEnd), &got[0], 64, &read));
  got.resize(read);
  EXPECT_BYTES(bytes, got);
  CloseHandle(readEnd);
}

}  // namespace
}  // namespace hwsdup
