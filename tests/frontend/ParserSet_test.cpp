#include "ParserSet.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "DictFixture.h"
#include "Dictionary.h"
#include "Kinds.h"
#include "LxConst.h"

namespace {

using lxfront::Kind;
using lxfront::ParserSet;
using lxfront::ParserSlots;
using lxfront::Settings;

// Every option of the table, set to a value other than its default, reaches
// its parser (or the result shaping) with that value; no option is left out.
TEST(ParserSetTest, EveryOptionReachesItsParserWithItsValue) {
  struct Case {
    std::string_view name, value;
    std::function<bool(const ParserSlots&)> reached;
  };
  const Case cases[] = {
      {"strict", "true",
       [](const ParserSlots& s) {
         return s.name->Rules == lx::TLxRules::Strict && s.caser->Rules == lx::TLxRules::Strict &&
                s.canadian->Rules == lx::TLxRules::Strict;
       }},
      {"order", "detect", [](const ParserSlots& s) { return s.name->NameType == lx::ntDetect; }},
      {"firms", "true", [](const ParserSlots& s) { return s.name->CheckFirms; }},
      {"compound_names", "true", [](const ParserSlots& s) { return s.name->CheckCompoundNames; }},
      {"compound_initials", "true", [](const ParserSlots& s) { return s.name->CompoundInitials; }},
      {"no_gender_by_prefix", "true", [](const ParserSlots& s) { return !s.name->GenderByPrefix; }},
      {"comma_reverse", "true", [](const ParserSlots& s) { return s.name->CommaReverse; }},
      {"all_names", "true", [](const ParserSlots& s) { return s.allNames; }},
      {"salutation_primary", "text",
       [](const ParserSlots& s) { return s.name->PrimarySalutation == lx::stText; }},
      {"salutation_secondary", "fullname",
       [](const ParserSlots& s) { return s.name->SecondarySalutation == lx::stFullname; }},
      {"salutation_error", "text",
       [](const ParserSlots& s) { return s.name->SalutationError == lx::seText; }},
      {"salutation_prefix", "HELLO",
       [](const ParserSlots& s) { return s.name->SalutationPrefix == "HELLO"; }},
      {"salutation_suffix", ",",
       [](const ParserSlots& s) { return s.name->SalutationSuffix == ','; }},
      {"salutation_suffix", "",
       [](const ParserSlots& s) { return s.name->SalutationSuffix == '\0' && s.noSuffix; }},
      {"salutation_text", "PAL",
       [](const ParserSlots& s) { return s.name->SalutationText == "PAL"; }},
      {"no_house_right_justify", "true",
       [](const ParserSlots& s) { return !s.address->HouseRightJustify; }},
      {"house_leading_zeros", "true",
       [](const ParserSlots& s) { return s.address->HouseLeadingZeros; }},
      {"no_std_suffix", "true", [](const ParserSlots& s) { return !s.address->StdStreetSuffix; }},
      {"no_std_street", "true", [](const ParserSlots& s) { return !s.address->StdStreetName; }},
      {"no_house_suffix_to_unit", "true",
       [](const ParserSlots& s) { return !s.address->HouseSuffixToUnit; }},
      {"unit_right_justify", "true",
       [](const ParserSlots& s) { return s.address->UnitRightJustify; }},
      {"unit_filter_special", "true",
       [](const ParserSlots& s) { return s.address->UnitFilterSpecial; }},
      {"check_hyphen", "true", [](const ParserSlots& s) { return s.address->CheckHyphen; }},
      {"long_match_code", "true", [](const ParserSlots& s) { return !s.address->ShortMatchCode; }},
      {"complex", "true", [](const ParserSlots& s) { return s.address->ComplexAddress; }},
      {"walk_odd_even", "true", [](const ParserSlots& s) { return s.walkOddEven; }},
      {"trim", "true", [](const ParserSlots& s) { return s.trim; }},
      {"no_last_names", "true", [](const ParserSlots& s) { return s.caser->LastNameOption == 0; }},
      {"states", "true", [](const ParserSlots& s) { return s.states; }},
  };
  const ParserSet loaded(LX_DEFAULT_DICTIONARY, Settings());
  std::vector<std::string_view> covered;
  for (const Case& c : cases) {
    Settings settings;
    ASSERT_EQ(settings.Set(c.name, c.value), "") << c.name;
    ASSERT_EQ(settings.Get(c.name), c.value);
    const ParserSet set(LX_DEFAULT_DICTIONARY, settings, lxfront::kKinds, &loaded);
    EXPECT_TRUE(c.reached(set.Slots())) << c.name << " = '" << c.value << "'";
    EXPECT_FALSE(c.reached(loaded.Slots())) << c.name << " is not its default by itself";
    covered.push_back(c.name);
  }
  for (const lxfront::OptionSpec& o : lxfront::Options())
    EXPECT_NE(std::find(covered.begin(), covered.end(), o.name), covered.end())
        << o.name << " has no row";
}

// The table's defaults are the parsers' own: a set made with no option set
// holds what a parser made by the engine holds.
TEST(ParserSetTest, TheDefaultsAreTheParsersOwn) {
  const ParserSet set(LX_DEFAULT_DICTIONARY, Settings());
  const lx::TLxNameParser name(LX_DEFAULT_DICTIONARY);
  const lx::TLxNameParser& n = set.NameParser();
  EXPECT_EQ(n.NameType, name.NameType);
  EXPECT_EQ(n.PrimarySalutation, name.PrimarySalutation);
  EXPECT_EQ(n.SecondarySalutation, name.SecondarySalutation);
  EXPECT_EQ(n.SalutationError, name.SalutationError);
  EXPECT_EQ(n.SalutationPrefix, name.SalutationPrefix);
  EXPECT_EQ(n.SalutationSuffix, name.SalutationSuffix);
  EXPECT_EQ(n.SalutationText, name.SalutationText);
  EXPECT_EQ(n.GenderByPrefix, name.GenderByPrefix);
  const lx::TLxAddressParser address(LX_DEFAULT_DICTIONARY);
  const lx::TLxAddressParser& a = set.AddressParser();
  EXPECT_EQ(a.HouseRightJustify, address.HouseRightJustify);
  EXPECT_EQ(a.StdStreetSuffix, address.StdStreetSuffix);
  EXPECT_EQ(a.StdStreetName, address.StdStreetName);
  EXPECT_EQ(a.HouseSuffixToUnit, address.HouseSuffixToUnit);
  EXPECT_EQ(a.ShortMatchCode, address.ShortMatchCode);
  // Front ends apply the extended rules unless told otherwise.
  EXPECT_EQ(n.Rules, lx::TLxRules::Extended);
}

// A value outside the table is refused with a message that names the option
// and what it takes, and the setting keeps its value.
TEST(ParserSetTest, ValuesOutsideTheTableAreRefusedAndChangeNothing) {
  struct Case {
    std::string_view name, value, message;
  };
  const std::string longText(256, 'A');
  const Case cases[] = {
      {"order", "up", "order must be one of 'natural', 'reverse', 'detect', not 'up'"},
      {"firms", "yes", "firms must be true or false, not 'yes'"},
      {"salutation_primary", "7",
       "salutation_primary must be one of 'prefix-last', 'first', "
       "'fullname', 'text', not '7'"},
      {"salutation_error", "prefix-last", "salutation_error must be one of 'fullname', 'text'"},
      {"salutation_suffix", "::", "salutation_suffix must be one character or empty (none)"},
      {"salutation_prefix", longText, "at most 255 characters"},
      {"colour", "red", "no option 'colour'"},
  };
  for (const Case& c : cases) {
    Settings settings;
    const std::string before(settings.Get(c.name));
    const std::string why = settings.Set(c.name, c.value);
    EXPECT_NE(why.find(c.message), std::string::npos) << why;
    EXPECT_EQ(settings.Get(c.name), before);
  }
}

TEST(ParserSetTest, TheMailingListPresetSetsItsOptionsAndOthersOverrideIt) {
  Settings settings;
  ASSERT_EQ(settings.ApplyPreset("mailing-list"), "");
  EXPECT_EQ(settings.Get("order"), "detect");
  EXPECT_TRUE(settings.Flag("comma_reverse"));
  EXPECT_TRUE(settings.Flag("firms"));
  EXPECT_TRUE(settings.Flag("compound_names"));
  ASSERT_EQ(settings.Set("order", "natural"), "");
  EXPECT_EQ(settings.Get("order"), "natural");
  EXPECT_NE(settings.ApplyPreset("mailinglist").find("'mailing-list'"), std::string::npos);
}

// An empty suffix ends a salutation with nothing (the engine would add a
// zero character), in the salutation of each name and the compound one.
TEST(ParserSetTest, AnEmptySalutationSuffixIsNoSuffix) {
  for (const auto& [suffix, want] :
       {std::pair{":", "DEAR MR SMITH:"}, {"", "DEAR MR SMITH"}, {",", "DEAR MR SMITH,"}}) {
    Settings settings;
    ASSERT_EQ(settings.Set("salutation_suffix", suffix), "");
    ASSERT_EQ(settings.Set("compound_names", "true"), "");
    ParserSet set(LX_DEFAULT_DICTIONARY, settings);
    const lxfront::LineResult& r = set.ParseUtf8(Kind::Name, "Mr John Smith");
    EXPECT_EQ(r.values[lxfront::kNameFieldCount - 2], want);
    const lxfront::LineResult& two = set.ParseUtf8(Kind::Name, "Mr and Mrs John Smith");
    EXPECT_EQ(two.values[lxfront::kNameFieldCount + 1].find('\0'), std::string::npos);
  }
}

// UTF-8 in and out, with the text flags and the flags of what the parse left
// out; a set that reads another's look-ups parses alike.
TEST(ParserSetTest, LinesParseFromUtf8WithTheirFlags) {
  const ParserSet first(LX_DEFAULT_DICTIONARY, Settings());
  ParserSet set(LX_DEFAULT_DICTIONARY, Settings(), lxfront::kKinds, &first);
  const lxfront::LineResult& r = set.ParseUtf8(Kind::Name, "Mr José Łukasz");
  EXPECT_EQ(r.values[1], "JOSÉ");
  EXPECT_EQ(r.values[3], "LUKASZ");
  EXPECT_EQ(r.flags, std::vector<std::string>{"transliterated"});
  const std::vector<lxfront::Column>& columns = set.Columns(Kind::City);
  ASSERT_EQ(columns.back().name, "zip_ok");
  const lxfront::LineResult& city = set.ParseUtf8(Kind::City, "HELLO NEW YORK NY 10118");
  EXPECT_EQ(city.values.back(), "true");
  EXPECT_TRUE(city.flags.empty());
  // No state found: the whole line is the city, cut at its width.
  const lxfront::LineResult& cut = set.ParseUtf8(Kind::City, "NEW YORK NY 10118 HELLO");
  EXPECT_EQ(cut.values.back(), "false");
  EXPECT_EQ(cut.flags, std::vector<std::string>{"truncated:city"});
  const lxfront::LineResult& zip = set.ParseUtf8(Kind::City, "BOSTON MA 2108");
  EXPECT_EQ(zip.flags, std::vector<std::string>{"zip_zero_restored"});
  EXPECT_EQ(set.Columns(Kind::Name).size(), lxfront::kNameFieldCount + 2);
}

// An emoji or a symbol is no name part: under the extended rules it is a word
// break, so a line of nothing else has no name. A letter of another script
// keeps its "?", the strict rules keep every "?", and so does the caser, whose
// text is the user's own.
TEST(ParserSetTest, SymbolsAreNoNamePartUnderTheExtendedRules) {
  Settings strict;
  ASSERT_EQ(strict.SetFlag("strict", true), "");
  const ParserSet extended(LX_DEFAULT_DICTIONARY, Settings());
  ParserSet strictSet(LX_DEFAULT_DICTIONARY, strict, lxfront::kKinds, &extended);
  ParserSet extendedSet(LX_DEFAULT_DICTIONARY, Settings(), lxfront::kKinds, &extended);
  const struct {
    const char* line;
    bool strict;
    Kind kind;
    std::size_t column;
    const char* value;
  } cases[] = {
      {"\xF0\x9F\x98\x80", false, Kind::Name, 3, ""},
      {"\xE2\x98\x85 \xE2\x9C\x88", false, Kind::Name, 3, ""},
      {"John \xF0\x9F\x91\x8D\xF0\x9F\x8F\xBD Smith", false, Kind::Name, 3, "SMITH"},
      {"\xF0\x9F\x98\x80", true, Kind::Name, 3, "?"},
      {"\xD8\xB3\xD9\x84\xD9\x85\xD8\xA7\xD9\x86", false, Kind::Name, 3, "?????"},
      {"john \xE2\x98\x85 smith", false, Kind::Case, 0, "John ? Smith"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    ParserSet& set = c.strict ? strictSet : extendedSet;
    const lxfront::LineResult& r = set.ParseUtf8(c.kind, c.line);
    EXPECT_EQ(r.values[c.column], c.value);
    EXPECT_EQ(r.flags, std::vector<std::string>{"replaced"});
  }
}

}  // namespace

namespace {

// A dictionary without the contexts a parser reads is told by name, per kind:
// the name contexts here, none of the address ones, and nothing for the
// Canadian parser, whose provinces are built in.
TEST(DictionaryTest, MissingContextsAreNamedForTheParserThatReadsThem) {
  lxtest::TempDir dir;
  const std::string path = lxtest::WriteFixtureDictionary(
      dir,
      {{lx::ctxPrefix, "MR", "Mr"}, {lx::ctxGenders, "JOHN", "1"}, {lx::ctxSuffix, "JR", "Jr"}});
  const std::vector<std::string> name = lxfront::MissingContexts(path, Kind::Name);
  EXPECT_EQ(name.size(), 4u);
  for (const std::string& w : name)
    EXPECT_NE(w.find("which the name parser reads"), std::string::npos);
  EXPECT_NE(name.front().find("context 501 ("), std::string::npos) << name.front();
  EXPECT_EQ(lxfront::MissingContexts(path, Kind::Address).size(), 6u);
  EXPECT_TRUE(lxfront::MissingContexts(path, Kind::CanadianCity).empty());
  EXPECT_TRUE(lxfront::MissingContexts(LX_DEFAULT_DICTIONARY, Kind::Address).empty());
}

}  // namespace
