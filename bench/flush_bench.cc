// The flushes of a folder copy's files, timed through the platform layer:
// one file after another (each opened, flushed and closed, as the tool once
// did) against one flushFiles call. Built for each system, so that the same
// program measures the POSIX backend natively and the Win32 backend under
// Wine. Before each timing every file is written again, so that each has
// bytes to put on the medium; the two ways take turns, and the figures are
// medians.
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

// The three whole-run cases of bench/whole_run.py.
const Case kCases[] = {
    {"typical", 30, 64 * 1000},
    {"big", 2000, 100 * 1000},
    {"many", 10000, 1000},
};

void writeAll(const std::vector<std::string>& paths, const std::string& bytes) {
  for (const std::string& path : paths) {
    SysHandle file = sys().createFile(path.c_str(), kGenericWrite, kCreateAlways);
    std::uint32_t done = 0;
    if (file == kInvalidHandle ||
        !sys().writeFile(file, bytes.data(), static_cast<std::uint32_t>(bytes.size()), &done)) {
      std::fprintf(stderr, "cannot write %s\n", path.c_str());
      std::exit(1);
    }
    sys().closeHandle(file);
  }
}

bool oneAfterAnother(const std::vector<std::string>& paths) {
  for (const std::string& path : paths) {
    SysHandle file = sys().createFile(path.c_str(), kGenericRead | kGenericWrite, kOpenAlways);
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
  std::printf("| files | bytes each | one after another | flushFiles | ratio |\n");
  std::printf("| --- | --- | --- | --- | --- |\n");
  for (const Case& c : kCases) {
    const std::string folder = scratch + "/" + c.name;
    sys().createFolder(folder.c_str());
    std::vector<std::string> paths;
    for (std::size_t i = 0; i < c.files; ++i)
      paths.push_back(folder + "/f" + std::to_string(i) + ".c");
    const std::string bytes(c.bytesEach, 'x');
    std::vector<double> sequential, joint;
    for (int r = 0; r < repetitions; ++r) {
      for (int turn = 0; turn < 2; ++turn) {
        const bool jointNow = (turn + r) % 2 == 1;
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
    }
    const double one = median(sequential), all = median(joint);
    std::printf("| %zu | %zu | %.1f ms | %.1f ms | %.2f |\n", c.files, c.bytesEach, one, all,
                all / one);
    for (const std::string& path : paths) sys().deleteFile(path.c_str());
    sys().removeFolder(folder.c_str());
  }
  return 0;
}
