// Plain string functions the parsers share. "Trim" always means removing
// leading and trailing bytes 0 to 32; letters are ASCII A-Z and a-z, digits
// 0-9; bytes 128 to 255 are neither. Results are short strings: they never
// allocate, and a result longer than 255 characters is cut.
#pragma once

#include <cstdint>
#include <cstring>
#include <string_view>

#include "LxTypes.h"

namespace lx {

constexpr bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}
constexpr bool IsAsciiLetter(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}
constexpr char UpCase(char c) {
  return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 32) : c;
}
constexpr char LowCase(char c) {
  return (c >= 'A' && c <= 'Z') ? static_cast<char>(c + 32) : c;
}

// The accented letters of the engine's code page (Windows-1252), for the
// extended rules. The strict rules know only ASCII letters.
constexpr bool IsAccentedLetter(char c) {
  const auto u = static_cast<unsigned char>(c);
  return (u >= 0xC0 && u != 0xD7 && u != 0xF7) || u == 0x8A || u == 0x8C || u == 0x8E ||
         u == 0x9A || u == 0x9C || u == 0x9E || u == 0x9F;
}
constexpr bool IsLatinLetter(char c) {
  return IsAsciiLetter(c) || IsAccentedLetter(c);
}
// a-z and the accented small letters that have a capital in the code page
// (ß and ÿ's capital Ÿ included; ß has none and stays).
constexpr char UpCaseLatin(char c) {
  const auto u = static_cast<unsigned char>(c);
  if (u >= 0xE0 && u != 0xF7 && u != 0xFF) return static_cast<char>(u - 0x20);
  if (u == 0x9A || u == 0x9C || u == 0x9E) return static_cast<char>(u - 0x10);
  if (u == 0xFF) return static_cast<char>(0x9F);
  return UpCase(c);
}
constexpr char LowCaseLatin(char c) {
  const auto u = static_cast<unsigned char>(c);
  if (u >= 0xC0 && u <= 0xDE && u != 0xD7) return static_cast<char>(u + 0x20);
  if (u == 0x8A || u == 0x8C || u == 0x8E) return static_cast<char>(u + 0x10);
  if (u == 0x9F) return static_cast<char>(0xFF);
  return LowCase(c);
}
// The n (at most 8) bytes at p as LoadEight lays them out, zero-padded,
// reading no byte past them: two overlapping loads from 4 bytes on, and the
// first, middle and last byte below (for 1 to 3 bytes they are all of them).
inline std::uint64_t LoadUpToEight(const char* p, std::size_t n) {
  if (n >= 8) return LoadEight(p);
  if (n >= 4) {
    std::uint32_t lo;
    std::uint32_t hi;
    std::memcpy(&lo, p, 4);
    std::memcpy(&hi, p + n - 4, 4);
    if constexpr (std::endian::native == std::endian::big) {
      lo = __builtin_bswap32(lo);
      hi = __builtin_bswap32(hi);
    }
    // The bytes both loads hold land on the same places.
    return lo | (std::uint64_t{hi} << (8 * (n - 4)));
  }
  if (n == 0) return 0;
  const auto byte = [p](std::size_t i) { return std::uint64_t{static_cast<unsigned char>(p[i])}; };
  return byte(0) | (byte(n / 2) << (8 * (n / 2))) | (byte(n - 1) << (8 * (n - 1)));
}
// UpCase of eight bytes at once: a to z upper-cased, every other byte as it is.
constexpr std::uint64_t UpCaseEight(std::uint64_t x) {
  constexpr std::uint64_t kHigh = 0x8080808080808080ull;
  constexpr std::uint64_t kLow7 = 0x7F7F7F7F7F7F7F7Full;
  const std::uint64_t heptets = x & kLow7;
  const std::uint64_t atLeastA = heptets + 0x1F1F1F1F1F1F1F1Full;  // high bit: >= 'a'
  const std::uint64_t aboveZ = heptets + 0x0505050505050505ull;    // high bit: > 'z'
  const std::uint64_t lower = atLeastA & ~aboveZ & ~x & kHigh;
  return x ^ (lower >> 2);
}
// Whether any of the eight bytes is 128 or above.
constexpr bool HasHighByte(std::uint64_t x) {
  return (x & 0x8080808080808080ull) != 0;
}
// Whether some byte of s is 128 or above, read 8 bytes at a time: most lines
// have none.
inline bool AnyHighByte(std::string_view s) {
  std::uint64_t any = 0;
  std::size_t k = 0;
  for (; k + 8 <= s.size(); k += 8) any |= LoadEight(s.data() + k);
  return HasHighByte(any | LoadUpToEight(s.data() + k, s.size() - k));
}

// The capital ASCII letter an accented letter is written over (É -> E,
// ñ -> N); Æ, Œ, Ð, Þ and ß have none and come back upper-cased. Other bytes
// come back upper-cased as UpCase gives them.
char FoldAccent(char c);

std::string_view Trim(std::string_view s);

bool HasDigit(std::string_view s);
// Non-empty and digits only.
bool IsAllDigits(std::string_view s);
// Non-empty and digits or "-" only.
bool IsDigitsOrDash(std::string_view s);
// Mask "9" needs a digit, "A" a letter, "X" a letter or digit at the same
// position; other mask characters test nothing; a tested position past the end
// of s fails; characters of s past the mask are not tested.
bool MatchesMask(std::string_view s, std::string_view mask);
// trim(s) preceded by fill characters up to width; never cut.
Str255 PadLeft(char fill, std::string_view s, int width);
// trim(s) cut or filled to exactly width characters.
Str255 PadRight(char fill, std::string_view s, int width);
Str255 RepeatChar(char c, int n);
// The characters of s not in set, in order.
Str255 RemoveChars(std::string_view s, const CharSet& set);
// trim(s) with each run of blanks made one blank.
Str255 CollapseBlanks(std::string_view s);
// trim(s) lowered, then the first character and every character following a
// non-letter upper-cased ('JOHN O'NEIL-SMITH' gives 'John O'Neil-Smith').
Str255 ProperCase(std::string_view s);

// Extended rules: a Roman numeral from II to CCCXCIX (either case), the
// generations a name may carry. D and M are left out, and with L or C it
// has three letters or more: else the numerals spell names and
// designations (LI, DIX, MD, XL).
bool IsGenerationNumeral(std::string_view w);

}  // namespace lx
