// Shared pieces of the fuzz targets: the dictionary the parsers load (built
// once per process from the dictionary source in data/dictionary, so the
// parsers meet every real entry), a scratch file per process, and a reader of
// option bytes taken from the front of an input.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace lxfuzz {

// Path of the full dictionary, written at the first call.
const std::string& DefaultDictionary();

// A file of this process in the temporary folder, holding bytes.
const std::string& WriteScratch(std::string_view bytes, std::string_view name = "input");

// Takes option bytes from the front of the input; 0 once it is used up.
class Options {
 public:
  Options(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}
  std::uint8_t Byte() {
    if (size_ == 0) return 0;
    --size_;
    return *data_++;
  }
  std::string_view Rest() const { return {reinterpret_cast<const char*>(data_), size_}; }

 private:
  const std::uint8_t* data_;
  std::size_t size_;
};

}  // namespace lxfuzz
