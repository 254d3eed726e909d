// The front-end layer as every front end drives it: options set by name from
// any text (each accepted exactly when the option's table allows the value,
// a refusal changing nothing), parsers made with them, and records read the
// way lx reads them, cut into chunks, each parsed from UTF-8. The chunked
// reading must give the records and faults, line for line, that one reader
// over the whole input gives; every result must be valid UTF-8 with one value
// a column, its flags spelled as lx spells them, a NUL read as a flagged
// word break.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "FuzzSupport.h"
#include "Kinds.h"
#include "ParserSet.h"
#include "RecordReader.h"
#include "TextCodec.h"

namespace {

using lxfront::InputFormat;

// A text of up to 31 bytes from the input, or a value the option knows.
std::string ValueFor(lxfuzz::Options& o, const lxfront::OptionSpec& spec) {
  const std::uint8_t b = o.Byte();
  if (b & 0x80) {
    const std::size_t n = std::min<std::size_t>(b & 31, o.Rest().size());
    std::string text(o.Rest().substr(0, n));
    for (std::size_t i = 0; i < n; ++i) o.Byte();
    return text;
  }
  if (!spec.choices.empty()) return std::string(spec.choices[b % spec.choices.size()]);
  if (b & 1) return b & 2 ? "true" : "false";
  return std::string(spec.defaultValue);
}

lxfront::Settings SettingsFrom(lxfuzz::Options& o) {
  lxfront::Settings settings;
  const std::span<const lxfront::OptionSpec> options = lxfront::Options();
  for (int n = o.Byte() % 4; n > 0; --n) {
    const std::uint8_t pick = o.Byte();
    if (pick == 0xFF) {
      const std::string preset = ValueFor(o, options.front());
      settings.ApplyPreset(preset);
      continue;
    }
    const lxfront::OptionSpec& spec = options[pick % options.size()];
    const std::string value = ValueFor(o, spec);
    const std::string before(settings.Get(spec.name));
    const std::string why = settings.Set(spec.name, value);
    // Accepted exactly when the table allows it; a refusal changes nothing.
    if (why.empty() != lxfront::CheckValue(spec, value).empty()) __builtin_trap();
    if (why.empty() && spec.type != lxfront::OptionType::Flag && settings.Get(spec.name) != value)
      __builtin_trap();
    if (!why.empty() && settings.Get(spec.name) != before) __builtin_trap();
  }
  return settings;
}

bool IsFlag(const std::string& flag, const std::vector<lxfront::Column>& columns) {
  for (lxfront::TextFlag f : lxfront::kTextFlags)
    if (flag == lxfront::TextFlagName(f)) return true;
  if (flag.starts_with("truncated:")) {
    for (const lxfront::Column& c : columns)
      if (flag == "truncated:" + c.name) return true;
    return false;
  }
  return flag.starts_with("unplaced:") && flag.size() > 9 && flag.find(' ', 9) == std::string::npos;
}

void CheckParse(lxfront::ParserSet& set, lxfront::Kind kind, const std::string& utf8) {
  const lxfront::LineResult& r = set.ParseUtf8(kind, utf8);
  const std::vector<lxfront::Column>& columns = set.Columns(kind);
  if (r.values.size() != columns.size()) __builtin_trap();
  std::string scratch;
  for (const std::string& v : r.values)
    if (!lxfront::RepairUtf8(v, scratch)) __builtin_trap();
  bool nul = false;
  for (const std::string& f : r.flags) {
    if (!IsFlag(f, columns) || !lxfront::RepairUtf8(f, scratch)) __builtin_trap();
    nul |= f == lxfront::TextFlagName(lxfront::kTextNul);
  }
  if (nul != (utf8.find('\0') != std::string::npos)) __builtin_trap();
}

// Every record ("line|field|field") and fault ("line: reason") in order.
using Reading = std::vector<std::string>;

void Take(lxfront::RecordReader& reader, std::uint64_t linesBefore, Reading& out,
          std::vector<std::string>* texts) {
  lxfront::InputRecord record;
  for (int guard = 0; guard < 100000; ++guard) {
    try {
      if (!reader.Next(record)) return;
      std::string joined = std::to_string(linesBefore + record.line);
      for (const std::string& f : record.fields) joined += '\x1F' + f;
      out.push_back(joined);
      if (texts && texts->size() < 8) texts->push_back(record.fields.front());
    } catch (const lxfront::RecordError& e) {
      out.push_back(std::to_string(linesBefore + e.line()) + ": " + e.what());
    }
  }
}

Reading ReadWhole(std::string_view text, InputFormat format, std::vector<std::string>& texts) {
  Reading out;
  lxfront::RecordReader reader(text, format);
  const std::size_t fields = reader.ReadHeader().size();
  if (format == InputFormat::Csv || format == InputFormat::Tsv) reader.ExpectFields(fields);
  Take(reader, 0, out, &texts);
  return out;
}

// As lx reads: a header chunk, then chunks of about minBytes, each read on its own.
Reading ReadChunked(const std::string& path, InputFormat format, std::size_t minBytes) {
  Reading out;
  lxfront::ChunkReader chunks(std::fopen(path.c_str(), "rb"), format);
  std::string text;
  std::uint64_t before = 0;
  std::size_t fields = 0;
  const bool header = format == InputFormat::Csv || format == InputFormat::Tsv;
  if (header) {
    if (!chunks.Next(text, 1)) return out;
    lxfront::RecordReader reader(text, format, false);
    std::vector<std::string> names = reader.ReadHeader();
    fields = names.size();
    // Whatever else the header chunk holds (blank lines) reads as the whole reader reads it.
    Take(reader, 0, out, nullptr);
    before = static_cast<std::uint64_t>(std::count(text.begin(), text.end(), '\n'));
  }
  while (chunks.Next(text, minBytes)) {
    lxfront::RecordReader reader(text, format, false);
    if (chunks.EndsInLongRecord()) reader.SetEndsInLongRecord();
    reader.ExpectFields(fields);
    Take(reader, before, out, nullptr);
    before += static_cast<std::uint64_t>(std::count(text.begin(), text.end(), '\n'));
  }
  return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const lxfront::Settings kDefaults;
  static lxfront::ParserSet loaded(lxfuzz::DefaultDictionary(), kDefaults);
  lxfuzz::Options o(data, size);
  const std::uint8_t pick = o.Byte();
  const auto format = static_cast<InputFormat>(pick % 4);
  const auto kind = lxfront::kKinds[(pick >> 2) % lxfront::kKindCount];
  const std::size_t minBytes = 1 + (o.Byte() & 63);
  const lxfront::Settings settings = SettingsFrom(o);

  const std::string text(o.Rest());
  std::vector<std::string> texts;
  Reading whole;
  try {
    whole = ReadWhole(text, format, texts);
  } catch (const std::runtime_error&) {
    return 0;
  }
  // Chunks end only at line breaks outside quotes, so they agree with the
  // whole reader wherever quotes are balanced; a broken CSV record may be
  // read on differently after it.
  bool faults = false;
  for (const std::string& r : whole) faults |= r.find('\x1F') == std::string::npos;
  if (format != InputFormat::Csv || !faults) {
    const Reading chunked = ReadChunked(lxfuzz::WriteScratch(text, "frontend"), format, minBytes);
    if (chunked != whole) __builtin_trap();
  }

  // Parser sets by their settings: making one per input would take most of the time.
  static std::map<std::vector<std::pair<std::string, std::string>>,
                  std::unique_ptr<lxfront::ParserSet>>
      sets;
  std::vector<std::pair<std::string, std::string>> key;
  for (const auto& [name, value] : settings.Changed()) key.emplace_back(name, value);
  std::unique_ptr<lxfront::ParserSet>& set = sets[key];
  if (!set) {
    if (sets.size() > 32) {
      sets.clear();
      return 0;
    }
    set = std::make_unique<lxfront::ParserSet>(lxfuzz::DefaultDictionary(), settings,
                                               lxfront::kKinds, &loaded);
  }
  for (const std::string& t : texts) CheckParse(*set, kind, t);
  CheckParse(*set, kind, text);
  return 0;
}
