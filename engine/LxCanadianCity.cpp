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
  int province;  // the row of kCurrentNames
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

enum : int { kNL, kNS, kPE, kNB, kQC, kON, kMB, kSK, kAB, kBC, kNT, kYT, kNU };

constexpr ProvinceSpelling kSpellings[] = {
    // The codes first: most lines end with one.
    {"NL", kNL},
    {"NF", kNL},
    {"NS", kNS},
    {"PE", kPE},
    {"NB", kNB},
    {"QC", kQC},
    {"PQ", kQC},
    {"ON", kON},
    {"MB", kMB},
    {"SK", kSK},
    {"AB", kAB},
    {"BC", kBC},
    {"NT", kNT},
    {"YT", kYT},
    {"YK", kYT},
    {"NU", kNU},
    {"NFLD", kNL},
    {"NEWFOUNDLAND", kNL},
    {"NEWFOUNDLAND AND LABRADOR", kNL},
    {"NEWFOUNDLAND & LABRADOR", kNL},
    {"TERRE-NEUVE", kNL},
    {"TERRE-NEUVE-ET-LABRADOR", kNL},
    {"NOVA SCOTIA", kNS},
    {"NOUVELLE-ECOSSE", kNS},
    {"PEI", kPE},
    {"PRINCE EDWARD ISLAND", kPE},
    {"ILE-DU-PRINCE-EDOUARD", kPE},
    {"NEW BRUNSWICK", kNB},
    {"NOUVEAU-BRUNSWICK", kNB},
    {"QUE", kQC},
    {"QUEBEC", kQC},
    {"ONT", kON},
    {"ONTARIO", kON},
    {"MANITOBA", kMB},
    {"SASK", kSK},
    {"SASKATCHEWAN", kSK},
    {"ALTA", kAB},
    {"ALBERTA", kAB},
    {"BRITISH COLUMBIA", kBC},
    {"COLOMBIE-BRITANNIQUE", kBC},
    {"NWT", kNT},
    {"NORTHWEST TERRITORIES", kNT},
    {"NORTH WEST TERRITORIES", kNT},
    {"TERRITOIRES DU NORD-OUEST", kNT},
    {"YUKON", kYT},
    {"YUKON TERRITORY", kYT},
    {"NUNAVUT", kNU},
};

// The most words of a spelling above.
constexpr int kMaxProvinceWords = 3;

// The longest spelling above.
constexpr std::size_t kMaxSpelling = 25;

// The words first..last of source, accents folded, joined by blanks, into
// out; false when they are longer than any spelling.
bool FoldWords(const TLxSource& source, int first, int last, ShortString<kMaxSpelling>& out) {
  out.clear();
  for (int j = first; j <= last; ++j) {
    const std::string_view w = source.WordView(j);
    if (out.size() + w.size() + (j > first ? 1 : 0) > kMaxSpelling) return false;
    if (j > first) out += ' ';
    for (char c : w) out += (c & 0x80) != 0 ? FoldAccent(c) : c;
  }
  return true;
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
  // The provinces come from the table below; the file is only checked, and
  // a file that fails the check keeps the lookup there is (the reload
  // contract of TLxBaseParser).
  auto prov = std::make_unique<TLxProvSearch>(DictionaryPath);
  FreeLookups();
  ProvLookup = std::move(prov);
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
  ShortString<kMaxSpelling> words;
  // No spelling ends with another, so the shortest match is the only one.
  for (int k = 1; k <= std::min(kMaxProvinceWords, n); ++k) {
    const int first = n - k + 1;
    if (!FoldWords(Source, first, n, words)) continue;
    for (const ProvinceSpelling& p : kSpellings) {
      // A name written out leaves a word for the city; a code stands alone.
      if (p.spelling.size() != words.size() || p.spelling[0] != words[0] ||
          p.spelling != words.view() || (p.spelling.size() > 2 && k == n))
        continue;
      ProvAbbr = kCurrentNames[p.province].abbr;
      ProvName = kCurrentNames[p.province].name;
      Source.DeleteWords(first, k);
      return true;
    }
  }
  return false;
}

void TLxCanadianCityParser::ExtractProvince() {
  ProvName.clear();
  ProvAbbr.clear();
  if (!(Extended() && ProvLookup && ExtractProvinceExtended())) {
    const int n = Source.WordCount();
    if (n > 0 && ProvLookup && ProvLookup->Lookup(Source.WordView(n))) {
      ProvAbbr = Source.WordView(n);
      for (char c : ProvLookup->Found->Target.view()) ProvName += UpCase(c);
      Source.DeleteWord(n);
    }
  }
  City = Source.GetText();
  if (Extended()) SpellOutLeadingDirection();
}

void TLxCanadianCityParser::SpellOutLeadingDirection() {
  // Place names are written in full (EAST YORK, NORTH VANCOUVER); a lone N, S,
  // E or W before another word can only be that direction cut short.
  if (Source.WordCount() < 2 || Source.WordView(1).size() != 1) return;
  std::string_view direction;
  switch (Source.WordView(1)[0]) {
    case 'N':
      direction = "NORTH";
      break;
    case 'S':
      direction = "SOUTH";
      break;
    case 'E':
      direction = "EAST";
      break;
    case 'W':
      direction = "WEST";
      break;
    default:
      return;
  }
  const std::string_view rest = City.view().substr(1);
  if (direction.size() + rest.size() > City.kCapacity) return;
  decltype(City) spelled(direction);
  spelled += rest;
  City = spelled;
}

}  // namespace lx
