/*
 * Tests TLxCaser over a small fixture dictionary of case exceptions, last names, a Mac name and
 * one state. ConvertCase(line, mode) proper-cases each word, handles apostrophes, Mc and ordinals,
 * and then substitutes list forms. In mode 1 it also writes listed state codes in capitals.
 * LastNameOption, which starts at 1, lets the last-name list win over the exceptions. Results must
 * keep every word within the line's 255 characters and 64 words, and SetDictionaryPath replaces
 * all lists.
 */
#include "LxCase.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "DictFixture.h"
#include "HostileLines.h"
#include "LxConst.h"

namespace {

using lx::TLxCaser;
using lxtest::FixtureEntry;
using lxtest::TempDir;

// ST.JOHN's form has two words and NOWHERE's form is only spaces. They test that a listed form
// neither drops nor merges words. VANDYKE sits in two lists to show which one wins, and NY is the
// only state.
const std::vector<FixtureEntry> kCaseEntries = {
    {lx::ctxCaseExceptions, "THE", "the"},
    {lx::ctxCaseExceptions, "OF", "of"},
    {lx::ctxCaseExceptions, "III", "III"},
    {lx::ctxCaseExceptions, "PHD", "PhD"},
    {lx::ctxCaseExceptions, "VANDYKE", "Vandyke"},
    {lx::ctxCaseExceptions, "ST.JOHN", "St. John"},
    {lx::ctxCaseExceptions, "NOWHERE", "  "},
    {lx::ctxCaseLastName, "DELUCA", "DeLuca"},
    {lx::ctxCaseLastName, "VANDYKE", "VanDyke"},
    {lx::ctxCaseMac, "MACDONALD", "MacDonald"},
    {lx::ctxStateAbbrev, "NY", "36NEW YORK", 0, "10000-14999 "},
};

class CaserTest : public testing::Test {
 protected:
  TempDir dir;
  std::string path = lxtest::WriteFixtureDictionary(dir, kCaseEntries);
};

struct Conversion {
  const char* input;
  const char* output;
};

// The mode is streamed through int{} because a uint8_t would print as a character.
void ExpectConversions(TLxCaser& caser, std::uint8_t mode,
                       std::initializer_list<Conversion> cases) {
  for (const Conversion& c : cases)
    EXPECT_EQ(caser.ConvertCase(c.input, mode), c.output) << c.input << " mode " << int{mode};
}

// JOHN'S keeps s small after the apostrophe, 1ST2 shows a suffix is small only when it ends the
// word, spaces collapse and trim, and a tab survives.
TEST_F(CaserTest, ProperCaseAndTheFixedRules) {
  TLxCaser caser(path);
  ExpectConversions(caser, 0,
                    {
                        {"O'NEIL", "O'Neil"},
                        {"JOHN'S", "John's"},
                        {"MARY-ANN", "Mary-Ann"},
                        {"MCDONALD", "McDonald"},
                        {"MCDONALD'S,", "McDonald's,"},
                        {"MC", "Mc"},
                        {"21ST", "21st"},
                        {"4TH", "4th"},
                        {"100TH.", "100th."},
                        {"1ST2", "1St2"},
                        {"12-B", "12-B"},
                        {"123", "123"},
                        {"mary o'neil", "Mary O'Neil"},
                        {"  JOHN   SMITH  ", "John Smith"},
                        {"JOHN\tSMITH", "John\tSmith"},
                        {"JONES,JR.", "Jones,Jr."},
                        {"", ""},
                        {" \t ", ""},
                    });
}

// Only a leading THE is capitalized; OF keeps its listed form even first.
TEST_F(CaserTest, ExceptionsApplyEverywhereButALeadingThe) {
  TLxCaser caser(path);
  ExpectConversions(caser, 0,
                    {
                        {"THE ROLLING STONES", "The Rolling Stones"},
                        {"ROLL THE DICE", "Roll the Dice"},
                        {"THE", "The"},
                        {"OF THE PEOPLE", "of the People"},
                        {"JOHN SMITH III, PHD.", "John Smith III, PhD."},
                    });
}

TEST_F(CaserTest, LastNamesOnlyWhileTheOptionIsOn) {
  TLxCaser caser(path);
  EXPECT_EQ(caser.LastNameOption, 1);
  // VANDYKE is an exception whose form is also a last name: the last name wins.
  ExpectConversions(caser, 0, {{"MARY DELUCA", "Mary DeLuca"}, {"VANDYKE, JOHN", "VanDyke, John"}});
  // With the option off, the exception's form Vandyke applies.
  caser.LastNameOption = 0;
  ExpectConversions(caser, 0, {{"MARY DELUCA", "Mary Deluca"}, {"VANDYKE, JOHN", "Vandyke, John"}});
  // The Mac list is loaded but no rule reads it.
  ExpectConversions(caser, 0, {{"MACDONALD", "Macdonald"}});
  EXPECT_EQ(caser.GetMacNames()->List().Count(), 1);
}

// Only mode 1 capitalizes the state, and only a code with no comma after it.
TEST_F(CaserTest, ModeOneWritesStatesInCapitals) {
  TLxCaser caser(path);
  const char* line = "JOHN MCDONALD 21ST ST, ALBANY NY";
  EXPECT_EQ(caser.ConvertCase(line, 1), "John McDonald 21st St, Albany NY");
  EXPECT_EQ(caser.ConvertCase(line, 0), "John McDonald 21st St, Albany Ny");
  EXPECT_EQ(caser.ConvertCase(line, 2), "John McDonald 21st St, Albany Ny");
  // The state must stand without a trailing mark.
  EXPECT_EQ(caser.ConvertCase("ALBANY NY, 12207", 1), "Albany Ny, 12207");
  EXPECT_EQ(caser.ConvertCase("ny ny", 1), "NY NY");
}

TEST_F(CaserTest, TargetsOfSeveralWordsOrOfNothingLoseNoWord) {
  TLxCaser caser(path);
  ExpectConversions(caser, 0,
                    {
                        {"ST.JOHN MCDONALD 21ST", "St. John McDonald 21st"},
                        {"MCDONALD ST.JOHN, 21ST", "McDonald St. John, 21st"},
                        {"NOWHERE MCDONALD", "Nowhere McDonald"},
                        {"MCDONALD NOWHERE", "McDonald Nowhere"},
                    });
  // Near the end of the line's 255 characters a longer form no longer fits and
  // the word stays proper-cased rather than cutting off the words behind it.
  std::string full;
  for (int i = 0; i < 30; ++i) full += "ST.JOHN ";
  full += "MCDONALD";  // 248 characters: room for 7 more
  std::string expected;
  // 30 × 8 + 8 = 248 characters. Each expansion adds a space, so seven reach 255, and the eighth
  // stays St.John.
  for (int i = 0; i < 30; ++i) expected += i < 7 ? "St. John " : "St.John ";
  expected += "McDonald";
  EXPECT_EQ(caser.ConvertCase(full, 0), expected);
  // The same for the line's 64 words.
  std::string ones;
  for (int i = 0; i < 62; ++i) ones += " 1";
  // ST.JOHN plus 62 ones is 63 words, so the expansion makes 64 and fits. With one more word it
  // would make 65, so it stays.
  EXPECT_EQ(caser.ConvertCase("ST.JOHN" + ones, 0), "St. John" + ones);
  EXPECT_EQ(caser.ConvertCase("ST.JOHN" + ones + " 1", 0), "St.John" + ones + " 1");
}

TEST_F(CaserTest, NoInputFails) {
  TLxCaser caser(path);
  std::vector<std::string> lines = lxtest::HostileLines();
  // The extra line packs every listed kind of word after 40 letters.
  lines.push_back(std::string(40, 'x') + " ST.JOHN NOWHERE THE ny, ny");
  for (const std::string& line : lines) {
    for (std::uint8_t mode : {0, 1}) {
      EXPECT_NO_THROW(caser.ConvertCase(line, mode)) << line;
      // Nothing of a hostile line is left over for the line after it.
      EXPECT_EQ(caser.ConvertCase("ST.JOHN OF THE PHD ny", mode),
                mode == 0 ? "St. John of the PhD Ny" : "St. John of the PhD NY")
          << line;
    }
  }
}

// FixWord edits the Str255 in place. A key with NUL bytes after it matches no list and comes back
// unchanged.
TEST_F(CaserTest, FixWordTakesAnyBytes) {
  TLxCaser caser(path);
  using namespace std::string_literals;
  // Keys of the lists followed by NUL bytes: no key, and no exception either.
  for (const std::string& raw : {"THE\0\0\0\0\0\0\0\0\0X"s, "DELUCA\0\0\0"s, "OF\0"s,
                                 "VANDYKE\0\0\0\0\0\0\0\0Z"s, std::string(255, '\0')}) {
    lx::Str255 word(raw);
    EXPECT_NO_THROW(caser.FixWord(word)) << raw.size();
    EXPECT_EQ(word.str(), raw) << "not a key: the word stays as it came";
  }
}

TEST_F(CaserTest, ANewDictionaryReplacesTheLists) {
  TLxCaser caser(path);
  const std::string other = lxtest::WriteFixtureDictionary(
      dir, {{lx::ctxCaseExceptions, "USA", "USA"}, {lx::ctxStateAbbrev, "VT", "50VERMONT"}},
      "other.dct");
  // After the switch, OF and THE are no longer exceptions, NY is no longer a state and VT is. The
  // counts confirm the old lists are gone.
  caser.SetDictionaryPath(other);
  EXPECT_EQ(caser.ConvertCase("OF THE USA, VT NY", 1), "Of The USA, VT Ny");
  EXPECT_EQ(caser.GetExceptions()->List().Count(), 1);
  EXPECT_EQ(caser.GetLastNames()->List().Count(), 0);
}

TEST(CaserDefaultDictionaryTest, ConvertsRealLines) {
  // The default dictionary supplies MacDonald, III, NW and the NY state for mode 1.
  TLxCaser caser(LX_DEFAULT_DICTIONARY);
  EXPECT_EQ(caser.ConvertCase("MARY MACDONALD O'BRIEN III, 21ST ST NW, ALBANY NY", 1),
            "Mary MacDonald O'Brien III, 21st St NW, Albany NY");
}

}  // namespace
