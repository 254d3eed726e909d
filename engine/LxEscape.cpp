/*
 * Escapes control bytes in text bound for a terminal. A first scan returns text with no control
 * byte and no 0xC2 unchanged. Otherwise bytes are copied one by one: tab, line feed and carriage
 * return become named escapes, and other C0 bytes, DEL and UTF-8 C1 pairs become \xHH.
 */
#include "LxEscape.h"

#include <algorithm>

namespace lx {

namespace {

bool IsControl(unsigned char b) {
  return b < 0x20 || b == 0x7F;
}

// UTF-8 of U+0080 .. U+009F: C2 80 .. C2 9F.
bool IsC1At(std::string_view text, std::size_t i) {
  return static_cast<unsigned char>(text[i]) == 0xC2 && i + 1 < text.size() &&
         static_cast<unsigned char>(text[i + 1]) >= 0x80 &&
         static_cast<unsigned char>(text[i + 1]) <= 0x9F;
}

void AppendHex(std::string& out, unsigned char b) {
  static constexpr char kDigits[] = "0123456789ABCDEF";
  out += "\\x";
  out += kDigits[b >> 4];
  out += kDigits[b & 0xF];
}

}  // namespace

std::string TerminalSafe(std::string_view text) {
  // Most texts hold nothing to escape: they come back as they are.
  const bool clean = std::none_of(text.begin(), text.end(), [](char c) {
    const auto b = static_cast<unsigned char>(c);
    // 0xC2 alone forces the slow path, since it may open a C1 pair; one not followed by 0x80 to
    // 0x9F is still copied unchanged.
    return IsControl(b) || b == 0xC2;
  });
  if (clean) return std::string(text);
  std::string out;
  out.reserve(text.size() + 8);
  for (std::size_t i = 0; i < text.size(); ++i) {
    const auto b = static_cast<unsigned char>(text[i]);
    if (IsC1At(text, i)) {
      // Skips the 0xC2 and writes the second byte, which equals the code point: C2 9B becomes
      // \x9B.
      AppendHex(out, static_cast<unsigned char>(text[++i]));
    } else if (b == '\t') {
      out += "\\t";
    } else if (b == '\n') {
      out += "\\n";
    } else if (b == '\r') {
      out += "\\r";
    } else if (IsControl(b)) {
      AppendHex(out, b);
    } else {
      out += text[i];
    }
  }
  return out;
}

}  // namespace lx
