// POSIX backend: does what the Win32 calls do, close enough that the tool
// behaves the same on both.
//
// - Paths may use backslashes; they become slashes here (the second byte of
//   a Shift-JIS character is left alone).
// - Files are shared as the Win32 backend shares them: a table of the
//   files this process holds open makes an open, copy, move or delete that
//   conflicts with one fail (EBUSY, as a sharing violation); a file held
//   only to read may still be opened to read.
// - A failed call leaves its error in errno, also where the refusal is
//   this backend's own (EACCES for the read-only attribute).
// - Opening "copy.bat" through the shell starts a child process that
//   carries out its one xcopy line, with the paths from its environment,
//   into a destination whose names compare as Windows compares them.
#include "platform/platform.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <map>
#include <set>
#include <utility>

#include "platform/copy_line.h"
#include "platform/posix_path.h"

namespace hwsdup {
namespace {

using FileKey = std::pair<dev_t, ino_t>;

// A file held open by this process; one opened only to read lets others
// read it too, as FILE_SHARE_READ does.
struct HeldFile {
  FileKey key;
  bool readOnly;
};

// Files held open by this process, by descriptor.
std::map<int, HeldFile>& heldFiles() {
  static std::map<int, HeldFile> held;
  return held;
}

// The read-only attribute of Windows, as the absence of every write bit.
bool hasNoWriteBits(const std::string& path) {
  struct stat st;
  return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) &&
         (st.st_mode & 0222) == 0;
}

// Whether an open of the file, to read only or not, conflicts with a handle
// this process holds.
bool isHeld(const FileKey& key, bool readingOnly = false) {
  for (const auto& entry : heldFiles())
    if (entry.second.key == key && !(readingOnly && entry.second.readOnly)) return true;
  return false;
}

// Fails a call as the system would, with `error` as its last error.
template <class Result>
Result failWith(int error, Result failure) {
  errno = error;
  return failure;
}

// Why a file just opened may not be used as Windows would refuse it, as
// an errno: not a regular file, or held by this process against the open;
// 0 when it may. `st` receives the file's status.
int refusalOfOpened(int fd, bool readingOnly, struct stat* st) {
  if (::fstat(fd, st) != 0) return errno;
  if (!S_ISREG(st->st_mode)) return EISDIR;
  return isHeld({st->st_dev, st->st_ino}, readingOnly) ? EBUSY : 0;
}

bool pathIsHeld(const std::string& path, bool readingOnly = false) {
  struct stat st;
  if (::stat(path.c_str(), &st) != 0) return false;
  return isHeld({st.st_dev, st.st_ino}, readingOnly);
}

// CopyFileA keeps the read-only attribute; the system folder copy drops it.
enum class KeepReadOnly { Yes, No };

// Copies one regular file's bytes and mode; used by CopyFile and by the
// copy child.
bool copyFileBytes(const std::string& from, const std::string& to,
                   bool failIfExists, KeepReadOnly keepReadOnly) {
  int in = ::open(from.c_str(), O_RDONLY | O_CLOEXEC);
  if (in < 0) return false;
  struct stat st;
  if (::fstat(in, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(in);
    return false;
  }
  int flags = O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC;
  if (failIfExists) flags |= O_EXCL;
  mode_t mode = st.st_mode & 0777;
  if (keepReadOnly == KeepReadOnly::No) mode |= S_IWUSR;
  int out = ::open(to.c_str(), flags, mode);
  if (out < 0) {
    ::close(in);
    return false;
  }
  bool ok = true;
#ifdef __linux__
  // The kernel copies without bringing the bytes through this process.
  for (;;) {
    ssize_t moved = ::copy_file_range(in, nullptr, out, nullptr, 1 << 30, 0);
    if (moved > 0) continue;
    if (moved == 0) {
      ::close(in);
      return ::close(out) == 0;
    }
    if (errno == EINTR) continue;
    // Not supported between these files: copy through a buffer instead,
    // from where the kernel stopped.
    break;
  }
#endif
  static char buffer[1 << 20];
  for (;;) {
    ssize_t got = ::read(in, buffer, sizeof buffer);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) ok = false;
    if (got <= 0) break;
    for (ssize_t put = 0; put < got;) {
      ssize_t n = ::write(out, buffer + put, static_cast<size_t>(got - put));
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) {
        ok = false;
        break;
      }
      put += n;
    }
    if (!ok) break;
  }
  ::close(in);
  if (::close(out) != 0) ok = false;
  return ok;
}

// A name as the Win32 backend shows it: a byte that starts no code page
// 932 character, or a lead byte without its second byte, becomes '?', as
// a character that code page lacks does there ("caf\xFF.c" is "caf?.c").
std::string shownName(const std::string& name) {
  std::string shown;
  for (std::size_t i = 0; i < name.size(); ++i) {
    const unsigned char byte = static_cast<unsigned char>(name[i]);
    if (byte < 0x80 || (byte >= 0xA1 && byte <= 0xDF)) {
      shown += name[i];
      continue;
    }
    const unsigned char trail = i + 1 < name.size() ? static_cast<unsigned char>(name[i + 1]) : 0;
    if (isCp932LeadByte(byte) && trail >= 0x40 && trail <= 0xFC && trail != 0x7F) {
      shown.append(name, i, 2);
      ++i;
      continue;
    }
    shown += '?';
  }
  return shown;
}

bool listFolderAt(const std::string& path, std::vector<FolderEntry>* entries) {
  entries->clear();
  DIR* dir = ::opendir(path.c_str());
  if (!dir) return false;
  while (struct dirent* item = ::readdir(dir)) {
    std::string name = item->d_name;
    if (name == "." || name == "..") continue;
    struct stat st;
    if (::stat((path + "/" + name).c_str(), &st) != 0) continue;
    FolderEntry entry;
    entry.name = shownName(name);
    entry.exactName = name;
    entry.isFolder = S_ISDIR(st.st_mode);
    // A folder has no size of its own, as Windows lists it.
    entry.size = entry.isFolder ? 0 : static_cast<std::uint64_t>(st.st_size);
    // Only regular files are copied; anything else is left out.
    entry.leftOutByCopy = !entry.isFolder && !S_ISREG(st.st_mode);
    entries->push_back(entry);
  }
  ::closedir(dir);
  return true;
}

bool makeFolders(const std::string& path) {
  for (std::size_t i = 1; i <= path.size(); ++i) {
    if (i < path.size() && path[i] != '/') continue;
    std::string part = path.substr(0, i);
    if (::mkdir(part.c_str(), 0777) != 0 && errno != EEXIST) return false;
  }
  struct stat st;
  return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

}  // namespace

namespace backend {
void foldCase(char* text, std::size_t length);
}  // namespace backend

namespace {

// A name as Windows compares names: "Main.c" and "main.c" are one name.
std::string foldedName(const std::string& name) {
  std::string folded = name;
  if (!folded.empty()) backend::foldCase(&folded[0], folded.size());
  return folded;
}

// Copies the files of the folder `from` into `to`, which is created when
// missing; with `wholeTree` its subfolders too, each into a subfolder of
// the same name, as xcopy /E /I does. Hidden files stay behind. The
// destination's names compare as on Windows, and the line's /y answers
// the question whether to overwrite: a second file whose name differs
// only in case ("Main.c" after "main.c") is written over the first, under
// the first's name.
int copyFolderFiles(const std::string& from, const std::string& to, bool wholeTree) {
  std::vector<FolderEntry> entries;
  if (!listFolderAt(from, &entries)) return 4;
  if (!makeFolders(to)) return 4;
  // The destination's names by their folded form.
  std::map<std::string, std::string> held;
  std::vector<FolderEntry> there;
  if (!listFolderAt(to, &there)) return 4;
  for (const FolderEntry& entry : there) held.emplace(foldedName(entry.exactName), entry.exactName);
  int status = 0;
  for (const FolderEntry& entry : entries) {
    if (entry.leftOutByCopy) continue;
    const std::string source = from + "/" + entry.exactName;
    const std::string& name =
        held.emplace(foldedName(entry.exactName), entry.exactName).first->second;
    const std::string target = to + "/" + name;
    if (entry.isFolder) {
      if (wholeTree && copyFolderFiles(source, target, true) != 0) status = 4;
    } else if (!copyFileBytes(source, target, false, KeepReadOnly::No)) {
      status = 4;
    }
  }
  return status;
}

// The copy child: the source folder's own files, and with " /E /I" its
// subfolders too, go into the destination folder, which is created when
// missing. The paths come from `environment`.
int runCopyBatch(const std::string& batchPath, const std::vector<std::string>& environment) {
  std::string content;
  int fd = ::open(batchPath.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return 1;
  char buffer[4096];
  for (ssize_t got; (got = ::read(fd, buffer, sizeof buffer)) > 0;)
    content.append(buffer, static_cast<std::size_t>(got));
  ::close(fd);
  std::string rawFrom, rawTo;
  bool wholeTree = false;
  if (!parseCopyLine(content, environment, &rawFrom, &rawTo, &wholeTree)) return 1;
  std::string from = toPosixPath(rawFrom.c_str());
  std::string to = toPosixPath(rawTo.c_str());
  while (to.size() > 1 && to.back() == '/') to.pop_back();
  return copyFolderFiles(from, to, wholeTree);
}

std::vector<std::string>& programArguments() {
  static std::vector<std::string> arguments;
  return arguments;
}

}  // namespace

namespace backend {

SysHandle getStdHandle(StdStream stream) {
  return stream == StdStream::Output ? STDOUT_FILENO : STDIN_FILENO;
}

bool commandLineArguments(std::vector<std::string>* arguments) {
  *arguments = programArguments();
  return true;
}

bool isConsole(SysHandle h) { return h >= 0 && ::isatty(static_cast<int>(h)) == 1; }

// A terminal tells nothing of who else shows it.
std::uint32_t consoleProcessCount() { return 0; }

SysHandle createFile(const char* rawPath, std::uint32_t access,
                          std::uint32_t disposition) {
  std::string path = toPosixPath(rawPath);
  bool reading = (access & kGenericRead) != 0;
  bool writing = (access & kGenericWrite) != 0;
  if (!reading && !writing) return kInvalidHandle;
  int flags = O_CLOEXEC | (reading && writing ? O_RDWR
                           : writing          ? O_WRONLY
                                              : O_RDONLY);
  switch (disposition) {
    case kCreateNew:
      flags |= O_CREAT | O_EXCL;
      break;
    case kCreateAlways:
      flags |= O_CREAT;
      break;
    case kOpenExisting:
      break;
    default:
      return kInvalidHandle;
  }
  // A read-only file cannot be opened for writing, not even by root.
  if (writing && hasNoWriteBits(path)) return failWith(EACCES, kInvalidHandle);
  int fd = ::open(path.c_str(), flags, 0666);
  if (fd < 0) return kInvalidHandle;
  struct stat st;
  bool readingOnly = reading && !writing;
  int refused = refusalOfOpened(fd, readingOnly, &st);
  if (refused != 0) {
    ::close(fd);
    return failWith(refused, kInvalidHandle);
  }
  // Emptied only once the sharing test has passed, as CREATE_ALWAYS does.
  if (disposition == kCreateAlways && ::ftruncate(fd, 0) != 0) {
    ::close(fd);
    return kInvalidHandle;
  }
  heldFiles()[fd] = {{st.st_dev, st.st_ino}, readingOnly};
  return fd;
}

bool readFile(SysHandle h, void* buffer, std::uint32_t count,
                   std::uint32_t* done) {
  *done = 0;
  if (h < 0) return false;
  ssize_t got;
  do {
    got = ::read(static_cast<int>(h), buffer, count);
  } while (got < 0 && errno == EINTR);
  if (got < 0) return false;
  *done = static_cast<std::uint32_t>(got);
  return true;
}

bool writeFile(SysHandle h, const void* data, std::uint32_t count,
                    std::uint32_t* done) {
  *done = 0;
  if (h < 0) return false;
  const char* p = static_cast<const char*>(data);
  while (*done < count) {
    ssize_t put = ::write(static_cast<int>(h), p + *done, count - *done);
    if (put < 0 && errno == EINTR) continue;
    if (put <= 0) return false;
    *done += static_cast<std::uint32_t>(put);
  }
  return true;
}

// A terminal takes and gives the bytes as they are.
bool writeConsole(SysHandle h, const void* text, std::uint32_t count,
                  std::uint32_t* done) {
  return writeFile(h, text, count, done);
}

bool readConsole(SysHandle h, void* buffer, std::uint32_t count,
                 std::uint32_t* done) {
  return readFile(h, buffer, count, done);
}

std::uint32_t setFilePointer(SysHandle h, std::int32_t distance,
                                  SeekOrigin origin) {
  if (h < 0) return kInvalidFilePosition;
  int whence = origin == SeekOrigin::Begin     ? SEEK_SET
               : origin == SeekOrigin::Current ? SEEK_CUR
                                               : SEEK_END;
  off_t at = ::lseek(static_cast<int>(h), distance, whence);
  if (at < 0 || at >= static_cast<off_t>(kInvalidFilePosition))
    return kInvalidFilePosition;
  return static_cast<std::uint32_t>(at);
}

std::uint32_t getFileSize(SysHandle h) {
  struct stat st;
  if (h < 0 || ::fstat(static_cast<int>(h), &st) != 0 ||
      st.st_size >= static_cast<off_t>(kInvalidFilePosition))
    return kInvalidFilePosition;
  return static_cast<std::uint32_t>(st.st_size);
}

namespace {

int fsyncRetried(int fd) {
  int result;
  do {
    result = ::fsync(fd);
  } while (result != 0 && errno == EINTR);
  return result;
}

// Opens a file as flushFiles needs it: as for writing, so that a file held
// open (or read-only) fails as on Windows, but without write access, which
// a flush does not need. `st` receives the file's status.
int openToFlush(const std::string& path, struct stat* st) {
  if (hasNoWriteBits(path)) return failWith(EACCES, -1);
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return -1;
  int refused = refusalOfOpened(fd, false, st);
  if (refused != 0) {
    ::close(fd);
    return failWith(refused, -1);
  }
  return fd;
}

bool flushPosixPaths(const std::vector<std::string>& paths, std::size_t* failedAt) {
  *failedAt = 0;
#ifdef __linux__
  // One syncfs puts every file of a file system on the medium at once. A
  // descriptor is kept for the first file of each file system, and the
  // failure of its syncfs is named by that file.
  std::map<dev_t, std::pair<int, std::size_t>> fileSystems;
  bool ok = true;
  for (std::size_t i = 0; i < paths.size() && ok; ++i) {
    struct stat st;
    int fd = openToFlush(paths[i], &st);
    if (fd < 0) {
      *failedAt = i;
      ok = false;
    } else if (!fileSystems.emplace(st.st_dev, std::make_pair(fd, i)).second) {
      ::close(fd);
    }
  }
  std::size_t firstFailed = ok ? paths.size() : *failedAt;
  // The reason given is that of the first file that failed.
  int error = ok ? 0 : errno;
  for (const auto& fileSystem : fileSystems) {
    const int fd = fileSystem.second.first;
    if (ok && ::syncfs(fd) != 0 && fileSystem.second.second < firstFailed) {
      firstFailed = fileSystem.second.second;
      error = errno;
    }
    ::close(fd);
  }
  if (firstFailed == paths.size()) return true;
  *failedAt = firstFailed;
  errno = error;
  return false;
#else
  for (std::size_t i = 0; i < paths.size(); ++i) {
    struct stat st;
    int fd = openToFlush(paths[i], &st);
    bool flushed = fd >= 0 && fsyncRetried(fd) == 0;
    if (fd >= 0 && ::close(fd) != 0) flushed = false;
    if (!flushed) {
      *failedAt = i;
      return false;
    }
  }
  return true;
#endif
}

// The entry of `folder` by its exact name, which is not converted.
std::string entryPath(const char* folder, const FolderEntry& entry) {
  std::string path = toPosixPath(folder);
  if (!path.empty() && path.back() != '/') path += '/';
  return path + entry.exactName;
}

}  // namespace

bool flushFile(SysHandle h) { return h >= 0 && fsyncRetried(static_cast<int>(h)) == 0; }

bool flushFiles(const std::vector<std::string>& rawPaths, std::size_t* failedAt) {
  std::vector<std::string> paths;
  for (const std::string& path : rawPaths) paths.push_back(toPosixPath(path.c_str()));
  return flushPosixPaths(paths, failedAt);
}

bool flushFolderEntries(const char* folder, const std::vector<FolderEntry>& entries,
                        std::size_t* failedAt) {
  std::vector<std::string> paths;
  for (const FolderEntry& entry : entries) paths.push_back(entryPath(folder, entry));
  return flushPosixPaths(paths, failedAt);
}

bool closeHandle(SysHandle h) {
  if (h < 0) return false;
  int fd = static_cast<int>(h);
  heldFiles().erase(fd);
  return ::close(fd) == 0;
}

bool copyFile(const char* rawFrom, const char* rawTo, bool failIfExists) {
  std::string from = toPosixPath(rawFrom), to = toPosixPath(rawTo);
  if (pathIsHeld(from, true) || pathIsHeld(to)) return failWith(EBUSY, false);
  if (hasNoWriteBits(to)) return failWith(EACCES, false);
  return copyFileBytes(from, to, failIfExists, KeepReadOnly::Yes);
}

bool deleteFile(const char* rawPath) {
  std::string path = toPosixPath(rawPath);
  struct stat st;
  if (::lstat(path.c_str(), &st) != 0) return false;
  if (S_ISDIR(st.st_mode)) return failWith(EISDIR, false);
  if (pathIsHeld(path)) return failWith(EBUSY, false);
  if (hasNoWriteBits(path)) return failWith(EACCES, false);
  return ::unlink(path.c_str()) == 0;
}

bool deleteFolderEntry(const char* folder, const FolderEntry& entry) {
  const std::string path = entryPath(folder, entry);
  struct stat st;
  if (::lstat(path.c_str(), &st) != 0) return errno == ENOENT || errno == ENOTDIR;
  if (S_ISDIR(st.st_mode)) return failWith(EISDIR, false);
  if (pathIsHeld(path)) return failWith(EBUSY, false);
  if (hasNoWriteBits(path)) return failWith(EACCES, false);
  return ::unlink(path.c_str()) == 0 || errno == ENOENT;
}

bool moveFileReplace(const char* rawFrom, const char* rawTo, std::uint32_t flags) {
  std::string from = toPosixPath(rawFrom), to = toPosixPath(rawTo);
  if (pathIsHeld(from) || pathIsHeld(to)) return failWith(EBUSY, false);
  if (hasNoWriteBits(to)) return failWith(EACCES, false);
  struct stat st;
  if (::stat(to.c_str(), &st) == 0) {
    if (S_ISDIR(st.st_mode)) return failWith(EISDIR, false);
    if ((flags & kMoveReplaceExisting) == 0) return failWith(EEXIST, false);
  }
  if (::rename(from.c_str(), to.c_str()) != 0) return false;
  if ((flags & kMoveWriteThrough) == 0) return true;
  // The new name is durable once its folder is on the medium. The rename
  // has happened all the same; the caller learns that it may not last.
  std::size_t slash = to.rfind('/');
  std::string folder = slash == std::string::npos ? "." : to.substr(0, slash + 1);
  int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dir < 0) return false;
  bool durable = fsyncRetried(dir) == 0;
  return ::close(dir) == 0 && durable;
}

PathKind pathKind(const char* rawPath) {
  std::string path = toPosixPath(rawPath);
  struct stat st;
  if (path.empty()) return PathKind::Missing;
  if (::stat(path.c_str(), &st) != 0)
    return errno == ENOENT || errno == ENOTDIR ? PathKind::Missing
                                               : PathKind::Unknown;
  return S_ISDIR(st.st_mode) ? PathKind::Folder : PathKind::File;
}

bool isReadOnly(const char* rawPath) {
  return hasNoWriteBits(toPosixPath(rawPath));
}

bool fullPathName(const char* rawPath, std::string* full) {
  std::string path = toPosixPath(rawPath);
  if (path.empty()) return false;
  if (path[0] != '/') {
    char cwd[4096];
    if (!::getcwd(cwd, sizeof cwd)) return false;
    path = std::string(cwd) + "/" + path;
  }
  // "." and ".." are resolved by name, as GetFullPathNameA does.
  std::vector<std::string> parts;
  std::size_t at = 0;
  while (at <= path.size()) {
    std::size_t slash = path.find('/', at);
    if (slash == std::string::npos) slash = path.size();
    std::string part = path.substr(at, slash - at);
    if (part == "..") {
      if (!parts.empty()) parts.pop_back();
    } else if (!part.empty() && part != ".") {
      parts.push_back(part);
    }
    at = slash + 1;
  }
  std::string out;
  for (const std::string& part : parts) out += "/" + part;
  bool endsInSeparator = path.back() == '/';
  if (out.empty() || endsInSeparator) out += "/";
  *full = out;
  return true;
}

// Natively no name has a short form.
bool longPathName(const char* rawPath, std::string* full) {
  struct stat st;
  if (::stat(toPosixPath(rawPath).c_str(), &st) != 0) return false;
  *full = rawPath;
  return true;
}

bool finalPath(const char* rawPath, std::string* resolved) {
  *resolved = rawPath;
  const std::string path = toPosixPath(rawPath);
  struct stat st;
  if (::lstat(path.c_str(), &st) != 0) return false;
  if (!S_ISLNK(st.st_mode)) return true;
  char* target = ::realpath(path.c_str(), nullptr);
  if (!target) return false;
  *resolved = target;
  std::free(target);
  return true;
}

// A file this process holds, to read or to write, is held as Windows holds
// it: no handle of the Win32 backend shares deletion.
Replaceable canReplace(const char* rawPath) {
  const std::string path = toPosixPath(rawPath);
  struct stat st;
  if (::stat(path.c_str(), &st) != 0) return Replaceable::Unknown;
  if (isHeld({st.st_dev, st.st_ino})) return failWith(EBUSY, Replaceable::Held);
  return Replaceable::Yes;
}

bool freeSpace(const char* rawPath, std::uint64_t* bytes, std::uint32_t* unit) {
  *bytes = 0;
  *unit = 4096;
  struct statvfs fs;
  if (::statvfs(toPosixPath(rawPath).c_str(), &fs) != 0) return false;
  *bytes = static_cast<std::uint64_t>(fs.f_bavail) * fs.f_frsize;
  if (fs.f_frsize > 0) *unit = static_cast<std::uint32_t>(fs.f_frsize);
  return true;
}

bool tempFolder(std::string* folder) {
  const char* named = std::getenv("TMPDIR");
  std::string path = named && *named ? named : "/tmp";
  if (path.back() != '/') path += '/';
  *folder = path;
  return true;
}

std::uint32_t lastSystemError() { return static_cast<std::uint32_t>(errno); }

std::string systemErrorText(std::uint32_t code) {
  return std::strerror(static_cast<int>(code));
}

bool removeFolder(const char* rawPath) {
  return ::rmdir(toPosixPath(rawPath).c_str()) == 0;
}

bool createFolder(const char* rawPath) {
  return ::mkdir(toPosixPath(rawPath).c_str(), 0777) == 0;
}

bool listFolder(const char* rawPath, std::vector<FolderEntry>* entries) {
  return listFolderAt(toPosixPath(rawPath), entries);
}

// The child's environment is this process's with the copy's entries, as on
// Windows; it carries out the batch file's line itself, in place of xcopy.
bool shellOpen(const char* rawFile, const char* from, const char* to, SysHandle* process) {
  *process = kInvalidHandle;
  std::string file = toPosixPath(rawFile);
  if (::access(file.c_str(), R_OK) != 0) return false;
  std::vector<std::string> environment;
  for (char** entry = environ; *entry; ++entry) {
    const std::string text = *entry;
    const std::string name = text.substr(0, text.find('='));
    if (name != "HWSDUP_XCOPY" && name != "HWSDUP_FROM" && name != "HWSDUP_TO" &&
        name != "COPYCMD")
      environment.push_back(text);
  }
  environment.push_back("HWSDUP_XCOPY=xcopy");
  environment.push_back(std::string("HWSDUP_FROM=") + from);
  environment.push_back(std::string("HWSDUP_TO=") + to);
  std::fflush(nullptr);
  pid_t child = ::fork();
  if (child < 0) return false;
  if (child == 0) ::_exit(runCopyBatch(file, environment));
  *process = child;
  return true;
}

bool waitForProcess(SysHandle process, std::uint32_t* exitStatus) {
  *exitStatus = 0;
  if (process <= 0) return failWith(ECHILD, false);
  int status = 0;
  pid_t done;
  do {
    done = ::waitpid(static_cast<pid_t>(process), &status, 0);
  } while (done < 0 && errno == EINTR);
  if (done != static_cast<pid_t>(process)) return false;
  *exitStatus = WIFEXITED(status) ? static_cast<std::uint32_t>(WEXITSTATUS(status))
                                  : 128u + static_cast<std::uint32_t>(WTERMSIG(status));
  return true;
}

void sleep(std::uint32_t milliseconds) {
  struct timespec left = {static_cast<time_t>(milliseconds / 1000),
                          static_cast<long>(milliseconds % 1000) * 1000000L};
  while (::nanosleep(&left, &left) != 0 && errno == EINTR) {
  }
}

void exitProcess(std::uint32_t code) {
  std::fflush(nullptr);
  std::exit(static_cast<int>(code));
}

// The letters of code page 932 that have an upper-case form there:
// ASCII, and the double-byte full-width Latin, Greek and Cyrillic ones.
void foldCase(char* text, std::size_t length) {
  for (std::size_t i = 0; i < length; ++i) {
    const unsigned char lead = static_cast<unsigned char>(text[i]);
    if (lead < 0x80) {
      if (lead >= 'a' && lead <= 'z') text[i] = static_cast<char>(lead - 'a' + 'A');
      continue;
    }
    if (!isCp932LeadByte(lead) || i + 1 == length) continue;
    const unsigned char trail = static_cast<unsigned char>(text[++i]);
    unsigned upper = 0;
    if (lead == 0x82 && trail >= 0x81 && trail <= 0x9A) {
      upper = 0x8260 + (trail - 0x81u);  // full-width a to z
    } else if (lead == 0x83 && trail >= 0xBF && trail <= 0xD6) {
      upper = 0x839F + (trail - 0xBFu);  // Greek alpha to omega
    } else if (lead == 0x84 && trail >= 0x70 && trail <= 0x91 && trail != 0x7F) {
      // Cyrillic: the lower-case run skips 0x7F, the upper-case one does not.
      upper = 0x8440 + (trail - 0x70u) - (trail > 0x7F ? 1u : 0u);
    }
    if (upper != 0) text[i] = static_cast<char>(upper & 0xFF);
  }
}

bool isLeadByte(unsigned char byte) { return isCp932LeadByte(byte); }

}  // namespace backend

void rememberProgramArguments(int argc, char** argv) {
  programArguments().assign(argv + (argc > 0 ? 1 : 0), argv + (argc > 0 ? argc : 0));
}

const SystemCalls& nativeSystemCalls() {
  static const SystemCalls calls = {HWSDUP_SYSTEM_CALLS(HWSDUP_BACKEND_ENTRY)};
  return calls;
}

std::string exactNameInFolder(const FolderEntry& folder, const FolderEntry& entry) {
  return folder.exactName + "/" + entry.exactName;
}

}  // namespace hwsdup
