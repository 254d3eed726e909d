// Parse results in a compact byte form, so that a batch can be parsed with
// Python's lock released and turned into Python objects afterwards.
//
// A result is a flags byte followed by the fields its kind defines, each a
// size and that many bytes of engine text, or a plain byte for codes. A size
// is one byte below 255, else 255 and four bytes: fields fit in one byte, and
// a longer flag or a long list of them is kept whole, as lx writes it.
// Reading must follow the order of writing; the buffer keeps its storage
// across Clear().
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

namespace lexorin {

class ResultBuffer {
 public:
  void Clear() { bytes_.clear(); }
  void Byte(std::uint8_t b) { bytes_.push_back(static_cast<char>(b)); }
  void Size(std::size_t n) {
    if (n < 255) return Byte(static_cast<std::uint8_t>(n));
    Byte(255);
    const auto wide = static_cast<std::uint32_t>(n);
    bytes_.append(reinterpret_cast<const char*>(&wide), sizeof wide);
  }
  void Text(std::string_view s) {
    Size(s.size());
    bytes_.append(s.data(), s.size());
  }
  std::string_view View() const { return bytes_; }

 private:
  std::string bytes_;
};

class ResultReader {
 public:
  explicit ResultReader(std::string_view bytes) : bytes_(bytes) {}
  bool AtEnd() const { return pos_ >= bytes_.size(); }
  std::uint8_t Byte() { return static_cast<std::uint8_t>(bytes_[pos_++]); }
  std::size_t Size() {
    const std::uint8_t n = Byte();
    if (n < 255) return n;
    std::uint32_t wide = 0;
    std::memcpy(&wide, bytes_.data() + pos_, sizeof wide);
    pos_ += sizeof wide;
    return wide;
  }
  std::string_view Text() {
    const std::size_t n = Size();
    const std::string_view s = bytes_.substr(pos_, n);
    pos_ += n;
    return s;
  }

 private:
  std::string_view bytes_;
  std::size_t pos_ = 0;
};

}  // namespace lexorin
