#include "LxBase.h"

#include <array>
#include <utility>

#include "LxUtils.h"

namespace lx {

namespace {

// Every line is upper-cased whole: one table read per byte.
template <char (*Upper)(char)>
constexpr std::array<char, 256> UpperTable() {
  std::array<char, 256> table{};
  for (int b = 0; b < 256; ++b) table[b] = Upper(static_cast<char>(b));
  return table;
}
constexpr std::array<char, 256> kUpCase = UpperTable<UpCase>();
constexpr std::array<char, 256> kUpCaseLatin = UpperTable<UpCaseLatin>();

// Eight bytes at a time where they are ASCII (both tables agree there with
// UpCaseEight), the table for the rest.
void UpperCaseWith(const std::array<char, 256>& table, std::string_view text, std::string& out) {
  out.resize(text.size());
  const char* in = text.data();
  char* to = out.data();
  const std::size_t n = text.size();
  std::size_t i = 0;
  for (; i + 8 <= n; i += 8) {
    const std::uint64_t x = LoadEight(in + i);
    if (!HasHighByte(x)) {
      StoreEight(to + i, UpCaseEight(x));
      continue;
    }
    for (std::size_t k = i; k < i + 8; ++k) to[k] = table[static_cast<unsigned char>(in[k])];
  }
  for (; i < n; ++i) to[i] = table[static_cast<unsigned char>(in[i])];
}

}  // namespace

void UpperCaseInto(std::string_view text, std::string& out) {
  UpperCaseWith(kUpCase, text, out);
}

void TLxBaseParser::Construct(const std::string& path, const TLxBaseParser* loaded) {
  ConfigureSource();
  // A parser has lookups for its path from its construction on, so the same
  // path is all there is to ask of the one to share with.
  if (loaded == nullptr || path.empty() || loaded->DictionaryPath != path) {
    SetDictionaryPath(path);
    return;
  }
  DictionaryPath = path;
  ShareLookups(*loaded);
}

void TLxBaseParser::SetDictionaryPath(const std::string& path) {
  if (path == DictionaryPath) return;
  // CreateLookups reads the new path from DictionaryPath; a failure puts the
  // old one back with the old lookups it left in place.
  std::string previous = std::exchange(DictionaryPath, path);
  try {
    CreateLookups();
  } catch (...) {
    DictionaryPath = std::move(previous);
    throw;
  }
}

void TLxBaseParser::SetInput(std::string_view text) {
  // Under the extended rules the accented letters too, so that É and é are
  // one letter to every stage; below 128 the two tables agree.
  UpperCaseWith(Extended() ? kUpCaseLatin : kUpCase, text, Input);
  Parse();
}

void TLxBaseParser::PrepareSource() {
  Source.SetText(std::string_view(Input).substr(0, TLxSource::kMaxText));
  CleanInput = Source.GetText();
}

Str255 TLxBaseParser::FirstWord() const {
  return WordCount() > 0 ? Source.FirstWord() : Str255();
}

Str255 TLxBaseParser::LastWord() const {
  return WordCount() > 0 ? Source.LastWord() : Str255();
}

}  // namespace lx
