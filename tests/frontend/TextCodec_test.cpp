// The text layer towards the engine: every byte sequence keeps its text, and
// each step that changed a character says so.
#include "TextCodec.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using lxfront::kTextInvalidUtf8;
using lxfront::kTextNul;
using lxfront::kTextReplaced;
using lxfront::kTextTransliterated;

// Each case goes to the engine with ToEngineText and back with FromEngineText, so the expected
// engine text is checked as UTF-8 after the round trip, and the returned flags name every step
// that changed a character.
TEST(TextCodecTest, EveryInputKeepsItsTextAndFlagsWhatChanged) {
  const struct {
    const char* name;
    std::string in;
    std::string engine;  // as UTF-8, for reading
    // The kText* bits joined with |; 0 means no character changed.
    std::uint8_t flags;
  } cases[] = {
      {"ascii", "JOHN SMITH", "JOHN SMITH", 0},
      {"code page letters",
       "Qu\xC3\xA9"
       "bec Stra\xC3\x9F"
       "e",
       "Qu\xC3\xA9"
       "bec Stra\xC3\x9F"
       "e",
       0},
      {"letters without decomposition",
       "\xC5\x81\xC3\x93"
       "D\xC5\xB9",
       "L\xC3\x93"
       "DZ",
       kTextTransliterated},
      {"stacked marks", "Nguy\xE1\xBB\x85n", "Nguyen", kTextTransliterated},
      {"dotless i and stroke d", "Y\xC4\xB1lmaz \xC4\x90uro", "Yilmaz Duro", kTextTransliterated},
      {"a lone combining mark", "Jose\xCC\x81", "Jose", kTextTransliterated},
      {"emoji and CJK", "A \xF0\x9F\x98\x80 \xE4\xB8\xAD", "A ? ?", kTextReplaced},
      {"one invalid byte among valid text",
       "abc \xE2\x9C\x93 d\xE9"
       "f \xC3\xA9",
       "abc ? d\xC3\xA9"
       "f \xC3\xA9",
       kTextReplaced | kTextInvalidUtf8},
      {"a cut sequence at the end", "caf\xC3", "caf\xC3\x83", kTextInvalidUtf8},
      {"an overlong form",
       "a\xC0\xAF"
       "b",
       "a\xC3\x80\xC2\xAF"
       "b",
       kTextInvalidUtf8},
      {"a surrogate", "x\xED\xA0\x80y", "x\xC3\xAD\xC2\xA0\xE2\x82\xACy", kTextInvalidUtf8},
      // NUL is a word break wherever it stands, never the end of the text.
      {"NUL in plain ASCII", std::string("JOHN\0SMITH\0\0JR", 14), "JOHN SMITH  JR", kTextNul},
      {"NUL in the last bytes", std::string("JOHNSMITH\0", 10), "JOHNSMITH ", kTextNul},
      {"NUL among other letters",
       std::string("\xC5\x81"
                   "A\0\xC3\xA9",
                   6),
       "LA \xC3\xA9", kTextTransliterated | kTextNul},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::string engine, back;
    // The flags are compared whole, so a case fails if a step flags too much as well as too
    // little.
    EXPECT_EQ(lxfront::ToEngineText(c.in, engine), c.flags);
    lxfront::FromEngineText(engine, back);
    // The NUL rows keep their length: 14 bytes in give 14 out, each NUL replaced by a space rather
    // than ending the text.
    EXPECT_EQ(back, c.engine);
  }
}

// RepairUtf8 returns whether the input was already valid UTF-8, and writes the repaired text into
// out either way.
TEST(TextCodecTest, RepairKeepsValidSequencesAndReadsOtherBytesAsTheCodePage) {
  std::string out;
  EXPECT_TRUE(lxfront::RepairUtf8("Nguy\xE1\xBB\x85n \xF0\x9F\x98\x80", out));
  EXPECT_EQ(out, "Nguy\xE1\xBB\x85n \xF0\x9F\x98\x80");
  // False, because the bytes that form no valid sequence are each read as a code-page character
  // and written as UTF-8, which makes the output longer than the input.
  EXPECT_FALSE(lxfront::RepairUtf8("\xC3\xA9 \xE9\x80", out));
  EXPECT_EQ(out, "\xC3\xA9 \xC3\xA9\xE2\x82\xAC");
}

}  // namespace
