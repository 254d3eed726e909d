/*
 * Pins down, case by case, how TLxNameParser splits one line of names into at most five records of
 * parts, gender and result, and how it builds full names and salutations from those records. Each
 * fixture writes a small dictionary into a temporary directory and builds the parser from that
 * file. Apply sets every parse option before each SetInput, so no case inherits options from the
 * case before it. Describe turns a record into one comparable string, so each expectation is a
 * single text. The second half runs every case under both strict and extended rules, and the
 * hostile and random tests only check that parsing never throws and that record counts stay
 * between one and five.
 */
#include "LxName.h"

#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <string>
#include <vector>

#include "DictFixture.h"
#include "HostileLines.h"

namespace {

using lx::TLxNameParser;
using lxtest::TempDir;

// The dictionary the name cases are written against. SMITH, JONES, BERG,
// ACME and JA are in no context.
std::vector<lxtest::FixtureEntry> NameEntries() {
  // Only the suffix and firm entries carry a fourth value. The rows below show that the entries
  // given 1 (FAMILY, CORP) change a person's result on their own, while JR and INC, given 0, do
  // not. The value of a gender word shows up as the digit after the gender letter in Describe
  // output: JOHN with 1 gives M1 and MARY with 2 gives F2.
  return {
      {lx::ctxGenders, "JOHN", "1"},
      {lx::ctxGenders, "MARY", "2"},
      {lx::ctxGenders, "PAUL", "1"},
      {lx::ctxGenders, "AL", "1"},
      {lx::ctxGenders, "MAC", "1"},
      {lx::ctxPrefix, "MR", "MR"},
      {lx::ctxPrefix, "MS", "MS"},
      {lx::ctxPrefix, "MRS", "MRS"},
      {lx::ctxPrefix, "DR", "DR"},
      {lx::ctxSuffix, "JR", "JR", 0},
      {lx::ctxSuffix, "FAMILY", "FAMILY", 1},
      {lx::ctxFirms, "INC", "INC", 0},
      {lx::ctxFirms, "CORP", "CORP", 1},
      {lx::ctxProfTitles, "MD", "MD"},
      {lx::ctxProfTitles, "CPA", "CPA"},
      {lx::ctxCompoundLast, "VAN", "VAN"},
      {lx::ctxCompoundLast, "DER", "DER"},
      {lx::ctxCareOf, "C/O", "C/O"},
  };
}

// Indexes the table by the enum value, so the six names must stay in the enum's order from nrName
// up to nrUnknown. A value past nrUnknown prints ? rather than reading past the end of the table.
const char* ResultName(lx::TLxNameResult r) {
  static const char* const names[] = {"nrName", "nrNameLast", "nrFamily",
                                      "nrFirm", "nrEmpty",    "nrUnknown"};
  return r <= lx::nrUnknown ? names[r] : "?";
}

// "nrName M1 first=JOHN last=SMITH": result, gender, level, non-empty parts.
std::string Describe(const TLxNameParser& p, int i) {
  // Gender and level are appended right after one space with nothing between them, giving texts
  // such as M1 or U9. A record with no parts reads as just result, gender and level, e.g.
  // nrUnknown U9 for any index past NameCount.
  std::string s = ResultName(p.NameResult(i));
  s += ' ';
  s += p.Gender(i);
  s += p.GenderLevel(i);
  // Empty parts are skipped, so an expectation lists only the fields the parse filled, always in
  // this order from care-of to professional title. A field is appended exactly as the parser
  // returns it, which is why a few expectations end in a blank.
  const auto part = [&s](const char* label, std::string_view v) {
    if (!v.empty()) s.append(" ").append(label).append("=").append(v);
  };
  part("careof", p.CareOf(i));
  part("prefix", p.NamePrefix(i));
  part("first", p.FirstName(i));
  part("middle", p.MiddleName(i));
  part("last", p.LastName(i));
  part("suffix", p.NameSuffix(i));
  part("prof", p.ProfTitle(i));
  return s;
}

// Every record of the last parse, separated by " / ".
std::string DescribeAll(const TLxNameParser& p) {
  std::string s;
  // Records are numbered from 1 up to NameCount inclusive, and the separator goes before every
  // record but the first.
  for (int i = 1; i <= p.NameCount(); ++i) s += (i > 1 ? " / " : "") + Describe(p, i);
  return s;
}

// The defaults match the parser's own defaults, which DefaultOptions checks, so {} behaves like a
// freshly built parser. The type is a raw byte so that cases can pass values outside the name-type
// constants, such as 7.
struct Options {
  std::uint8_t type = lx::ntNatural;
  bool compound = false;
  bool firms = false;
  bool initials = false;
  bool byPrefix = true;
  bool commaReverse = false;
};

// Writes all six options on every call. A fixture's parser is shared by every case of a test, and
// an option left over from an earlier case would change later results. Rules and the salutation
// settings are not touched here, so a test that changes them keeps its values until it changes
// them again.
void Apply(TLxNameParser& p, const Options& o) {
  p.NameType = o.type;
  p.CheckCompoundNames = o.compound;
  p.CheckFirms = o.firms;
  p.CompoundInitials = o.initials;
  p.GenderByPrefix = o.byPrefix;
  p.CommaReverse = o.commaReverse;
}

// Google Test builds a new fixture object for each test, so every test gets a fresh directory,
// dictionary file and parser.
class NameParserTest : public ::testing::Test {
 protected:
  // Declared before parser so that the directory exists when parser's initializer writes the
  // dictionary into it. Members are built in declaration order, and swapping these two lines would
  // write into a directory that is not built yet.
  TempDir dir;
  std::unique_ptr<TLxNameParser> parser =
      std::make_unique<TLxNameParser>(lxtest::WriteFixtureDictionary(dir, NameEntries()));

  // Parses line under o and returns every record as one string. The parser keeps the records, so
  // later reads such as FullName, Salutation or CompoundSalutation see this parse.
  std::string Parse(const std::string& line, const Options& o = {}) {
    Apply(*parser, o);
    parser->SetInput(line);
    return DescribeAll(*parser);
  }
  // The elaborated struct Case in the parameter list declares Case in the enclosing namespace, so
  // the definition below completes this same type. The body is defined out of class, after that
  // definition, because iterating the list needs a complete Case.
  void Check(std::initializer_list<struct Case> cases);
};

// One row of a table: the options to parse under, the line, and the DescribeAll text expected for
// it.
struct Case {
  Options options;
  const char* input;
  const char* expected;
};

void NameParserTest::Check(std::initializer_list<Case> cases) {
  // The input line is streamed into each failure message, so a failing row can be told apart from
  // the others in the same Check.
  for (const Case& c : cases) EXPECT_EQ(Parse(c.input, c.options), c.expected) << c.input;
}

// Shorthand option sets. Each one names only the fields that differ from the Options defaults.
constexpr Options kNatural{};
constexpr Options kReverse{.type = lx::ntReverse};
constexpr Options kDetect{.type = lx::ntDetect};
constexpr Options kCompound{.compound = true};

// In natural order the line reads prefix, first, middle and last, with suffixes and professional
// titles taken from the end. A trailing particle with nothing after it is dropped (JOHN SMITH VAN
// keeps last=SMITH). An empty line gives nrNameLast U9 under default options but nrName U9 once
// compound names or reverse order are on. A name type outside the known ones (7) gives nrUnknown
// with no parts at all.
TEST_F(NameParserTest, NaturalOrder) {
  Check({
      {kNatural, "JOHN A SMITH JR", "nrName M1 first=JOHN middle=A last=SMITH suffix=JR"},
      {kNatural, "john a b smith", "nrName M1 first=JOHN middle=A B last=SMITH"},
      {kNatural, "JOHN VAN DER BERG", "nrName M1 first=JOHN last=VAN DER BERG"},
      {kNatural, "JOHN SMITH VAN", "nrName M1 first=JOHN last=SMITH"},
      {kNatural, "JOHN SMITH MD CPA", "nrName M1 first=JOHN last=SMITH prof=MD CPA"},
      {kNatural, "SMITH", "nrNameLast U9 last=SMITH"},
      {kNatural, "MARY", "nrName F2 first=MARY"},
      {kNatural, "DR SMITH", "nrNameLast U9 prefix=DR last=SMITH"},
      {kNatural, "DR. J. SMITH", "nrName U9 prefix=DR first=J last=SMITH"},
      {kNatural, "DR DR SMITH", "nrName U9 prefix=DR first=DR last=SMITH"},
      {kNatural, "C/O JOHN SMITH", "nrName M1 careof=C/O first=JOHN last=SMITH"},
      {kNatural, "JOHN SMITH FAMILY", "nrFamily M1 first=JOHN last=SMITH suffix=FAMILY"},
      {kNatural, "SMITH FAMILY", "nrFamily U9 last=SMITH suffix=FAMILY"},
      // A given name VAN or MAC is never a middle name.
      {kNatural, "JOHN MAC SMITH", "nrName M1 first=JOHN last=MAC"},
      {kNatural, "JOHN MARY SMITH", "nrName M1 first=JOHN middle=MARY last=SMITH"},
      // The words from the conjunction on are not parsed.
      {kNatural, "JOHN AND MARY SMITH", "nrName M1 first=JOHN"},
      {kNatural, "MARY SMITH CARE OF JOHN JONES", "nrName F2 first=MARY last=SMITH"},
      {kNatural, "", "nrNameLast U9"},
      {kCompound, "", "nrName U9"},
      {kReverse, "", "nrName U9"},
      {{.type = 7}, "JOHN SMITH", "nrUnknown U9"},
  });
}

// In reverse order the last name comes first and the given names follow it. Prefixes, suffixes and
// professional titles still land in their own fields wherever they stand: SMITH JR JOHN gives
// suffix=JR. With compound names on, a care-of word is recognised in a record after the first.
TEST_F(NameParserTest, ReverseOrder) {
  constexpr Options kReverseCompound{.type = lx::ntReverse, .compound = true};
  Check({
      {kReverse, "SMITH JOHN A", "nrName M1 first=JOHN middle=A last=SMITH"},
      {kReverse, "SMITH JR JOHN", "nrName M1 first=JOHN last=SMITH suffix=JR"},
      {kReverse, "DR SMITH JOHN", "nrName M1 prefix=DR first=JOHN last=SMITH"},
      {kReverse, "SMITH MD JOHN", "nrName M1 first=JOHN last=SMITH prof=MD"},
      {kReverse, "SMITH FAMILY", "nrFamily U9 last=SMITH suffix=FAMILY"},
      // The first record looks for no care-of word; the middle name
      // then gives the gender.
      {kReverse, "C/O SMITH JOHN", "nrName M9 first=SMITH middle=JOHN last=C/O"},
      {kReverseCompound, "SMITH JOHN AND JONES C/O MARY",
       "nrName M1 first=JOHN last=SMITH / nrName F2 careof=C/O first=MARY last=JONES"},
      {kReverseCompound, "SMITH JOHN AND MARY",
       "nrName M1 first=JOHN last=SMITH / nrName U9 last=MARY"},
  });
}

// Detection picks the order from the words themselves. SMITH JOHN flips because JOHN is a given
// name, while J SMITH and DR SMITH JOHN stay natural. The two JOHN, SMITH rows differ only in
// commaReverse: without it the line keeps JOHN first, with it the word before the comma becomes
// the last name.
TEST_F(NameParserTest, DetectedOrder) {
  constexpr Options kCommaReverse{.type = lx::ntDetect, .commaReverse = true};
  Check({
      {kDetect, "JOHN SMITH", "nrName M1 first=JOHN last=SMITH"},
      {kDetect, "SMITH JOHN", "nrName M1 first=JOHN last=SMITH"},
      {kDetect, "SMITH JOHN A", "nrName M1 first=JOHN middle=A last=SMITH"},
      {kDetect, "J SMITH", "nrName U9 first=J last=SMITH"},
      {kDetect, "DR SMITH JOHN", "nrName U9 prefix=DR first=SMITH last=JOHN"},
      {kDetect, "SMITH, JOHN", "nrName M1 first=JOHN last=SMITH"},
      {kCommaReverse, "SMITH, JOHN", "nrName M1 first=JOHN last=SMITH"},
      {kDetect, "JOHN SMITH, JR.", "nrName M1 first=JOHN last=SMITH suffix=JR"},
      {kCommaReverse, "JOHN SMITH,JR", "nrName M1 first=JOHN last=SMITH suffix=JR"},
      {kDetect, "JOHN, SMITH", "nrName M1 first=JOHN last=SMITH"},
      {kCommaReverse, "JOHN, SMITH", "nrName U9 first=SMITH last=JOHN"},
      {kDetect, "SMITH FAMILY", "nrFamily U9 last=SMITH suffix=FAMILY"},
      // Detection saw C/O, the parse proper sees CARE OF again.
      {{.type = lx::ntDetect, .compound = true},
       "MARY SMITH CARE OF JOHN JONES",
       "nrName F2 first=MARY last=SMITH"},
  });
}

// With compound names on, a conjunction or an unjoined given name starts a new record. A record
// with no last name borrows one, as the rows below show. In JOHN MARY AND PAUL SMITH the first
// record is nrUnknown although its parts are filled. The last two rows show the limit of five
// records: the sixth name and everything after it is never read.
TEST_F(NameParserTest, SeveralNamesShareTheLastName) {
  Check({
      {kCompound, "JOHN AND MARY SMITH",
       "nrName M1 first=JOHN last=SMITH / nrName F2 first=MARY last=SMITH"},
      {kCompound, "JOHN MARY AND PAUL SMITH",
       "nrUnknown M1 first=JOHN last=SMITH / nrName F2 first=MARY last=SMITH / "
       "nrName M1 first=PAUL last=SMITH"},
      // A name without a last name takes the one of the name right after it.
      {kCompound, "JOHN SMITH AND MARY AND PAUL JONES",
       "nrName M1 first=JOHN last=SMITH / nrName F2 first=MARY last=JONES / "
       "nrName M1 first=PAUL last=JONES"},
      {kCompound, "JOHN SMITH AND FAMILY", "nrName M1 first=JOHN last=SMITH"},
      {kCompound, "MARY SMITH CARE OF JOHN JONES",
       "nrName F2 first=MARY last=SMITH / nrName M1 careof=C/O first=JOHN last=JONES"},
      {kCompound, "MR JOHN SMITH & MRS MARY JONES",
       "nrName M1 prefix=MR first=JOHN last=SMITH / nrName F2 prefix=MRS first=MARY "
       "last=JONES"},
      {kCompound, "DR SMITH", "nrNameLast U9 prefix=DR last=SMITH"},
      // The prefix rule gives MR a gender first, so SMITH stays the first name.
      {kCompound, "MR SMITH", "nrName M9 prefix=MR first=SMITH"},
      {kCompound, "JOHN SMITH AND JONES",
       "nrName M1 first=JOHN last=SMITH / nrName U9 first=JONES last=SMITH"},
      // A word that starts no name ends the loop.
      {kCompound, "JOHN SMITH JONES MARY", "nrName M1 first=JOHN last=SMITH"},
      // Record 5 is the last one: the rest of the line is not parsed.
      {kCompound, "JOHN AND MARY AND PAUL AND AL AND JOHN AND MARY SMITH",
       "nrName M1 first=JOHN / nrName F2 first=MARY / nrName M1 first=PAUL / "
       "nrName M1 first=AL / nrName M1 first=JOHN"},
      {kCompound, "JOHN MARY PAUL AL JOHN MARY AND PAUL SMITH",
       "nrUnknown M1 first=JOHN / nrUnknown F2 first=MARY / nrUnknown M1 first=PAUL / "
       "nrUnknown M1 first=AL / nrName M1 first=JOHN middle=MARY"},
  });
}

// CheckFirms decides whether a firm word turns the line into one nrFirm record with the whole text
// in the last name. In the last row the text is cut at the 40-character width of the last name:
// ACME WIDGETS AND GADGETS OF THE GREATER plus its trailing blank is exactly 40 characters, so INC
// never reaches the field.
TEST_F(NameParserTest, Firms) {
  constexpr Options kFirms{.firms = true};
  constexpr Options kFirmsCompound{.compound = true, .firms = true};
  Check({
      {kFirms, "ACME INC", "nrFirm U9 last=ACME INC"},
      {kNatural, "ACME INC", "nrName U9 first=ACME last=INC"},
      // A weak firm word does not make a person a firm; a strong one does.
      {kFirms, "JOHN SMITH INC", "nrName M1 first=JOHN last=SMITH"},
      {kFirms, "DR SMITH INC", "nrName U9 prefix=DR first=SMITH last=INC"},
      {kFirms, "JOHN SMITH CORP", "nrFirm U9 last=JOHN SMITH CORP"},
      {kFirms, "SMITH AND JONES", "nrFirm U9 last=SMITH AND JONES"},
      {kFirmsCompound, "SMITH AND JONES", "nrName U9 first=SMITH / nrName U9 first=JONES"},
      {kFirmsCompound, "ACME INC AND JOHN SMITH",
       "nrFirm U9 last=ACME INC / nrName M1 first=JOHN last=SMITH"},
      // The firm test stops at the conjunction when looking for several names.
      {kFirmsCompound, "ACME AND JONES INC", "nrName U9 first=ACME / nrFirm U9 last=JONES INC"},
      {kFirms, "ACME WIDGETS AND GADGETS OF THE GREATER AREA INC",
       "nrFirm U9 last=ACME WIDGETS AND GADGETS OF THE GREATER "},
  });
}

// CompoundInitials splits a two-letter first word into two initials only when that word is not a
// gender word: JA becomes J and A, while AL, a given name, stays whole. GenderByPrefix lets MR and
// MS set a gender with level 9 when no given name gives one, and a given name in the middle field
// does the same for F9. Turning the option off leaves U9.
TEST_F(NameParserTest, CompoundInitialsAndGender) {
  constexpr Options kInitials{.initials = true};
  Check({
      {kInitials, "JA SMITH", "nrName U9 first=J middle=A last=SMITH"},
      {kNatural, "JA SMITH", "nrName U9 first=JA last=SMITH"},
      {kInitials, "AL SMITH", "nrName M1 first=AL last=SMITH"},
      {kInitials, "JA B SMITH", "nrName U9 first=JA middle=B last=SMITH"},
      // A two-letter last title becomes the first name, then two initials.
      {kInitials, "MR DR", "nrNameLast M9 prefix=MR first=D middle=R"},
      {kNatural, "MR SMITH", "nrNameLast M9 prefix=MR last=SMITH"},
      {kNatural, "MS SMITH", "nrNameLast F9 prefix=MS last=SMITH"},
      {kNatural, "MRS SMITH", "nrNameLast U9 prefix=MRS last=SMITH"},
      {kNatural, "MR DR SMITH", "nrNameLast U9 prefix=MR DR last=SMITH"},
      {{.byPrefix = false}, "MR SMITH", "nrNameLast U9 prefix=MR last=SMITH"},
      {kNatural, "J MARY SMITH", "nrName F9 first=J middle=MARY last=SMITH"},
      {kNatural, "J MARY A SMITH", "nrName F9 first=J middle=MARY A last=SMITH"},
      {{.byPrefix = false}, "J MARY SMITH", "nrName U9 first=J middle=MARY last=SMITH"},
      // A known gender is never overruled by the prefix.
      {kNatural, "MS JOHN SMITH", "nrName M1 prefix=MS first=JOHN last=SMITH"},
  });
}

// The first name is cut to 30 characters and the last name to 40, so the 35 and 45 character words
// come back as their first 30 and 40 characters.
TEST_F(NameParserTest, FieldsAreCutToTheirWidths) {
  const std::string first(35, 'F');
  const std::string last(45, 'L');
  Parse(first + " " + last);
  EXPECT_EQ(parser->FirstName(1), first.substr(0, 30));
  EXPECT_EQ(parser->LastName(1), last.substr(0, 40));
}

// A parse that yields fewer records leaves no trace of the longer parse before it: after three
// records and then one, records 2 and 3 read like any out-of-range index. Negative, zero and
// far-off indexes never fail; they give an empty unknown record and an empty full name.
TEST_F(NameParserTest, RecordsOfTheLastParseAreResetAndOutOfRangeReadsAreReset) {
  Parse("JOHN AND MARY AND PAUL SMITH", kCompound);
  ASSERT_EQ(parser->NameCount(), 3);
  Parse("JOHN SMITH", kCompound);
  EXPECT_EQ(parser->NameCount(), 1);
  for (int i : {-1, 0, 2, 3, 5, 6, 1000}) {
    EXPECT_EQ(Describe(*parser, i), "nrUnknown U9") << i;
    EXPECT_EQ(parser->FullName(i), "") << i;
  }
}

// Before any SetInput the parser already reports one record, an empty nrUnknown U9, so reads on a
// fresh parser need no special case.
TEST_F(NameParserTest, DefaultOptions) {
  EXPECT_EQ(parser->NameType, lx::ntNatural);
  EXPECT_FALSE(parser->CheckFirms);
  EXPECT_FALSE(parser->CheckCompoundNames);
  EXPECT_FALSE(parser->CompoundInitials);
  EXPECT_TRUE(parser->GenderByPrefix);
  EXPECT_FALSE(parser->CommaReverse);
  EXPECT_EQ(parser->PrimarySalutation, lx::stPrefixLast);
  EXPECT_EQ(parser->SecondarySalutation, lx::stFirst);
  EXPECT_EQ(parser->SalutationError, lx::seFullname);
  EXPECT_EQ(parser->SalutationPrefix, "DEAR");
  EXPECT_EQ(parser->SalutationSuffix, ':');
  EXPECT_EQ(parser->SalutationText, "FRIEND");
  EXPECT_EQ(parser->NameCount(), 1);
  EXPECT_EQ(Describe(*parser, 1), "nrUnknown U9");
}

// FullName writes the prefix, first, middle and last names with single blanks, then each suffix
// and professional title after a comma. Empty parts leave no double blank, and the care-of word is
// never part of the full name.
TEST_F(NameParserTest, FullNameJoinsThePartsWithoutGaps) {
  Parse("DR JOHN A SMITH JR MD");
  EXPECT_EQ(parser->FullName(1), "DR JOHN A SMITH, JR, MD");
  Parse("SMITH");
  EXPECT_EQ(parser->FullName(1), "SMITH");
  Parse("C/O JOHN SMITH CPA");
  EXPECT_EQ(parser->FullName(1), "JOHN SMITH, CPA");
  // The overload that writes into an existing string replaces its whole content: the shorter
  // result leaves nothing of the longer text it held before.
  lx::Str255 kept = "DR JOHN A SMITH, JR, MD";
  parser->FullName(1, kept);
  EXPECT_EQ(kept, "JOHN SMITH, CPA");
}

struct SalutationCase {
  const char* input;
  Options options;
  const char* expected;
};

// With the default settings the primary form (prefix and last name) is tried first, then the
// secondary form (first name), then the error form (full name), and the text FRIEND when a record
// has no name. MR JOHN SMITH gives the prefix form, JOHN SMITH has no prefix and falls to the
// first name, and J SMITH has only an initial, so both forms fail and the full name is used.
TEST_F(NameParserTest, SalutationWithDefaultSettings) {
  const SalutationCase cases[] = {
      {"MR JOHN SMITH", kNatural, "DEAR MR SMITH:"},
      {"JOHN SMITH", kNatural, "DEAR JOHN:"},
      {"J SMITH", kNatural, "DEAR J SMITH:"},
      {"SMITH FAMILY", kNatural, "DEAR SMITH FAMILY:"},
      {"ACME INC", {.firms = true}, "DEAR ACME INC:"},
      {"", kNatural, "DEAR FRIEND:"},
  };
  // The form into a kept string leaves nothing of what it held before.
  lx::Str255 kept = "DEAR SOMEONE WITH A LONG NAME:";
  // Each row is checked through both overloads, the one that returns a string and the one that
  // writes into kept, so both must give the same text.
  for (const auto& c : cases) {
    Parse(c.input, c.options);
    EXPECT_EQ(parser->Salutation(1), c.expected) << c.input;
    parser->Salutation(1, kept);
    EXPECT_EQ(kept, c.expected) << c.input;
  }
  // An index outside the records falls through to the text form rather than failing.
  EXPECT_EQ(parser->Salutation(0), "DEAR FRIEND:");
  EXPECT_EQ(parser->Salutation(6), "DEAR FRIEND:");
}

// Changes the salutation settings in steps on one parser. Each setting stays in effect for every
// later call in this test, because neither Parse nor Apply resets them.
TEST_F(NameParserTest, SalutationSettings) {
  Parse("J SMITH");
  parser->SalutationError = lx::seText;
  EXPECT_EQ(parser->Salutation(1), "DEAR FRIEND:");
  parser->SalutationError = 7;  // no error type: the text is the last resort
  // The text is written with its outer blanks trimmed: this one comes out as SIR OR MADAM.
  parser->SalutationText = "  SIR OR MADAM ";
  EXPECT_EQ(parser->Salutation(1), "DEAR SIR OR MADAM:");

  Parse("JOHN SMITH");
  parser->SalutationSuffix = ',';
  EXPECT_EQ(parser->Salutation(1), "DEAR JOHN,");
  parser->SalutationPrefix = "";
  // An empty prefix still leaves the blank before the name, so the result starts with a space.
  EXPECT_EQ(parser->Salutation(1), " JOHN,");
  parser->SalutationPrefix = " HELLO ";
  // A primary type that names no form is skipped, and the secondary form is used in its place.
  parser->PrimarySalutation = 9;
  parser->SecondarySalutation = lx::stFullname;
  EXPECT_EQ(parser->Salutation(1), "HELLO JOHN SMITH,");

  Parse("DR JOHN A SMITH JR MD");
  lx::Str255 out = "stale";
  // The arguments are the form, the record, the longest result allowed and the output string; true
  // means the form could be built for that record.
  EXPECT_TRUE(parser->SalutationOfType(lx::stFullname, 1, 255, out));
  EXPECT_EQ(out, "HELLO DR JOHN A SMITH, JR, MD,");
  // A limit of 9 cuts the result after HELLO DR and a blank, which is exactly 9 characters, so the
  // last name and the closing comma are lost.
  EXPECT_TRUE(parser->SalutationOfType(lx::stPrefixLast, 1, 9, out));
  EXPECT_EQ(out, "HELLO DR ");
  EXPECT_TRUE(parser->SalutationOfType(lx::stText, 1, 255, out));
  EXPECT_EQ(out, "HELLO SIR OR MADAM,");
  // An unknown form returns false and empties the output instead of leaving the text of the call
  // before.
  EXPECT_FALSE(parser->SalutationOfType(4, 1, 255, out));
  EXPECT_EQ(out, "");

  Parse("J SMITH");
  // A record with only an initial for its first name and no prefix has neither a first-name form
  // nor a prefix form, and each failure empties the output.
  EXPECT_FALSE(parser->SalutationOfType(lx::stFirst, 1, 255, out));
  EXPECT_FALSE(parser->SalutationOfType(lx::stPrefixLast, 1, 255, out));
  EXPECT_EQ(out, "");
  Parse("SMITH FAMILY");
  EXPECT_TRUE(parser->SalutationOfType(lx::stFullname, 1, 255, out));
  EXPECT_EQ(out, "HELLO SMITH FAMILY,");
  Parse("");
  // An empty line has no name at all, so even the full-name form fails.
  EXPECT_FALSE(parser->SalutationOfType(lx::stFullname, 1, 255, out));
}

// CompoundSalutation joins the first names of several records: two names with AND, three with
// commas and a final AND. It is empty for a single name and for a pair whose first name is only an
// initial. A firm record is left out, so the two people after ACME INC make the salutation.
TEST_F(NameParserTest, CompoundSalutation) {
  const SalutationCase cases[] = {
      {"JOHN AND MARY SMITH", kCompound, "DEAR JOHN AND MARY:"},
      {"JOHN AND MARY AND PAUL SMITH", kCompound, "DEAR JOHN, MARY AND PAUL:"},
      {"JOHN MARY AND PAUL SMITH", kCompound, "DEAR JOHN, MARY AND PAUL:"},
      {"JOHN SMITH", kCompound, ""},
      {"J AND MARY SMITH", kCompound, ""},
      {"ACME INC AND JOHN SMITH AND MARY",
       {.compound = true, .firms = true},
       "DEAR JOHN AND MARY:"},
  };
  for (const auto& c : cases) {
    Parse(c.input, c.options);
    EXPECT_EQ(parser->CompoundSalutation(), c.expected) << c.input;
  }
}

// Parses lines built to upset the tokenizer under every name type and every combination of four
// flags, checking only that nothing throws, that one to five records come back, and that every
// reader still works on what the parse left.
TEST_F(NameParserTest, NoLineMakesAParseFail) {
  std::string high;
  // All 128 byte values with the high bit set, in one word.
  for (int b = 128; b < 256; ++b) high += static_cast<char>(b);
  std::string control;
  // Each control character from 1 to 31 followed by A and a blank; the comma operator appends both
  // in one statement.
  for (int b = 1; b < 32; ++b) control += static_cast<char>(b), control += "A ";
  std::string hundredWords;
  // Puts AND where i is a multiple of 3 and JOHN elsewhere: 34 ANDs and 66 JOHNs, far more names
  // than the five records can hold.
  for (int i = 0; i < 100; ++i) hundredWords += (i % 3 ? "JOHN " : "AND ");
  // The last line is built with an explicit length of 10 so that the NUL byte between the two
  // words stays in the string instead of ending it.
  const std::string lines[] = {
      "",
      "   ",
      std::string(300, 'x'),
      std::string(300, ' ') + "JOHN",
      hundredWords,
      "AND OR & AND",
      "AND FAMILY",
      "MR MS DR MRS MR",
      "C/O C/O",
      "MD CPA AND",
      "VAN DER",
      ", , ; .",
      high,
      control,
      std::string("JOHN\0SMITH", 10),
  };
  // Type 3 is mapped to 7, so every run also covers a name type the parser does not know.
  for (std::uint8_t type = 0; type < 4; ++type) {
    // The four low bits of flags give the 16 combinations of compound, firms, initials and prefix
    // gender; commaReverse stays false in this test.
    for (int flags = 0; flags < 16; ++flags) {
      const Options o{.type = static_cast<std::uint8_t>(type == 3 ? 7 : type),
                      .compound = (flags & 1) != 0,
                      .firms = (flags & 2) != 0,
                      .initials = (flags & 4) != 0,
                      .byPrefix = (flags & 8) != 0};
      for (const std::string& line : lines) {
        ASSERT_NO_THROW(Parse(line, o)) << line;
        ASSERT_GE(parser->NameCount(), 1);
        ASSERT_LE(parser->NameCount(), 5);
        // Records past the count must read as empty unknown records, which checks that the parse
        // cleared what earlier lines left.
        for (int i = parser->NameCount() + 1; i <= 5; ++i)
          ASSERT_EQ(Describe(*parser, i), "nrUnknown U9") << line;
        // Every index up to 5 is read, unused ones included, so the salutation and full-name code
        // must cope with empty records.
        for (int i = 1; i <= 5; ++i) {
          parser->Salutation(i);
          parser->FullName(i);
        }
        parser->CompoundSalutation();
      }
    }
  }
}

// Each line joins up to eleven words drawn from a list that touches every stage of the parse, so
// prefixes, conjunctions, firm words and commas meet in random mixes.
TEST_F(NameParserTest, RandomLinesOfDictionaryWords) {
  // Lines built from the words every stage reacts to, under every option.
  const char* const words[] = {"JOHN", "MARY", "AL",    "MR",  "DR",      "JR",  "FAMILY", "INC",
                               "CORP", "MD",   "VAN",   "DER", "C/O",     "AND", "&",      "OR",
                               "J",    "JA",   "SMITH", ",",   "CARE OF", "MAC", "A"};
  // A fixed seed makes the 3000 lines the same on every run, so a failure can be reproduced.
  std::mt19937 rng(7);
  for (int n = 0; n < 3000; ++n) {
    std::string line;
    const int count = static_cast<int>(rng() % 12);
    for (int k = 0; k < count; ++k) line += std::string(words[rng() % std::size(words)]) + " ";
    // The option fields take their random draws in written order, since a braced initializer is
    // evaluated left to right; the type draw only gives 0 to 2, the known name types.
    const Options o{.type = static_cast<std::uint8_t>(rng() % 3),
                    .compound = (rng() & 1) != 0,
                    .firms = (rng() & 1) != 0,
                    .initials = (rng() & 1) != 0,
                    .byPrefix = (rng() & 1) != 0,
                    .commaReverse = (rng() & 1) != 0};
    ASSERT_NO_THROW(Parse(line, o)) << line;
    ASSERT_LE(parser->NameCount(), 5) << line;
    for (int i = 1; i <= parser->NameCount(); ++i) parser->Salutation(i);
  }
}

// Conjunctions that a title or professional-title context holds still
// separate names.
TEST(NameParserConjunctionTest, ConjunctionsInTitleAndProfessionContexts) {
  // A plain test with its own directory and parser, since it needs a dictionary that differs from
  // the fixture's.
  TempDir dir;
  auto entries = NameEntries();
  // Puts the two conjunctions into contexts that would otherwise claim them: AND as a professional
  // title and & as a prefix.
  entries.push_back({lx::ctxProfTitles, "AND", "AND"});
  entries.push_back({lx::ctxPrefix, "&", "&"});
  TLxNameParser p(lxtest::WriteFixtureDictionary(dir, entries));
  const Case cases[] = {
      {kCompound, "JOHN SMITH MD AND MARY",
       "nrName M1 first=JOHN last=SMITH prof=MD / nrName F2 first=MARY last=SMITH"},
      {{.type = lx::ntReverse, .compound = true},
       "SMITH JOHN & MARY",
       "nrName M1 first=JOHN last=SMITH / nrName U9 last=MARY"},
      // The conjunction is cut out of the title text and stays in the line.
      {kReverse, "SMITH MD AND JOHN", "nrName M9 first=AND middle=JOHN last=SMITH prof=MD "},
  };
  // Options are applied again for every row, because the parser is shared by all three rows.
  for (const Case& c : cases) {
    Apply(p, c.options);
    p.SetInput(c.input);
    EXPECT_EQ(DescribeAll(p), c.expected) << c.input;
  }
}

TEST(NameParserConstructionTest, MissingOrInvalidDictionaryThrows) {
  TempDir dir;
  // A dictionary file that does not exist makes the constructor throw LxError.
  EXPECT_THROW(TLxNameParser{dir.File("missing.dct")}, lx::LxError);
  // A 200-byte file of one repeated letter is not a valid dictionary, and the constructor throws
  // the same error.
  EXPECT_THROW(TLxNameParser{lxtest::WriteBytes(dir, "bad.dct", std::string(200, 'x'))},
               lx::LxError);
}

// Loading a second dictionary must drop every word of the first, not merge the two.
TEST(NameParserConstructionTest, ANewDictionaryReplacesEveryWord) {
  TempDir dir;
  TLxNameParser p(lxtest::WriteFixtureDictionary(
      dir, {{lx::ctxGenders, "JOHN", "1"}, {lx::ctxPrefix, "DR", "DR"}}, "a.dct"));
  p.SetDictionaryPath(lxtest::WriteFixtureDictionary(
      dir, {{lx::ctxGenders, "PAUL", "1"}, {lx::ctxSuffix, "DR", "DR"}}, "b.dct"));
  p.SetInput("JOHN");
  // JOHN was a gender word only in the first file, so after the switch it is an unknown word and
  // the line reads as a last name alone.
  EXPECT_EQ(DescribeAll(p), "nrNameLast U9 last=JOHN");
  p.SetInput("PAUL SMITH DR");
  // DR moved from prefix to suffix, and PAUL is now the known given name.
  EXPECT_EQ(DescribeAll(p), "nrName M1 first=PAUL last=SMITH suffix=DR");
}

TEST(NameParserConstructionTest, DefaultDictionary) {
  // Uses the dictionary named by LX_DEFAULT_DICTIONARY instead of a fixture file, so this test
  // depends on that file's words.
  TLxNameParser p(LX_DEFAULT_DICTIONARY);
  p.CheckCompoundNames = true;
  // Mixed case and periods are accepted: the parts come back upper case and without periods.
  p.SetInput("Mr. John A. Smith Jr. and Mrs. Mary Smith");
  EXPECT_EQ(DescribeAll(p),
            "nrName M1 prefix=MR first=JOHN middle=A last=SMITH suffix=JR / "
            "nrName F2 prefix=MRS first=MARY last=SMITH");
  EXPECT_EQ(p.CompoundSalutation(), "DEAR JOHN AND MARY:");
}

}  // namespace

// ---------------------------------------------------------------------------
// Extended rules: each row gives a line's strict and extended result, and the
// rows each rule must not break.

namespace {

// The name dictionary above, with the words the extended rows need.
std::vector<lxtest::FixtureEntry> ExtendedEntries() {
  // Starts from the first dictionary so every earlier row keeps its words, then appends the words
  // the extended rules react to.
  auto entries = NameEntries();
  // A few entries carry extra values: MISS and LORD a fifth text, and MARTIN, HARRISON and COLON a
  // 1 that the rows below treat as rather a surname. DEL is both a gender word and a last-name
  // particle, which the DEL TORO row relies on.
  const std::vector<lxtest::FixtureEntry> more = {
      {lx::ctxGenders, "JUAN", "1"},
      {lx::ctxGenders, "JOSE", "1"},
      {lx::ctxGenders, "BENJAMIN", "1"},
      {lx::ctxGenders, "ADOLPH", "1"},
      {lx::ctxGenders, "DEL", "3"},
      {lx::ctxPrefix, "AND", "AND"},
      {lx::ctxPrefix, "&", "AND"},
      {lx::ctxPrefix, "SENATOR", "SEN"},
      {lx::ctxPrefix, "HIS EXCELLENCY", "HIS EXCELLENCY"},
      {lx::ctxPrefix, "MISS", "MISS", 0, "COURTESY F"},
      {lx::ctxSuffix, "III", "III"},
      {lx::ctxProfTitles, "CLU", "CLU"},
      {lx::ctxProfTitles, "CFP", "CFP"},
      {lx::ctxProfTitles, "LEED AP", "LEED AP"},
      {lx::ctxCompoundLast, "DE", "DE"},
      {lx::ctxCompoundLast, "LA", "LA"},
      {lx::ctxCompoundLast, "DOS", "DOS"},
      {lx::ctxCompoundLast, "DEL", "DEL"},
      {lx::ctxFirms, "AB", "AB"},
      {lx::ctxFirms, "CO", "CO"},
      {lx::ctxFirms, "AND SONS", "AND SONS", 1},
      {lx::ctxGenders, "JANAE", "2"},
      {lx::ctxProfTitles, "PH D", "PH D"},
      {lx::ctxProfTitles, "OTR/L", "OTR/L"},
      {lx::ctxPrefix, "SPEAKER OF THE HOUSE", "SPEAKER OF THE HOUSE"},
      {lx::ctxPrefix, "LIEUTENANT COLONEL", "LIEUTENANT COLONEL"},
      {lx::ctxPrefix, "MAG JUDGE", "MAGISTRATE JUDGE"},
      {lx::ctxPrefix, "US MAGISTRATE JUDGE", "US MAGISTRATE JUDGE"},
      {lx::ctxPrefix, "LORD", "LORD", 0, "NOBILITY M"},
      {lx::ctxGenders, "ANNE", "2"},
      {lx::ctxGenders, "MARTIN", "1", 1},
      {lx::ctxGenders, "HARRISON", "1", 1},
      {lx::ctxGenders, "GEORGE", "1"},
      {lx::ctxProfTitles, "M D", "MD"},
      {lx::ctxSuffix, "RET", "RET"},
      {lx::ctxProfTitles, "USAF", "USAF"},
      {lx::ctxPrefix, "COL", "COL"},
      {lx::ctxGenders, "COLON", "1", 1},
      {lx::ctxGenders, "JAMES", "1"},
      {lx::ctxGenders, "PAUL", "1"},
  };
  entries.insert(entries.end(), more.begin(), more.end());
  return entries;
}

// One row checked twice: strict is the DescribeAll-style text under strict rules, extended the
// text under extended rules.
struct ExtendedCase {
  Options options;
  const char* input;
  const char* strict;
  const char* extended;
};

// The parser is a direct member built from a fresh dictionary for each test, with dir declared
// first for the same reason as in NameParserTest.
class ExtendedNameRulesTest : public ::testing::Test {
 protected:
  TempDir dir;
  TLxNameParser parser{lxtest::WriteFixtureDictionary(dir, ExtendedEntries())};

  // Every record, with its nickname, and the compound salutation when there is one.
  std::string Parse(const ExtendedCase& c, lx::TLxRules rules) {
    // Options and rules are both set on every call, since Check parses the same row under both
    // rules on one parser.
    Apply(parser, c.options);
    parser.Rules = rules;
    parser.SetInput(c.input);
    std::string s;
    for (int i = 1; i <= parser.NameCount(); ++i) {
      s += (i > 1 ? " / " : "") + Describe(parser, i);
      // The nickname is added only when the parse found one, so rows without one need no nick
      // field.
      if (!parser.Nickname(i).empty()) s.append(" nick=").append(parser.Nickname(i));
    }
    // The compound salutation follows a bar only when it is not empty, so single-person rows show
    // none.
    const lx::Str255 compound = parser.CompoundSalutation();
    if (!compound.empty()) s.append(" | ").append(compound);
    return s;
  }
  // Each row is parsed under strict rules first and then under extended rules, and both texts must
  // match.
  void Check(std::initializer_list<ExtendedCase> cases) {
    for (const ExtendedCase& c : cases) {
      EXPECT_EQ(Parse(c, lx::TLxRules::Strict), c.strict) << c.input;
      EXPECT_EQ(Parse(c, lx::TLxRules::Extended), c.extended) << c.input;
    }
  }
};

// Detection with compound names, firms and comma reversal all on, but without split initials; most
// comma and detection rows use this set.
constexpr Options kDetectAll{
    .type = lx::ntDetect, .compound = true, .firms = true, .commaReverse = true};

// Strict takes one suffix or one title from the end and then stops, so JOHN SMITH III JR MD keeps
// III and loses JR and MD. Extended takes suffixes and titles from the end in any mix.
TEST_F(ExtendedNameRulesTest, SuffixesAndProfessionalTitlesFromTheEnd) {
  Check({
      {kNatural, "JOHN SMITH III JR MD", "nrName M1 first=JOHN last=SMITH suffix=III",
       "nrName M1 first=JOHN last=SMITH suffix=III JR prof=MD"},
      {kNatural, "JOHN SMITH MD III", "nrName M1 first=JOHN last=SMITH prof=MD",
       "nrName M1 first=JOHN last=SMITH suffix=III prof=MD"},
      // The last name stays, and the first name unless a title stands first.
      {kNatural, "JOHN JR", "nrName M1 first=JOHN last=JR", "nrName M1 first=JOHN last=JR"},
      {kNatural, "MR SMITH JR", "nrName M9 prefix=MR first=SMITH last=JR",
       "nrNameLast M9 prefix=MR last=SMITH suffix=JR"},
  });
}

// Strict ends the last name at the first word after the given and middle names, so a join word or
// a hyphen with a particle loses what follows. Extended takes the rest. In JOHN A PAUL SMITH,
// strict makes PAUL the last name and drops SMITH, while extended makes A PAUL the middle name.
TEST_F(ExtendedNameRulesTest, LastNameWithParticlesAndJoinsAndEveryMiddleWord) {
  Check({
      {kNatural, "JUAN Q DE LA VEGA", "nrName M1 first=JUAN middle=Q last=DE LA VEGA",
       "nrName M1 first=JUAN middle=Q last=DE LA VEGA"},
      {kNatural, "JUAN VELASQUEZ Y GARCIA", "nrName M1 first=JUAN last=VELASQUEZ",
       "nrName M1 first=JUAN last=VELASQUEZ Y GARCIA"},
      {kNatural, "JOHN A PAUL SMITH", "nrName M1 first=JOHN middle=A last=PAUL",
       "nrName M1 first=JOHN middle=A PAUL last=SMITH"},
      {kNatural, "JOHN SMITH-DE BERG", "nrName M1 first=JOHN last=SMITH-DE",
       "nrName M1 first=JOHN last=SMITH-DE BERG"},
      // Risk: an initial or a given name before Y or E is a middle name.
      {kNatural, "JOHN E SMITH", "nrName M1 first=JOHN middle=E last=SMITH",
       "nrName M1 first=JOHN middle=E last=SMITH"},
      {kNatural, "JOHN MARY E SMITH", "nrName M1 first=JOHN middle=MARY E last=SMITH",
       "nrName M1 first=JOHN middle=MARY E last=SMITH"},
  });
}

// Without a conjunction, strict starts a second record when a given name follows a last name,
// while extended keeps the whole line as one person. JOHN SMITH MARY JONES therefore gives
// middle=SMITH MARY and no compound salutation under extended rules.
TEST_F(ExtendedNameRulesTest, OneLineWithoutAConjunctionIsOnePerson) {
  Check({
      {kCompound, "JOHN SMITH MARY JONES",
       "nrName M1 first=JOHN last=SMITH / nrName F2 first=MARY last=JONES | DEAR JOHN AND MARY:",
       "nrName M1 first=JOHN middle=SMITH MARY last=JONES"},
      {kCompound, "JOHN AND MARY SMITH",
       "nrName M1 first=JOHN last=SMITH / nrName F2 first=MARY last=SMITH | DEAR JOHN AND MARY:",
       "nrName M1 first=JOHN last=SMITH / nrName F2 first=MARY last=SMITH | DEAR JOHN AND MARY:"},
      {kCompound, "MARY SMITH C/O JOHN JONES",
       "nrName F2 first=MARY last=SMITH / nrName M1 careof=C/O first=JOHN last=JONES | DEAR MARY "
       "AND JOHN:",
       "nrName F2 first=MARY last=SMITH / nrName M1 careof=C/O first=JOHN last=JONES | DEAR MARY "
       "AND JOHN:"},
  });
}

// Under extended rules every word before the comma is the last name, so VELASQUEZ Y GARCIA stays
// whole instead of splitting into two records. A comma that only sets off a suffix gives the same
// result under both rules.
TEST_F(ExtendedNameRulesTest, ReverseOrderLastNameIsAllBeforeTheComma) {
  Check({
      {kDetectAll, "VELASQUEZ Y GARCIA, JUAN Q PAUL",
       "nrName U9 first=Y last=VELASQUEZ / nrName M1 first=JUAN middle=Q last=GARCIA",
       "nrName M1 first=JUAN middle=Q PAUL last=VELASQUEZ Y GARCIA"},
      {kDetectAll, "SMITH JONES JR, JOHN", "nrName M9 first=JONES middle=JOHN last=SMITH suffix=JR",
       "nrName M1 first=JOHN last=SMITH JONES suffix=JR"},
      {kDetectAll, "SMITH, JOHN A, III, JR",
       "nrName M9 first=SMITH middle=JOHN A last=III suffix=JR",
       "nrName M1 first=JOHN middle=A last=SMITH suffix=III JR"},
      // Risk: a comma that only sets off the suffix is no last-name end.
      {kReverse, "SMITH JOHN, JR", "nrName M1 first=JOHN last=SMITH suffix=JR",
       "nrName M1 first=JOHN last=SMITH suffix=JR"},
  });
}

// A comma followed only by suffixes, professional titles or firm words does not reverse the line
// under extended rules. ACME TOOLS, INC becomes a firm with the comma dropped from the last name.
TEST_F(ExtendedNameRulesTest, ACommaBeforeOnlySuffixesTitlesOrFirmWordsKeepsTheOrder) {
  Check({
      {kDetectAll, "JOHN SMITH, CLU, CFP", "nrName U9 first=SMITH last=JOHN prof=CLU CFP",
       "nrName M1 first=JOHN last=SMITH prof=CLU CFP"},
      {kDetectAll, "JOHN SMITH, III", "nrName M1 first=JOHN last=SMITH suffix=III",
       "nrName M1 first=JOHN last=SMITH suffix=III"},
      {kDetectAll, "ACME TOOLS, INC", "nrName U9 first=TOOLS last=ACME",
       "nrFirm U9 last=ACME TOOLS INC"},
      {kDetectAll, "SMITH, JOHN", "nrName M1 first=JOHN last=SMITH",
       "nrName M1 first=JOHN last=SMITH"},
  });
}

// Extended takes a quoted or bracketed group out as the nickname and parses the words around it.
// Strict keeps the marks inside the words, so the opening word of the group becomes the last name.
// A single apostrophe and a quoted group at the start are not nicknames.
TEST_F(ExtendedNameRulesTest, QuotedOrBracketedNicknames) {
  Check({
      {kNatural, "BENJAMIN \"BIG BEN\" FRANKLIN", "nrName M1 first=BENJAMIN last=\"BIG",
       "nrName M1 first=BENJAMIN last=FRANKLIN nick=BIG BEN"},
      {kDetectAll, "FRANKLIN, BENJAMIN (BEN), JR",
       "nrName M9 first=FRANKLIN middle=BENJAMIN last=(BEN) suffix=JR",
       "nrName M1 first=BENJAMIN last=FRANKLIN suffix=JR nick=BEN"},
      {kNatural, "JOHN \x93JACK\x94 SMITH", "nrName M1 first=JOHN last=\x93JACK\x94",
       "nrName M1 first=JOHN last=SMITH nick=JACK"},
      // Risk: unpaired marks and a quoted name at the start are names.
      {kNatural, "PATRICK O'NEAL", "nrName U9 first=PATRICK last=O'NEAL",
       "nrName U9 first=PATRICK last=O'NEAL"},
      {kDetectAll, "\"SMITH JONES\", JOHN", "nrName M9 first=JONES\" middle=JOHN last=\"SMITH",
       "nrName M1 first=JOHN last=\"SMITH JONES\""},
  });
}

// Under extended rules a title followed by one word, or a line that starts with a particle, is a
// last name alone (nrNameLast). A given name after a title, and a particle that is also a given
// name such as DEL, still stay first names.
TEST_F(ExtendedNameRulesTest, ATitleWithOneWordAndALeadingParticleMakeALastName) {
  Check({
      {kCompound, "MR SMITH", "nrName M9 prefix=MR first=SMITH",
       "nrNameLast M9 prefix=MR last=SMITH"},
      {kCompound, "SENATOR SMITH JR", "nrName U9 prefix=SENATOR first=SMITH last=JR",
       "nrNameLast U9 prefix=SENATOR last=SMITH suffix=JR"},
      {kNatural, "DOS SANTOS", "nrName U9 first=DOS last=SANTOS", "nrNameLast U9 last=DOS SANTOS"},
      {kNatural, "DR DE LA CRUZ", "nrName U9 prefix=DR first=DE last=LA CRUZ",
       "nrNameLast U9 prefix=DR last=DE LA CRUZ"},
      // Risk: a given name after a title with a partner after it, and a
      // particle that is also a given name, stay first names.
      {kCompound, "MR JOHN AND MRS MARY SMITH",
       "nrName M1 prefix=MR first=JOHN last=SMITH / nrName F2 prefix=MRS first=MARY last=SMITH | "
       "DEAR JOHN AND MARY:",
       "nrName M1 prefix=MR first=JOHN last=SMITH / nrName F2 prefix=MRS first=MARY last=SMITH | "
       "DEAR JOHN AND MARY:"},
      {kNatural, "DEL TORO", "nrName M3 first=DEL last=TORO", "nrName M3 first=DEL last=TORO"},
  });
}

// Under extended rules, dotted letters after a comma are initials, not the JR suffix. With
// detection, a trailing single letter after a given name keeps the given name first: ADOLPH D
// gives first=ADOLPH.
TEST_F(ExtendedNameRulesTest, DottedInitialsAndATrailingLetter) {
  Check({
      {kDetectAll, "SMITH, J.R.", "nrName U9 last=SMITH suffix=JR",
       "nrName U9 first=J middle=R last=SMITH"},
      {kDetectAll, "SMITH, JOHN JR.", "nrName M1 first=JOHN last=SMITH suffix=JR",
       "nrName M1 first=JOHN last=SMITH suffix=JR"},
      {kDetect, "ADOLPH D", "nrName U9 first=D last=ADOLPH", "nrName M1 first=ADOLPH last=D"},
      {kDetect, "SMITH JOHN A", "nrName M1 first=JOHN middle=A last=SMITH",
       "nrName M1 first=JOHN middle=A last=SMITH"},
  });
}

// Extended looks up several-word entries as one phrase. A word of a phrase standing alone is only
// what it is alone, so EXCELLENCY by itself becomes a middle name.
TEST_F(ExtendedNameRulesTest, PhrasesAreReadWhole) {
  Check({
      {kNatural, "HIS EXCELLENCY JOHN SMITH", "nrName U9 first=HIS last=EXCELLENCY",
       "nrName M1 prefix=HIS EXCELLENCY first=JOHN last=SMITH"},
      {kNatural, "JOHN SMITH LEED AP", "nrName M1 first=JOHN last=SMITH",
       "nrName M1 first=JOHN last=SMITH prof=LEED AP"},
      {{.compound = true, .firms = true},
       "JOHN SMITH AND SONS",
       "nrName M1 first=JOHN last=SMITH / nrName U9 first=SONS last=SMITH | DEAR JOHN AND SONS:",
       "nrFirm U9 last=JOHN SMITH AND SONS"},
      // Risk: a word of a phrase alone is what it is alone.
      {kNatural, "JOHN EXCELLENCY SMITH", "nrName M1 first=JOHN last=EXCELLENCY",
       "nrName M1 first=JOHN middle=EXCELLENCY last=SMITH"},
  });
}

// A hyphen between the words of a title phrase, and a place after OF following a title, both stay
// in the prefix under extended rules. Hyphenated given names and surnames are still names. In JOHN
// OF GAUNT, OF comes after a given name, so it becomes a middle name rather than part of a title.
TEST_F(ExtendedNameRulesTest, TitlesWithAHyphenOrThePlaceAfterOf) {
  Check({
      {kNatural, "LIEUTENANT-COLONEL JOHN SMITH",
       "nrName M9 first=LIEUTENANT-COLONEL middle=JOHN last=SMITH",
       "nrName M1 prefix=LIEUTENANT-COLONEL first=JOHN last=SMITH"},
      {kNatural, "MAG-JUDGE MARY A SMITH", "nrName F9 first=MAG-JUDGE middle=MARY A last=SMITH",
       "nrName F2 prefix=MAG-JUDGE first=MARY middle=A last=SMITH"},
      {kNatural, "US MAGISTRATE-JUDGE MARY SMITH", "nrName U9 first=US last=MAGISTRATE-JUDGE",
       "nrName F2 prefix=US MAGISTRATE-JUDGE first=MARY last=SMITH"},
      {kNatural, "LORD OF THE ISLES JOHN SMITH", "nrName U9 prefix=LORD first=OF last=THE",
       "nrName M1 prefix=LORD OF THE ISLES first=JOHN last=SMITH"},
      {kNatural, "LORD OF ARRAN", "nrName U9 prefix=LORD first=OF last=ARRAN",
       "nrNameLast M9 prefix=LORD OF ARRAN"},
      {kNatural, "SPEAKER OF THE HOUSE JOHN SMITH", "nrName U9 first=SPEAKER last=OF",
       "nrName M1 prefix=SPEAKER OF THE HOUSE first=JOHN last=SMITH"},
      // Risk: hyphenated names that open no title, a title with nothing
      // after OF, and OF after a name.
      {kNatural, "ANNE-MARIE SMITH-JONES", "nrName U9 first=ANNE-MARIE last=SMITH-JONES",
       "nrName U9 first=ANNE-MARIE last=SMITH-JONES"},
      {kNatural, "MR JOHN SMITH-JONES", "nrName M1 prefix=MR first=JOHN last=SMITH-JONES",
       "nrName M1 prefix=MR first=JOHN last=SMITH-JONES"},
      {kNatural, "LORD OF", "nrNameLast U9 prefix=LORD last=OF",
       "nrNameLast M9 prefix=LORD last=OF"},
      {kNatural, "JOHN OF GAUNT", "nrName M1 first=JOHN last=OF",
       "nrName M1 first=JOHN middle=OF last=GAUNT"},
  });
}

// Extended reverses a two-word line only when the first word is marked rather a surname, the last
// word is a plain given name, and no title, comma or third word stands in the way. Every risk row
// below breaks one of these conditions and keeps the natural order.
TEST_F(ExtendedNameRulesTest, AFirstWordRatherASurnameBeforeAGivenNameIsTheLastName) {
  Check({
      {kDetectAll, "MARTIN JOHN", "nrName M1 first=MARTIN last=JOHN",
       "nrName M1 first=JOHN last=MARTIN"},
      // A trailing initial reverses the line again, as a first word that is no
      // given name does.
      {kDetectAll, "HARRISON GEORGE A", "nrName M1 first=GEORGE middle=A last=HARRISON",
       "nrName M1 first=GEORGE middle=A last=HARRISON"},
      // Risk: the reverse reading needs a given name at the end that is not
      // rather a surname itself, and no title, comma or other last word.
      {kDetectAll, "JOHN MARTIN", "nrName M1 first=JOHN last=MARTIN",
       "nrName M1 first=JOHN last=MARTIN"},
      {kDetectAll, "MARTIN HARRISON", "nrName M1 first=MARTIN last=HARRISON",
       "nrName M1 first=MARTIN last=HARRISON"},
      {kDetectAll, "MR MARTIN JOHN", "nrName M1 prefix=MR first=MARTIN last=JOHN",
       "nrName M1 prefix=MR first=MARTIN last=JOHN"},
      {kDetectAll, "MARTIN JOHN SMITH", "nrName M1 first=MARTIN middle=JOHN last=SMITH",
       "nrName M1 first=MARTIN middle=JOHN last=SMITH"},
      {kDetectAll, "MARTIN DE JOHN", "nrName M1 first=MARTIN last=DE JOHN",
       "nrName M1 first=MARTIN last=DE JOHN"},
      {kDetectAll, "GEORGE JOHN", "nrName M1 first=GEORGE last=JOHN",
       "nrName M1 first=GEORGE last=JOHN"},
      {kNatural, "MARTIN JOHN", "nrName M1 first=MARTIN last=JOHN",
       "nrName M1 first=MARTIN last=JOHN"},
  });
}

// Extended reads spaced single letters after a full first and last name as one designation (M D).
// After only one word before the comma, or after a first name alone, they stay initials.
TEST_F(ExtendedNameRulesTest, DesignationsSpelledOutLetterByLetter) {
  Check({
      {kDetectAll, "JOHN SMITH, M. D.", "nrName U9 first=SMITH middle=M last=JOHN",
       "nrName M1 first=JOHN last=SMITH prof=M D"},
      {kNatural, "MARY SMITH M D", "nrName F2 first=MARY last=SMITH",
       "nrName F2 first=MARY last=SMITH prof=M D"},
      // Risk: after one word before the comma, or with no first and last name
      // before them, the letters are initials.
      {kDetectAll, "SMITH, M D", "nrName U9 first=M middle=D last=SMITH",
       "nrName U9 first=M middle=D last=SMITH"},
      {kNatural, "JOHN M D", "nrName M1 first=JOHN middle=M last=D",
       "nrName M1 first=JOHN middle=M last=D"},
  });
}

// A comma that has only titles before it does not reverse the line under extended rules, and both
// titles join the prefix. A comma at the very end sets off nothing, so the line stays natural.
TEST_F(ExtendedNameRulesTest, ACommaAfterNothingButTitlesKeepsTheOrder) {
  Check({
      {kDetectAll, "HIS EXCELLENCY, SENATOR JOHN A SMITH",
       "nrName M9 prefix=SENATOR first=EXCELLENCY middle=JOHN A last=HIS",
       "nrName M1 prefix=HIS EXCELLENCY SENATOR first=JOHN middle=A last=SMITH"},
      {kDetectAll, "DR, MARY SMITH", "nrName U9 prefix=DR first=SMITH last=MARY",
       "nrName F2 prefix=DR first=MARY last=SMITH"},
      // Risk: a last name or a title with its name before the comma reverses
      // the line as before; a comma at the end sets off nothing.
      {kDetectAll, "DR SMITH, MARY", "nrName F2 prefix=DR first=MARY last=SMITH",
       "nrName F2 prefix=DR first=MARY last=SMITH"},
      {kDetectAll, "SMITH, DR MARY", "nrName F2 prefix=DR first=MARY last=SMITH",
       "nrName F2 prefix=DR first=MARY last=SMITH"},
      {kDetectAll, "DR SMITH,", "nrName U9 prefix=DR last=SMITH",
       "nrNameLast U9 prefix=DR last=SMITH"},
  });
}

// A bracketed suffix at the end of the line is taken as a suffix under extended rules, with or
// without blanks inside the brackets. A bracketed word that is no designation, or one that stands
// before the name, stays a nickname.
TEST_F(ExtendedNameRulesTest, ABracketedDesignationAtTheEndIsAnEndPart) {
  Check({
      {kDetectAll, "COL JOHN SMITH, USAF (RET)",
       "nrName U9 prefix=COL first=SMITH last=JOHN prof=USAF",
       "nrName M1 prefix=COL first=JOHN last=SMITH suffix=RET prof=USAF"},
      {kNatural, "MARY SMITH (RET)", "nrName F2 first=MARY last=SMITH",
       "nrName F2 first=MARY last=SMITH suffix=RET"},
      {kNatural, "MARY SMITH ( RET )", "nrName F2 first=MARY last=SMITH",
       "nrName F2 first=MARY last=SMITH suffix=RET"},
      // Risk: a bracketed part that is no designation, or one before the
      // name, is still a nickname.
      {kNatural, "MARY SMITH (JANE)", "nrName F2 first=MARY last=SMITH",
       "nrName F2 first=MARY last=SMITH nick=JANE"},
      {kNatural, "COL (RET) JOHN SMITH", "nrName M9 prefix=COL first=(RET) middle=JOHN last=SMITH",
       "nrName M1 prefix=COL first=JOHN last=SMITH nick=RET"},
  });
}

// After one middle name or initial, extended takes the last two words as two surnames. A given
// name before the last word, a second middle word or a particle changes the split, as the risk
// rows show.
TEST_F(ExtendedNameRulesTest, TwoSurnamesAfterOneMiddleNameOrInitial) {
  Check({
      {kNatural, "JOHN JAMES GONZALEZ ORTIZ", "nrName M1 first=JOHN middle=JAMES last=GONZALEZ",
       "nrName M1 first=JOHN middle=JAMES last=GONZALEZ ORTIZ"},
      {kNatural, "JOSE E COLON RODRIGUEZ", "nrName M1 first=JOSE middle=E last=COLON",
       "nrName M1 first=JOSE middle=E last=COLON RODRIGUEZ"},
      {kDetectAll, "MARIA L.M. RIVERA TORRES", "nrName U9 first=MARIA last=LM",
       "nrName U9 first=MARIA middle=LM last=RIVERA TORRES"},
      // Risk: a given name before the last word, more than one middle word,
      // or a particle read as before.
      {kNatural, "JOHN JAMES MARY SMITH", "nrName M1 first=JOHN middle=JAMES last=MARY",
       "nrName M1 first=JOHN middle=JAMES MARY last=SMITH"},
      {kNatural, "JOHN JAMES PAUL GONZALEZ ORTIZ", "nrName M1 first=JOHN middle=JAMES last=PAUL",
       "nrName M1 first=JOHN middle=JAMES PAUL GONZALEZ last=ORTIZ"},
      {kNatural, "JUAN Q DE LA VEGA", "nrName M1 first=JUAN middle=Q last=DE LA VEGA",
       "nrName M1 first=JUAN middle=Q last=DE LA VEGA"},
      {kNatural, "JOHN GONZALEZ ORTIZ", "nrName M1 first=JOHN last=GONZALEZ",
       "nrName M1 first=JOHN middle=GONZALEZ last=ORTIZ"},
  });
}

// With compound names on, extended splits a pair of titles joined by a conjunction over two
// records that share the last name. The salutation then keeps both titles: DEAR MR AND MRS SMITH.
// Without compound names the pair stays one prefix under both rules.
TEST_F(ExtendedNameRulesTest, ACoupleWithOneTitlePair) {
  Check({
      {kCompound, "MR AND MRS JOHN SMITH", "nrName M1 prefix=MR AND MRS first=JOHN last=SMITH",
       "nrName M1 prefix=MR first=JOHN last=SMITH / nrNameLast U9 prefix=MRS last=SMITH | DEAR MR "
       "AND MRS SMITH:"},
      {kCompound, "MR & MISS JOHN AND MARY SMITH",
       "nrName M1 prefix=MR & MISS first=JOHN last=SMITH / nrName F2 first=MARY last=SMITH | DEAR "
       "JOHN AND MARY:",
       "nrName M1 prefix=MR first=JOHN last=SMITH / nrName F2 prefix=MISS first=MARY last=SMITH | "
       "DEAR MR AND MISS SMITH:"},
      {kCompound, "DR AND MRS SMITH", "nrNameLast U9 prefix=DR AND MRS last=SMITH",
       "nrNameLast U9 prefix=DR last=SMITH / nrNameLast U9 prefix=MRS last=SMITH | DEAR DR AND MRS "
       "SMITH:"},
      // Risk: without the several-names option the pair stays one prefix.
      {kNatural, "MR AND MRS JOHN SMITH", "nrName M1 prefix=MR AND MRS first=JOHN last=SMITH",
       "nrName M1 prefix=MR AND MRS first=JOHN last=SMITH"},
  });
}

// Extended folds the high-byte letters of a word before looking it up, so the accented given name
// finds the JOSE entry and gets gender M1. A short firm word counts only at the end of the line,
// so AB JONES is no longer a firm. The prefix MISS gives F9 only under extended rules.
TEST_F(ExtendedNameRulesTest, AccentsFoldAndShortFirmWordsCountOnlyAtTheEnd) {
  Check({
      {kNatural, "JOS\xC9 SMITH", "nrName U9 first=JOS\xC9 last=SMITH",
       "nrName M1 first=JOS\xC9 last=SMITH"},
      {kNatural, "jos\xe9 smith", "nrName U9 first=JOS\xE9 last=SMITH",
       "nrName M1 first=JOS\xC9 last=SMITH"},
      {{.firms = true}, "AB JONES", "nrFirm U9 last=AB JONES", "nrName U9 first=AB last=JONES"},
      {{.firms = true},
       "ACME TOOL CO",
       "nrFirm U9 last=ACME TOOL CO",
       "nrFirm U9 last=ACME TOOL CO"},
      {kNatural, "MISS SMITH", "nrNameLast U9 prefix=MISS last=SMITH",
       "nrNameLast F9 prefix=MISS last=SMITH"},
  });
}

// Extended reads a well-formed Roman numeral after the last name as a generation suffix even when
// the dictionary lacks it. A lone letter, LI and IIII are not taken, and the last name is never
// used up by a numeral.
TEST_F(ExtendedNameRulesTest, RomanNumeralsPastTheListAreGenerations) {
  Check({
      {kNatural, "JOHN SMITH XIV", "nrName M1 first=JOHN last=SMITH",
       "nrName M1 first=JOHN last=SMITH suffix=XIV"},
      {kDetectAll, "SMITH, JOHN XXIII", "nrName M1 first=JOHN last=SMITH",
       "nrName M1 first=JOHN last=SMITH suffix=XXIII"},
      {kNatural, "JOHN SMITH III XIV MD", "nrName M1 first=JOHN last=SMITH suffix=III",
       "nrName M1 first=JOHN last=SMITH suffix=III XIV prof=MD"},
      // Risk: the last name stays, a lone letter is an initial, and LI,
      // DIX and IIII are no numerals.
      {kNatural, "JOHN XIV", "nrName M1 first=JOHN last=XIV", "nrName M1 first=JOHN last=XIV"},
      {kNatural, "JOHN SMITH V", "nrName M1 first=JOHN last=SMITH",
       "nrName M1 first=JOHN middle=SMITH last=V"},
      {kNatural, "JOHN SMITH XLIX", "nrName M1 first=JOHN last=SMITH",
       "nrName M1 first=JOHN last=SMITH suffix=XLIX"},
      {kNatural, "JOHN SMITH LI", "nrName M1 first=JOHN last=SMITH",
       "nrName M1 first=JOHN middle=SMITH last=LI"},
      {kNatural, "JOHN SMITH IIII", "nrName M1 first=JOHN last=SMITH",
       "nrName M1 first=JOHN middle=SMITH last=IIII"},
  });
}

// Extended splits dotted letters written together into a first initial and middle initials, while
// strict joins them into one word. Initials written apart, and a suffix followed by its period,
// read the same under both rules.
TEST_F(ExtendedNameRulesTest, DottedInitialsRunTogetherAreTwoInitials) {
  Check({
      {kNatural, "J.R. SMITH", "nrName U9 first=JR last=SMITH",
       "nrName U9 first=J middle=R last=SMITH"},
      {kDetectAll, "SMITH, J.R.", "nrName U9 last=SMITH suffix=JR",
       "nrName U9 first=J middle=R last=SMITH"},
      {kNatural, "MR A.B.C. SMITH", "nrName M9 prefix=MR first=ABC last=SMITH",
       "nrName M9 prefix=MR first=A middle=B C last=SMITH"},
      // Risk: initials written apart, and a suffix with its period, stay.
      {kNatural, "J R SMITH", "nrName U9 first=J middle=R last=SMITH",
       "nrName U9 first=J middle=R last=SMITH"},
      {kNatural, "JOHN SMITH JR.", "nrName M1 first=JOHN last=SMITH suffix=JR",
       "nrName M1 first=JOHN last=SMITH suffix=JR"},
  });
}

// Under extended rules a tab separates words, a slash between two names splits them, and symbols
// with no letter are dropped. The slash of C/O and of OTR/L stays, and a line made only of symbols
// keeps its words under both rules.
TEST_F(ExtendedNameRulesTest, TabsSlashesAndSymbolsBreakOrLeaveWords) {
  Check({
      {kNatural, "JOHN\tSMITH", "nrNameLast U9 last=JOHN\tSMITH",
       "nrName M1 first=JOHN last=SMITH"},
      {kNatural, "JOHN/PAUL SMITH", "nrName U9 first=JOHN/PAUL last=SMITH",
       "nrName M1 first=JOHN middle=PAUL last=SMITH"},
      {kNatural, "JOHN SMITH ?", "nrName M1 first=JOHN last=SMITH",
       "nrName M1 first=JOHN last=SMITH"},
      {kNatural, "JOHN \xA9 SMITH \xAE", "nrName M1 first=JOHN middle=\xA9 last=SMITH",
       "nrName M1 first=JOHN last=SMITH"},
      // Risk: the slash of C/O and of a one-letter part stays, and a line
      // without a letter keeps its words.
      {kNatural, "MARY SMITH OTR/L", "nrName F2 first=MARY last=SMITH prof=OTR/L",
       "nrName F2 first=MARY last=SMITH prof=OTR/L"},
      {{.compound = true},
       "MARY SMITH C/O JOHN JONES",
       "nrName F2 first=MARY last=SMITH / nrName M1 careof=C/O first=JOHN last=JONES | DEAR MARY "
       "AND JOHN:",
       "nrName F2 first=MARY last=SMITH / nrName M1 careof=C/O first=JOHN last=JONES | DEAR MARY "
       "AND JOHN:"},
      {kNatural, "?? ???", "nrName U9 first=?? last=???", "nrName U9 first=?? last=???"},
      {{.compound = true},
       "JOHN & MARY SMITH",
       "nrName M1 first=JOHN last=SMITH / nrName F2 first=MARY last=SMITH | DEAR JOHN AND MARY:",
       "nrName M1 first=JOHN last=SMITH / nrName F2 first=MARY last=SMITH | DEAR JOHN AND MARY:"},
  });
}

// Under extended rules an apostrophe inside a given name still finds the entry, and a phrase after
// a comma is read whole. After a single letter the apostrophe belongs to a surname, so D'ANGELO
// MARY stays reversed under both rules.
TEST_F(ExtendedNameRulesTest, GivenNamesWrittenWithAnApostropheAndPhrasesAfterAComma) {
  Check({
      {kNatural, "JA'NAE SMITH", "nrName U9 first=JA'NAE last=SMITH",
       "nrName F2 first=JA'NAE last=SMITH"},
      {kDetectAll, "MARY SMITH, PH D", "nrName U9 first=SMITH last=MARY",
       "nrName F2 first=MARY last=SMITH prof=PH D"},
      {kNatural, "SPEAKER OF THE HOUSE MARY SMITH", "nrName U9 first=SPEAKER last=OF",
       "nrName F2 prefix=SPEAKER OF THE HOUSE first=MARY last=SMITH"},
      // Risk: after one letter the apostrophe is a surname's (D'ANGELO).
      {kDetect, "D'ANGELO MARY", "nrName F2 first=MARY last=D'ANGELO",
       "nrName F2 first=MARY last=D'ANGELO"},
  });
}

// Explain mode: each word of the line with its look-up and placing, written
// word:contexts:key:field/record:rule.
std::string DescribeTrace(const lx::TLxNameTrace& trace) {
  std::string s;
  // Walks the trace words in the order the parse recorded them; a word's context numbers are
  // joined by commas, and an empty list leaves two colons side by side.
  for (int i = 0; i < trace.Count(); ++i) {
    const lx::TLxNameTraceWord& t = trace.Word(i);
    if (i > 0) s += " | ";
    s.append(t.Word.view()).append(":");
    for (int c = 0; c < t.ContextCount; ++c)
      s += (c > 0 ? "," : "") + std::to_string(t.Contexts[static_cast<std::size_t>(c)]);
    s.append(":").append(t.Key.view()).append(":").append(t.Field);
    // A record number is added only when it is positive, so an unplaced word shows its rule right
    // after the empty field.
    if (t.Record > 0) s += "/" + std::to_string(t.Record);
    s.append(":").append(t.Rule);
    // A word looked up as part of a phrase also shows the whole phrase in brackets.
    if (!t.Phrase.empty()) s.append(" (").append(t.Phrase.view()).append(")");
  }
  return s;
}

TEST_F(ExtendedNameRulesTest, ExplainModeTracesEachWord) {
  lx::TLxNameTrace trace;
  // The parser writes into this trace during each SetInput while the pointer is set; the trace
  // lives on the test's stack for every case.
  parser.Trace = &trace;
  const struct {
    Options options;
    lx::TLxRules rules;
    const char* input;
    const char* trace;
  } cases[] = {
      {kNatural, lx::TLxRules::Extended, "DR JOHN A PAUL SMITH XIV CPA",
       "DR:1001:DR:prefix/1:titles and phrases | JOHN:701:JOHN:first/1:first name | "
       "A:::middle/1:every middle word | PAUL:701:PAUL:middle/1:every middle word | "
       "SMITH:::last/1:whole last name | XIV:::suffix/1:generations in Roman numerals | "
       "CPA:801:CPA:prof_title/1:end parts"},
      {kNatural, lx::TLxRules::Strict, "DR JOHN A PAUL SMITH XIV CPA",
       "DR:1001:DR:prefix/1:title | JOHN:701:JOHN:first/1:first name | "
       "A:::middle/1:middle name | PAUL:701:PAUL:last/1:last name | SMITH::::not placed | "
       "XIV::::not placed | CPA:801:CPA::not placed"},
      {kNatural, lx::TLxRules::Extended, "JOS\xC9 SMITH LEED AP",
       "JOS\xC9:701:JOSE:first/1:first name | SMITH:::last/1:whole last name | "
       "LEED:::prof_title/1:end parts (LEED AP) | AP:::prof_title/1:end parts (LEED AP)"},
      {kNatural, lx::TLxRules::Extended, "J.R. SMITH",
       "JR:1101:JR:first/1:run-together initials | SMITH:::last/1:whole last name"},
      {kNatural, lx::TLxRules::Extended, "LIEUTENANT-COLONEL JOHN SMITH (RET)",
       "LIEUTENANT-COLONEL:::prefix/1:titles with a hyphen | JOHN:701:JOHN:first/1:first name | "
       "SMITH:::last/1:whole last name | (RET):::suffix/1:bracketed designations at the end"},
      {kNatural, lx::TLxRules::Extended, "LORD OF ARRAN",
       "LORD:1001:LORD:prefix/1:titles and phrases | OF:::prefix/1:a title's place after OF | "
       "ARRAN:::prefix/1:a title's place after OF"},
      {kNatural, lx::TLxRules::Extended, "JOHN JAMES GONZALEZ ORTIZ",
       "JOHN:701:JOHN:first/1:first name | JAMES:701:JAMES:middle/1:every middle word | "
       "GONZALEZ:::last/1:two surnames | ORTIZ:::last/1:two surnames"},
  };
  // Each case sets both options and rules, so strict and extended traces of the same line can
  // follow one another.
  for (const auto& c : cases) {
    Apply(parser, c.options);
    parser.Rules = c.rules;
    parser.SetInput(c.input);
    EXPECT_EQ(DescribeTrace(trace), c.trace) << c.input;
  }
  // Detached, the trace is left as the last parse wrote it.
  parser.Trace = nullptr;
  parser.SetInput("MARY SMITH");
  // The detached parse of MARY SMITH did not touch the trace, which still holds the last traced
  // line, whose first word is JOHN.
  EXPECT_EQ(trace.Word(0).Word, "JOHN");
}

// Under strict rules detection and the compound parse disagree over CARE OF and only the first
// record comes back. Under extended rules both see the care-of phrase, and the line gives two
// records and a compound salutation.
TEST_F(ExtendedNameRulesTest, DetectionSeesTheCareOfPhraseReplaced) {
  Check({
      {{.type = lx::ntDetect, .compound = true},
       "MARY SMITH CARE OF JOHN JONES",
       "nrName F2 first=MARY last=SMITH",
       "nrName F2 first=MARY last=SMITH / nrName M1 careof=C/O first=JOHN last=JONES | DEAR MARY "
       "AND JOHN:"},
  });
}

// Runs the shared hostile lines and extra lines aimed at the extended rules under every valid name
// type and all 32 flag combinations, checking only that parsing never throws and that the record
// counts and empty records hold.
TEST_F(ExtendedNameRulesTest, NoLineMakesAnExtendedParseFail) {
  std::vector<std::string> lines = lxtest::HostileLines();
  std::string quotes;
  // Alternates a quoted A with an opening bracket, comma and B that is never closed, 70 times, so
  // brackets stay unbalanced for the whole line.
  for (int i = 0; i < 70; ++i) quotes += i % 2 ? "\"A\" " : "(B, ";
  for (const char* line : {"\"",
                           "\"\"",
                           "( )",
                           "A \"B",
                           "\"A\" \"B\"",
                           "A (B) (C) (D) (E) (F) (G)",
                           "MR AND",
                           "AND MR",
                           "MR AND MRS AND",
                           ", , JR",
                           "J.R.",
                           "X, Y, Z,",
                           "A. . . B",
                           "CARE OF CARE OF",
                           "DE LA",
                           "JOHN Y",
                           "Y GARCIA",
                           "JOHN SMITH AND SONS AND",
                           "HIS EXCELLENCY",
                           "MR & MRS & DR",
                           "\x93\x94 \x91 \x92"})
    lines.push_back(line);
  lines.push_back(quotes);
  // Set once before the loops; Apply never writes Rules, so every parse in this test uses the
  // extended rules.
  parser.Rules = lx::TLxRules::Extended;
  // Only the three valid name types are used here; the unknown type is covered by
  // NoLineMakesAParseFail.
  for (std::uint8_t type = 0; type < 3; ++type) {
    for (int flags = 0; flags < 32; ++flags) {
      Apply(parser, {.type = type,
                     .compound = (flags & 1) != 0,
                     .firms = (flags & 2) != 0,
                     .initials = (flags & 4) != 0,
                     .byPrefix = (flags & 8) != 0,
                     .commaReverse = (flags & 16) != 0});
      for (const std::string& line : lines) {
        ASSERT_NO_THROW(parser.SetInput(line)) << line;
        ASSERT_GE(parser.NameCount(), 1);
        ASSERT_LE(parser.NameCount(), 5);
        for (int i = parser.NameCount() + 1; i <= 5; ++i)
          ASSERT_EQ(Describe(parser, i), "nrUnknown U9") << line;
        parser.CompoundSalutation();
      }
    }
  }
}

}  // namespace
