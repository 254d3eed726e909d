#include "Parsers.h"

#include <map>

#include "LxUtils.h"
#include "ResultColumns.h"
#include "Text.h"

namespace lexorin {

namespace {

using O = Options;

std::string Engine(const std::string& utf8) {
  std::string out;
  ToEngineText(utf8, out);
  return out;
}

std::string_view Char(const char& c) {
  return {&c, 1};
}

}  // namespace

const std::vector<OptionSpec>& OptionSpecs() {
  static const std::vector<OptionSpec> specs = {
      {"order", "name", &O::order, {"natural", "reverse", "detect"}, "name order of the lines"},
      {"firms", "name", &O::firms, {}, "recognise firms by their firm words"},
      {"compound_names",
       "name",
       &O::compound_names,
       {},
       "split lines holding several names (JOHN AND MARY SMITH)"},
      {"compound_initials",
       "name",
       &O::compound_initials,
       {},
       "split a block of initials (JR) into first and middle initial"},
      {"no_gender_by_prefix",
       "name",
       &O::no_gender_by_prefix,
       {},
       "do not judge gender from a title such as MR or MRS"},
      {"comma_reverse",
       "name",
       &O::comma_reverse,
       {},
       "a line with a comma is in reverse order (SMITH, JOHN)"},
      {"all_names", "name", &O::all_names, {}, "columns for names 2 to 5 too (_2 .. _5)"},
      {"salutation_primary",
       "name",
       &O::salutation_primary,
       {"prefix-last", "first", "fullname", "text"},
       "salutation type tried first"},
      {"salutation_secondary",
       "name",
       &O::salutation_secondary,
       {"prefix-last", "first", "fullname", "text"},
       "salutation type tried next"},
      {"salutation_error",
       "name",
       &O::salutation_error,
       {"fullname", "text"},
       "salutation when both types fail"},
      {"salutation_prefix",
       "name",
       &O::salutation_prefix,
       {},
       "word that opens a salutation (DEAR)"},
      {"salutation_suffix",
       "name",
       &O::salutation_suffix,
       {},
       "character that ends a salutation (:), or none"},
      {"salutation_text",
       "name",
       &O::salutation_text,
       {},
       "the text of the text salutation (FRIEND)"},
      {"no_house_right_justify",
       "address",
       &O::no_house_right_justify,
       {},
       "leave the house number unpadded"},
      {"house_leading_zeros",
       "address",
       &O::house_leading_zeros,
       {},
       "pad the house number with zeros instead of blanks"},
      {"no_std_suffix", "address", &O::no_std_suffix, {}, "keep the street suffix as written"},
      {"no_std_street", "address", &O::no_std_street, {}, "keep the street name as written"},
      {"no_house_suffix_to_unit",
       "address",
       &O::no_house_suffix_to_unit,
       {},
       "keep a house-number letter as the house suffix, not the unit"},
      {"unit_right_justify",
       "address",
       &O::unit_right_justify,
       {},
       "pad the unit value on the left"},
      {"unit_filter_special",
       "address",
       &O::unit_filter_special,
       {},
       "drop special characters from the unit value"},
      {"check_hyphen",
       "address",
       &O::check_hyphen,
       {},
       "take 10-25 as house 25, unit 10 (Queens style)"},
      {"long_match_code", "address", &O::long_match_code, {}, "write the 74-character match code"},
      {"complex", "address", &O::complex, {}, "lines may hold a box or route and a street"},
      {"walk_odd_even",
       "address",
       &O::walk_odd_even,
       {},
       "put the odd/even mark into the walk key"},
      {"trim", "address", &O::trim, {}, "trim the padded fields (house number, unit, box, route)"},
      {"no_last_names", "case", &O::no_last_names, {}, "do not apply the last-name spellings"},
      {"states", "case", &O::states, {}, "upper-case state abbreviations"},
  };
  return specs;
}

Parsers::Parsers(const std::string& dictionary, lx::TLxRules rules, const Options& o)
    : name_(dictionary),
      address_(dictionary),
      city_(dictionary),
      canadian_(dictionary),
      caser_(dictionary),
      trim_(o.trim),
      walkOddEven_(o.walk_odd_even),
      allNames_(o.all_names),
      caseMode_(o.states ? 1 : 0) {
  for (lx::TLxBaseParser* p :
       std::initializer_list<lx::TLxBaseParser*>{&name_, &address_, &city_, &canadian_, &caser_})
    p->Rules = rules;

  name_.NameType = lxtool::kNameOrders.at(o.order);
  name_.CheckFirms = o.firms;
  name_.CheckCompoundNames = o.compound_names;
  name_.CompoundInitials = o.compound_initials;
  name_.GenderByPrefix = !o.no_gender_by_prefix;
  name_.CommaReverse = o.comma_reverse;
  name_.PrimarySalutation = lxtool::kSalutationTypes.at(o.salutation_primary);
  name_.SecondarySalutation = lxtool::kSalutationTypes.at(o.salutation_secondary);
  name_.SalutationError = lxtool::kSalutationErrors.at(o.salutation_error);
  if (o.salutation_prefix) name_.SalutationPrefix = Engine(*o.salutation_prefix);
  if (o.salutation_suffix) {
    const std::string suffix = Engine(*o.salutation_suffix);
    name_.SalutationSuffix = suffix.empty() ? '\0' : suffix[0];
  }
  if (o.salutation_text) name_.SalutationText = Engine(*o.salutation_text);

  address_.HouseRightJustify = !o.no_house_right_justify;
  address_.HouseLeadingZeros = o.house_leading_zeros;
  address_.StdStreetSuffix = !o.no_std_suffix;
  address_.StdStreetName = !o.no_std_street;
  address_.HouseSuffixToUnit = !o.no_house_suffix_to_unit;
  address_.UnitRightJustify = o.unit_right_justify;
  address_.UnitFilterSpecial = o.unit_filter_special;
  address_.CheckHyphen = o.check_hyphen;
  address_.ShortMatchCode = !o.long_match_code;
  address_.ComplexAddress = o.complex;

  caser_.LastNameOption = o.no_last_names ? 0 : 1;

  // lx's columns, the capacity of those the parsers cut, and the columns whose
  // number is led by words no field keeps (PO BOX 45).
  flagSources_[static_cast<int>(Kind::Name)] = lxtool::NameResultColumns(allNames_);
  flagSources_[static_cast<int>(Kind::Address)] = lxtool::AddressResultColumns();
  flagSources_[static_cast<int>(Kind::City)] = lxtool::CityResultColumns();
  flagSources_[static_cast<int>(Kind::CanadianCity)] = lxtool::CanadianCityResultColumns();
  addressFinder_.SetStandardForms(lxtool::AddressStandardForms(address_));
}

void Parsers::ParseOnly(Kind kind, std::string_view text) {
  switch (kind) {
    case Kind::Name:
      name_.SetInput(text);
      break;
    case Kind::Address:
      address_.SetInput(text);
      break;
    case Kind::City:
      city_.SetInput(text);
      break;
    case Kind::CanadianCity:
      canadian_.SetInput(text);
      break;
    case Kind::Case:
      cased_ = caser_.ConvertCase(text, caseMode_);
      break;
  }
}

void Parsers::Parse(Kind kind, std::string_view text, std::uint8_t flags, ResultBuffer& out) {
  ParseOnly(kind, text);
  CollectValues(kind);
  out.Byte(flags);
  WriteRecordFlags(kind, out);
  switch (kind) {
    case Kind::Name:
      WriteName(out);
      break;
    case Kind::City:
      for (std::size_t i = 0; i + 1 < values_.size(); ++i) out.Text(values_[i]);
      out.Byte(city_.ZipOk ? 1 : 0);
      break;
    case Kind::Address:
      // A one-character field with nothing in it is "", not a blank.
      for (std::string_view v : values_) out.Text(v == " " ? std::string_view() : v);
      break;
    case Kind::CanadianCity:
    case Kind::Case:
      for (std::string_view v : values_) out.Text(v);
      break;
  }
}

void Parsers::CollectValues(Kind kind) {
  values_.clear();
  switch (kind) {
    case Kind::Name:
      AddNameValues(1);
      nameCount_ = static_cast<char>('0' + name_.NameCount());
      values_.push_back(Char(nameCount_));
      compound_ = name_.CompoundSalutation();
      values_.push_back(compound_);
      if (allNames_)
        for (int n = 2; n <= lx::TLxNameParser::kMaxNames; ++n) AddNameValues(n);
      break;
    case Kind::Address: {
      const lx::TLxAddressParser& p = address_;
      auto padded = [&](std::string_view s) { return trim_ ? lx::Trim(s) : s; };
      matchCode_ = p.MatchCode();
      walkKey_ = p.WalkKey(walkOddEven_ ? 1 : 0);
      values_.assign({padded(p.HousePrefix), padded(p.HouseNumber), padded(Char(p.HouseSuffix)),
                      p.Fraction.view(), p.PreDir.view(), p.StreetName.view(),
                      p.StreetSuffix.view(), p.PostDir.view(), p.UnitDesignator.view(),
                      padded(p.UnitValue), padded(p.Box), padded(p.Route), padded(Char(p.OddEven)),
                      matchCode_.view(), walkKey_.view()});
      break;
    }
    case Kind::City:
      scf_ = city_.GetScf();
      values_.assign({city_.City.view(), city_.StateAbbr.view(), city_.StateName.view(),
                      city_.Zip.view(), city_.Zip4.view(), scf_.view(), city_.Fips.view(),
                      city_.ZipOk ? "true" : "false"});
      break;
    case Kind::CanadianCity:
      values_.assign({canadian_.City.view(), canadian_.ProvAbbr.view(), canadian_.ProvName.view(),
                      canadian_.PostalCode.view()});
      break;
    case Kind::Case:
      values_.assign({cased_.view()});
      break;
  }
}

// Name n's thirteen fields as lx has them; a name the line lacks is a reset
// record with no full name or salutation.
void Parsers::AddNameValues(int n) {
  const lx::TLxNameRec& r = name_.Name(n);
  const bool parsed = n <= name_.NameCount();
  const std::size_t k = static_cast<std::size_t>(n - 1);
  if (parsed) {
    name_.FullName(n, fullNames_[k]);
    name_.Salutation(n, salutations_[k]);
  } else {
    fullNames_[k].clear();
    salutations_[k].clear();
  }
  values_.insert(values_.end(),
                 {r.Prefix.view(), r.First.view(), r.Middle.view(), r.Last.view(), r.Suffix.view(),
                  r.ProfTitle.view(), r.CareOf.view(), Char(r.Gender), Char(r.GenderLevel),
                  lxtool::NameResultName(r.NameResult), fullNames_[k].view(),
                  salutations_[k].view(), r.Nickname.view()});
}

// Their count, then each: "truncated:COLUMN" for the fields the parser cut,
// then "unplaced:WORD" for the words of the cleaned input no field took.
void Parsers::WriteRecordFlags(Kind kind, ResultBuffer& out) {
  const std::string_view clean = kind == Kind::Name           ? name_.GetCleanInput()
                                 : kind == Kind::Address      ? address_.GetCleanInput()
                                 : kind == Kind::City         ? city_.GetCleanInput()
                                 : kind == Kind::CanadianCity ? canadian_.GetCleanInput()
                                                              : std::string_view();
  if (clean.empty()) {
    out.Byte(0);
    return;
  }
  const FlagSource& source = flagSources_[static_cast<int>(kind)];
  cut_.clear();
  lxtool::RecordFlagFinder& finder = kind == Kind::Address ? addressFinder_ : finder_;
  finder.FindCut(clean, values_, source.widths, [&](std::size_t i) { cut_.push_back(i); });
  const std::vector<std::string_view>& unplaced = finder.Unplaced(clean, values_, source.leadIns);
  const std::size_t count = std::min<std::size_t>(cut_.size() + unplaced.size(), 255);
  out.Byte(static_cast<std::uint8_t>(count));
  std::size_t written = 0;
  for (std::size_t i : cut_) {
    if (written++ == count) return;
    flag_ = "truncated:" + source.columns[i];
    out.Text(flag_);
  }
  for (std::string_view w : unplaced) {
    if (written++ == count) return;
    flag_.assign("unplaced:").append(w);
    out.Text(flag_);
  }
}

// The name count, then per parsed name its thirteen fields (the result as its
// code, the gender level as a digit), then the compound salutation.
void Parsers::WriteName(ResultBuffer& out) {
  const int count = name_.NameCount();
  out.Byte(static_cast<std::uint8_t>(count));
  for (int n = 1; n <= count; ++n) {
    const lx::TLxNameRec& r = name_.Name(n);
    const std::size_t k = static_cast<std::size_t>(n - 1);
    if (n > 1 && !allNames_) {  // lx's values held only the first name's
      name_.FullName(n, fullNames_[k]);
      name_.Salutation(n, salutations_[k]);
    }
    for (std::string_view f :
         {r.Prefix.view(), r.First.view(), r.Middle.view(), r.Last.view(), r.Suffix.view(),
          r.ProfTitle.view(), r.CareOf.view(), Char(r.Gender)})
      out.Text(f);
    const char level = r.GenderLevel;
    out.Byte(level >= '0' && level <= '9' ? static_cast<std::uint8_t>(level - '0') : 9);
    out.Byte(r.NameResult <= lx::nrUnknown ? r.NameResult : lx::nrUnknown);
    out.Text(fullNames_[k]);
    out.Text(salutations_[k]);
    out.Text(r.Nickname);
  }
  out.Text(compound_);
}

}  // namespace lexorin
