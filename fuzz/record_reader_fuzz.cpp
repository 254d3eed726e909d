// lx's record reader over any input, in the format the first byte picks:
// every record read until the end, malformed ones reported and skipped; and
// the same input cut into chunks of whole records.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <stdexcept>
#include <string>
#include <vector>

#include "FuzzSupport.h"
#include "RecordReader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  lxfuzz::Options o(data, size);
  const std::uint8_t pick = o.Byte();
  const auto format = static_cast<lxtool::InputFormat>(pick % 3);
  const std::string& path = lxfuzz::WriteScratch(o.Rest(), "records");
  try {
    lxtool::RecordReader reader(std::fopen(path.c_str(), "rb"), format);
    const std::vector<std::string> header = reader.ReadHeader();
    if (pick & 4) reader.ExpectFields(header.size());
    lxtool::InputRecord record;
    for (int guard = 0; guard < 100000; ++guard) {
      try {
        if (!reader.Next(record)) break;
      } catch (const lxtool::RecordError&) {
      }
    }
  } catch (const std::runtime_error&) {
  }
  try {
    lxtool::ChunkReader chunks(std::fopen(path.c_str(), "rb"), format);
    std::string chunk;
    std::size_t total = 0;
    while (chunks.Next(chunk, 1 + (pick >> 3))) total += chunk.size();
    if (total > o.Rest().size()) __builtin_trap();
  } catch (const std::runtime_error&) {
  }
  return 0;
}
