// Parse results in a compact byte form, so that a batch can be parsed with
// Python's lock released and turned into Python objects afterwards.
//
// A result is a flags byte followed by the fields its kind defines, each a
// length byte and that many bytes of engine text (every field is at most 255
// characters), or a plain byte for codes. Reading must follow the order of
// writing; the buffer keeps its storage across Clear().
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace lexorin {

class ResultBuffer {
 public:
  void Clear() { bytes_.clear(); }
  void Byte(std::uint8_t b) { bytes_.push_back(static_cast<char>(b)); }
  void Text(std::string_view s) {
    const std::size_t n = s.size() < 255 ? s.size() : 255;
    bytes_.push_back(static_cast<char>(n));
    bytes_.append(s.data(), n);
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
  std::string_view Text() {
    const std::size_t n = Byte();
    const std::string_view s = bytes_.substr(pos_, n);
    pos_ += n;
    return s;
  }

 private:
  std::string_view bytes_;
  std::size_t pos_ = 0;
};

}  // namespace lexorin
