#include "Parsers.h"

#include <algorithm>

namespace lexorin {

Parsers::Parsers(const std::string& dictionary, const lxfront::Settings& settings)
    : set_(dictionary, settings) {}

void Parsers::Parse(Kind kind, std::string_view text, std::uint8_t flags, ResultBuffer& out) {
  const std::vector<std::string_view>& values = set_.Parse(kind, text);
  set_.FindFlags(kind);
  out.Byte(flags);
  WriteRecordFlags(kind, out);
  if (kind == Kind::Name) return WriteName(values, out);
  const std::vector<lxfront::Column>& columns = set_.Columns(kind);
  for (std::size_t i = 0; i < values.size(); ++i) {
    const lxfront::Column& c = columns[i];
    if (c.json == lxfront::JsonType::Boolean)
      out.Byte(values[i] == "true" ? 1 : 0);
    else
      out.Text(c.blankIsEmpty && values[i] == " " ? std::string_view() : values[i]);
  }
}

// Their count, then each: "truncated:input", "zip_zero_restored" (a city's
// four-digit ZIP got its leading zero back), "truncated:COLUMN" for the
// fields the parser cut, then "unplaced:WORD" for the words of the cleaned
// input no field took.
void Parsers::WriteRecordFlags(Kind kind, ResultBuffer& out) {
  const std::vector<std::size_t>& cut = set_.Cut();
  const std::vector<std::string_view>& unplaced = set_.Unplaced();
  const bool inputCut = set_.InputCut();
  const bool zipZero = kind == Kind::City && set_.CityParser().ZipZeroRestored;
  out.Size(inputCut + zipZero + cut.size() + unplaced.size());
  const std::vector<lxfront::Column>& columns = set_.Columns(kind);
  if (inputCut) out.Text("truncated:input");
  if (zipZero) out.Text("zip_zero_restored");
  for (std::size_t i : cut) {
    flag_ = "truncated:" + columns[i].name;
    out.Text(flag_);
  }
  for (std::string_view w : unplaced) {
    flag_.assign("unplaced:").append(w);
    out.Text(flag_);
  }
}

// The name count, then per parsed name its thirteen fields (the result as its
// code, the gender level as a digit), then the compound salutation.
void Parsers::WriteName(const std::vector<std::string_view>& values, ResultBuffer& out) {
  const int count = set_.NameCount();
  out.Byte(static_cast<std::uint8_t>(count));
  for (int n = 1; n <= count; ++n) {
    set_.NameFields(n, fields_);
    for (std::size_t f = 0; f < lxfront::kGenderLevelField; ++f) out.Text(fields_[f]);
    const std::string_view level = fields_[lxfront::kGenderLevelField];
    out.Byte(level.size() == 1 && level[0] >= '0' && level[0] <= '9'
                 ? static_cast<std::uint8_t>(level[0] - '0')
                 : 9);
    const std::uint8_t code = set_.NameParser().Name(n).NameResult;
    out.Byte(std::min<std::uint8_t>(code, lx::nrUnknown));
    for (std::size_t f = lxfront::kResultField + 1; f < lxfront::kNameFieldCount; ++f)
      out.Text(fields_[f]);
  }
  out.Text(values[lxfront::kNameFieldCount + 1]);
}

}  // namespace lexorin
