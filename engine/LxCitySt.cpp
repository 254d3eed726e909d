#include "LxCitySt.h"

#include <algorithm>
#include <cstring>

#include "LxUtils.h"

namespace lx {

void TLxCityStParser::PrepareSource() {
  City.clear();
  Fips.clear();
  StateAbbr.clear();
  StateName.clear();
  Zip4.clear();
  Zip.clear();
  ZipOk = false;
  ZipZeroRestored = false;
  TLxBaseParser::PrepareSource();
}

void TLxCityStParser::FreeLookups() {
  StateLookup.reset();
  StateConvLookup.reset();
}

void TLxCityStParser::CreateLookups() {
  MakeLookups(nullptr);
}

void TLxCityStParser::ShareLookups(const TLxBaseParser& loaded) {
  MakeLookups(&static_cast<const TLxCityStParser&>(loaded));
}

void TLxCityStParser::MakeLookups(const TLxCityStParser* loaded) {
  // Built aside and swapped in whole (the reload contract of TLxBaseParser):
  // half a set would answer some states and not others.
  auto state = std::make_unique<TLxStateSearch>(DictionaryPath);
  auto conv = std::make_unique<TLxStateConvSearch>(DictionaryPath);
  if (loaded != nullptr) {
    state->ShareList(*loaded->StateLookup);
    conv->ShareList(*loaded->StateConvLookup);
  } else {
    // One pass over the file fills both.
    TLxBaseSearch* const both[] = {state.get(), conv.get()};
    LoadLookups(DictionaryPath, both);
  }
  FreeLookups();
  StateLookup = std::move(state);
  StateConvLookup = std::move(conv);
}

void TLxCityStParser::Parse() {
  const bool extended = Extended();
  // Only bytes above 127 can be accented letters, whose accents the extended
  // rules fold for the state tables.
  const bool accents = extended && AnyHighByte(Input);
  if (StateLookup) StateLookup->FoldAccents = accents;
  if (StateConvLookup) StateConvLookup->FoldAccents = accents;
  if (extended) SeparateWords(Input);
  TLxBaseParser::Parse();
  if (extended) DropCountry();
  ExtractZip();
  ExtractState();
}

void SeparateWords(std::string& text) {
  // Commas and periods separate words (ST. LOUIS, ALBANY,NEW YORK), except a
  // period between single letters, which joins them (N.Y., D.C., U.S.A.).
  const char* const comma = static_cast<const char*>(std::memchr(text.data(), ',', text.size()));
  const char* const period = static_cast<const char*>(std::memchr(text.data(), '.', text.size()));
  if (!comma && !period) return;
  std::size_t i = static_cast<std::size_t>((comma && (!period || comma < period) ? comma : period) -
                                           text.data());
  // The two characters before i as they were, since the text shrinks behind i.
  char before1 = i > 0 ? text[i - 1] : ' ';
  char before2 = i > 1 ? text[i - 2] : ' ';
  std::size_t out = i;
  for (; i < text.size(); ++i) {
    const char original = text[i];
    char c = original;
    if (c == ',') {
      c = ' ';
    } else if (c == '.') {
      const bool single =
          IsLatinLetter(before1) && (before2 == ' ' || before2 == '.' || before2 == ',');
      const char next = i + 1 < text.size() ? text[i + 1] : ' ';
      const char after = i + 2 < text.size() ? text[i + 2] : ' ';
      const bool joins =
          single && IsLatinLetter(next) && (after == '.' || after == ' ' || after == ',');
      c = joins ? 0 : ' ';
    }
    before2 = before1;
    before1 = original;
    if (c != 0) text[out++] = c;
  }
  text.resize(out);
}

void TLxCityStParser::DropCountry() {
  const int n = Source.WordCount();
  if (n > 1 && (Source.WordView(n) == "USA" || Source.WordView(n) == "US")) Source.DeleteWord(n);
}

bool TLxCityStParser::ExtractStateName() {
  // NEW YORK, RHODE ISLAND, DISTRICT OF COLUMBIA: the conversion table holds
  // the names written together; the longest name at the end wins, and a word
  // is left for the city.
  const int n = Source.WordCount();
  for (int k = std::min(kMaxStateNameWords, n - 1); k >= 2; --k) {
    Str41 joined;
    bool fits = true;
    for (int j = n - k + 1; j <= n && fits; ++j) {
      const std::string_view w = Source.WordView(j);
      fits = joined.size() + w.size() <= Str41::capacity();
      joined += w;
    }
    if (!fits || !StateConvLookup || !StateConvLookup->Lookup(joined)) continue;
    StateAbbr = StateConvLookup->FoundAbbr.view();
    if (LookupState(StateAbbr)) TakeFoundState();
    Source.DeleteWords(n - k + 1, k);
    return true;
  }
  return false;
}

void TLxCityStParser::ExtractLeadingState() {
  // CA LONG BEACH 90807: a state written first, taken only when the ZIP
  // belongs to it, so that LA PUENTE 91744 keeps its city.
  if (!StateAbbr.empty() || Zip.empty() || Source.WordCount() < 2) return;
  const std::string_view w = Source.WordView(1);
  if (w.size() != 2 || !LookupState(w) || !ZipInRange(*StateLookup->FoundState(), Zip)) return;
  StateAbbr = w;
  TakeFoundState();
  Source.DeleteWord(1);
}

void TLxCityStParser::ExtractZip() {
  while (Source.WordCount() > 0) {
    const std::string_view w = Source.WordView(Source.WordCount());
    if (!IsDigitsOrDash(w)) return;
    bool stop = false;
    switch (w.size()) {
      case 4:
        Zip4 = w;
        break;
      case 5:
        Zip = w;
        break;
      case 9:
        Zip = w.substr(0, 5);
        Zip4 = w.substr(5, 4);
        break;
      case 10:  // 12345-6789: the sixth character is the hyphen
        Zip = w.substr(0, 5);
        Zip4 = w.substr(6, 4);
        break;
      default:
        // A short number at the end is no ZIP and is dropped; a long one
        // gives its first five digits. Either way no ZIP precedes it.
        if (w.size() > 4) Zip = w.substr(0, 5);
        stop = true;
        break;
    }
    Source.DeleteWord(Source.WordCount());
    if (stop) return;
  }
}

bool TLxCityStParser::LookupState(std::string_view abbr) {
  return StateLookup && StateLookup->Lookup(abbr);
}

void TLxCityStParser::TakeFoundState() {
  const TLxStateData& state = *StateLookup->FoundState();
  StateName = StateLookup->FoundName;
  SetZipOk(ZipInRange(state, Zip));
  Fips = state.Fips;
}

void TLxCityStParser::ExtractState() {
  const int n = Source.WordCount();
  const std::string_view s = n > 0 ? Trim(Source.WordView(n)) : std::string_view();
  if (Extended() && s.size() > 2 && ExtractStateName()) {
    City = Source.GetText();
    return;
  }
  if (s.size() == 2) {
    StateAbbr = s;
    if (LookupState(s)) TakeFoundState();
    Source.DeleteWord(n);
  } else if (s.size() == 1 && n > 1) {
    const std::string_view before = Trim(Source.WordView(n - 1));
    if (before.size() == 1) {
      const char letters[2] = {before[0], s[0]};
      StateAbbr = std::string_view(letters, 2);
      if (LookupState(StateAbbr)) TakeFoundState();
      Source.DeleteWords(n - 1, 2);
    }
  } else if (!s.empty() && StateConvLookup && StateConvLookup->Lookup(s)) {
    StateAbbr = StateConvLookup->FoundAbbr.view();
    if (LookupState(StateAbbr)) TakeFoundState();
    Source.DeleteWord(n);
  }
  if (Extended()) {
    ExtractLeadingState();
    RestoreZipZero();
  }
  City = Source.GetText();
}

void TLxCityStParser::RestoreZipZero() {
  // BOSTON MA 2108: four digits alone where the ZIP belongs were read as a
  // ZIP+4. With a leading zero they are a ZIP of the state (ranges from
  // 00501 up are New England, New Jersey, Puerto Rico and the Virgin
  // Islands); elsewhere they stay as they are.
  // HARTFORD CT 6103-1234 lost it before a ZIP+4, read as 6103- and 1234.
  const bool beforeZip4 = Zip.size() == 5 && Zip.view().back() == '-';
  if ((!Zip.empty() && !beforeZip4) || Zip4.size() != 4 || StateAbbr.empty() ||
      !LookupState(StateAbbr))
    return;
  char digits[5] = {'0'};
  std::copy_n((beforeZip4 ? Zip.view() : Zip4.view()).data(), 4, digits + 1);
  const std::string_view zip(digits, 5);
  if (!IsAllDigits(zip) || !ZipInRange(*StateLookup->FoundState(), zip)) return;
  Zip = zip;
  if (!beforeZip4) Zip4.clear();
  SetZipOk(true);
  ZipZeroRestored = true;
}

}  // namespace lx
