// Text helpers shared by the name parser's units (LxName.cpp, the strict
// stages in LxNameStrict.cpp and the extended steps in LxNameExtended.cpp).
// Internal to the engine: not part of the parser's interface.
#pragma once

#include <algorithm>
#include <string_view>

#include "LxTypes.h"
#include "LxUtils.h"

namespace lx::name_text {

// The kinds of byte the extended steps act on: a tab or a slash may break a
// word, a symbol is no letter of a name, a comma or an opening mark gives a
// word a mark and so may a period (dotted initials), an accented letter may
// fold in a look-up, a hyphen may join the words of a title.
enum LineByte : std::uint8_t {
  kBreaking = 1,
  kSymbol = 2,
  kMarking = 4,
  kAccented = 8,
  kPeriod = 16,
  kHyphen = 32
};

// Parts are joined with blanks, so only blanks need trimming at either end.
inline std::string_view TrimBlanksAtEnds(std::string_view s) {
  while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
  while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
  return s;
}

// Appends what TrimBlanksAtEnds gives for a + " " + b, for a and b without
// blanks at their ends: the blank only between two texts.
inline void AppendJoined(Str255& out, std::string_view a, std::string_view b) {
  out += a;
  if (!a.empty() && !b.empty()) out += ' ';
  out += b;
}

// The joins of Spanish and Portuguese double last names (VELASQUEZ Y GARCIA).
inline bool IsLastNameJoin(std::string_view w) {
  return w == "Y" || w == "E";
}

// Letters each followed by a period, at least two (J.R., A.B.C., D.E).
inline bool IsDottedInitials(std::string_view raw) {
  int letters = 0;
  for (std::size_t i = 0; i < raw.size(); i += 2) {
    if (!IsLatinLetter(raw[i])) return false;
    if (i + 1 < raw.size() && raw[i + 1] != '.') return false;
    ++letters;
  }
  return letters >= 2;
}

// The mark that closes a nickname opened by c, or 0 when c opens none.
inline char ClosingMark(char c) {
  switch (static_cast<unsigned char>(c)) {
    case '"':
      return '"';
    case '\'':
      return '\'';
    case '(':
      return ')';
    case '[':
      return ']';
    case 0x91:  // Windows-1252 left single quotation mark
      return static_cast<char>(0x92);
    case 0x93:  // Windows-1252 left double quotation mark
      return static_cast<char>(0x94);
    default:
      return 0;
  }
}

inline bool HasAccentedLetter(std::string_view w) {
  // Accented letters lie above 127, where most words have no byte at all.
  bool high = false;
  for (std::size_t i = 0; i < w.size(); i += 8)
    high = high || HasHighByte(LoadUpToEight(w.data() + i, std::min<std::size_t>(8, w.size() - i)));
  if (!high) return false;
  for (char c : w)
    if (static_cast<unsigned char>(c) >= 0x80 && IsAccentedLetter(c)) return true;
  return false;
}

}  // namespace lx::name_text
