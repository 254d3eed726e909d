/*
 * Tests for TLxAddressParser, run against a small dictionary written to a temporary directory once
 * per suite. Each table case resets the options, applies its overrides, parses a line and compares
 * every output field through the Fields snapshot. Other tests check how the input is rewritten,
 * the fixed-width match code and walk key layouts, ordinal street names, and dictionary reloads. A
 * robustness sweep and a seeded random sweep assert that no line and option mix throws.
 */
#include "LxAddr.h"

#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "DictFixture.h"
#include "LxConst.h"
#include "LxUtils.h"

namespace {

using lx::TLxAddressParser;
using lxtest::TempDir;
using namespace lx;  // option codes

// ST and AVE are suffixes written in short and long forms; APT and STE are
// units with a number, FL, FLOOR and REAR units that stand alone; RD is a route
// word and no suffix here. XX, YY and MLK are street-name words that stand for
// no word or for several.
const std::vector<lxtest::FixtureEntry> kAddressEntries = {
    {ctxStreetSuffix, "ST", "ST"},
    {ctxStreetSuffix, "STREET", "ST"},
    {ctxStreetSuffix, "AVE", "AVE"},
    {ctxStreetSuffix, "AVENUE", "AVE"},
    {ctxUnit, "APT", "APT"},
    {ctxUnit, "STE", "STE"},
    {ctxUnit, "FL", "FL", 1},
    {ctxUnit, "FLOOR", "FL", 1},
    {ctxUnit, "REAR", "REAR", 1},
    {ctxDirectionals, "N", "N"},
    {ctxDirectionals, "S", "S"},
    {ctxDirectionals, "E", "E"},
    {ctxDirectionals, "W", "W"},
    {ctxDirectionals, "NORTH", "N"},
    {ctxDirectionals, "NE", "NE"},
    {ctxDirectionals, "NW", "NW"},
    {ctxPoBox, "PO", "PO"},
    {ctxPoBox, "BOX", "BOX"},
    {ctxRoutes, "RR", "RR"},
    {ctxRoutes, "RD", "RR"},
    {ctxRoutes, "ROUTE", "RR"},
    {ctxRoutes, "RURAL", "RR"},
    {ctxRoutes, "RFD", "RR"},
    {ctxStreetNameStd, "MT", "MOUNT"},
    {ctxStreetNameStd, "MLK", "MARTIN LUTHER KING"},
    {ctxStreetNameStd, "XX", ""},
    {ctxStreetNameStd, "YY", "   "},
};

// A right-aligned house number, box or route.
std::string R(const std::string& s) {
  // Pads on the left to width ten, the width the expectations use for house numbers, prefixes,
  // boxes and routes. For example R("45") gives eight blanks then "45". Every call here passes at
  // most ten characters.
  return std::string(10 - s.size(), ' ') + s;
}

// Snapshot of every parsed address field, so a whole parse can be compared with one EXPECT_EQ.
// Designated initialisers in the tables name only the fields they expect to be non-empty.
struct Fields {
  std::string hn = {}, pfx = {};
  // The one-character fields default to a blank rather than NUL. A default Fields therefore
  // matches a parser that has not parsed anything yet.
  char hs = ' ';
  std::string fr = {}, pre = {}, name = {}, suf = {}, post = {}, ud = {}, uv = {}, box = {},
              rt = {};
  char oe = ' ';
  // The defaulted comparison checks every member in declaration order. operator<< lets gtest print
  // both sides when a case fails.
  friend bool operator==(const Fields&, const Fields&) = default;
  friend std::ostream& operator<<(std::ostream& o, const Fields& f) {
    return o << "{hn '" << f.hn << "' pfx '" << f.pfx << "' hs '" << f.hs << "' fr '" << f.fr
             << "' pre '" << f.pre << "' name '" << f.name << "' suf '" << f.suf << "' post '"
             << f.post << "' ud '" << f.ud << "' uv '" << f.uv << "' box '" << f.box << "' rt '"
             << f.rt << "' oe '" << f.oe << "'}";
  }
};

// The braced list follows the member order of Fields (hn, pfx, hs, fr, pre, name, suf, post, ud,
// uv, box, rt, oe). A new field must be added at the same position in both places.
Fields Got(const TLxAddressParser& p) {
  return {p.HouseNumber.str(),
          p.HousePrefix.str(),
          p.HouseSuffix,
          p.Fraction.str(),
          p.PreDir.str(),
          p.StreetName.str(),
          p.StreetSuffix.str(),
          p.PostDir.str(),
          p.UnitDesignator.str(),
          p.UnitValue.str(),
          p.Box.str(),
          p.Route.str(),
          p.OddEven};
}

using Options = std::vector<std::pair<unsigned, std::uint8_t>>;

// One table row: the input line, the option overrides applied on top of the defaults, and the
// expected fields.
struct Case {
  const char* in;
  Options opts;
  Fields want;
};

// The dictionary is written once for the whole suite, and its path is shared through static
// members by every test in this fixture.
class AddressParserTest : public testing::Test {
 protected:
  static void SetUpTestSuite() {
    // Held on the heap so that the directory outlives the individual tests and is released only in
    // TearDownTestSuite.
    dir_ = new TempDir;
    path_ = lxtest::WriteFixtureDictionary(*dir_, kAddressEntries);
  }
  static void TearDownTestSuite() {
    // Resetting to null after the delete means a second teardown finds nothing to free.
    delete dir_;
    dir_ = nullptr;
  }

  // One parser for a whole table, so that a result left over from an earlier
  // line shows up; its options go back to the defaults before every line.
  void RunTable(const std::vector<Case>& cases) {
    // A single parser serves every row, so state left over from an earlier row would change a
    // later result.
    TLxAddressParser p(path_);
    std::uint8_t defaults[kAddrOptionCount];
    // The defaults are read from the freshly constructed parser before any row changes an option,
    // so they are the constructor's values.
    for (unsigned c = 0; c < kAddrOptionCount; ++c) defaults[c] = *p.OptionByCode(c);
    for (const Case& c : cases) {
      // Restores every option before each row. A row's overrides therefore never leak into the
      // rows after it.
      for (unsigned k = 0; k < kAddrOptionCount; ++k) *p.OptionByCode(k) = defaults[k];
      // Overrides are applied through their option codes, as in the production interface, not
      // through the named members.
      for (auto [code, value] : c.opts) *p.OptionByCode(code) = value;
      p.SetInput(c.in);
      EXPECT_EQ(Got(p), c.want) << "input '" << c.in << "'";
    }
  }

  static TempDir* dir_;
  static std::string path_;
};

TempDir* AddressParserTest::dir_ = nullptr;
std::string AddressParserTest::path_;

// Option code i must address the member in entry i of the table and start at the listed default.
// Codes outside the range must yield null.
TEST_F(AddressParserTest, OptionsHaveTheirCodesAndDefaults) {
  TLxAddressParser p(path_);
  const std::pair<std::uint8_t*, std::uint8_t> table[] = {
      {&p.HouseRightJustify, 1}, {&p.HouseLeadingZeros, 0}, {&p.StdStreetSuffix, 1},
      {&p.StdStreetName, 1},     {&p.HouseSuffixToUnit, 1}, {&p.UnitRightJustify, 0},
      {&p.UnitFilterSpecial, 0}, {&p.CheckHyphen, 0},       {&p.ShortMatchCode, 1},
      {&p.ComplexAddress, 0}};
  for (unsigned code = 0; code < kAddrOptionCount; ++code) {
    EXPECT_EQ(p.OptionByCode(code), table[code].first) << code;
    EXPECT_EQ(*table[code].first, table[code].second) << code;
  }
  EXPECT_EQ(p.OptionByCode(10), nullptr);
  // The cast gives the largest unsigned value, so an out-of-range code far past the end is also
  // rejected.
  EXPECT_EQ(p.OptionByCode(static_cast<unsigned>(-1)), nullptr);
  // Before any SetInput every field is empty or blank. The padded house number appears only after
  // a parse.
  EXPECT_EQ(Got(p), Fields{});  // before the first line
}

// Covers the default flow: odd/even comes from the house number ('O' for 123, 'E' for 124).
// Leading zeros fill a right-justified number to ten digits, but with right justification off, 124
// stays "124". A house suffix moves to an APT unit unless another unit is present or that option
// is off. A lone trailing number becomes an NBR unit. The unit value can be filtered (5-B to 5B)
// or right-justified.
TEST_F(AddressParserTest, ParseFlowAndFinalisation) {
  RunTable({
      // Nothing to parse: Finalize does not run, so no 10 blanks either.
      {"", {}, {}},
      {"  - -  ", {}, {}},
      {"123 MAIN ST", {}, {.hn = R("123"), .name = "MAIN", .suf = "ST", .oe = 'O'}},
      {"124 MAIN ST",
       {{aoHouseLeadingZeros, 1}},
       {.hn = "0000000124", .name = "MAIN", .suf = "ST", .oe = 'E'}},
      {"124 MAIN ST",
       {{aoHouseRightJustify, 0}, {aoHouseLeadingZeros, 1}},
       {.hn = "124", .name = "MAIN", .suf = "ST", .oe = 'E'}},
      {"PO BOX 45", {}, {.hn = R(""), .box = R("45")}},
      {"PO BOX 45", {{aoHouseLeadingZeros, 1}}, {.hn = "0000000000", .box = R("45")}},
      {"P.O. Box 45", {}, {.hn = R(""), .box = R("45")}},
      {"P O BOX 45", {}, {.hn = R(""), .box = R("45")}},
      {"123A MAIN ST",
       {},
       {.hn = R("123"), .name = "MAIN", .suf = "ST", .ud = "APT", .uv = "A", .oe = 'O'}},
      {"123A MAIN ST",
       {{aoHouseSuffixToUnit, 0}},
       {.hn = R("123"), .hs = 'A', .name = "MAIN", .suf = "ST", .oe = 'O'}},
      // A unit found keeps the house suffix where it is.
      {"123A MAIN ST #4",
       {},
       {.hn = R("123"), .hs = 'A', .name = "MAIN", .suf = "ST", .ud = "NBR", .uv = "4", .oe = 'O'}},
      {"123 MAIN ST 5",
       {},
       {.hn = R("123"), .name = "MAIN", .suf = "ST", .ud = "NBR", .uv = "5", .oe = 'O'}},
      // The second pass finds the house number behind a leading unit.
      {"APT 5 123 MAIN ST",
       {},
       {.hn = R("123"), .name = "MAIN", .suf = "ST", .ud = "APT", .uv = "5", .oe = 'O'}},
      {"123 MAIN ST APT 5-B",
       {{aoUnitFilterSpecial, 1}},
       {.hn = R("123"), .name = "MAIN", .suf = "ST", .ud = "APT", .uv = "5B", .oe = 'O'}},
      {"123 MAIN ST APT 5-B",
       {{aoUnitFilterSpecial, 1}, {aoUnitRightJustify, 1}},
       {.hn = R("123"), .name = "MAIN", .suf = "ST", .ud = "APT", .uv = R("5B"), .oe = 'O'}},
      {"123 MAIN ST APT 5-B",
       {{aoUnitRightJustify, 2}},
       {.hn = R("123"), .name = "MAIN", .suf = "ST", .ud = "APT", .uv = R("5-B"), .oe = 'O'}},
      {"123 MAIN STREET", {}, {.hn = R("123"), .name = "MAIN", .suf = "ST", .oe = 'O'}},
      {"123 MAIN STREET",
       {{aoStdStreetSuffix, 0}},
       {.hn = R("123"), .name = "MAIN", .suf = "STREET", .oe = 'O'}},
      // No suffix: the standard form replaces the written one even when empty.
      {"123 MAIN", {}, {.hn = R("123"), .name = "MAIN", .oe = 'O'}},
  });
}

// SetInput rewrites the raw line before parsing, and both GetInput and GetCleanInput return the
// rewritten form. Punctuation and extra blanks go, and letters are upper-cased. Number-letter runs
// split only past three characters ("1234AB" splits, "12B" does not), or after an STE unit. Spaced
// letters such as "P O" and "R D" are joined.
TEST_F(AddressParserTest, InputIsRewrittenBeforeTheStages) {
  TLxAddressParser p(path_);
  const std::pair<const char*, const char*> cases[] = {
      {"  123main st\t", "123 MAIN ST"},
      {"1234AB MAIN", "1234 AB MAIN"},
      {"12B MAIN ST", "12B MAIN ST"},  // 3 characters stay whole
      {"1ST AVE", "1ST AVE"},
      {"12-B MAIN", "12 -B MAIN"},
      {"N123 W456 MAIN", "N123 W456 MAIN"},
      {"123 MAIN APT AB12", "123 MAIN APT AB12"},  // after a unit with target APT
      {"123 MAIN STE AB12", "123 MAIN STE AB 12"},
      {"123 MAIN STE100", "123 MAIN STE 100"},
      {"RR2 BOX 5", "RR 2 BOX 5"},
      {"A-12 MAIN #12 A12", "A-12 MAIN #12 A12"},
      {"MAIN AB12CD34", "MAIN AB 12CD34"},
      {"P O BOX 5", "PO BOX 5"},
      {"R R 2 R D 3 R F D 4", "RR 2 RR 3 RFD 4"},
      {"123 N. MAIN ST., APT 4", "123 N MAIN ST APT 4"},
      // A control character that ends (or begins) the cleaned words is trimmed
      // with the blanks, also when no word comes apart.
      {"123 MAIN ST\x01;", "123 MAIN ST"},
      {"12 MAIN\x01.ST\x02;", "12 MAIN\x01ST"},
  };
  // The same parser is reused, so each result also shows that nothing from the previous line
  // survives into GetInput.
  for (auto [in, want] : cases) {
    p.SetInput(in);
    EXPECT_EQ(p.GetInput(), want) << in;
    EXPECT_EQ(p.GetCleanInput(), want) << in;
  }
}

// With the complex option, leading words before a house number or direction are dropped, and so is
// a leading unit. Without it, those words become part of the street name.
TEST_F(AddressParserTest, ComplexAddresses) {
  // Only aoComplexAddress is overridden, so every other option keeps its default in these rows.
  const Options complex = {{aoComplexAddress, 1}};
  RunTable({
      {"APT 10 125 MAIN ST",
       complex,
       {.hn = R("125"), .name = "MAIN", .suf = "ST", .ud = "APT", .uv = "10", .oe = 'O'}},
      {"ACME TOWER 200 MAIN ST", complex, {.hn = R("200"), .name = "MAIN", .suf = "ST", .oe = 'E'}},
      {"ACME TOWER 200 MAIN ST", {}, {.hn = R(""), .name = "ACME TOWER 200 MAIN", .suf = "ST"}},
      {"CITY HALL ANNEX N MAIN ST",
       complex,
       {.hn = R(""), .pre = "N", .name = "MAIN", .suf = "ST"}},
      {"CITY HALL ANNEX N MAIN ST",
       {},
       {.hn = R(""), .name = "CITY HALL ANNEX N MAIN", .suf = "ST"}},
      // Ends in a direction: one word before the suffix goes with it.
      {"ACME TOWER MAIN ST N", complex, {.hn = R(""), .name = "MAIN", .suf = "ST", .post = "N"}},
      // Box and route come out first; three words are still enough for a street.
      {"PO BOX 5 ELM ST N",
       complex,
       {.hn = R(""), .name = "ELM", .suf = "ST", .post = "N", .box = R("5")}},
      // Box and route leave too little: nothing is set aside.
      {"PO BOX 5 RR 2", complex, {.hn = R(""), .box = R("5"), .rt = R("2")}},
      {"PO BOX 5 RR 2 ELM", complex, {.hn = R(""), .name = "ELM", .box = R("5"), .rt = R("2")}},
      {"PO BOX 5 RR 2 ELM ST",
       complex,
       {.hn = R(""), .name = "ELM", .suf = "ST", .box = R("5"), .rt = R("2")}},
      // Four words, or a suffix in second place: an ordinary line.
      {"TOWER 10 MAIN ST", complex, {.hn = R(""), .name = "TOWER 10 MAIN", .suf = "ST"}},
      {"MAIN ST TOWER 10 ELM", complex, {.hn = R(""), .name = "MAIN ST TOWER 10 ELM"}},
  });
}

// Covers numbers with a leading letter such as N123 and fraction words such as 1/2. CheckHyphen
// splits "10-25" into prefix 10 and number 25, and odd/even follows the 25. Two adjacent
// directions join only when they form a known pair: "N E" gives NE, but "E N" keeps E as a
// direction and moves N into the name.
TEST_F(AddressParserTest, HouseNumbersFractionsAndDirections) {
  RunTable({
      {"1ST AVE", {}, {.hn = R(""), .name = "1ST", .suf = "AVE"}},
      {"12N MAIN", {}, {.hn = R(""), .name = "12N MAIN"}},
      {"N123 MAIN ST", {}, {.hn = R("N123"), .name = "MAIN", .suf = "ST", .oe = 'O'}},
      {"N MAIN", {}, {.hn = R(""), .pre = "N", .name = "MAIN"}},
      {"123 1/2 MAIN ST",
       {},
       {.hn = R("123"), .fr = "1/2", .name = "MAIN", .suf = "ST", .oe = 'O'}},
      {"10-25 MAIN ST",
       {{aoCheckHyphen, 1}},
       {.hn = R("25"), .pfx = R("10"), .name = "MAIN", .suf = "ST", .oe = 'O'}},
      {"10-24 MAIN ST",
       {{aoCheckHyphen, 1}, {aoHouseLeadingZeros, 1}},
       {.hn = "0000000024", .pfx = "0000000010", .name = "MAIN", .suf = "ST", .oe = 'E'}},
      {"10-25 MAIN ST", {}, {.hn = R("10-25"), .name = "MAIN", .suf = "ST", .oe = 'O'}},
      {"1-A MAIN ST",
       {},
       {.hn = R("1"), .name = "MAIN", .suf = "ST", .ud = "APT", .uv = "A", .oe = 'O'}},
      {"1-A MAIN ST",
       {{aoHouseSuffixToUnit, 0}},
       {.hn = R("1"), .hs = 'A', .name = "MAIN", .suf = "ST", .oe = 'O'}},
      {"123 N E MAIN ST",
       {},
       {.hn = R("123"), .pre = "NE", .name = "MAIN", .suf = "ST", .oe = 'O'}},
      {"123 E N MAIN ST",
       {},
       {.hn = R("123"), .pre = "E", .name = "N MAIN", .suf = "ST", .oe = 'O'}},
      {"123 NORTH MAIN ST",
       {},
       {.hn = R("123"), .pre = "N", .name = "MAIN", .suf = "ST", .oe = 'O'}},
      {"123 NE N MAIN", {}, {.hn = R("123"), .pre = "NE", .name = "N MAIN", .oe = 'O'}},
      {"123 N MAIN", {}, {.hn = R("123"), .pre = "N", .name = "MAIN", .oe = 'O'}},
      {"123 N", {}, {.hn = R("123"), .name = "N", .oe = 'O'}},
      {"123 MAIN ST N E",
       {},
       {.hn = R("123"), .name = "MAIN", .suf = "ST", .post = "NE", .oe = 'O'}},
      {"123 MAIN ST E N",
       {},
       {.hn = R("123"), .name = "MAIN E", .suf = "ST", .post = "N", .oe = 'O'}},
      {"123 N MAIN ST NW",
       {},
       {.hn = R("123"), .pre = "N", .name = "MAIN", .suf = "ST", .post = "NW", .oe = 'O'}},
  });
}

// Covers a suffix word that is followed by a name word (AVE B) and stays in the name, and a word
// after the suffix such as EXT, which joins the name. A numeric name before a suffix becomes an
// ordinal (5 to 5TH), but not before a plain letter. Dictionary words that map to blank or several
// words are also covered.
TEST_F(AddressParserTest, SuffixesAndStreetNames) {
  RunTable({
      {"123 AVE B", {}, {.hn = R("123"), .name = "AVE B", .oe = 'O'}},
      {"123 MAIN ST EXT", {}, {.hn = R("123"), .name = "MAIN EXT", .suf = "ST", .oe = 'O'}},
      {"123 MT VERNON AVE", {}, {.hn = R("123"), .name = "MOUNT VERNON", .suf = "AVE", .oe = 'O'}},
      {"123 MT VERNON AVE",
       {{aoStdStreetName, 0}},
       {.hn = R("123"), .name = "MT VERNON", .suf = "AVE", .oe = 'O'}},
      {"123 5 AVE", {}, {.hn = R("123"), .name = "5TH", .suf = "AVE", .oe = 'O'}},
      {"123 5 B", {}, {.hn = R("123"), .name = "5 B", .oe = 'O'}},
      // A word that stands for nothing goes, and the next word is still looked at.
      {"123 XX MT VERNON", {}, {.hn = R("123"), .name = "MOUNT VERNON", .oe = 'O'}},
      {"123 YY MAIN ST", {}, {.hn = R("123"), .name = "MAIN", .suf = "ST", .oe = 'O'}},
      {"123 XX ST", {}, {.hn = R("123"), .name = "", .suf = "ST", .oe = 'O'}},
      // A word that stands for several: each of the name's own words once.
      {"123 MLK MT AVE",
       {},
       {.hn = R("123"), .name = "MARTIN LUTHER KING MOUNT", .suf = "AVE", .oe = 'O'}},
  });
}

// Each row is parsed twice on the same parser, with standardisation on and off. The ordinal rule
// is shown by the teens: 11, 12, 13 and 111 take TH, while 21, 22 and 102 take ST and ND.
TEST_F(AddressParserTest, NumericStreetNamesBecomeOrdinals) {
  TLxAddressParser p(path_);
  const std::pair<const char*, const char*> cases[] = {
      {"5", "5TH"},     {"1", "1ST"},     {"2", "2ND"},   {"3", "3RD"},   {"11", "11TH"},
      {"12", "12TH"},   {"13", "13TH"},   {"21", "21ST"}, {"22", "22ND"}, {"102", "102ND"},
      {"111", "111TH"}, {"100", "100TH"}, {"0", "0TH"},   {"4", "4TH"},
  };
  for (auto [name, ordinal] : cases) {
    // The leading "9" takes the house number, so the number under test is the whole street name.
    const std::string line = std::string("9 ") + name;
    // Set on the member between parses, so the option is read when SetInput runs.
    p.StdStreetName = 1;
    p.SetInput(line);
    EXPECT_EQ(p.StreetName, ordinal) << line;
    p.StdStreetName = 0;
    p.SetInput(line);
    EXPECT_EQ(p.StreetName, name) << line;
  }
}

// Unit words take the following number, plus a single trailing letter or number ("5 B" to 5B). A
// two-letter word such as BC goes to the name instead, and a bare APT with no value joins the name
// as well. Stand-alone units such as REAR get designator NONE. Ordinal floors reduce to their
// digits (2ND FL to 2), and an eleven-digit unit keeps its first ten digits.
TEST_F(AddressParserTest, UnitsBoxesAndRoutes) {
  RunTable({
      {"123 MAIN ST #5",
       {},
       {.hn = R("123"), .name = "MAIN", .suf = "ST", .ud = "NBR", .uv = "5", .oe = 'O'}},
      {"123 MAIN ST APT 5",
       {},
       {.hn = R("123"), .name = "MAIN", .suf = "ST", .ud = "APT", .uv = "5", .oe = 'O'}},
      {"123 MAIN ST APT 5 B",
       {},
       {.hn = R("123"), .name = "MAIN", .suf = "ST", .ud = "APT", .uv = "5B", .oe = 'O'}},
      {"123 MAIN ST APT 5 12",
       {},
       {.hn = R("123"), .name = "MAIN", .suf = "ST", .ud = "APT", .uv = "512", .oe = 'O'}},
      {"123 MAIN ST APT 5 BC",
       {},
       {.hn = R("123"), .name = "MAIN BC", .suf = "ST", .ud = "APT", .uv = "5", .oe = 'O'}},
      {"123 MAIN ST APT", {}, {.hn = R("123"), .name = "MAIN APT", .suf = "ST", .oe = 'O'}},
      {"123 MAIN ST STE 100",
       {},
       {.hn = R("123"), .name = "MAIN", .suf = "ST", .ud = "STE", .uv = "100", .oe = 'O'}},
      {"123 MAIN ST REAR",
       {},
       {.hn = R("123"), .name = "MAIN", .suf = "ST", .ud = "NONE", .uv = "REAR", .oe = 'O'}},
      {"123 MAIN ST APT REAR",
       {},
       {.hn = R("123"), .name = "MAIN", .suf = "ST", .ud = "APT", .uv = "REAR", .oe = 'O'}},
      {"123 MAIN ST 2ND FL",
       {},
       {.hn = R("123"), .name = "MAIN", .suf = "ST", .ud = "FL", .uv = "2", .oe = 'O'}},
      {"123 MAIN ST FL 3",
       {},
       {.hn = R("123"), .name = "MAIN", .suf = "ST", .ud = "FL", .uv = "3", .oe = 'O'}},
      {"123 MAIN ST FLOOR 3RD",
       {},
       {.hn = R("123"), .name = "MAIN", .suf = "ST", .ud = "FL", .uv = "3", .oe = 'O'}},
      // A unit word in front of the floor goes with it.
      {"123 MAIN ST APT 2ND FL",
       {},
       {.hn = R("123"), .name = "MAIN", .suf = "ST", .ud = "FL", .uv = "2", .oe = 'O'}},
      {"123 MAIN ST 12345678901",
       {},
       {.hn = R("123"), .name = "MAIN", .suf = "ST", .ud = "NBR", .uv = "1234567890", .oe = 'O'}},
      {"PO BOX 45", {}, {.hn = R(""), .box = R("45")}},
      {"BOX A", {}, {.hn = R(""), .name = "BOX A"}},
      {"123 MAIN ST PO BOX 45",
       {},
       {.hn = R("123"), .name = "MAIN", .suf = "ST", .box = R("45"), .oe = 'O'}},
      {"RR 2 BOX 10", {}, {.hn = R(""), .box = R("10"), .rt = R("2")}},
      {"RURAL ROUTE 2", {}, {.hn = R(""), .rt = R("2")}},
      {"RR 5 RD MAIN", {}, {.hn = R(""), .name = "MAIN", .rt = R("5")}},
      {"RD 5 RD MAIN", {}, {.hn = R(""), .name = "RD MAIN", .rt = R("5")}},
      {"RD 5 MAIN", {}, {.hn = R(""), .name = "MAIN", .rt = R("5")}},
      {"R D 5 RD MAIN", {}, {.hn = R(""), .name = "MAIN", .rt = R("5")}},
      // Streets named after a route keep their number.
      {"123 COUNTY RD 5", {}, {.hn = R("123"), .name = "COUNTY RD 5", .oe = 'O'}},
      {"123 RD 5", {}, {.hn = R("123"), .name = "RD 5", .oe = 'O'}},
      {"123 ROUTE 66 RR 4", {}, {.hn = R("123"), .name = "ROUTE 66 RR 4", .oe = 'O'}},
      {"123 MAIN ST RR 4",
       {},
       {.hn = R("123"), .name = "MAIN", .suf = "ST", .rt = R("4"), .oe = 'O'}},
  });
}

// Layouts checked field by field. The short match code is house 10, name 10, unit 10, route 10 and
// box 10, giving 50 characters. The long one is house 10, pre-direction 2, name 20, post-direction
// 2, suffix 10, then unit, route and box, giving 74. The walk key is name 20, suffix 10, pre 2,
// post 2, odd/even 1, house 10, then unit, route and box, giving 75.
TEST_F(AddressParserTest, MatchCodeAndWalkKeyLayouts) {
  TLxAddressParser p(path_);
  const std::string stars20(20, '*');
  p.SetInput("123 N MAIN ST APT 5");
  // The house number is zero-filled even though the line was parsed with right justification and
  // blanks. The unit value 5 is star-filled to "*********5". The empty route and box are all
  // stars.
  EXPECT_EQ(p.MatchCode(),
            "0000000123"
            "MAIN      "
            "*********5" +
                stars20);
  p.ShortMatchCode = 0;  // read when the code is built, not when the line is parsed
  EXPECT_EQ(p.MatchCode(),
            "0000000123"
            "N "
            "MAIN                "
            "  "
            "ST        "
            "*********5" +
                stars20);
  // With flag 1 the odd/even letter 'O' fills the single character between the directions and the
  // house number. Flag 0 leaves that position blank.
  EXPECT_EQ(p.WalkKey(1),
            "MAIN                "
            "ST        "
            "N "
            "  "
            "O"
            "0000000123"
            "*********5" +
                stars20);
  EXPECT_EQ(p.WalkKey(0),
            "MAIN                "
            "ST        "
            "N "
            "  "
            " "
            "0000000123"
            "*********5" +
                stars20);

  // An empty line still gives full-length codes: zeros for the house number, blanks for the text
  // fields and thirty stars for unit, route and box.
  p.SetInput("");
  EXPECT_EQ(p.MatchCode(), "0000000000" + std::string(34, ' ') + std::string(30, '*'));
  p.ShortMatchCode = 1;
  EXPECT_EQ(p.MatchCode(), "0000000000" + std::string(10, ' ') + std::string(30, '*'));
  // The walk key does not depend on ShortMatchCode, and for an empty line it does not depend on
  // the flag either, since odd/even is blank.
  for (std::uint8_t flag : {0, 1})
    EXPECT_EQ(p.WalkKey(flag), std::string(35, ' ') + "0000000000" + std::string(30, '*'));

  // Aligned values are refilled: blanks give way to zeros and stars.
  p.UnitRightJustify = 1;
  // With unit right justification on, the unit also appears in star-filled form. This row puts a
  // distinct value in each of the last three blocks (unit 2, route 7, box 45), which pins their
  // order.
  p.SetInput("PO BOX 45 RR 7 APT 2");
  EXPECT_EQ(p.MatchCode(),
            "0000000000"
            "          "
            "*********2"
            "*********7"
            "********45");
  // 20+10+2+2+1+10+10+10 = 65, so the box block starts at offset 65.
  EXPECT_EQ(p.WalkKey(1).view().substr(65), "********45");

  // A 26-letter name is cut to 10 characters in the short code and 20 in the long code and walk
  // key. The trailing S lands in the post-direction block as "S ".
  p.SetInput("123 ABCDEFGHIJKLMNOPQRSTUVWXYZ S");
  EXPECT_EQ(p.MatchCode().view().substr(10, 10), "ABCDEFGHIJ");
  p.ShortMatchCode = 0;
  EXPECT_EQ(p.MatchCode().view().substr(10, 24), "  ABCDEFGHIJKLMNOPQRSTS ");
  EXPECT_EQ(p.WalkKey(1).view().substr(0, 34),
            "ABCDEFGHIJKLMNOPQRST" + std::string(10, ' ') + "  S ");
}

// Every line must parse without throwing under both dictionaries and several option sets, and the
// codes must keep their fixed lengths. The lines are empty, punctuation-only, oversized, made only
// of keywords, or made of high bytes.
TEST_F(AddressParserTest, NoLineMakesAParseFail) {
  std::string highBytes;
  for (int c = 128; c < 256; ++c) highBytes += static_cast<char>(c);
  std::string hundredWords;
  // Repeats "12 APT APT" in a pattern, giving a hundred words with units and numbers interleaved.
  for (int i = 0; i < 100; ++i) hundredWords += (i % 3 ? "APT " : "12 ");
  std::string glued;
  // Sixty copies of a number glued to a unit word and another number, which exercises the STE
  // split many times in one line.
  for (int i = 0; i < 60; ++i) glued += "1STE2 ";
  const std::string lines[] = {"",
                               "-",
                               "- - -",
                               std::string(300, 'A'),
                               std::string(300, '1'),
                               hundredWords,
                               glued,
                               "1 2 3 4 5 6 7 8",
                               "APT STE FL REAR FLOOR APT",
                               "APT FL",
                               "FL APT",
                               "REAR REAR",
                               "#",
                               "# # #",
                               "1/",
                               "-1",
                               "1-",
                               "A-",
                               "-A",
                               "/",
                               "1/2",
                               highBytes,
                               "\x80\xff 12 \xe9",
                               "PO BOX",
                               "BOX BOX 1",
                               "RR",
                               "RR RR 1",
                               "N",
                               "N S",
                               "N N N N N N",
                               "123 N",
                               "123 N E",
                               "PO BOX 5 RR 2",
                               "PO BOX 5 RR 2 N",
                               "PO BOX 5 RR 2 ST",
                               "A B PO BOX 5 RR 2 N ST",
                               "12345678901234567890ABC MAIN ST APT 1234567890123456 99",
                               "123 MLK MLK MLK MLK MLK MLK MLK MLK MLK MLK MLK MLK XX YY",
                               "XX",
                               "9 XX",
                               "9 YY YY",
                               "10-",
                               "-10-25",
                               "1-A",
                               "A 1 B 2 C 3 D 4 E",
                               "ST ST ST ST ST 5",
                               "N123",
                               "W 5 N E"};
  // Options are not reset between sets: each set only overrides its own codes. Later sets
  // therefore run with the earlier sets' values still in place wherever they do not overlap.
  const Options optionSets[] = {
      {},
      {{aoComplexAddress, 1}, {aoCheckHyphen, 1}},
      {{aoHouseLeadingZeros, 1},
       {aoUnitRightJustify, 1},
       {aoUnitFilterSpecial, 1},
       {aoComplexAddress, 1},
       {aoCheckHyphen, 1},
       {aoShortMatchCode, 0}},
      {{aoHouseRightJustify, 0},
       {aoStdStreetSuffix, 0},
       {aoStdStreetName, 0},
       {aoHouseSuffixToUnit, 0},
       {aoShortMatchCode, 0}},
  };
  // The same sweep runs against the fixture and against the dictionary at LX_DEFAULT_DICTIONARY,
  // whose contents may recognise more words.
  for (const std::string& dictionary : {path_, std::string(LX_DEFAULT_DICTIONARY)}) {
    TLxAddressParser p(dictionary);
    for (const Options& options : optionSets) {
      for (auto [code, value] : options) *p.OptionByCode(code) = value;
      for (const std::string& line : lines) {
        SCOPED_TRACE(testing::Message() << dictionary << " '" << line << "'");
        ASSERT_NO_THROW(p.SetInput(line));
        // The match code length depends only on ShortMatchCode (50 or 74), whatever the line
        // parsed to.
        EXPECT_EQ(p.MatchCode().size(), p.ShortMatchCode ? 50u : 74u);
        EXPECT_EQ(p.WalkKey(1).size(), 75u);
      }
    }
  }
}

// Lines drawn from the words every stage reacts to, in any order and under
// every option, reach each stage's boundaries far more often than real data.
TEST_F(AddressParserTest, RandomLinesOfStageWordsNeverFail) {
  // Each word is one that some stage reacts to, including number forms, units, box and route
  // words, directions, suffixes and mapped names, so random sequences hit stage boundaries often.
  const char* const pool[] = {"123", "5",   "12B",  "1-A",   "10-25", "1/2",   "N123", "#",
                              "#5",  "-",   "APT",  "STE",   "FL",    "FLOOR", "REAR", "2ND",
                              "PO",  "BOX", "RR",   "RD",    "ROUTE", "RURAL", "N",    "S",
                              "E",   "W",   "NE",   "NORTH", "ST",    "AVE",   "MT",   "MLK",
                              "XX",  "YY",  "MAIN", "A"};
  // A fixed seed makes the 20000 lines the same on every run, so a failing line can be reproduced
  // from the printed text.
  std::mt19937 rng(2024);
  // A line has zero to nine words, each drawn uniformly from the pool. Each option is
  // independently set to 0 or 1.
  std::uniform_int_distribution<int> length(0, 9), word(0, std::size(pool) - 1), flag(0, 1);
  TLxAddressParser p(path_);
  for (int n = 0; n < 20000; ++n) {
    std::string line;
    for (int k = length(rng); k > 0; --k) line += std::string(pool[word(rng)]) + " ";
    // Every option is redrawn for every line, and the parser is reused without a reset, so state
    // carried over from a previous line is exercised as well.
    for (unsigned code = 0; code < kAddrOptionCount; ++code)
      *p.OptionByCode(code) = static_cast<std::uint8_t>(flag(rng));
    ASSERT_NO_THROW(p.SetInput(line)) << "'" << line << "'";
    ASSERT_NO_THROW(p.MatchCode());
  }
}

// With no address contexts in the dictionary, no suffix, direction or unit word is recognised.
// Those words all stay in the street name. The rules that need no dictionary still apply: the
// hyphen split, house suffix B, fraction 1/2, the # unit, and 'E' from 12.
TEST_F(AddressParserTest, ADictionaryWithoutAddressContextsLeavesTheWords) {
  TempDir dir;
  TLxAddressParser p(lxtest::WriteFixtureDictionary(dir, {{ctxPrefix, "MR", "MR"}}));
  p.CheckHyphen = 1;
  p.SetInput("10-12B 1/2 N MAIN ST APT 5 #7");
  // The house suffix stays put because the # unit was found, even though HouseSuffixToUnit is on
  // by default.
  EXPECT_EQ(Got(p), (Fields{.hn = R("12"),
                            .pfx = R("10"),
                            .hs = 'B',
                            .fr = "1/2",
                            .name = "N MAIN ST APT 5",
                            .ud = "NBR",
                            .uv = "7",
                            .oe = 'E'}));
}

// Reloading keeps options set on the member, so HouseRightJustify 0 still leaves "12" unpadded.
// The lookups come from the new file: ST is no longer a suffix and joins the name, while RUE is
// one.
TEST_F(AddressParserTest, ANewDictionaryReloadsTheLookupsAndKeepsTheSettings) {
  TLxAddressParser p(path_);
  p.HouseRightJustify = 0;
  TempDir dir;
  p.SetDictionaryPath(lxtest::WriteFixtureDictionary(dir, {{ctxStreetSuffix, "RUE", "RUE"}}));
  p.SetInput("12 MAIN ST");
  EXPECT_EQ(Got(p), (Fields{.hn = "12", .name = "MAIN ST", .oe = 'E'}));
  // Joining "R R" into RR still happens after the reload, although the new dictionary has no route
  // entry.
  p.SetInput("12 R R 4 MAIN RUE");  // the replacement pairs stay too
  EXPECT_EQ(p.GetInput(), "12 RR 4 MAIN RUE");
  EXPECT_EQ(p.StreetSuffix, "RUE");
}

// The default dictionary: one line through every context it feeds, and the
// one-pass load gives the lookups what loading each on its own gives.
TEST(AddressParserDefaultDictionaryTest, ParsesWithTheShippedData) {
  // Runs against the dictionary at LX_DEFAULT_DICTIONARY, so lower case and punctuation in the
  // input must not affect the result.
  TLxAddressParser p(LX_DEFAULT_DICTIONARY);
  p.SetInput("123 n. mlk blvd, apt. 5");
  EXPECT_EQ(Got(p), (Fields{.hn = R("123"),
                            .pre = "N",
                            .name = "MARTIN LUTHER KING",
                            .suf = "BLVD",
                            .ud = "APT",
                            .uv = "5",
                            .oe = 'O'}));
  p.SetInput("P.O. Box 77, Rural Route 3");
  EXPECT_EQ(Got(p), (Fields{.hn = R(""), .box = R("77"), .rt = R("3")}));

  // Lookups loaded on their own from the same file. Their counts must equal those of the lookups
  // the parser filled in its single pass over the file.
  lx::TLxUnitSearch units(LX_DEFAULT_DICTIONARY);
  units.LoadFromFile();
  lx::TLxStreetStdSearch names(LX_DEFAULT_DICTIONARY);
  names.LoadFromFile();
  EXPECT_EQ(p.GetUnitLookup().List().Count(), units.List().Count());
  EXPECT_EQ(p.GetStreetStdLookup().List().Count(), names.List().Count());
  // The other lookups have no separate loader here, so they are only required to be non-empty.
  EXPECT_GT(p.GetSuffixLookup().List().Count(), 0);
  EXPECT_GT(p.GetDirectLookup().List().Count(), 0);
  EXPECT_GT(p.GetBoxLookup().List().Count(), 0);
  EXPECT_GT(p.GetRouteLookup().List().Count(), 0);
}

}  // namespace
