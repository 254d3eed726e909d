#include "Parsers.h"

#include <algorithm>
#include <span>

#include "NameTrace.h"

namespace lexorin {

Parsers::Parsers(const std::string& dictionary, const lxfront::Settings& settings)
    : set_(dictionary, settings) {}

void Parsers::Parse(Kind kind, std::string_view text, std::uint8_t flags, ResultBuffer& out,
                    bool explain) {
  // The trace is attached for this parse only: a parse without one pays the
  // engine's one pointer test.
  lx::TLxNameParser* const name = explain ? set_.Slots().name : nullptr;
  if (name) name->Trace = &trace_;
  const std::vector<std::string_view>& values = set_.Parse(kind, text);
  if (name) name->Trace = nullptr;
  set_.FindFlags(kind);
  out.Byte(flags);
  WriteRecordFlags(kind, out);
  if (kind == Kind::Name) {
    WriteName(values, out);
    if (name) WriteTrace(out);
    return;
  }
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
  const bool zipZero = set_.ZipZeroRestored();
  out.Size(inputCut + zipZero + cut.size() + unplaced.size());
  const std::vector<lxfront::Column>& columns = set_.Columns(kind);
  if (inputCut) out.Text("truncated:input");
  if (zipZero) out.Text(lxfront::kZipZeroRestoredFlag);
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

// The word count, then per word its members in the trace table's order: a
// text, a number as a size, numbers as their count and each as a size.
void Parsers::WriteTrace(ResultBuffer& out) {
  const std::span<const lxfront::TraceMember> members = lxfront::NameTraceMembers();
  out.Size(static_cast<std::size_t>(trace_.Count()));
  for (int i = 0; i < trace_.Count(); ++i) {
    const lx::TLxNameTraceWord& w = trace_.Word(i);
    for (const lxfront::TraceMember& m : members) {
      switch (m.type) {
        case lxfront::TraceType::Text:
          out.Text(m.text(w));
          break;
        case lxfront::TraceType::Number:
          out.Size(static_cast<std::size_t>(m.number(w)));
          break;
        case lxfront::TraceType::Numbers: {
          const std::span<const std::int16_t> numbers = m.numbers(w);
          out.Size(numbers.size());
          for (std::int16_t n : numbers) out.Size(static_cast<std::size_t>(n));
          break;
        }
      }
    }
  }
}

}  // namespace lexorin
