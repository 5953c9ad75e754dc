// The flushes of a folder copy's files, timed through the platform layer:
// one file after another (each opened, flushed and closed, as the tool once
// did) against one flushFiles call. Built for each system, so that the same
// program measures the POSIX backend natively and the Win32 backend under
// Wine. Before each timing the files of the last one are deleted and the
// deletion put on the medium, untimed, and every file is then written anew,
// so that each timing starts from the same state: only these files' bytes
// unwritten, none of them under way to the medium already. Files written
// over in place would not be: truncating a file and writing it again makes
// ext4 start writing it out at close, and the blocks freed by the truncation
// are discarded (TRIM) at the next journal commit, both falling into
// whichever flush comes next. The two ways take turns; the figures are
// medians, and the ratio is the median of each pair's ratio.
//
// usage: flush_bench SCRATCH_FOLDER [REPETITIONS]
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/platform.h"

namespace {

using namespace hwsdup;

struct Case {
  const char* name;
  std::size_t files;
  std::size_t bytesEach;
};

// A typical project's files, a big project's, and many small ones.
const Case kCases[] = {
    {"typical", 30, 64 * 1000},
    {"big", 2000, 100 * 1000},
    {"many", 10000, 1000},
};

void writeAll(const std::vector<std::string>& paths, const std::string& bytes) {
  for (const std::string& path : paths) {
    SysHandle file = sys().createFile(path.c_str(), kGenericWrite, kCreateNew);
    std::uint32_t done = 0;
    if (file == kInvalidHandle ||
        !sys().writeFile(file, bytes.data(), static_cast<std::uint32_t>(bytes.size()), &done)) {
      std::fprintf(stderr, "cannot write %s\n", path.c_str());
      std::exit(1);
    }
    sys().closeHandle(file);
  }
}

void deleteAll(const std::vector<std::string>& paths) {
  for (const std::string& path : paths) sys().deleteFile(path.c_str());
}

// Deletes the files and puts the deletion on the medium: a flush of one
// file commits the file system's journal, with the frees and their
// discards (and natively, a syncfs, whatever else is unwritten).
void settle(const std::vector<std::string>& paths, const std::string& marker) {
  deleteAll(paths);
  writeAll({marker}, "x");
  std::size_t failedAt = 0;
  if (!sys().flushFiles({marker}, &failedAt)) {
    std::fprintf(stderr, "cannot flush %s\n", marker.c_str());
    std::exit(1);
  }
  sys().deleteFile(marker.c_str());
}

bool oneAfterAnother(const std::vector<std::string>& paths) {
  for (const std::string& path : paths) {
    SysHandle file = sys().createFile(path.c_str(), kGenericWrite, kOpenExisting);
    bool flushed = file != kInvalidHandle && sys().flushFile(file);
    if (!sys().closeHandle(file) || !flushed) return false;
  }
  return true;
}

bool together(const std::vector<std::string>& paths) {
  std::size_t failedAt = 0;
  return sys().flushFiles(paths, &failedAt);
}

double median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  const std::size_t n = values.size();
  return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: flush_bench SCRATCH_FOLDER [REPETITIONS]\n");
    return 2;
  }
  const std::string scratch = argv[1];
  const int repetitions = argc > 2 ? std::atoi(argv[2]) : 5;
  std::printf("| files | bytes each | one after another | flushFiles | ratio (least to most) |\n");
  std::printf("| --- | --- | --- | --- | --- |\n");
  for (const Case& c : kCases) {
    const std::string folder = scratch + "/" + c.name;
    sys().createFolder(folder.c_str());
    std::vector<std::string> paths;
    for (std::size_t i = 0; i < c.files; ++i)
      paths.push_back(folder + "/f" + std::to_string(i) + ".c");
    const std::string bytes(c.bytesEach, 'x');
    const std::string marker = folder + "/settle.txt";
    std::vector<double> sequential, joint, ratios;
    for (int r = 0; r < repetitions; ++r) {
      for (int turn = 0; turn < 2; ++turn) {
        const bool jointNow = (turn + r) % 2 == 1;
        settle(paths, marker);
        writeAll(paths, bytes);
        const auto start = std::chrono::steady_clock::now();
        const bool ok = jointNow ? together(paths) : oneAfterAnother(paths);
        const std::chrono::duration<double, std::milli> took =
            std::chrono::steady_clock::now() - start;
        if (!ok) {
          std::fprintf(stderr, "a flush failed in %s\n", folder.c_str());
          return 1;
        }
        (jointNow ? joint : sequential).push_back(took.count());
      }
      ratios.push_back(joint.back() / sequential.back());
    }
    std::printf("| %zu | %zu | %.1f ms | %.1f ms | %.2f (%.2f to %.2f) |\n", c.files, c.bytesEach,
                median(sequential), median(joint), median(ratios),
                *std::min_element(ratios.begin(), ratios.end()),
                *std::max_element(ratios.begin(), ratios.end()));
    deleteAll(paths);
    sys().removeFolder(folder.c_str());
  }
  return 0;
}
