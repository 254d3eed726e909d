/*
 * Checks the parser that splits a city, state and ZIP line, using a small fixture dictionary. The
 * fixture has two state-abbreviation records, whose targets hold a two-digit code and the state
 * name and whose comments hold a ZIP range, and four name records that map a word to an
 * abbreviation. Each test feeds lines to one parser through SetInput and compares every output
 * field through ExpectLine. Because the parser is reused from line to line, each case also shows
 * that nothing of the previous line is left in its fields. The last test uses the shipped default
 * dictionary.
 */
#include "LxCitySt.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "DictFixture.h"
#include "HostileLines.h"
#include "LxConst.h"

namespace {

using lx::TLxCityStParser;
using lxtest::FixtureEntry;
using lxtest::TempDir;

// The two digits at the start of an abbreviation target come back as Fips and the rest as
// StateName. The comment's range decides ZipOk: 12345 lies inside 10000-14999 for NY, so ZipOk is
// true, while 99999 lies outside it. Q lets a lone letter reach the name table.
const std::vector<FixtureEntry> kStates = {
    {lx::ctxStateAbbrev, "NY", "36NEW YORK", 0, "10000-14999 "},
    {lx::ctxStateAbbrev, "NV", "32NEVADA", 0, "88900-89899 "},
    {lx::ctxStateStd, "NEVADA", "NV"},
    {lx::ctxStateStd, "NEWYORK", "NY"},
    {lx::ctxStateStd, "GUAM", "GU"},  // a state the 1401 table lacks
    {lx::ctxStateStd, "Q", "NV"},
};

// One expected parse. Fields a case leaves out expect the empty string and ZipOk false, so a short
// case such as {"X", "X"} asserts that nothing but City was found.
struct Line {
  const char* input;
  const char* city;
  const char* abbr = "";
  const char* name = "";
  const char* zip = "";
  const char* zip4 = "";
  const char* fips = "";
  bool zipOk = false;
};

// Compares all seven output fields, so a case fails on any stray value and not only on the fields
// it names. The trace tags each failure with its input line.
void ExpectLine(const TLxCityStParser& p, const Line& c) {
  SCOPED_TRACE(c.input);
  EXPECT_EQ(p.City, c.city);
  EXPECT_EQ(p.StateAbbr, c.abbr);
  EXPECT_EQ(p.StateName, c.name);
  EXPECT_EQ(p.Zip, c.zip);
  EXPECT_EQ(p.Zip4, c.zip4);
  EXPECT_EQ(p.Fips, c.fips);
  EXPECT_EQ(p.ZipOk, c.zipOk);
}

// Each test gets a fresh folder and dictionary file. path is written after dir exists because
// members initialize in declaration order.
class CityStParserTest : public testing::Test {
 protected:
  TempDir dir;
  std::string path = lxtest::WriteFixtureDictionary(dir, kStates);
};

TEST_F(CityStParserTest, ZipFormsAtTheEndOfTheLine) {
  TLxCityStParser p(path);
  // Nine digits split into five and four, and a separate four-digit word after five digits becomes
  // Zip4. The number 99999 is still parsed as Zip, but ZipOk stays false because it lies outside
  // NY's range.
  const Line cases[] = {
      {"ANYTOWN, NY 12345-6789", "ANYTOWN", "NY", "NEW YORK", "12345", "6789", "36", true},
      {"ANYTOWN NY 123456789", "ANYTOWN", "NY", "NEW YORK", "12345", "6789", "36", true},
      {"ANYTOWN NY 12345 6789", "ANYTOWN", "NY", "NEW YORK", "12345", "6789", "36", true},
      {"ANYTOWN NY 12345", "ANYTOWN", "NY", "NEW YORK", "12345", "", "36", true},
      {"ANYTOWN NY 99999", "ANYTOWN", "NY", "NEW YORK", "99999", "", "36", false},
      {"ANYTOWN NY", "ANYTOWN", "NY", "NEW YORK", "", "", "36", false},
      // Other lengths stop the ZIP words: a long number gives its first five
      // digits, a short one is dropped.
      {"ANYTOWN NY 1234567", "ANYTOWN", "NY", "NEW YORK", "12345", "", "36", true},
      {"ANYTOWN NY 12 12345", "ANYTOWN", "NY", "NEW YORK", "12345", "", "36", true},
      {"ANYTOWN 12", "ANYTOWN"},
      {"ANYTOWN NY 123 45", "ANYTOWN NY 123"},
      {"12345-6789", "", "", "", "12345", "6789"},
      {"ANYTOWN NY 12345-", "ANYTOWN", "NY", "NEW YORK", "12345", "", "36", true},
  };
  for (const Line& c : cases) {
    p.SetInput(c.input);
    ExpectLine(p, c);
  }
}

TEST_F(CityStParserTest, StateByAbbreviationSplitLettersAndName) {
  TLxCityStParser p(path);
  // Input is uppercased, the split letters "n y" join into NY, and a full name is turned into its
  // abbreviation before name and code are filled. An abbreviation with no record, XX, is still
  // kept, but with no name, code or ZipOk.
  const Line cases[] = {
      {"anytown n y 12345", "ANYTOWN", "NY", "NEW YORK", "12345", "", "36", true},
      {"ANYTOWN NEVADA 89501", "ANYTOWN", "NV", "NEVADA", "89501", "", "32", true},
      {"ANYTOWN NEWYORK 12345", "ANYTOWN", "NY", "NEW YORK", "12345", "", "36", true},
      {"ANYTOWN NV 12345", "ANYTOWN", "NV", "NEVADA", "12345", "", "32", false},
      {"ANYTOWN XX 12345", "ANYTOWN", "XX", "", "12345"},
      {"ANYTOWN X X", "ANYTOWN", "XX"},
      {"AGANA GUAM 96910", "AGANA", "GU", "", "96910"},
      // A two-word name is looked up by its last word only.
      {"ANYTOWN NEW YORK 12345", "ANYTOWN NEW YORK", "", "", "12345"},
      // A single letter after a longer word is no state and stays.
      {"SAN FRANCISCO X 94105", "SAN FRANCISCO X", "", "", "94105"},
      // A lone single letter goes to the name table.
      {"Q", "", "NV", "NEVADA", "", "", "32"},
      {"X", "X"},
      {"NY", "", "NY", "NEW YORK", "", "", "36"},
      {"ANYTOWN", "ANYTOWN"},
  };
  for (const Line& c : cases) {
    p.SetInput(c.input);
    ExpectLine(p, c);
  }
}

TEST_F(CityStParserTest, CityIsCutToTwentyAndScfIsTheZipPrefix) {
  TLxCityStParser p(path);
  // Only the first twenty characters of the city are kept, which here drops the second word.
  // GetScf gives the first three digits of Zip.
  p.SetInput("LLANFAIRPWLLGWYNGYLL GOGERYCH NY 10001");
  EXPECT_EQ(p.City, "LLANFAIRPWLLGWYNGYLL");
  EXPECT_EQ(p.GetScf(), "100");
  // A lone four-digit number becomes Zip4 with no Zip, so GetScf has nothing to cut and is empty.
  p.SetInput("ANYTOWN NY 6789");
  EXPECT_EQ(p.Zip4, "6789");
  EXPECT_EQ(p.GetScf(), "");
  p.SetInput("ANYTOWN NY 12345");
  EXPECT_EQ(p.GetScf(), "123");
  p.SetInput("");
  ExpectLine(p, {"", ""});
}

TEST_F(CityStParserTest, NoLineFailsOrSpoilsTheNext) {
  TLxCityStParser p(path);
  // Each line from HostileLines must neither throw nor leave City starting with a space, and the
  // ordinary line parsed after it must come out in full.
  for (const std::string& line : lxtest::HostileLines()) {
    EXPECT_NO_THROW(p.SetInput(line)) << line;
    EXPECT_FALSE(p.City.view().starts_with(' ')) << line;
    // Nothing of a hostile line is left over for the line after it.
    p.SetInput("ANYTOWN, NY 12345-6789");
    // The hostile line is set as the case's input only so that a failure's trace names it.
    ExpectLine(p, {line.c_str(), "ANYTOWN", "NY", "NEW YORK", "12345", "6789", "36", true});
  }
}

TEST_F(CityStParserTest, ANewDictionaryReplacesTheStateTables) {
  TLxCityStParser p(path);
  const std::string other = lxtest::WriteFixtureDictionary(
      dir, {{lx::ctxStateAbbrev, "VT", "50VERMONT", 0, "05000-05999 "}}, "other.dct");
  // SetDictionaryPath reloads both tables from the new file. VT now parses, and NEVADA is no
  // longer a known name, so it stays in City. The name table is empty because the new file has no
  // name records.
  p.SetDictionaryPath(other);
  p.SetInput("BURLINGTON VT 05401");
  ExpectLine(p, {"", "BURLINGTON", "VT", "VERMONT", "05401", "", "50", true});
  p.SetInput("ANYTOWN NEVADA 89501");
  ExpectLine(p, {"", "ANYTOWN NEVADA", "", "", "89501"});
  EXPECT_EQ(p.GetStateLookup()->List().Count(), 1);
  EXPECT_EQ(p.GetStateConvLookup()->List().Count(), 0);
}

TEST(CityStParserDefaultDictionaryTest, ParsesRealLines) {
  TLxCityStParser p(LX_DEFAULT_DICTIONARY);
  p.SetInput("Albany, NY 12207-1234");
  ExpectLine(p, {"", "ALBANY", "NY", "NEW YORK", "12207", "1234", "36", true});
  p.SetInput("Beverly Hills California 90210");
  ExpectLine(p, {"", "BEVERLY HILLS", "CA", "CALIFORNIA", "90210", "", "06", true});
  // The ZIP 10001 lies outside the real TX range, so the state is still found but ZipOk is false.
  p.SetInput("Houston TX 10001");
  EXPECT_EQ(p.StateName, "TEXAS");
  EXPECT_FALSE(p.ZipOk);
}

}  // namespace
