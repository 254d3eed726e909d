/*
 * Holds the tables behind the kinds: their names, help texts, header names, options, presets and
 * result columns. Each option row carries its own setter, which writes the value onto whichever
 * parsers a ParserSlots holds. Settings keeps one text value per option row, in table order, and
 * finds an option's slot from its row's position. Set and ApplyPreset validate through CheckValue
 * first, so every stored value is one the setters accept. Columns builds each kind's result
 * columns, with field widths taken from the parser records' capacities.
 */
#include "Kinds.h"

#include <algorithm>

#include "LxCanadianCity.h"
#include "LxCitySt.h"
#include "LxName.h"
#include "ParserSet.h"
#include "TextCodec.h"

namespace lxfront {

namespace {

using namespace std::string_view_literals;

// Indexed by Kind's underlying value, so the order must follow the enum: Name, Address, City,
// CanadianCity, Case. kKindHelps follows the same order.
constexpr std::string_view kKindNames[] = {"name", "address", "city", "cancity", "case"};
constexpr std::string_view kKindHelps[] = {
    "Parse personal and business name lines.", "Parse street-address lines.",
    "Parse US city lines: city, state and ZIP code.",
    "Parse Canadian city lines: city, province and postal code.", "Convert text to proper case."};

constexpr std::string_view kNameColumns[] = {"name", "full_name", "fullname"};
constexpr std::string_view kAddressColumns[] = {"address"};
constexpr std::string_view kCityColumns[] = {"city"};
constexpr std::string_view kCanadianColumns[] = {"cancity"};
constexpr std::string_view kCaseColumns[] = {"case"};

// The parsers receive a choice's position in these lists, so natural is 0, reverse 1 and detect 2;
// reordering the lists changes what they receive.
constexpr std::string_view kOrders[] = {"natural", "reverse", "detect"};
constexpr std::string_view kSalutationTypes[] = {"prefix-last", "first", "fullname", "text"};
// This list is separate, so the error choices map to 0 (fullname) and 1 (text), not to their
// positions in kSalutationTypes.
constexpr std::string_view kSalutationErrors[] = {"fullname", "text"};

// Only the exact text "true" counts as on. CheckValue admits only "true" or "false" for flags.
bool On(std::string_view value) {
  return value == "true";
}

// Texts are given as UTF-8; the parsers read their code page.
std::string Engine(std::string_view utf8) {
  std::string out;
  ToEngineText(utf8, out);
  return out;
}

// The position of value among choices (which it is one of).
std::uint8_t Position(std::span<const std::string_view> choices, std::string_view value) {
  // For a value not among the choices, the result is choices.size().
  return static_cast<std::uint8_t>(std::find(choices.begin(), choices.end(), value) -
                                   choices.begin());
}

template <typename Parser>
void SetRules(Parser* p, lx::TLxRules rules) {
  // A null slot is skipped, so a setter can run on a set that holds only some of the parsers.
  if (p) p->Rules = rules;
}

constexpr OptionType kFlag = OptionType::Flag;
constexpr OptionType kChoice = OptionType::Choice;
constexpr OptionType kText = OptionType::Text;
constexpr OptionType kChar = OptionType::Char;
// The empty choice list of every option that is not a Choice.
constexpr std::span<const std::string_view> kNone = {};

// Each option's one setter. The parsers' own defaults are the table's.
const OptionSpec kOptions[] = {
    {"strict", std::nullopt, kFlag, kNone, "false",
     "apply only the library's strict rules (default: the extended rules of docs/RULES.md, "
     "which parse real lists better)",
     [](ParserSlots& s, std::string_view v) {
       // The one common option; it sets the rules on every parser present.
       const lx::TLxRules rules = On(v) ? lx::TLxRules::Strict : lx::TLxRules::Extended;
       SetRules(s.name, rules);
       SetRules(s.address, rules);
       SetRules(s.city, rules);
       SetRules(s.canadian, rules);
       SetRules(s.caser, rules);
     }},
    // names
    {"order", Kind::Name, kChoice, kOrders, "natural", "name order of the lines",
     [](ParserSlots& s, std::string_view v) {
       if (s.name) s.name->NameType = Position(kOrders, v);
     }},
    {"firms", Kind::Name, kFlag, kNone, "false", "recognise firms by their firm words",
     [](ParserSlots& s, std::string_view v) {
       if (s.name) s.name->CheckFirms = On(v);
     }},
    {"compound_names", Kind::Name, kFlag, kNone, "false",
     "split lines holding several names (JOHN AND MARY SMITH)",
     [](ParserSlots& s, std::string_view v) {
       if (s.name) s.name->CheckCompoundNames = On(v);
     }},
    {"compound_initials", Kind::Name, kFlag, kNone, "false",
     "split a block of initials (JR) into first and middle initial",
     [](ParserSlots& s, std::string_view v) {
       if (s.name) s.name->CompoundInitials = On(v);
     }},
    {"no_gender_by_prefix", Kind::Name, kFlag, kNone, "false",
     "do not judge gender from a title such as MR or MRS",
     [](ParserSlots& s, std::string_view v) {
       // Negated options invert here: no_gender_by_prefix=true sets GenderByPrefix to false. The
       // same pattern holds for the other "no_" options and for long_match_code below.
       if (s.name) s.name->GenderByPrefix = !On(v);
     }},
    {"comma_reverse", Kind::Name, kFlag, kNone, "false",
     "a line with a comma is in reverse order (SMITH, JOHN)",
     [](ParserSlots& s, std::string_view v) {
       if (s.name) s.name->CommaReverse = On(v);
     }},
    {"all_names", Kind::Name, kFlag, kNone, "false",
     "write names 2 to 5 too (columns with _2 .. _5)",
     [](ParserSlots& s, std::string_view v) { s.allNames = On(v); }},
    {"salutation_primary", Kind::Name, kChoice, kSalutationTypes, "prefix-last",
     "salutation type tried first",
     [](ParserSlots& s, std::string_view v) {
       if (s.name) s.name->PrimarySalutation = Position(kSalutationTypes, v);
     }},
    {"salutation_secondary", Kind::Name, kChoice, kSalutationTypes, "first",
     "salutation type tried next",
     [](ParserSlots& s, std::string_view v) {
       if (s.name) s.name->SecondarySalutation = Position(kSalutationTypes, v);
     }},
    {"salutation_error", Kind::Name, kChoice, kSalutationErrors, "fullname",
     "salutation when both types fail",
     [](ParserSlots& s, std::string_view v) {
       if (s.name) s.name->SalutationError = Position(kSalutationErrors, v);
     }},
    {"salutation_prefix", Kind::Name, kText, kNone, "DEAR", "word that opens a salutation",
     [](ParserSlots& s, std::string_view v) {
       if (s.name) s.name->SalutationPrefix = Engine(v);
     }},
    {"salutation_suffix", Kind::Name, kChar, kNone, ":",
     "character that ends a salutation; empty for none",
     [](ParserSlots& s, std::string_view v) {
       // The value is measured after conversion, and CheckValue allows at most one byte. ":"
       // therefore stores ':', while an empty value stores '\0' and sets noSuffix.
       const std::string suffix = Engine(v);
       s.noSuffix = suffix.empty();
       if (s.name) s.name->SalutationSuffix = suffix.empty() ? '\0' : suffix.front();
     }},
    {"salutation_text", Kind::Name, kText, kNone, "FRIEND", "the text of the text salutation",
     [](ParserSlots& s, std::string_view v) {
       if (s.name) s.name->SalutationText = Engine(v);
     }},
    // addresses
    {"no_house_right_justify", Kind::Address, kFlag, kNone, "false",
     "leave the house number unpadded",
     [](ParserSlots& s, std::string_view v) {
       if (s.address) s.address->HouseRightJustify = !On(v);
     }},
    {"house_leading_zeros", Kind::Address, kFlag, kNone, "false",
     "pad the house number with zeros instead of blanks",
     [](ParserSlots& s, std::string_view v) {
       if (s.address) s.address->HouseLeadingZeros = On(v);
     }},
    {"no_std_suffix", Kind::Address, kFlag, kNone, "false", "keep the street suffix as written",
     [](ParserSlots& s, std::string_view v) {
       if (s.address) s.address->StdStreetSuffix = !On(v);
     }},
    {"no_std_street", Kind::Address, kFlag, kNone, "false", "keep the street name as written",
     [](ParserSlots& s, std::string_view v) {
       if (s.address) s.address->StdStreetName = !On(v);
     }},
    {"no_house_suffix_to_unit", Kind::Address, kFlag, kNone, "false",
     "keep a house-number letter as the house suffix, not the unit",
     [](ParserSlots& s, std::string_view v) {
       if (s.address) s.address->HouseSuffixToUnit = !On(v);
     }},
    {"unit_right_justify", Kind::Address, kFlag, kNone, "false", "pad the unit value on the left",
     [](ParserSlots& s, std::string_view v) {
       if (s.address) s.address->UnitRightJustify = On(v);
     }},
    {"unit_filter_special", Kind::Address, kFlag, kNone, "false",
     "drop special characters from the unit value",
     [](ParserSlots& s, std::string_view v) {
       if (s.address) s.address->UnitFilterSpecial = On(v);
     }},
    {"check_hyphen", Kind::Address, kFlag, kNone, "false",
     "take 10-25 as house 25, unit 10 (Queens style)",
     [](ParserSlots& s, std::string_view v) {
       if (s.address) s.address->CheckHyphen = On(v);
     }},
    {"long_match_code", Kind::Address, kFlag, kNone, "false", "write the 74-character match code",
     [](ParserSlots& s, std::string_view v) {
       if (s.address) s.address->ShortMatchCode = !On(v);
     }},
    {"complex", Kind::Address, kFlag, kNone, "false", "lines may hold a box or route and a street",
     [](ParserSlots& s, std::string_view v) {
       if (s.address) s.address->ComplexAddress = On(v);
     }},
    {"walk_odd_even", Kind::Address, kFlag, kNone, "false",
     "put the odd/even mark into the walk key",
     [](ParserSlots& s, std::string_view v) { s.walkOddEven = On(v); }},
    {"trim", Kind::Address, kFlag, kNone, "false",
     "trim the padded fields (house number, unit, box, route)",
     [](ParserSlots& s, std::string_view v) { s.trim = On(v); }},
    // case
    {"no_last_names", Kind::Case, kFlag, kNone, "false", "do not apply the last-name spellings",
     [](ParserSlots& s, std::string_view v) {
       // no_last_names=true gives LastNameOption 0; the default gives 1.
       if (s.caser) s.caser->LastNameOption = On(v) ? 0 : 1;
     }},
    {"states", Kind::Case, kFlag, kNone, "false", "upper-case state abbreviations",
     [](ParserSlots& s, std::string_view v) { s.states = On(v); }},
};

// The preset's pairs go through Settings::Set, so they are validated like user input.
constexpr std::pair<std::string_view, std::string_view> kMailingList[] = {
    {"order", "detect"}, {"comma_reverse", "true"}, {"firms", "true"}, {"compound_names", "true"}};
const Preset kPresets[] = {
    {"mailing-list", Kind::Name,
     "names as mailing lists hold them: order detected, a comma reverses, firms and couples "
     "recognised",
     kMailingList},
};

std::string Quoted(std::string_view s) {
  return "'" + std::string(s) + "'";
}

// The row number of spec within kOptions. It serves as the index into Settings::values_, so spec
// must point into kOptions, as FindOption's results do.
std::size_t IndexOf(const OptionSpec* spec) {
  return static_cast<std::size_t>(spec - std::begin(kOptions));
}

}  // namespace

std::string_view KindName(Kind kind) {
  return kKindNames[static_cast<std::size_t>(kind)];
}

std::optional<Kind> KindByName(std::string_view name) {
  // Exact, case-sensitive match against the command names; "Name" gives nullopt.
  for (Kind k : kKinds)
    if (KindName(k) == name) return k;
  return std::nullopt;
}

std::string_view KindHelp(Kind kind) {
  return kKindHelps[static_cast<std::size_t>(kind)];
}

std::span<const std::string_view> KindColumnNames(Kind kind) {
  // Case breaks out to the final return, so every path returns a list.
  switch (kind) {
    case Kind::Name:
      return kNameColumns;
    case Kind::Address:
      return kAddressColumns;
    case Kind::City:
      return kCityColumns;
    case Kind::CanadianCity:
      return kCanadianColumns;
    case Kind::Case:
      break;
  }
  return kCaseColumns;
}

std::span<const OptionSpec> Options() {
  return kOptions;
}

// Keeps table order, so the common option "strict" comes first.
std::vector<const OptionSpec*> OptionsOf(Kind kind) {
  std::vector<const OptionSpec*> specs;
  for (const OptionSpec& o : kOptions)
    if (!o.kind || *o.kind == kind) specs.push_back(&o);
  return specs;
}

// Returns the first row in table order whose name matches. Given a kind, it also accepts common
// options but skips other kinds' options with the same name.
const OptionSpec* FindOption(std::string_view name, std::optional<Kind> kind) {
  for (const OptionSpec& o : kOptions)
    if (o.name == name && (!kind || !o.kind || *o.kind == *kind)) return &o;
  return nullptr;
}

std::string CheckValue(const OptionSpec& spec, std::string_view value) {
  const std::string name(spec.name);
  switch (spec.type) {
    case OptionType::Flag:
      if (value == "true" || value == "false") return {};
      return name + " must be true or false, not " + Quoted(value);
    case OptionType::Choice: {
      if (std::find(spec.choices.begin(), spec.choices.end(), value) != spec.choices.end())
        return {};
      std::string list;
      for (std::string_view c : spec.choices) list += (list.empty() ? "" : ", ") + Quoted(c);
      return name + " must be one of " + list + ", not " + Quoted(value);
    }
    // Char and Text limits are checked on the converted text, so they count the parser's bytes,
    // not UTF-8 bytes.
    case OptionType::Char:
      if (Engine(value).size() <= 1) return {};
      return name + " must be one character or empty (none), not " + Quoted(value);
    case OptionType::Text:
      if (Engine(value).size() <= lx::Str255::kCapacity) return {};
      return name + " must be at most 255 characters long";
  }
  // Reached only for an OptionType outside the enum, which is then treated as valid.
  return {};
}

Settings::Settings() {
  // One value per option row, starting at the row's default, so values_[i] always belongs to
  // kOptions[i].
  for (const OptionSpec& o : kOptions) values_.emplace_back(o.defaultValue);
}

std::string Settings::Set(std::string_view name, std::string_view value) {
  // The lookup names no kind, so a name resolves to its first row in the table.
  const OptionSpec* spec = FindOption(name);
  if (!spec) return "no option '" + std::string(name) + "'";
  // The value is checked before it is stored, which is why a refusal leaves values_ unchanged.
  if (std::string why = CheckValue(*spec, value); !why.empty()) return why;
  values_[IndexOf(spec)] = value;
  return {};
}

std::string Settings::ApplyPreset(std::string_view preset) {
  for (const Preset& p : kPresets) {
    if (p.name != preset) continue;
    // Set's results are not checked here. The first preset with the matching name is applied, and
    // it returns at once.
    for (const auto& [name, value] : p.values) Set(name, value);
    return {};
  }
  std::string list;
  for (const Preset& p : kPresets) list += (list.empty() ? "" : ", ") + Quoted(p.name);
  // An unknown preset gets a message that lists every preset name, each in quotes.
  return "preset must be one of " + list + ", not " + Quoted(preset);
}

std::string_view Settings::Get(std::string_view name) const {
  const OptionSpec* spec = FindOption(name);
  // An unknown name gives an empty view. A known one gives a view into values_, which the next Set
  // of that option replaces.
  return spec ? std::string_view(values_[IndexOf(spec)]) : std::string_view();
}

std::vector<std::pair<std::string_view, std::string_view>> Settings::Changed() const {
  std::vector<std::pair<std::string_view, std::string_view>> changed;
  for (std::size_t i = 0; i < values_.size(); ++i)
    if (values_[i] != kOptions[i].defaultValue) changed.emplace_back(kOptions[i].name, values_[i]);
  return changed;
}

std::span<const Preset> Presets() {
  return kPresets;
}

std::string_view NameResultName(std::uint8_t result) {
  static constexpr std::string_view kNames[] = {"nrName", "nrNameLast", "nrFamily",
                                                "nrFirm", "nrEmpty",    "nrUnknown"};
  // Codes above nrUnknown are clamped to it, so any larger byte maps to "nrUnknown".
  return kNames[std::min<std::uint8_t>(result, lx::nrUnknown)];
}

std::vector<Column> Columns(Kind kind, bool allNames) {
  std::vector<Column> c;
  switch (kind) {
    case Kind::Name: {
      using R = lx::TLxNameRec;
      // Widths follow kNameFields. gender, gender_level, result, full_name and salutation get 0,
      // so they are never flagged as truncated.
      const std::size_t widths[kNameFieldCount] = {decltype(R::Prefix)::kCapacity,
                                                   decltype(R::First)::kCapacity,
                                                   decltype(R::Middle)::kCapacity,
                                                   decltype(R::Last)::kCapacity,
                                                   decltype(R::Suffix)::kCapacity,
                                                   decltype(R::ProfTitle)::kCapacity,
                                                   decltype(R::CareOf)::kCapacity,
                                                   0,
                                                   0,
                                                   0,
                                                   0,
                                                   0,
                                                   decltype(R::Nickname)::kCapacity};
      const auto addName = [&](const std::string& suffix) {
        for (std::size_t f = 0; f < kNameFieldCount; ++f)
          c.push_back({std::string(kNameFields[f]) + suffix, widths[f],
                       f == kGenderLevelField ? JsonType::Integer : JsonType::String});
      };
      addName("");
      c.push_back({"name_count", 0, JsonType::Integer});
      c.push_back({"compound_salutation"});
      if (allNames)
        for (int n = 2; n <= lx::TLxNameParser::kMaxNames; ++n) addName("_" + std::to_string(n));
      break;
    }
    case Kind::Address: {
      const std::string_view names[] = {
          "house_prefix", "house_number",  "house_suffix", "fraction",        "pre_dir",
          "street_name",  "street_suffix", "post_dir",     "unit_designator", "unit_value",
          "box",          "route",         "odd_even",     "match_code",      "walk_key"};
      for (std::string_view n : names) c.push_back({std::string(n)});
      // By position in names: 1 is house_number, 5 is street_name and 9 is unit_value; 10 (box)
      // and 11 (route) are led by words such as PO BOX or RR.
      c[1].width = lx::Str10::kCapacity;
      c[5].width = lx::Str60::kCapacity;
      c[9].width = lx::Str10::kCapacity;
      c[10].leadIn = c[11].leadIn = true;
      // Every address column treats a single blank as empty.
      for (Column& col : c) col.blankIsEmpty = true;
      break;
    }
    case Kind::City:
      for (std::string_view n :
           {"city"sv, "state_abbr"sv, "state_name"sv, "zip"sv, "zip4"sv, "scf"sv, "fips"sv})
        c.push_back({std::string(n)});
      // Only the city column has a width; the other city columns are never flagged as truncated.
      c.front().width = decltype(lx::TLxCityStParser::City)::kCapacity;
      // zip_ok comes last and is written as a JSON boolean.
      c.push_back({"zip_ok", 0, JsonType::Boolean});
      break;
    case Kind::CanadianCity:
      for (std::string_view n : {"city"sv, "prov_abbr"sv, "prov_name"sv, "postal_code"sv})
        c.push_back({std::string(n)});
      c.front().width = decltype(lx::TLxCanadianCityParser::City)::kCapacity;
      break;
    case Kind::Case:
      c.push_back({"cased"});
      break;
  }
  return c;
}

}  // namespace lxfront
