#include "app/folder_copy.h"

#include <vector>

#include "app/run_state.h"
#include "app/working_files.h"
#include "platform/platform.h"
#include "textio/channels.h"

namespace hwsdup {
namespace {

const ByteString& kBatchFile = kBatchFileName;
constexpr std::uint32_t kUnwaitedCopyPause = 5000;

ByteString doublePercents(const ByteString& path) {
  ByteString out;
  for (char c : path) {
    out.push_back(c);
    if (c == '%') out.push_back('%');
  }
  return out;
}

}  // namespace

ByteString copyCommandLine(const ByteString& from, const ByteString& to) {
  return "xcopy \"" + doublePercents(from) + "\" \"" + doublePercents(to) +
         "\\\"\r\n";
}

bool folderCopyComplete(const ByteString& original, const ByteString& copy) {
  if (sys().pathKind(copy.c_str()) != PathKind::Folder) return false;
  std::vector<FolderEntry> wanted, found;
  if (!sys().listFolder(original.c_str(), &wanted) ||
      !sys().listFolder(copy.c_str(), &found))
    return false;
  for (const FolderEntry& file : wanted) {
    if (file.isFolder || file.leftOutByCopy) continue;
    bool present = false;
    for (const FolderEntry& copied : found)
      if (!copied.isFolder && copied.name == file.name && copied.size == file.size)
        present = true;
    if (!present) return false;
  }
  return true;
}

// Has the shell open the batch file and waits for the copy it starts to end.
// Only a shell that gives no process leaves a fixed pause instead. False
// when the shell did not open the file or the wait failed, so that the end
// of the copy is not known.
bool runShellOpen(const ByteString& file) {
  SysHandle process = kInvalidHandle;
  if (!sys().shellOpen(file.c_str(), &process)) return false;
  if (process == kInvalidHandle) {
    sys().sleep(kUnwaitedCopyPause);
    return true;
  }
  std::uint32_t exitStatus = 0;
  return sys().waitForProcess(process, &exitStatus);
}

bool copyProjectFolder() {
  const ByteString& from = sourceEntry().folder;
  // An empty folder would be no argument at all to the copy.
  if (from.empty()) return false;
  // A "copy.bat" that could not be opened is not this run's to remove.
  if (!openChannel(kBatchFile, kCreateWrite, kBatchChannel)) {
    closeChannel(kBatchChannel);
    return false;
  }
  bool written = writeChannel(kBatchChannel, copyCommandLine(from, run.newFolder));
  written = closeChannel(kBatchChannel) && written;
  bool copied = written && runShellOpen(kBatchFile);
  removeWorkingFile(kBatchFile);
  return copied && folderCopyComplete(from, run.newFolder);
}

}  // namespace hwsdup
