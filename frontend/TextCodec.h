// The text layer between files (UTF-8) and the engine (single-byte
// Windows-1252 text), shared by lx and every other front end that must treat
// text exactly as lx does.
//
// Towards the engine, no byte sequence loses text: each well-formed UTF-8
// character becomes its code-page byte when there is one; else it is
// transliterated (compatibility decomposition with the marks stripped, then a
// short table for letters without a decomposition such as Ł, Đ, ı); else it
// becomes "?". A byte that does not start a well-formed UTF-8 sequence is read
// as a Windows-1252 byte on its own, and decoding goes on at the next byte.
// Each of these steps sets a flag, so a caller can tell the user.
//
// A NUL character is a word break: it becomes a blank, flagged "nul". The
// parsers read C strings, so a NUL passed on would silently end the text
// there; every front end that reaches the engine through this codec (lx,
// Python, the database) treats it this way.
//
// Both directions are pure functions without state; they are safe on any
// number of threads at once. Plain ASCII passes without any work.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace lxfront {

// What happened to a text on its way to the engine (bits).
enum TextFlag : std::uint8_t {
  kTextTransliterated = 1,  // a character was written with the code page's letters
  kTextReplaced = 2,        // a character had no such spelling and became "?"
  kTextInvalidUtf8 = 4,     // bytes that are not UTF-8 were read as Windows-1252
  kTextNul = 8,             // a NUL character became a blank
};

// What a character with no spelling in the code page becomes when it is a
// symbol rather than a letter (an emoji and its joiners, a dingbat, a math
// sign): the "?" every character without a spelling becomes, or a blank, for
// the parsers that take no symbol as part of what they read. Either way the
// text is flagged kTextReplaced.
enum class SymbolText : std::uint8_t { Question, Blank };

// Every flag, in the order front ends list them.
inline constexpr TextFlag kTextFlags[] = {kTextTransliterated, kTextReplaced, kTextInvalidUtf8,
                                          kTextNul};

// Converts text to the engine's code page into out (replacing its content);
// returns the TextFlag bits of what the conversion did. A tab or line break
// becomes a blank: the parsers take it as the word break it is.
std::uint8_t ToEngineText(std::string_view utf8, std::string& out,
                          SymbolText symbols = SymbolText::Question);

// The engine's text as UTF-8, into out (replacing its content).
void FromEngineText(std::string_view engine, std::string& out);
// The same without a copy for plain ASCII: engine itself, else out converted.
std::string_view EngineTextAsUtf8(std::string_view engine, std::string& out);

// Valid UTF-8 for any bytes: well-formed sequences stay as they are, every
// other byte is read as Windows-1252. True when the text was valid already.
bool RepairUtf8(std::string_view bytes, std::string& out);

// The same without a copy when bytes are valid already.
std::string_view AsValidUtf8(std::string_view bytes, std::string& out);

// The flags' names as written in lx's output: "transliterated", "replaced",
// "invalid_utf8", "nul".
const char* TextFlagName(TextFlag flag);

}  // namespace lxfront
