#include <iostream>
#include <string>
#include <vector>

#ifdef __linux__
#include <malloc.h>
#include <sys/mman.h>

#include <cstdint>
#include <cstdlib>
#endif

#include "LxApp.h"
#include "LxFile.h"

namespace {

// A run starts by building the dictionary's look-ups: tens of thousands of
// small items and their hash tables, some megabytes written once. On 4 KiB
// pages every first touch of that memory is a page fault, and the faults
// were half of the start-up, which is a large share of a short run. So the
// heap is grown once, asked to be backed by 2 MiB pages where the kernel
// allows it, and kept: the look-ups are then built in a few large pages.
// Memory that is never touched is never backed; what is touched is backed
// 2 MiB at a time, a few MiB more than small pages would hold at most, and
// freed memory stays in the process for the next use.
void PrepareHeap() {
#ifdef __linux__
  constexpr std::size_t kHeapBytes = std::size_t{16} << 20;
  // Large tables come from the prepared heap instead of mappings of their
  // own, and the heap is not given back between a run's allocations.
  mallopt(M_MMAP_THRESHOLD, static_cast<int>(2 * kHeapBytes));
  mallopt(M_TRIM_THRESHOLD, static_cast<int>(4 * kHeapBytes));
  void* block = std::malloc(kHeapBytes);
  if (block == nullptr) return;
  constexpr std::uintptr_t kPage = 4096;
  const auto from = (reinterpret_cast<std::uintptr_t>(block) + kPage - 1) & ~(kPage - 1);
  const auto to = (reinterpret_cast<std::uintptr_t>(block) + kHeapBytes) & ~(kPage - 1);
  // Without transparent huge pages this fails and the heap stays as it was.
  madvise(reinterpret_cast<void*>(from), to - from, MADV_HUGEPAGE);
  std::free(block);
#endif
}

}  // namespace

int main(int argc, char** argv) {
  PrepareHeap();
  std::ios::sync_with_stdio(false);
  // An interrupted run leaves no temporary output file behind.
  lx::InstallTempFileCleanup();
  const std::vector<std::string> args(argv + 1, argv + argc);
  return lxtool::RunLx(args, std::cout, std::cerr);
}
