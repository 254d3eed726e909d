#include "LxBase.h"

#include <utility>

#include "LxUtils.h"

namespace lx {

void UpperCaseInto(std::string_view text, std::string& out) {
  out.assign(text);
  for (char& c : out) c = UpCase(c);
}

void TLxBaseParser::Construct(const std::string& path) {
  ConfigureSource();
  SetDictionaryPath(path);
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
  UpperCaseInto(text, Input);
  if (Extended()) {
    // The accented letters too, so that É and é are one letter to every
    // stage; they all lie above 127.
    for (char& c : Input)
      if ((c & 0x80) != 0) c = UpCaseLatin(c);
  }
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
