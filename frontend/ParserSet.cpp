/*
 * Builds the parsers of the requested kinds, applies each option's setter to them, and works out
 * per kind the columns, the widths a parser can cut and the lead-in columns. Parse hands engine
 * text to the kind's parser and fills values_ with views into the parser's fields or into this
 * set's own buffers (name count, salutations, keys, SCF, cased text), so the views last only until
 * the next Parse. FindFlags then compares values_ with the parser's cleaned input to list cut
 * columns and unplaced words. ParseUtf8 chains ToEngine, Parse and FindFlags and copies the
 * results to UTF-8; FindFlags and NameFields always read what the last Parse left.
 */
#include "ParserSet.h"

#include <algorithm>

#include "LxUtils.h"
#include "TextCodec.h"

namespace lxfront {

namespace {

// A one-character view of c itself, valid only while c lives; callers pass members (nameCount_,
// parser record fields) that outlive the values.
std::string_view Char(const char& c) {
  return {&c, 1};
}

}  // namespace

std::vector<std::pair<std::string, std::string>> AddressStandardForms(
    const lx::TLxAddressParser& p) {
  std::vector<std::pair<std::string, std::string>> forms;
  // Keeps only items whose target is non-empty and differs from the key, so an item with key K and
  // target T gives the pair (K, T); an item mapped to itself adds nothing.
  const auto add = [&](const lx::TLxBaseSearch& lookup) {
    const lx::TLxList& list = lookup.List();
    for (int i = 0; i < list.Count(); ++i) {
      const lx::TLxItem& item = list.Item(i);
      if (!item.Target.empty() && item.Target != item.Key)
        forms.emplace_back(item.Key.str(), item.Target.str());
    }
  };
  add(p.GetSuffixLookup());
  add(p.GetUnitLookup());
  add(p.GetDirectLookup());
  add(p.GetBoxLookup());
  add(p.GetRouteLookup());
  add(p.GetStreetStdLookup());
  return forms;
}

namespace {

// n value slots, reusing the vector's storage (a set parses one kind after
// another, mostly the same one).
inline std::string_view* ValueSlots(std::vector<std::string_view>& values, std::size_t n) {
  // Resizing only when the count differs keeps one buffer across parses of the same kind; every
  // caller then overwrites all n slots, so no stale view survives.
  if (values.size() != n) values.resize(n);
  return values.data();
}

template <typename Parser>
std::unique_ptr<Parser> Make(const std::string& dictionary, const Parser* loaded) {
  return std::make_unique<Parser>(dictionary, loaded);
}

}  // namespace

// The empty list unplaced_ points at whenever no words were looked for, so Unplaced() can always
// dereference it.
const std::vector<std::string_view> ParserSet::kNone;

namespace {

// Whether a text longer than the parsers read holds words past that.
[[gnu::cold]] bool Overflows(Kind kind, std::string_view text) {
  // The caser reads trimmed text, so only its trimmed length counts; the other parsers lose words
  // only if a non-blank sits at or past kMaxText, e.g. a 300-character line whose characters from
  // position 255 on are all blanks is not cut.
  if (kind == Kind::Case) return lx::Trim(text).size() > lx::TLxSource::kMaxText;
  return text.find_first_not_of(' ', lx::TLxSource::kMaxText) != std::string_view::npos;
}

}  // namespace

ParserSet::ParserSet(const std::string& dictionary, const Settings& settings,
                     std::span<const Kind> kinds, const ParserSet* loaded) {
  const auto wanted = [&](Kind k) {
    return std::find(kinds.begin(), kinds.end(), k) != kinds.end();
  };
  // Yields the matching parser of loaded, or null when there is no loaded set or it lacks that
  // kind, in which case the new parser loads its own lookups.
  const auto from = [&](const auto& mine) { return loaded ? mine(*loaded) : nullptr; };
  if (wanted(Kind::Name))
    name_ = Make(dictionary, from([](const ParserSet& s) { return s.name_.get(); }));
  if (wanted(Kind::Address))
    address_ = Make(dictionary, from([](const ParserSet& s) { return s.address_.get(); }));
  if (wanted(Kind::City))
    city_ = Make(dictionary, from([](const ParserSet& s) { return s.city_.get(); }));
  // The province table is built in: there is nothing to share.
  if (wanted(Kind::CanadianCity))
    canadian_ = std::make_unique<lx::TLxCanadianCityParser>(dictionary);
  if (wanted(Kind::Case))
    caser_ = Make(dictionary, from([](const ParserSet& s) { return s.caser_.get(); }));
  // slots_ must be filled before the options run, since each apply writes to these parsers or to
  // the slot flags; option i reads setting i, so Options() and Settings share one index order.
  slots_ = {name_.get(), address_.get(), city_.get(), canadian_.get(), caser_.get()};
  const std::span<const OptionSpec> options = Options();
  for (std::size_t i = 0; i < options.size(); ++i) options[i].apply(slots_, settings.Value(i));

  for (Kind k : kKinds) {
    // Columns depend on allNames, which the options have just set, so this must follow them; a
    // width of 0 marks a column the parser never cuts.
    std::vector<Column>& columns = columns_[Index(k)] = lxfront::Columns(k, slots_.allNames);
    for (std::size_t i = 0; i < columns.size(); ++i) {
      widths_[Index(k)].push_back(columns[i].width);
      if (columns[i].leadIn) leadIns_[Index(k)].push_back(i);
    }
    // The columns after the last one the parser can cut need no look.
    std::vector<std::size_t>& widths = widths_[Index(k)];
    while (!widths.empty() && widths.back() == 0) widths.pop_back();
  }
  // Needs the address parser to exist, since the standard forms come from its loaded lookups.
  if (address_) addressFinder_.SetStandardForms(AddressStandardForms(*address_));
  if (!settings.Strict()) nameSymbols_ = SymbolText::Blank;
}

std::uint8_t ParserSet::ToEngine(Kind kind, std::string_view utf8, std::string& out) const {
  // Only the name kind follows nameSymbols_; every other kind keeps the "?" of
  // SymbolText::Question.
  return ToEngineText(utf8, out, kind == Kind::Name ? nameSymbols_ : SymbolText::Question);
}

ParserSet::~ParserSet() = default;

bool ParserSet::Has(Kind kind) const {
  switch (kind) {
    case Kind::Name:
      return name_ != nullptr;
    case Kind::Address:
      return address_ != nullptr;
    case Kind::City:
      return city_ != nullptr;
    case Kind::CanadianCity:
      return canadian_ != nullptr;
    case Kind::Case:
      break;
  }
  return caser_ != nullptr;
}

void ParserSet::ParseOnly(Kind kind, std::string_view text) {
  // What the parsers cut is past kMaxText; blanks there lose nothing (the
  // caser reads the text trimmed).
  inputCut_ = text.size() > lx::TLxSource::kMaxText && Overflows(kind, text);
  switch (kind) {
    case Kind::Name:
      name_->SetInput(text);
      break;
    case Kind::Address:
      address_->SetInput(text);
      break;
    case Kind::City:
      city_->SetInput(text);
      break;
    case Kind::CanadianCity:
      canadian_->SetInput(text);
      break;
    case Kind::Case:
      cased_ = caser_->ConvertCase(text, slots_.states ? 1 : 0);
      break;
  }
}

const std::vector<std::string_view>& ParserSet::Parse(Kind kind, std::string_view text) {
  inputCut_ = text.size() > lx::TLxSource::kMaxText && Overflows(kind, text);
  std::vector<std::string_view>& v = values_;
  switch (kind) {
    case Kind::Name:
      name_->SetInput(text);
      v.clear();
      // Name layout: name 1's fields, the name count as one digit, the compound salutation, then
      // with allNames names 2 to kMaxNames; NameFields computes offsets from this order.
      AddName(1);
      // Stored as a character member so Char can view it; two names give '2'.
      nameCount_ = static_cast<char>('0' + name_->NameCount());
      v.push_back(Char(nameCount_));
      compound_ = name_->CompoundSalutation();
      EndSalutation(compound_);
      v.push_back(compound_);
      if (slots_.allNames)
        for (int n = 2; n <= lx::TLxNameParser::kMaxNames; ++n) AddName(n);
      break;
    case Kind::Address: {
      address_->SetInput(text);
      const lx::TLxAddressParser& p = *address_;
      // Trimming applies only to the house prefix, number and suffix, unit value, box, route and
      // odd/even mark.
      const bool trim = slots_.trim;
      auto padded = [trim](std::string_view s) { return trim ? lx::Trim(s) : s; };
      // The match code and walk key are kept in members because the values view them after this
      // returns.
      matchCode_ = p.MatchCode();
      walkKey_ = p.WalkKey(slots_.walkOddEven ? 1 : 0);
      std::string_view* o = ValueSlots(v, 15);
      o[0] = padded(p.HousePrefix);
      o[1] = padded(p.HouseNumber);
      o[2] = padded(Char(p.HouseSuffix));
      o[3] = p.Fraction.view();
      o[4] = p.PreDir.view();
      o[5] = p.StreetName.view();
      o[6] = p.StreetSuffix.view();
      o[7] = p.PostDir.view();
      o[8] = p.UnitDesignator.view();
      o[9] = padded(p.UnitValue);
      o[10] = padded(p.Box);
      o[11] = padded(p.Route);
      o[12] = padded(Char(p.OddEven));
      o[13] = matchCode_.view();
      o[14] = walkKey_.view();
      break;
    }
    case Kind::City: {
      city_->SetInput(text);
      const lx::TLxCityStParser& p = *city_;
      // Copied into scf_ so its view stays valid until the next Parse.
      scf_ = p.GetScf();
      std::string_view* o = ValueSlots(v, 8);
      o[0] = p.City.view();
      o[1] = p.StateAbbr.view();
      o[2] = p.StateName.view();
      o[3] = p.Zip.view();
      o[4] = p.Zip4.view();
      o[5] = scf_.view();
      o[6] = p.Fips.view();
      // ZipOk is written as the literal text true or false.
      o[7] = p.ZipOk ? "true" : "false";
      break;
    }
    case Kind::CanadianCity: {
      canadian_->SetInput(text);
      const lx::TLxCanadianCityParser& p = *canadian_;
      std::string_view* o = ValueSlots(v, 4);
      o[0] = p.City.view();
      o[1] = p.ProvAbbr.view();
      o[2] = p.ProvName.view();
      o[3] = p.PostalCode.view();
      break;
    }
    case Kind::Case: {
      cased_ = caser_->ConvertCase(text, slots_.states ? 1 : 0);
      std::string_view* o = ValueSlots(v, 1);
      o[0] = cased_.view();
      break;
    }
  }
  return v;
}

// An empty suffix means none: the engine ends the salutation with a zero
// character then, which no front end passes on.
void ParserSet::EndSalutation(lx::Str255& salutation) const {
  // Only with noSuffix, and only one trailing zero character is dropped, e.g. "Dear Mr Smith"
  // followed by '\0' becomes "Dear Mr Smith".
  if (slots_.noSuffix && !salutation.empty() && salutation.back() == '\0')
    salutation.truncate(salutation.size() - 1);
}

// Appends name n's thirteen fields; a name the line lacks is a reset record
// with no full name or salutation.
void ParserSet::AddName(int n) {
  const lx::TLxNameRec& r = name_->Name(n);
  const std::size_t k = static_cast<std::size_t>(n - 1);
  // A name past the count still has its record read from Name(n), but its full name and salutation
  // are cleared rather than built.
  if (n <= name_->NameCount()) {
    name_->FullName(n, full_[k]);
    name_->Salutation(n, salutation_[k]);
    EndSalutation(salutation_[k]);
  } else {
    full_[k].clear();
    salutation_[k].clear();
  }
  // All views point into the parser's record or full_[k] and salutation_[k], so they stay valid
  // until the next parse rewrites them.
  values_.insert(values_.end(), {r.Prefix.view(), r.First.view(), r.Middle.view(), r.Last.view(),
                                 r.Suffix.view(), r.ProfTitle.view(), r.CareOf.view(),
                                 Char(r.Gender), Char(r.GenderLevel), NameResultName(r.NameResult),
                                 full_[k].view(), salutation_[k].view(), r.Nickname.view()});
}

int ParserSet::NameCount() const {
  return name_->NameCount();
}

void ParserSet::NameFields(int n, std::vector<std::string_view>& out) {
  out.clear();
  const std::size_t k = static_cast<std::size_t>(n - 1);
  if (n == 1 || slots_.allNames) {
    // With thirteen fields per name, name 2 starts at 13 + 2 = 15, after the count and compound
    // salutation; name 3 at 15 + 13 = 28.
    const std::size_t first = n == 1 ? 0 : kNameFieldCount + 2 + (k - 1) * kNameFieldCount;
    out.assign(values_.begin() + static_cast<std::ptrdiff_t>(first),
               values_.begin() + static_cast<std::ptrdiff_t>(first + kNameFieldCount));
    return;
  }
  // Not among the values: made here, into the storage that all_names would use.
  const std::size_t size = values_.size();
  AddName(n);
  out.assign(values_.begin() + static_cast<std::ptrdiff_t>(size), values_.end());
  values_.resize(size);
}

std::string_view ParserSet::CleanInput(Kind kind) const {
  switch (kind) {
    case Kind::Name:
      return name_->GetCleanInput();
    case Kind::Address:
      return address_->GetCleanInput();
    case Kind::City:
      return city_->GetCleanInput();
    case Kind::CanadianCity:
      return canadian_->GetCleanInput();
    case Kind::Case:
      break;
  }
  // Case has no cleaned input, so FindFlags stops early and a Case line never gets
  // truncated:COLUMN or unplaced flags.
  return {};
}

void ParserSet::FindFlags(Kind kind) {
  cut_.clear();
  unplaced_ = &kNone;
  // Cleared first so a line with an empty cleaned input reports no cut columns and no unplaced
  // words; the restored-zero mark is read only for City.
  zipZeroRestored_ = kind == Kind::City && city_->ZipZeroRestored;
  const std::string_view clean = CleanInput(kind);
  if (clean.empty()) return;
  RecordFlagFinder& finder = kind == Kind::Address ? addressFinder_ : finder_;
  // The trimmed width list lets the finder stop at the last column that can be cut; each cut
  // column's index is collected through the callback.
  finder.FindCut(clean, values_, widths_[Index(kind)],
                 [this](std::size_t i) { cut_.push_back(i); });
  // Points at the finder's own vector, valid until that finder's next Unplaced call.
  unplaced_ = &finder.Unplaced(clean, values_, leadIns_[Index(kind)]);
}

const LineResult& ParserSet::ParseUtf8(Kind kind, std::string_view utf8) {
  const std::uint8_t textFlags = ToEngine(kind, utf8, engineText_);
  Parse(kind, engineText_);
  FindFlags(kind);
  LineResult& r = line_;
  r.values.resize(values_.size());
  // Resizing keeps existing strings so each value converts into reused storage.
  for (std::size_t i = 0; i < values_.size(); ++i) FromEngineText(values_[i], r.values[i]);
  r.flags.clear();
  // Flag order: text flags in kTextFlags order, then truncated:input, the restored zero, each cut
  // column, then each unplaced word.
  for (TextFlag f : kTextFlags)
    if (textFlags & f) r.flags.emplace_back(TextFlagName(f));
  const std::vector<Column>& columns = Columns(kind);
  if (inputCut_) r.flags.emplace_back("truncated:input");
  if (zipZeroRestored_) r.flags.emplace_back(kZipZeroRestoredFlag);
  for (std::size_t i : cut_) r.flags.push_back("truncated:" + columns[i].name);
  for (std::string_view w : Unplaced()) {
    // scratch_ is reused per word; the concatenation copies it into the flag.
    FromEngineText(w, scratch_);
    r.flags.push_back("unplaced:" + scratch_);
  }
  return r;
}

}  // namespace lxfront
