#include "LxPgTables.h"

#include <algorithm>
#include <cstdint>

#include "Kinds.h"
#include "LxAddr.h"
#include "LxCanadianCity.h"
#include "LxCase.h"
#include "LxCitySt.h"
#include "LxName.h"
#include "LxUtils.h"
#include "ParserSet.h"
#include "RecordFlags.h"
#include "TextCodec.h"

namespace lxpg {

namespace {

// A kind's column names, widths and lead-ins, from the front-end layer's table.
struct ResultColumns {
  std::vector<std::string> columns;
  std::vector<std::size_t> widths, leadIns;
};
ResultColumns ColumnsOf(lxfront::Kind kind) {
  ResultColumns r;
  for (const lxfront::Column& c : lxfront::Columns(kind)) {
    if (c.leadIn) r.leadIns.push_back(r.columns.size());
    r.columns.push_back(c.name);
    r.widths.push_back(c.width);
  }
  return r;
}

// The position of a choice among the layer's choices of an option.
std::uint8_t ChoiceIndex(std::string_view option, std::string_view choice) {
  const std::span<const std::string_view> choices = lxfront::FindOption(option)->choices;
  return static_cast<std::uint8_t>(std::find(choices.begin(), choices.end(), choice) -
                                   choices.begin());
}

constexpr LxPgColumn Text(const char* name) {
  return {name, LXPG_TEXT};
}

const std::array<std::vector<LxPgColumn>, LXPG_KIND_COUNT> kColumns = {{
    {{"name_index", LXPG_INTEGER},
     Text("prefix"),
     Text("first"),
     Text("middle"),
     Text("last"),
     Text("suffix"),
     Text("prof_title"),
     Text("care_of"),
     Text("gender"),
     {"gender_level", LXPG_INTEGER},
     Text("result"),
     Text("full_name"),
     Text("salutation"),
     Text("nickname"),
     {"name_count", LXPG_INTEGER},
     Text("compound_salutation"),
     {"flags", LXPG_TEXT_ARRAY}},
    {Text("house_prefix"),
     Text("house_number"),
     Text("house_suffix"),
     Text("fraction"),
     Text("pre_dir"),
     Text("street_name"),
     Text("street_suffix"),
     Text("post_dir"),
     Text("unit_designator"),
     Text("unit_value"),
     Text("box"),
     Text("route"),
     Text("odd_even"),
     Text("match_code"),
     Text("walk_key"),
     {"flags", LXPG_TEXT_ARRAY}},
    {Text("city"),
     Text("state_abbr"),
     Text("state_name"),
     Text("zip"),
     Text("zip4"),
     Text("scf"),
     Text("fips"),
     {"zip_ok", LXPG_BOOLEAN},
     {"flags", LXPG_TEXT_ARRAY}},
    {Text("city"),
     Text("prov_abbr"),
     Text("prov_name"),
     Text("postal_code"),
     {"flags", LXPG_TEXT_ARRAY}},
    {Text("cased")},
}};

constexpr LxPgOption Flag(const char* name, const char* help) {
  return {name, LXPG_OPT_BOOL, "false", "", help};
}

const char* const kSalutationTypeChoices = "prefix-last, first, fullname, text";

const std::array<std::vector<LxPgOption>, LXPG_KIND_COUNT> kOptions = {{
    {{"order", LXPG_OPT_CHOICE, "natural", "natural, reverse, detect", "name order of the lines"},
     Flag("firms", "recognise firms by their firm words"),
     Flag("compound_names", "split lines holding several names (JOHN AND MARY SMITH)"),
     Flag("compound_initials", "split a block of initials (JR) into first and middle initial"),
     Flag("no_gender_by_prefix", "do not judge gender from a title such as MR or MRS"),
     Flag("comma_reverse", "a line with a comma is in reverse order (SMITH, JOHN)"),
     {"salutation_primary", LXPG_OPT_CHOICE, "prefix-last", kSalutationTypeChoices,
      "salutation type tried first"},
     {"salutation_secondary", LXPG_OPT_CHOICE, "first", kSalutationTypeChoices,
      "salutation type tried next"},
     {"salutation_error", LXPG_OPT_CHOICE, "fullname", "fullname, text",
      "salutation when both types fail"},
     {"salutation_prefix", LXPG_OPT_TEXT, "DEAR", "", "word that opens a salutation (DEAR)"},
     {"salutation_suffix", LXPG_OPT_TEXT, ":", "", "character that ends a salutation (:), or none"},
     {"salutation_text", LXPG_OPT_TEXT, "FRIEND", "", "the text of the text salutation (FRIEND)"}},
    {Flag("no_house_right_justify", "leave the house number unpadded"),
     Flag("house_leading_zeros", "pad the house number with zeros instead of blanks"),
     Flag("no_std_suffix", "keep the street suffix as written"),
     Flag("no_std_street", "keep the street name as written"),
     Flag("no_house_suffix_to_unit",
          "keep a house-number letter as the house suffix, not the unit"),
     Flag("unit_right_justify", "pad the unit value on the left"),
     Flag("unit_filter_special", "drop special characters from the unit value"),
     Flag("check_hyphen", "take 10-25 as house 25, unit 10 (Queens style)"),
     Flag("long_match_code", "write the 74-character match code"),
     Flag("complex", "lines may hold a box or route and a street"),
     Flag("walk_odd_even", "put the odd/even mark into the walk key"),
     Flag("trim", "trim the padded fields (house number, unit, box, route)")},
    {},
    {},
    {Flag("no_last_names", "do not apply the last-name spellings"),
     Flag("states", "upper-case state abbreviations")},
}};

// The value given, when it is one of the option's allowed values.
std::string_view Choice(const LxPgOption& option, const LxPgOptionValue& value) {
  const std::string_view given(value.text, value.length);
  std::string_view all(option.choices);
  for (;;) {
    const std::size_t end = all.find(", ");
    if (all.substr(0, end) == given) return given;
    if (end == std::string_view::npos) break;
    all.remove_prefix(end + 2);
  }
  throw OptionError("invalid value for option \"" + std::string(option.name) + "\": \"" +
                        std::string(given) + "\"",
                    std::string("allowed values: ") + option.choices);
}

std::string Engine(const LxPgOptionValue& value) {
  std::string out;
  lxfront::ToEngineText(std::string_view(value.text, value.length), out);
  return out;
}

}  // namespace

const std::vector<LxPgColumn>& Columns(LxPgKind kind) {
  return kColumns[kind];
}

const std::vector<LxPgOption>& Options(LxPgKind kind) {
  return kOptions[kind];
}

class ParserSet::Impl {
 public:
  explicit Impl(std::string path) : path_(std::move(path)) {}

  bool Loaded(LxPgKind kind) const {
    switch (kind) {
      case LXPG_NAME:
        return name_ != nullptr;
      case LXPG_ADDRESS:
        return address_ != nullptr;
      case LXPG_CITY:
        return city_ != nullptr;
      case LXPG_CANADIAN_CITY:
        return canadian_ != nullptr;
      case LXPG_CASE:
        return caser_ != nullptr;
      default:
        return false;
    }
  }

  void Parse(LxPgKind kind, bool strict, const LxPgOptionValue* o, std::string_view utf8,
             LxPgResult& result) {
    values_.clear();
    flags_.clear();
    valueText_.clear();
    flagText_.clear();
    used_ = 0;
    const std::uint8_t textFlags = lxfront::ToEngineText(utf8, input_);
    for (lxfront::TextFlag f :
         {lxfront::kTextTransliterated, lxfront::kTextReplaced, lxfront::kTextInvalidUtf8})
      if (textFlags & f) Flag(lxfront::TextFlagName(f));
    const lx::TLxRules rules = strict ? lx::TLxRules::Strict : lx::TLxRules::Extended;
    int rows = 1;
    switch (kind) {
      case LXPG_NAME:
        rows = ParseName(rules, o);
        break;
      case LXPG_ADDRESS:
        ParseAddress(rules, o);
        break;
      case LXPG_CITY:
        ParseCity(rules);
        break;
      case LXPG_CANADIAN_CITY:
        ParseCanadianCity(rules);
        break;
      case LXPG_CASE:
        ParseCase(rules, o);
        break;
      default:
        throw std::logic_error("unknown parser kind");
    }
    // Views into texts_ only now: it no longer grows.
    for (std::size_t i = 0; i < values_.size(); ++i)
      if (valueText_[i] >= 0) {
        const std::string& s = texts_[static_cast<std::size_t>(valueText_[i])];
        values_[i].text = s.data();
        values_[i].length = s.size();
      }
    for (std::size_t i = 0; i < flags_.size(); ++i) {
      const std::string& s = texts_[static_cast<std::size_t>(flagText_[i])];
      flags_[i].text = s.data();
      flags_[i].length = s.size();
    }
    result.row_count = rows;
    result.column_count = static_cast<int>(kColumns[kind].size());
    result.values = values_.data();
    result.flag_count = static_cast<int>(flags_.size());
    result.flags = flags_.data();
  }

 private:
  template <typename P>
  P& Make(std::unique_ptr<P>& parser) {
    if (!parser) parser = std::make_unique<P>(path_);
    return *parser;
  }

  // A text slot; engine says whether s is engine text to convert to UTF-8.
  int Store(std::string_view s, bool engine) {
    if (used_ == texts_.size()) texts_.emplace_back();
    std::string& t = texts_[used_];
    if (engine)
      lxfront::FromEngineText(s, t);
    else
      t.assign(s);
    // The server's text holds no NUL (an empty salutation suffix is one).
    std::erase(t, '\0');
    return static_cast<int>(used_++);
  }
  // Plain ASCII, the most of it, is read where the parser keeps it (valid
  // until the next parse); other text is converted into texts_.
  void Value(std::string_view engineText) {
    bool plain = true;
    for (const char c : engineText)
      if (static_cast<unsigned char>(c) - 1u >= 0x7fu) {  // NUL or not ASCII
        plain = false;
        break;
      }
    if (plain) {
      values_.push_back({engineText.data(), engineText.size(), 0, false});
      valueText_.push_back(-1);
      return;
    }
    values_.push_back({});
    valueText_.push_back(Store(engineText, true));
  }
  void Integer(std::int64_t n) {
    values_.push_back({nullptr, 0, n, false});
    valueText_.push_back(-1);
  }
  void Boolean(bool b) {
    values_.push_back({nullptr, 0, 0, b});
    valueText_.push_back(-1);
  }
  void Flag(std::string_view name) {
    flags_.push_back({});
    flagText_.push_back(Store(name, false));
  }
  void EngineFlag(std::string_view engineText) {
    flags_.push_back({});
    flagText_.push_back(Store(engineText, true));
  }
  // The flags column's place in a row (its value comes from flags_).
  void FlagsColumn() {
    values_.push_back({});
    valueText_.push_back(-1);
  }

  // "truncated:COLUMN" for the fields the parser cut, then "unplaced:WORD"
  // for the words no field took, as lx finds them.
  void RecordFlags(std::string_view clean, const std::vector<std::string_view>& values,
                   const ResultColumns& columns, lxfront::RecordFlagFinder& finder) {
    if (clean.empty()) return;
    finder.FindCut(clean, values, columns.widths, [&](std::size_t i) {
      flag_ = "truncated:" + columns.columns[i];
      Flag(flag_);
    });
    for (std::string_view w : finder.Unplaced(clean, values, columns.leadIns)) {
      flag_.assign("unplaced:").append(w);
      EngineFlag(flag_);
    }
  }

  int ParseName(lx::TLxRules rules, const LxPgOptionValue* o) {
    lx::TLxNameParser& p = Make(name_);
    const std::vector<LxPgOption>& spec = kOptions[LXPG_NAME];
    p.Rules = rules;
    p.NameType = ChoiceIndex("order", Choice(spec[0], o[0]));
    p.CheckFirms = o[1].flag;
    p.CheckCompoundNames = o[2].flag;
    p.CompoundInitials = o[3].flag;
    p.GenderByPrefix = !o[4].flag;
    p.CommaReverse = o[5].flag;
    p.PrimarySalutation = ChoiceIndex("salutation_primary", Choice(spec[6], o[6]));
    p.SecondarySalutation = ChoiceIndex("salutation_secondary", Choice(spec[7], o[7]));
    p.SalutationError = ChoiceIndex("salutation_error", Choice(spec[8], o[8]));
    p.SalutationPrefix = Engine(o[9]);
    const std::string suffix = Engine(o[10]);
    p.SalutationSuffix = suffix.empty() ? '\0' : suffix[0];
    p.SalutationText = Engine(o[11]);
    p.SetInput(input_);

    // The flags are found over name 1's fields, the count and the compound
    // salutation, as lx's columns have them.
    const int count = p.NameCount();
    for (int n = 1; n <= count; ++n) {
      p.FullName(n, fullNames_[static_cast<std::size_t>(n - 1)]);
      p.Salutation(n, salutations_[static_cast<std::size_t>(n - 1)]);
    }
    compound_ = p.CompoundSalutation();
    nameCount_ = static_cast<char>('0' + count);
    const lx::TLxNameRec& first = p.Name(1);
    view_.assign({first.Prefix.view(), first.First.view(), first.Middle.view(), first.Last.view(),
                  first.Suffix.view(), first.ProfTitle.view(), first.CareOf.view(),
                  std::string_view(&first.Gender, 1), std::string_view(&first.GenderLevel, 1),
                  lxfront::NameResultName(first.NameResult), fullNames_[0].view(),
                  salutations_[0].view(), first.Nickname.view(), std::string_view(&nameCount_, 1),
                  compound_.view()});
    if (nameColumns_.columns.empty()) nameColumns_ = ColumnsOf(lxfront::Kind::Name);
    RecordFlags(p.GetCleanInput(), view_, nameColumns_, finder_);

    for (int n = 1; n <= count; ++n) {
      const lx::TLxNameRec& r = p.Name(n);
      const std::size_t k = static_cast<std::size_t>(n - 1);
      Integer(n);
      for (std::string_view f :
           {r.Prefix.view(), r.First.view(), r.Middle.view(), r.Last.view(), r.Suffix.view(),
            r.ProfTitle.view(), r.CareOf.view(), std::string_view(&r.Gender, 1)})
        Value(f);
      const char level = r.GenderLevel;
      Integer(level >= '0' && level <= '9' ? level - '0' : 9);
      Value(lxfront::NameResultName(r.NameResult));
      Value(fullNames_[k].view());
      Value(salutations_[k].view());
      Value(r.Nickname.view());
      Integer(count);
      Value(compound_.view());
      FlagsColumn();
    }
    return count;
  }

  void ParseAddress(lx::TLxRules rules, const LxPgOptionValue* o) {
    lx::TLxAddressParser& p = Make(address_);
    if (addressColumns_.columns.empty()) {
      addressColumns_ = ColumnsOf(lxfront::Kind::Address);
      addressFinder_.SetStandardForms(lxfront::AddressStandardForms(p));
    }
    p.Rules = rules;
    p.HouseRightJustify = !o[0].flag;
    p.HouseLeadingZeros = o[1].flag;
    p.StdStreetSuffix = !o[2].flag;
    p.StdStreetName = !o[3].flag;
    p.HouseSuffixToUnit = !o[4].flag;
    p.UnitRightJustify = o[5].flag;
    p.UnitFilterSpecial = o[6].flag;
    p.CheckHyphen = o[7].flag;
    p.ShortMatchCode = !o[8].flag;
    p.ComplexAddress = o[9].flag;
    const bool walkOddEven = o[10].flag, trim = o[11].flag;
    p.SetInput(input_);

    const auto padded = [&](std::string_view s) { return trim ? lx::Trim(s) : s; };
    const auto one = [](const char& c) { return std::string_view(&c, 1); };
    matchCode_ = p.MatchCode();
    walkKey_ = p.WalkKey(walkOddEven ? 1 : 0);
    view_.assign({padded(p.HousePrefix), padded(p.HouseNumber), padded(one(p.HouseSuffix)),
                  p.Fraction.view(), p.PreDir.view(), p.StreetName.view(), p.StreetSuffix.view(),
                  p.PostDir.view(), p.UnitDesignator.view(), padded(p.UnitValue), padded(p.Box),
                  padded(p.Route), padded(one(p.OddEven)), matchCode_.view(), walkKey_.view()});
    RecordFlags(p.GetCleanInput(), view_, addressColumns_, addressFinder_);
    // A one-character field with nothing in it is "", not a blank.
    for (std::string_view v : view_) Value(v == " " ? std::string_view() : v);
    FlagsColumn();
  }

  void ParseCity(lx::TLxRules rules) {
    lx::TLxCityStParser& p = Make(city_);
    if (cityColumns_.columns.empty()) cityColumns_ = ColumnsOf(lxfront::Kind::City);
    p.Rules = rules;
    p.SetInput(input_);
    scf_ = p.GetScf();
    view_.assign({p.City.view(), p.StateAbbr.view(), p.StateName.view(), p.Zip.view(),
                  p.Zip4.view(), scf_.view(), p.Fips.view(), p.ZipOk ? "true" : "false"});
    RecordFlags(p.GetCleanInput(), view_, cityColumns_, finder_);
    for (std::size_t i = 0; i + 1 < view_.size(); ++i) Value(view_[i]);
    Boolean(p.ZipOk);
    FlagsColumn();
  }

  void ParseCanadianCity(lx::TLxRules rules) {
    lx::TLxCanadianCityParser& p = Make(canadian_);
    if (canadianColumns_.columns.empty()) canadianColumns_ = ColumnsOf(lxfront::Kind::CanadianCity);
    p.Rules = rules;
    p.SetInput(input_);
    view_.assign({p.City.view(), p.ProvAbbr.view(), p.ProvName.view(), p.PostalCode.view()});
    RecordFlags(p.GetCleanInput(), view_, canadianColumns_, finder_);
    for (std::string_view v : view_) Value(v);
    FlagsColumn();
  }

  void ParseCase(lx::TLxRules rules, const LxPgOptionValue* o) {
    lx::TLxCaser& p = Make(caser_);
    p.Rules = rules;
    p.LastNameOption = o[0].flag ? 0 : 1;
    cased_ = p.ConvertCase(input_, o[1].flag ? 1 : 0);
    Value(cased_.view());
  }

  std::string path_;
  std::unique_ptr<lx::TLxNameParser> name_;
  std::unique_ptr<lx::TLxAddressParser> address_;
  std::unique_ptr<lx::TLxCityStParser> city_;
  std::unique_ptr<lx::TLxCanadianCityParser> canadian_;
  std::unique_ptr<lx::TLxCaser> caser_;

  std::string input_, flag_;
  std::vector<std::string> texts_;
  std::size_t used_ = 0;
  std::vector<LxPgValue> values_, flags_;
  std::vector<int> valueText_, flagText_;
  std::vector<std::string_view> view_;

  ResultColumns nameColumns_, addressColumns_, cityColumns_, canadianColumns_;
  lxfront::RecordFlagFinder finder_, addressFinder_;
  std::array<lx::Str255, lx::TLxNameParser::kMaxNames> fullNames_, salutations_;
  lx::Str255 compound_, cased_;
  char nameCount_ = '1';
  lx::TLxAddrKey matchCode_, walkKey_;
  lx::ShortString<3> scf_;
};

ParserSet::ParserSet(std::string path) : impl_(std::make_unique<Impl>(std::move(path))) {}
ParserSet::~ParserSet() = default;

bool ParserSet::Loaded(LxPgKind kind) const {
  return impl_->Loaded(kind);
}

void ParserSet::Parse(LxPgKind kind, bool strict, const LxPgOptionValue* options,
                      std::string_view utf8, LxPgResult& result) {
  impl_->Parse(kind, strict, options, utf8, result);
}

}  // namespace lxpg
