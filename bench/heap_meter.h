// Counts the heap the program holds, through the global allocation
// functions, to report the peak while a piece of work runs.
#ifndef HWSDUP_BENCH_HEAP_METER_H
#define HWSDUP_BENCH_HEAP_METER_H

#include <cstddef>

namespace hwsdup {

// Starts a new peak from the heap held now.
void resetHeapPeak();
// The most heap held since resetHeapPeak, above what was held then.
std::size_t heapPeakSinceReset();

}  // namespace hwsdup

#endif  // HWSDUP_BENCH_HEAP_METER_H
