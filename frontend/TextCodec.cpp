#include "TextCodec.h"

#include <utf8proc.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <utility>

#include "LxCodePage.h"

namespace lxfront {

namespace {

bool IsAscii(std::string_view s) {
  // Eight bytes at a time: a high bit anywhere means a byte above 0x7F.
  std::size_t i = 0;
  for (; i + 8 <= s.size(); i += 8) {
    std::uint64_t word;
    std::memcpy(&word, s.data() + i, 8);
    if (word & 0x8080808080808080ULL) return false;
  }
  for (; i < s.size(); ++i)
    if (static_cast<unsigned char>(s[i]) >= 0x80) return false;
  return true;
}

// The code points of the code page's bytes 0x80 to 0x9F; from 0xA0 on, a byte
// is its own code point. Taken from the engine's conversion, so the two agree.
const std::array<utf8proc_int32_t, 32>& HighControls() {
  static const std::array<utf8proc_int32_t, 32> table = [] {
    std::array<utf8proc_int32_t, 32> t{};
    for (int b = 0; b < 32; ++b) {
      const std::string utf8 = lx::AnsiToUtf8(std::string(1, static_cast<char>(0x80 + b)));
      utf8proc_int32_t cp = -1;
      utf8proc_iterate(reinterpret_cast<const utf8proc_uint8_t*>(utf8.data()),
                       static_cast<utf8proc_ssize_t>(utf8.size()), &cp);
      t[static_cast<std::size_t>(b)] = cp;
    }
    return t;
  }();
  return table;
}

// The code-page byte of a code point, or 0 when the code page lacks it.
unsigned char CodePageByte(utf8proc_int32_t cp) {
  if (cp > 0 && cp < 0x80) return static_cast<unsigned char>(cp);
  if (cp >= 0xA0 && cp <= 0xFF) return static_cast<unsigned char>(cp);
  const auto& high = HighControls();
  for (std::size_t b = 0; b < high.size(); ++b)
    if (high[b] == cp) return static_cast<unsigned char>(0x80 + b);
  return 0;
}

// Letters that Unicode does not decompose, with the spelling readers expect.
constexpr std::pair<utf8proc_int32_t, const char*> kNoDecomposition[] = {
    {0x0110, "D"}, {0x0111, "d"}, {0x0126, "H"}, {0x0127, "h"}, {0x0131, "i"}, {0x0138, "k"},
    {0x0141, "L"}, {0x0142, "l"}, {0x014A, "N"}, {0x014B, "n"}, {0x0166, "T"}, {0x0167, "t"},
    {0x0180, "b"}, {0x0189, "D"}, {0x018F, "E"}, {0x0197, "I"}, {0x019A, "l"}, {0x01E4, "G"},
    {0x01E5, "g"}, {0x0237, "j"}, {0x0243, "B"}, {0x0259, "e"}, {0x2010, "-"}, {0x2011, "-"},
    {0x2212, "-"}, {0x2032, "'"}, {0x2033, "\""}};

// Appends cp in the code page's letters; false when there is no spelling.
bool Transliterate(utf8proc_int32_t cp, std::string& out) {
  for (const auto& [from, to] : kNoDecomposition) {
    if (from == cp) {
      out += to;
      return true;
    }
  }
  utf8proc_int32_t parts[16];
  int boundclass = 0;
  const utf8proc_ssize_t n =
      utf8proc_decompose_char(cp, parts, 16,
                              static_cast<utf8proc_option_t>(UTF8PROC_DECOMPOSE | UTF8PROC_COMPAT |
                                                             UTF8PROC_STRIPMARK | UTF8PROC_IGNORE),
                              &boundclass);
  if (n < 0 || n > 16) return false;
  // A mark or an invisible character on its own: dropped, its base letter stays.
  if (n == 0) return true;
  const std::size_t before = out.size();
  for (utf8proc_ssize_t i = 0; i < n; ++i) {
    if (parts[i] == cp) break;
    const unsigned char b = CodePageByte(parts[i]);
    if (b == 0) {
      out.resize(before);
      return false;
    }
    out += static_cast<char>(b);
  }
  if (out.size() == before) return false;
  return true;
}

// Reads bytes as UTF-8, calling text(run) for each run of ASCII,
// character(cp, sequence) for each well-formed multi-byte character and
// invalid(byte) for each byte that does not start one (decoding goes on at the
// next byte).
template <typename Text, typename Character, typename Invalid>
void DecodeUtf8(std::string_view bytes, Text text, Character character, Invalid invalid) {
  const auto* p = reinterpret_cast<const utf8proc_uint8_t*>(bytes.data());
  std::size_t i = 0;
  while (i < bytes.size()) {
    std::size_t ascii = i;
    while (ascii < bytes.size() && static_cast<unsigned char>(bytes[ascii]) < 0x80) ++ascii;
    if (ascii > i) {
      text(bytes.substr(i, ascii - i));
      i = ascii;
      continue;
    }
    utf8proc_int32_t cp = -1;
    const utf8proc_ssize_t len =
        utf8proc_iterate(p + i, static_cast<utf8proc_ssize_t>(bytes.size() - i), &cp);
    if (len <= 0 || cp < 0) {
      invalid(static_cast<unsigned char>(bytes[i]));
      ++i;
      continue;
    }
    character(cp, bytes.substr(i, static_cast<std::size_t>(len)));
    i += static_cast<std::size_t>(len);
  }
}

}  // namespace

namespace {

// Printable ASCII only (no byte below 0x20, a NUL among them, or above 0x7F),
// eight bytes at a time: the text of nearly every line, which then needs no
// work at all.
bool IsPlainAscii(std::string_view s) {
  constexpr std::uint64_t kOnes = 0x0101010101010101ULL, kHigh = 0x8080808080808080ULL;
  std::size_t i = 0;
  for (; i + 8 <= s.size(); i += 8) {
    std::uint64_t w;
    std::memcpy(&w, s.data() + i, 8);
    // A byte below 0x20 borrows into its high bit; one above 0x7F has it.
    if ((w | (w - kOnes * 0x20)) & kHigh) return false;
  }
  for (; i < s.size(); ++i) {
    const auto c = static_cast<unsigned char>(s[i]);
    if (c < 0x20 || c >= 0x80) return false;
  }
  return true;
}

// A tab or line break inside a field separates words as a blank does (the
// parsers split only at blanks).
void BreaksToBlanks(std::string& s) {
  for (char& c : s)
    if (c == '\t' || c == '\n' || c == '\r') c = ' ';
}

// A character that is no letter, digit or mark of any script: the symbol
// categories, an enclosing mark (the ring of a keycap), and the invisible parts of
// an emoji sequence (the zero-width joiner, variation selectors, tags).
bool IsSymbol(utf8proc_int32_t cp) {
  if (cp == 0x200D || (cp >= 0xFE00 && cp <= 0xFE0F) || (cp >= 0xE0020 && cp <= 0xE007F))
    return true;
  switch (utf8proc_category(cp)) {
    case UTF8PROC_CATEGORY_SM:
    case UTF8PROC_CATEGORY_SC:
    case UTF8PROC_CATEGORY_SK:
    case UTF8PROC_CATEGORY_SO:
    case UTF8PROC_CATEGORY_ME:
      return true;
    default:
      return false;
  }
}

}  // namespace

std::uint8_t ToEngineText(std::string_view utf8, std::string& out, SymbolText symbols) {
  if (IsPlainAscii(utf8)) {
    out.assign(utf8);
    return 0;
  }
  out.clear();
  std::uint8_t flags = 0;
  DecodeUtf8(
      utf8,
      [&](std::string_view ascii) {
        const std::size_t from = out.size();
        out += ascii;
        for (auto it = std::find(out.begin() + static_cast<std::ptrdiff_t>(from), out.end(), '\0');
             it != out.end(); it = std::find(it, out.end(), '\0')) {
          *it = ' ';
          flags |= kTextNul;
        }
      },
      [&](utf8proc_int32_t cp, std::string_view) {
        if (const unsigned char b = CodePageByte(cp)) {
          out += static_cast<char>(b);
        } else if (Transliterate(cp, out)) {
          flags |= kTextTransliterated;
        } else {
          out += symbols == SymbolText::Blank && IsSymbol(cp) ? ' ' : '?';
          flags |= kTextReplaced;
        }
      },
      [&](unsigned char byte) {
        // Not UTF-8: this one byte is the code page's character.
        out += static_cast<char>(byte);
        flags |= kTextInvalidUtf8;
      });
  BreaksToBlanks(out);
  return flags;
}

void FromEngineText(std::string_view engine, std::string& out) {
  if (IsAscii(engine)) {
    out.assign(engine);
    return;
  }
  out = lx::AnsiToUtf8(engine);
}

std::string_view EngineTextAsUtf8(std::string_view engine, std::string& out) {
  if (IsAscii(engine)) return engine;
  out = lx::AnsiToUtf8(engine);
  return out;
}

bool RepairUtf8(std::string_view bytes, std::string& out) {
  out.clear();
  if (IsAscii(bytes)) {
    out.assign(bytes);
    return true;
  }
  bool valid = true;
  DecodeUtf8(
      bytes, [&](std::string_view ascii) { out += ascii; },
      [&](utf8proc_int32_t, std::string_view sequence) { out += sequence; },
      [&](unsigned char byte) {
        valid = false;
        out += lx::AnsiToUtf8(std::string_view(reinterpret_cast<const char*>(&byte), 1));
      });
  return valid;
}

std::string_view AsValidUtf8(std::string_view bytes, std::string& out) {
  if (IsAscii(bytes) || RepairUtf8(bytes, out)) return bytes;
  return out;
}

const char* TextFlagName(TextFlag flag) {
  switch (flag) {
    case kTextTransliterated:
      return "transliterated";
    case kTextReplaced:
      return "replaced";
    case kTextInvalidUtf8:
      return "invalid_utf8";
    case kTextNul:
      return "nul";
  }
  return "";
}

}  // namespace lxfront
