// The pieces of JSON string writing that the writers inline: texts are read
// a word at a time, and a byte is looked at alone only when its word needs
// more than a copy.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

namespace lxfront::jsontext {

// The UTF-8 spelling of each byte of the engine's code page from 0x80 on
// (its length first).
using Utf8Spelling = std::array<char, 4>;
const std::array<Utf8Spelling, 128>& HighBytesAsUtf8();

// Writes b as a JSON escape at p; returns where the escape ends.
char* PutEscaped(char* p, unsigned char b);

// Whether any byte of a word (four or eight bytes) needs more than a copy in
// a JSON string: a control character, a quote, a backslash, or a byte above
// 0x7F (a UTF-8 sequence to look at, or engine text to convert).
template <typename Word>
inline bool NeedsWork(Word w) {
  constexpr Word kOnes = static_cast<Word>(~Word{0}) / 0xFF, kHigh = kOnes * 0x80;
  // A high bit for some byte below n (n <= 0x80); exact as to whether any is.
  const auto anyBelow = [](Word v, Word n) { return (v - kOnes * n) & ~v & kHigh; };
  return ((w & kHigh) | anyBelow(w, 0x20) | anyBelow(w ^ (kOnes * '"'), 1) |
          anyBelow(w ^ (kOnes * '\\'), 1)) != 0;
}

template <typename Word>
inline Word Load(const char* p) {
  Word w;
  std::memcpy(&w, p, sizeof w);
  return w;
}

inline constexpr std::size_t kMaxJsonBytesPerByte = 6;

// The bytes that go into a JSON string as they are: printable ASCII but the
// quote and the backslash, and (in UTF-8 text) every byte from 0x80 on.
template <bool kEngine>
inline constexpr std::array<bool, 256> kPlainJson = [] {
  std::array<bool, 256> plain{};
  for (int b = 0x20; b < 0x100; ++b)
    plain[static_cast<std::size_t>(b)] = b != '"' && b != '\\' && (!kEngine || b < 0x80);
  return plain;
}();

// Writes s as a JSON string at p, which has room for kMaxJsonBytesPerByte
// bytes per byte of s and two more: UTF-8 as it is, or (engine) single-byte
// text converted. Bytes that need nothing are copied eight at a time.
template <bool kEngine>
inline char* PutJson(char* p, std::string_view s) {
  *p++ = '"';
  const char* in = s.data();
  const char* const end = in + s.size();
  // Most texts need nothing: whole blocks of eight, then the last bytes in a
  // read that overlaps what was copied (or, for texts shorter than eight, two
  // overlapping reads of four), so that no byte is looked at alone.
  while (end - in >= 8 && !NeedsWork(Load<std::uint64_t>(in))) {
    std::memcpy(p, in, 8);
    p += 8;
    in += 8;
  }
  const std::size_t rest = static_cast<std::size_t>(end - in);
  if (rest > 0 && rest < 8) {
    if (s.size() >= 8) {
      // The bytes before in were copied as they are, so they may be again.
      const auto w = Load<std::uint64_t>(end - 8);
      if (!NeedsWork(w)) {
        std::memcpy(p + rest - 8, &w, 8);
        p += rest;
        in = end;
      }
    } else if (rest >= 4) {
      const auto head = Load<std::uint32_t>(in), tail = Load<std::uint32_t>(end - 4);
      if (!NeedsWork(head) && !NeedsWork(tail)) {
        std::memcpy(p, &head, 4);
        std::memcpy(p + rest - 4, &tail, 4);
        p += rest;
        in = end;
      }
    }
  }
  while (in < end) {
    if (end - in >= 8) {
      const auto w = Load<std::uint64_t>(in);
      if (!NeedsWork(w)) {
        std::memcpy(p, &w, 8);
        p += 8;
        in += 8;
        continue;
      }
    }
    const auto b = static_cast<unsigned char>(*in++);
    if (kPlainJson<kEngine>[b]) {
      *p++ = static_cast<char>(b);
    } else if (kEngine && b >= 0x80) {
      const Utf8Spelling& u = HighBytesAsUtf8()[b - 0x80];
      std::memcpy(p, u.data() + 1, 3);
      p += u[0];
    } else {
      p = PutEscaped(p, b);
    }
  }
  *p++ = '"';
  return p;
}

// The room a JSON string of s may take.
inline std::size_t JsonRoom(std::string_view s) {
  return s.size() * kMaxJsonBytesPerByte + 2;
}

}  // namespace lxfront::jsontext
