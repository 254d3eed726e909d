/*
 * Implements the shared string helpers over single-byte text: folding accented letters to
 * capitals, trimming, digit and mask tests, padding, dropping or collapsing characters, proper
 * casing and recognising generation numerals. Results are built in a Str255, so anything past 255
 * characters is cut rather than failing. Trim tests bytes 0 to 32 itself, and PadLeft, PadRight,
 * CollapseBlanks and ProperCase trim their input with it first.
 */
#include "LxUtils.h"

#include <algorithm>

namespace lx {

char FoldAccent(char c) {
  // Windows-1252 0xC0..0xFF, capitals and small letters alike.
  static constexpr char kBase[64 + 1] =
      "AAAAAA\xC6"
      "CEEEEIIII\xD0NOOOOO\xD7OUUUUY\xDE\xDF"
      "AAAAAA\xC6"
      "CEEEEIIII\xD0NOOOOO\xF7OUUUUY\xDEY";
  const auto u = static_cast<unsigned char>(c);
  // u - 0xC0 lies in 0..63, inside kBase's 64 entries; an entry that is not an ASCII letter goes
  // through UpCaseLatin instead of being returned as it is.
  if (u >= 0xC0) {
    const char base = kBase[u - 0xC0];
    return IsAsciiLetter(base) ? base : UpCaseLatin(base);
  }
  switch (u) {
    case 0x8A:
    case 0x9A:
      return 'S';
    case 0x8E:
    case 0x9E:
      return 'Z';
    case 0x9F:
      return 'Y';
    default:
      return UpCase(c);
  }
}

namespace {
constexpr bool IsBlankOrControl(char c) {
  return static_cast<unsigned char>(c) <= 32;
}
}  // namespace

std::string_view Trim(std::string_view s) {
  while (!s.empty() && IsBlankOrControl(s.front())) s.remove_prefix(1);
  while (!s.empty() && IsBlankOrControl(s.back())) s.remove_suffix(1);
  return s;
}

bool HasDigit(std::string_view s) {
  return std::any_of(s.begin(), s.end(), IsDigit);
}

bool IsAllDigits(std::string_view s) {
  return !s.empty() && std::all_of(s.begin(), s.end(), IsDigit);
}

bool IsDigitsOrDash(std::string_view s) {
  return !s.empty() &&
         std::all_of(s.begin(), s.end(), [](char c) { return IsDigit(c) || c == '-'; });
}

bool MatchesMask(std::string_view s, std::string_view mask) {
  for (std::size_t i = 0; i < mask.size(); ++i) {
    const char m = mask[i];
    if (m != '9' && m != 'A' && m != 'X') continue;
    // Example: mask "99-A" against "12-" passes positions 0 and 1, skips the '-', then fails at 3
    // because s has only three characters.
    if (i >= s.size()) return false;
    const char c = s[i];
    const bool ok = m == '9'   ? IsDigit(c)
                    : m == 'A' ? IsAsciiLetter(c)
                               : IsAsciiLetter(c) || IsDigit(c);
    if (!ok) return false;
  }
  return true;
}

Str255 RepeatChar(char c, int n) {
  Str255 r;
  if (n > 0) r.append(static_cast<std::size_t>(n), c);
  return r;
}

Str255 PadLeft(char fill, std::string_view s, int width) {
  const std::string_view t = Trim(s);
  // pad can be negative; RepeatChar gives nothing for n <= 0, so "12345" at width 3 stays "12345".
  const int pad = width - static_cast<int>(t.size());
  Str255 r = RepeatChar(fill, pad);
  r.append(t);
  return r;
}

Str255 PadRight(char fill, std::string_view s, int width) {
  const std::string_view t = Trim(s);
  // A negative width yields an empty string; "abcde" at width 3 is cut to "abc".
  if (width < 0) width = 0;
  if (static_cast<int>(t.size()) > width)
    return Str255(t.substr(0, static_cast<std::size_t>(width)));
  Str255 r(t);
  r.append(static_cast<std::size_t>(width) - t.size(), fill);
  return r;
}

Str255 RemoveChars(std::string_view s, const CharSet& set) {
  Str255 r;
  for (char c : s)
    if (!set.contains(c)) r.push_back(c);
  return r;
}

Str255 CollapseBlanks(std::string_view s) {
  Str255 r;
  for (char c : Trim(s)) {
    // Only spaces collapse; tabs and other control bytes inside the text are kept, as Trim removes
    // them only at the ends.
    if (c == ' ' && !r.empty() && r.back() == ' ') continue;
    r.push_back(c);
  }
  return r;
}

Str255 ProperCase(std::string_view s) {
  Str255 r(Trim(s));
  for (char& c : r) c = LowCase(c);
  if (r.empty()) return r;
  r[0] = UpCase(r[0]);
  // Digits count as non-letters, so "3RD" is lowered to "3rd" and then gives "3Rd".
  for (std::size_t i = 0; i + 1 < r.size(); ++i)
    if (!IsAsciiLetter(r[i])) r[i + 1] = UpCase(r[i + 1]);
  return r;
}

bool IsGenerationNumeral(std::string_view w) {
  if (w.size() < 2 || w.size() > 12) return false;
  // Hundreds (C up to three times), tens, then units, each in its one
  // written form: for tens XC, XL, or L followed by up to three X; for units
  // IX, IV, or V followed by up to three I.
  std::size_t p = 0;
  // Past the end at gives NUL, which matches no numeral letter, so the lookaheads need no bounds
  // checks of their own.
  const auto at = [&](std::size_t k) { return p + k < w.size() ? UpCase(w[p + k]) : '\0'; };
  int value = 0;
  bool large = false;  // an L or a C
  for (int n = 0; n < 3 && at(0) == 'C'; ++n, ++p) {
    value += 100;
    large = true;
  }
  const auto digit = [&](char one, char five, char ten, int unit) {
    if (at(0) == one && (at(1) == ten || at(1) == five)) {
      value += (at(1) == ten ? 9 : 4) * unit;
      large = large || five == 'L' || ten == 'C';
      p += 2;
      return;
    }
    if (at(0) == five) {
      value += 5 * unit;
      large = large || five == 'L';
      ++p;
    }
    for (int n = 0; n < 3 && at(0) == one; ++n, ++p) value += unit;
  };
  // Example: "XIV" takes X at tens (value 10, p = 1), then IV at units (14, p = 3): every letter
  // is read and there is no L or C, so true. "LI" reaches 51 but has two letters and an L, so
  // false.
  digit('X', 'L', 'C', 10);
  digit('I', 'V', 'X', 1);
  // With an L or a C a numeral of two letters is a name (LI, XL).
  return p == w.size() && value >= 2 && (!large || w.size() >= 3);
}

}  // namespace lx
