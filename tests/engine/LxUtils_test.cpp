/*
 * Checks the engine's byte-string helpers against fixed cases: character classes, mask matching,
 * padding, blank collapsing, proper casing, generation numerals and the code page's accented
 * letters. The eight-byte helpers are checked against their one-byte counterparts across every
 * byte value and every short length, and MoveDown is checked against std::memmove.
 */
#include "LxUtils.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

using namespace lx;

// Every digit test here agrees with ASCII 0 to 9 alone; the dash counts only for IsDigitsOrDash,
// and the empty string fails all three tests.
TEST(LxUtilsTest, CharacterClassTests) {
  const struct {
    const char* s;
    bool hasDigit, allDigits, digitsOrDash;
  } cases[] = {
      {"", false, false, false},     {"12345", true, true, true}, {"12345-6789", true, false, true},
      {"-", false, false, true},     {"4B", true, false, false},  {"MAIN", false, false, false},
      {"\xB2", false, false, false},  // superscript two is no digit
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.s);
    EXPECT_EQ(HasDigit(c.s), c.hasDigit);
    EXPECT_EQ(IsAllDigits(c.s), c.allDigits);
    EXPECT_EQ(IsDigitsOrDash(c.s), c.digitsOrDash);
  }
}

// The text may run past the mask but not fall short of it, so K1AB matches A9A while K1 does not;
// a digit where the mask has A fails, and an accented capital is not taken for an A.
TEST(LxUtilsTest, MatchesMask) {
  const struct {
    const char* s;
    const char* mask;
    bool match;
  } cases[] = {
      {"K1A", "A9A", true},
      {"K1", "A9A", false},
      {"K1AB", "A9A", true},
      {"K1A0B1", "A9A9A9", true},
      {"11A", "A9A", false},
      {"K1A", "X9X", true},
      {"K-A", "A-A", true},
      {"", "", true},
      {"\xC9"
       "1A",
       "A9A", false},
  };
  for (const auto& c : cases) EXPECT_EQ(MatchesMask(c.s, c.mask), c.match) << c.s << " " << c.mask;
}

TEST(LxUtilsTest, Padding) {
  // The blanks around 42 are dropped before padding, so two digits grow to five with three zeros;
  // a longer text is left whole by PadLeft but cut to the width by PadRight.
  EXPECT_EQ(PadLeft('0', " 42 ", 5), "00042");
  EXPECT_EQ(PadLeft('*', "ABCDEFG", 5), "ABCDEFG");
  EXPECT_EQ(PadRight(' ', "ABC", 5), "ABC  ");
  EXPECT_EQ(PadRight(' ', "ABCDEFG", 5), "ABCDE");
  EXPECT_EQ(PadRight('_', "", 3), "___");
  EXPECT_EQ(RepeatChar('-', 3), "---");
  // A negative count gives an empty string, and large counts stop at 255 characters.
  EXPECT_EQ(RepeatChar('-', -2), "");
  EXPECT_EQ(RepeatChar('x', 400).size(), 255u);
}

TEST(LxUtilsTest, RemoveCharsAndCollapseBlanks) {
  EXPECT_EQ(RemoveChars("1/2-A", CharSet("/-")), "12A");
  // Only spaces are trimmed and collapsed, so the pair of tabs survives untouched.
  EXPECT_EQ(CollapseBlanks("  A   B  "), "A B");
  EXPECT_EQ(CollapseBlanks("A\t\tB"), "A\t\tB");
  EXPECT_EQ(CollapseBlanks(""), "");
}

// A letter is capitalised after any non-letter, including the apostrophe, dash, period and digit
// (hence 21St); there is no rule for Mc, and blanks around the text are trimmed. An accented
// capital counts as a letter, so the letter after it is lowered.
TEST(LxUtilsTest, ProperCase) {
  const struct {
    const char* in;
    const char* out;
  } cases[] = {
      {"JOHN O'NEIL-SMITH", "John O'Neil-Smith"},
      {"21ST", "21St"},
      {"ST.LOUIS", "St.Louis"},
      {"MCDONALD", "Mcdonald"},
      {"  mary  ", "Mary"},
      {"\xC9MILE", "\xC9Mile"},
      {"", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(ProperCase(c.in), c.out) << c.in;
}

// Windows-1252 letters: capital, small, and the ASCII letter under the accent.
TEST(LxUtilsTest, GenerationNumerals) {
  // Accepted numerals run from II up to CCCXCIX, with subtractive pairs; words of one letter, D
  // and M, bad repeats or orders, two-letter words holding L or C, and anything with a non-numeral
  // character are refused.
  for (const char* w :
       {"II", "iii", "IV", "IX", "XIV", "XXIII", "XXXIX", "XLIX", "LXX", "XCIX", "CCCXCIX", "CLI"})
    EXPECT_TRUE(lx::IsGenerationNumeral(w)) << w;
  // One letter, invalid forms, D and M, and two letters with an L or a C.
  for (const char* w : {"I", "V", "IIII", "VV", "IL", "IC", "XXXX", "LI", "XL", "CI", "DIX", "MIX",
                        "MD", "CCCC", "", "XIVA", "X1"})
    EXPECT_FALSE(lx::IsGenerationNumeral(w)) << w;
}

TEST(LxUtilsTest, AccentedLettersOfTheCodePage) {
  const struct {
    unsigned char small, capital;
    char base;
  } cases[] = {
      {0xE9, 0xC9, 'E'}, {0xF1, 0xD1, 'N'}, {0xE5, 0xC5, 'A'}, {0xF8, 0xD8, 'O'},
      {0xE7, 0xC7, 'C'}, {0xFC, 0xDC, 'U'}, {0xFD, 0xDD, 'Y'}, {0x9A, 0x8A, 'S'},
      {0x9E, 0x8E, 'Z'}, {0xFF, 0x9F, 'Y'}, {'j', 'J', 'J'},
  };
  // Each case pairs the small and the capital form of one letter: each must convert into the
  // other, both fold to the same ASCII base and both count as letters.
  for (const auto& c : cases) {
    const char small = static_cast<char>(c.small), capital = static_cast<char>(c.capital);
    EXPECT_EQ(UpCaseLatin(small), capital) << int(c.small);
    EXPECT_EQ(LowCaseLatin(capital), small) << int(c.capital);
    EXPECT_EQ(FoldAccent(small), c.base) << int(c.small);
    EXPECT_EQ(FoldAccent(capital), c.base) << int(c.capital);
    EXPECT_TRUE(IsLatinLetter(small) && IsLatinLetter(capital));
  }
  // Not letters, or letters with no capital or no ASCII base.
  for (int u : {0xD7, 0xF7, 0xAB, int('1'), int(' ')}) EXPECT_FALSE(IsLatinLetter(char(u))) << u;
  // A letter without a capital is returned as it stands, and one with no ASCII base folds to its
  // capital rather than to an ASCII letter.
  EXPECT_EQ(UpCaseLatin(char(0xDF)), char(0xDF));
  EXPECT_EQ(FoldAccent(char(0xE6)), char(0xC6));
}

// The eight-byte helpers against their one-byte meaning: every byte value
// through UpCaseEight, every length through LoadUpToEight (whose loads
// overlap and must give each byte once, in its place).
TEST(LxUtilsTest, EightBytesAtATime) {
  // Blocks of eight consecutive values cover all 256 bytes; since 128 is a multiple of eight, each
  // block lies wholly below 128 or wholly at or above it, which lets HasHighByte be compared with
  // b >= 128.
  for (int b = 0; b < 256; b += 8) {
    char bytes[8];
    for (int k = 0; k < 8; ++k) bytes[k] = static_cast<char>(b + k);
    char upper[8];
    StoreEight(upper, UpCaseEight(LoadEight(bytes)));
    for (int k = 0; k < 8; ++k) EXPECT_EQ(upper[k], UpCase(bytes[k])) << b + k;
    EXPECT_EQ(HasHighByte(LoadEight(bytes)), b >= 128) << b;
  }
  const char text[] =
      "\x81"
      "Bc\xE9"
      "EfGh";
  for (std::size_t n = 0; n <= 8; ++n) {
    std::uint64_t expected = 0;
    // Bytes are packed low first, byte k in bits 8k to 8k+7: for n = 2 the expected value is 0x81
    // | ('B' << 8), and every bit past byte n must stay zero.
    for (std::size_t k = 0; k < n; ++k)
      expected |= std::uint64_t{static_cast<unsigned char>(text[k])} << (8 * k);
    EXPECT_EQ(LoadUpToEight(text, n), expected) << n;
  }
  // MoveDown as memmove, for every length to 20 and every distance down to
  // 9 (0: in place), overlapping or not.
  for (std::size_t n = 0; n <= 20; ++n) {
    for (std::size_t down = 0; down <= 9; ++down) {
      char moved[32];
      char expected[32];
      // Distinct letters in every slot make a byte moved to the wrong place, or a byte touched
      // outside the range, show in the comparison.
      for (std::size_t k = 0; k < sizeof moved; ++k) moved[k] = expected[k] = char('a' + k);
      // The source starts at offset 10 and the destination lies down bytes lower, so the ranges
      // overlap whenever down < n; the largest case ends at offset 30, inside the 32-byte buffer.
      MoveDown(moved + 10 - down, moved + 10, n);
      std::memmove(expected + 10 - down, expected + 10, n);
      EXPECT_EQ(std::string_view(moved, sizeof moved), std::string_view(expected, sizeof expected))
          << n << " " << down;
    }
  }
}

}  // namespace
