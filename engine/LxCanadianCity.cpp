#include "LxCanadianCity.h"

#include <algorithm>

#include "LxCitySt.h"
#include "LxDict.h"
#include "LxUtils.h"

namespace lx {

namespace {

struct Province {
  std::string_view abbr;
  std::string_view name;
};

// Kept exactly as this table has always given them, misspellings included, so
// that results stay comparable with what earlier versions returned.
constexpr Province kProvinces[] = {
    {"NF", "New Foundland"},
    {"NS", "Nova Scotia"},
    {"PE", "Prince Edward Island"},
    {"NB", "New Brunswick"},
    {"QC", "Quebec"},
    {"ON", "Ontario"},
    {"MB", "Manitoba"},
    {"SK", "Saskatachawn"},
    {"AB", "Alberta"},
    {"BC", "British Columbia"},
    {"NT", "North West Territory"},
    {"YK", "Youkon"},
};

// The extended rules' table: every spelling (upper case, accents folded,
// words joined by one blank) with today's code.
struct ProvinceSpelling {
  std::string_view spelling;
  std::string_view code;
};

constexpr Province kCurrentNames[] = {
    {"NL", "NEWFOUNDLAND AND LABRADOR"},
    {"NS", "NOVA SCOTIA"},
    {"PE", "PRINCE EDWARD ISLAND"},
    {"NB", "NEW BRUNSWICK"},
    {"QC", "QUEBEC"},
    {"ON", "ONTARIO"},
    {"MB", "MANITOBA"},
    {"SK", "SASKATCHEWAN"},
    {"AB", "ALBERTA"},
    {"BC", "BRITISH COLUMBIA"},
    {"NT", "NORTHWEST TERRITORIES"},
    {"YT", "YUKON"},
    {"NU", "NUNAVUT"},
};

constexpr ProvinceSpelling kSpellings[] = {
    {"NL", "NL"},
    {"NF", "NL"},
    {"NFLD", "NL"},
    {"NEWFOUNDLAND", "NL"},
    {"NEWFOUNDLAND AND LABRADOR", "NL"},
    {"NEWFOUNDLAND & LABRADOR", "NL"},
    {"LABRADOR", "NL"},
    {"TERRE-NEUVE", "NL"},
    {"TERRE-NEUVE-ET-LABRADOR", "NL"},
    {"NS", "NS"},
    {"NOVA SCOTIA", "NS"},
    {"NOUVELLE-ECOSSE", "NS"},
    {"PE", "PE"},
    {"PEI", "PE"},
    {"PRINCE EDWARD ISLAND", "PE"},
    {"ILE-DU-PRINCE-EDOUARD", "PE"},
    {"NB", "NB"},
    {"NEW BRUNSWICK", "NB"},
    {"NOUVEAU-BRUNSWICK", "NB"},
    {"QC", "QC"},
    {"PQ", "QC"},
    {"QUE", "QC"},
    {"QUEBEC", "QC"},
    {"ON", "ON"},
    {"ONT", "ON"},
    {"ONTARIO", "ON"},
    {"MB", "MB"},
    {"MANITOBA", "MB"},
    {"SK", "SK"},
    {"SASK", "SK"},
    {"SASKATCHEWAN", "SK"},
    {"AB", "AB"},
    {"ALTA", "AB"},
    {"ALBERTA", "AB"},
    {"BC", "BC"},
    {"BRITISH COLUMBIA", "BC"},
    {"COLOMBIE-BRITANNIQUE", "BC"},
    {"NT", "NT"},
    {"NWT", "NT"},
    {"NORTHWEST TERRITORIES", "NT"},
    {"NORTH WEST TERRITORIES", "NT"},
    {"TERRITOIRES DU NORD-OUEST", "NT"},
    {"YT", "YT"},
    {"YK", "YT"},
    {"YUKON", "YT"},
    {"YUKON TERRITORY", "YT"},
    {"NU", "NU"},
    {"NUNAVUT", "NU"},
};

// The most words of a spelling above.
constexpr int kMaxProvinceWords = 3;

// Whether the words first..last of source, folded and joined by blanks,
// spell the text.
bool SpellsAs(const TLxSource& source, int first, int last, std::string_view text) {
  std::size_t p = 0;
  for (int j = first; j <= last; ++j) {
    if (j > first) {
      if (p >= text.size() || text[p] != ' ') return false;
      ++p;
    }
    for (char c : source.WordView(j)) {
      if (p >= text.size() || FoldAccent(c) != text[p]) return false;
      ++p;
    }
  }
  return p == text.size();
}

}  // namespace

void TLxCanadianCityParser::PrepareSource() {
  City.clear();
  ProvAbbr.clear();
  ProvName.clear();
  PostalCode.clear();
  TLxBaseParser::PrepareSource();
}

void TLxCanadianCityParser::CreateLookups() {
  FreeLookups();
  try {
    ProvLookup = std::make_unique<TLxProvSearch>(DictionaryPath);
  } catch (...) {
    // Forgetting the path lets the same path be set again once it is fixed.
    DictionaryPath.clear();
    throw;
  }
  for (const Province& p : kProvinces) AddProvince(p.abbr, p.name);
}

void TLxCanadianCityParser::AddProvince(std::string_view abbr, std::string_view name) {
  if (!ProvLookup) return;
  TLxDictRecord record;
  record.ContextId = ctxProvinces;
  TLxDictRecord::SetField(record.Source, abbr);
  TLxDictRecord::SetField(record.Target, name);
  ProvLookup->AddRecord(record);
}

void TLxCanadianCityParser::Parse() {
  if (Extended()) SeparateWords(Input);
  TLxBaseParser::Parse();
  ExtractPostalCode();
  ExtractProvince();
}

void TLxCanadianCityParser::ExtractPostalCode() {
  const int n = Source.WordCount();
  if (n == 0) return;
  const std::string_view s = Source.WordView(n);
  if (s.size() == 3) {
    // A lone three-character word has no first half before it.
    if (n < 2) return;
    const std::string_view p = Source.WordView(n - 1);
    if (!MatchesMask(s, "9A9") || !MatchesMask(p, "A9A")) return;
    PostalCode = p;
    PostalCode += ' ';
    PostalCode += s;
    Source.DeleteWords(n - 1, 2);
  } else if (s.size() == 6 && MatchesMask(s, "A9A9A9")) {
    PostalCode = s.substr(0, 3);
    PostalCode += ' ';
    PostalCode += s.substr(3);
    Source.DeleteWord(n);
  } else if (Extended() && s.size() == 7 && s[3] == '-' && MatchesMask(s, "A9A?9A9")) {
    // K1A-0B1
    PostalCode = s.substr(0, 3);
    PostalCode += ' ';
    PostalCode += s.substr(4);
    Source.DeleteWord(n);
  }
}

bool TLxCanadianCityParser::ExtractProvinceExtended() {
  const int n = Source.WordCount();
  for (int k = std::min(kMaxProvinceWords, n); k >= 1; --k) {
    const int first = n - k + 1;
    for (const ProvinceSpelling& p : kSpellings) {
      // A name written out leaves a word for the city; a code stands alone.
      if ((p.spelling.size() > 2 && k == n) || !SpellsAs(Source, first, n, p.spelling)) continue;
      ProvAbbr = p.code;
      for (const Province& c : kCurrentNames)
        if (c.abbr == p.code) ProvName = c.name;
      Source.DeleteWords(first, k);
      return true;
    }
  }
  return false;
}

void TLxCanadianCityParser::ExtractProvince() {
  ProvName.clear();
  ProvAbbr.clear();
  if (Extended() && ProvLookup && ExtractProvinceExtended()) {
    City = Source.GetText();
    return;
  }
  const int n = Source.WordCount();
  if (n > 0 && ProvLookup && ProvLookup->Lookup(Source.WordView(n))) {
    ProvAbbr = Source.WordView(n);
    for (char c : ProvLookup->Found->Target.view()) ProvName += UpCase(c);
    Source.DeleteWord(n);
  }
  City = Source.GetText();
}

}  // namespace lx
