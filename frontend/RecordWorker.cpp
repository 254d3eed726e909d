/*
 * Turns one chunk of input into output rows. Process reads the chunk's records from memory with a
 * RecordReader, turns each JSON line into an object, and builds the text to parse from the
 * source's keys or columns. Format then asks the job for engine text, a parse and the flags, in
 * that order, and writes one JSON line, table row or delimited row to the batch. A malformed
 * record becomes a fault in the batch, and its raw text is added to the rejects. Scratch members
 * such as rec, joined, flags and utf8 are reused from record to record, so their storage is kept.
 */
#include "RecordWorker.h"

#include <nlohmann/json.hpp>

#include <cstring>

#include "ParserSet.h"
#include "TextCodec.h"

namespace lxfront {

namespace {

// The text of a JSON value as a field: strings as they are, numbers and
// booleans as written, null as nothing.
void AppendJsonValue(const nlohmann::json& v, std::string& out) {
  // Strings are added without JSON quotes, and other values as their JSON text (true becomes true,
  // 4.5 becomes 4.5). A null adds nothing, though the caller's blank before it stays.
  if (v.is_string())
    out += v.get_ref<const std::string&>();
  else if (!v.is_null())
    out += v.dump();
}

// The line breaks of a chunk, eight bytes at a time: counted for every chunk,
// and a byte loop costs as much as reading its records.
std::uint64_t CountLineBreaks(std::string_view text) {
  constexpr std::uint64_t kOnes = 0x0101010101010101ULL, kLow7 = 0x7F7F7F7F7F7F7F7FULL;
  std::uint64_t n = 0;
  std::size_t i = 0;
  for (; i + 8 <= text.size(); i += 8) {
    std::uint64_t w;
    std::memcpy(&w, text.data() + i, 8);
    // XOR with a newline in every byte turns each newline byte to zero, and only those.
    const std::uint64_t x = w ^ (kOnes * '\n');
    // One in each byte that is zero (and in no other), summed into the top byte.
    const std::uint64_t zeros = ~(((x & kLow7) + kLow7) | x | kLow7) >> 7;
    // Multiplying by kOnes sums the per-byte ones into the top byte. The sum is at most 8, so it
    // never carries out.
    n += (zeros * kOnes) >> 56;
  }
  // The tail of fewer than eight bytes.
  for (; i < text.size(); ++i) n += text[i] == '\n';
  return n;
}

}  // namespace

void Worker::Process(const JobKind& kind, const RunOptions& o, const Source& source,
                     const std::vector<std::string>& header,
                     const std::vector<std::size_t>& selected, Batch& batch) {
  // An empty chunk is neither counted nor read.
  if (batch.text.empty()) return;
  // Line numbers count within the chunk; the writer knows where it starts.
  batch.lines = CountLineBreaks(batch.text);
  const InputFormat format = batch.input->format;
  // A chunk is not the start of an input, so no byte-order mark is looked for.
  RecordReader reader(batch.text, format, false, o.delimiter);
  // A quoted record left open at the end of this chunk is then reported as over-long, not
  // unterminated.
  if (batch.longRecord) reader.SetEndsInLongRecord();
  if (format == InputFormat::Csv || format == InputFormat::Tsv) reader.ExpectFields(header.size());
  nlohmann::json object;
  while (true) {
    try {
      // rec is a member, so the reader refills the same strings each time.
      if (!reader.Next(rec)) break;
      if (format == InputFormat::Jsonl) {
        // With exceptions off, bad JSON gives a discarded value. A valid array or scalar is
        // refused too.
        object = nlohmann::json::parse(rec.fields.front(), nullptr, false);
        if (object.is_discarded() || !object.is_object())
          throw RecordError(rec.line, "not a JSON object", rec.fields.front() + "\n");
      }
    } catch (const RecordError& e) {
      batch.faults.push_back({e.line(), e.what()});
      // With failOnError the rest of the chunk is dropped and nothing goes to rejects. Otherwise
      // the reader has already skipped the bad record and reading goes on.
      if (o.failOnError) return;
      batch.rejects += e.raw();
      continue;
    }
    ++batch.count;
    std::string_view field;
    if (format == InputFormat::Jsonl) {
      joined.clear();
      // A blank is added only once joined holds text. With keys a,b,c where a is "A", b is missing
      // and c is "Y", the result is "A  Y".
      for (const std::string& key : source.keys) {
        if (!joined.empty()) joined += ' ';
        if (const auto it = object.find(key); it != object.end()) AppendJsonValue(*it, joined);
      }
      field = joined;
    } else if (source.columns.size() == 1) {
      // One column is parsed in place, with no copy into joined.
      field = rec.fields[source.columns.front()];
    } else {
      joined.clear();
      for (std::size_t c : source.columns) {
        if (!joined.empty()) joined += ' ';
        joined += rec.fields[c];
      }
      field = joined;
    }
    Format(kind, o, field, header, selected, batch);
  }
}

void Worker::FindFlags(const JobKind& kind, std::uint8_t textFlags) {
  flags.Clear();
  if (textFlags)
    for (TextFlag f : kTextFlags)
      if (textFlags & f) flags.Next() = TextFlagName(f);
  const ParseJob::Flags found = job->FindFlags();
  if (found.inputCut) flags.Next() = "truncated:input";
  if (found.zipZeroRestored) flags.Next() = kZipZeroRestoredFlag;
  if (found.cut)
    for (std::size_t i : *found.cut) flags.Next() = "truncated:" + kind.columns[i];
  if (found.unplaced)
    for (std::string_view w : *found.unplaced) {
      std::string& f = flags.Next();
      // Unplaced words are engine text and are turned back before the prefix is added.
      FromEngineText(w, scratch);
      f = "unplaced:" + scratch;
    }
}

void Worker::Format(const JobKind& kind, const RunOptions& o, std::string_view field,
                    const std::vector<std::string>& header,
                    const std::vector<std::size_t>& selected, Batch& batch) {
  const std::uint8_t textFlags = job->EngineText(field, text);
  const std::vector<std::string_view>& values = job->Parse(text);
  FindFlags(kind, textFlags);
  if (o.stats || !o.statsJson.empty()) {
    job->Count(batch.stats);
    for (std::size_t i = 0; i < flags.count; ++i) {
      const std::string& f = flags.names[i];
      // Every unplaced:WORD flag counts under the prefix's first eight characters, unplaced, so
      // words do not become separate stats keys.
      batch.stats.Add("flags", std::string_view(f).substr(
                                   0, f.starts_with("unplaced:") ? 8 : std::string::npos));
    }
  }
  if (o.format == OutputFormat::Jsonl) {
    static const JsonKey kInput("input"), kFlags("flags");
    // Built on the first JSON record and kept for the run.
    if (keys.empty())
      for (const std::string& c : kind.columns) keys.emplace_back(c);
    JsonObject json(batch.output);
    const InputFormat format = batch.input->format;
    if (o.dropInput) {
      // Only the parsed members.
    } else if (format == InputFormat::Jsonl) {
      json.Raw(kInput, rec.fields.front());
    } else if (format == InputFormat::Lines) {
      json.String(kInput, AsValidUtf8(rec.fields.front(), inputUtf8));
    } else {
      // One header for the whole run: its names are rendered once.
      if (headerKeys.size() != header.size())
        for (const std::string& h : header) headerKeys.emplace_back(h);
      json.BeginObject(kInput);
      for (std::size_t i = 0; i < rec.fields.size() && i < header.size(); ++i)
        json.String(headerKeys[i], AsValidUtf8(rec.fields[i], inputUtf8));
      json.EndObject();
    }
    job->Json(json, keys, values);
    json.BeginArray(kFlags);
    for (std::size_t i = 0; i < flags.count; ++i) json.Element(flags.names[i]);
    json.EndArray();
    json.Close();
    batch.output += '\n';
    return;
  }
  // The flags as the last column: names a blank apart.
  std::string& all = flagsText;
  all.clear();
  for (std::size_t i = 0; i < flags.count; ++i) {
    if (i) all += ' ';
    all += flags.names[i];
  }
  if (o.format == OutputFormat::Table) {
    // The last slot holds the flags text, so a selected index of values.size() picks the flags
    // column.
    utf8.resize(values.size() + 1);
    if (utf8Store.size() < values.size()) utf8Store.resize(values.size());
    for (std::size_t i = 0; i < values.size(); ++i)
      utf8[i] = EngineTextAsUtf8(values[i], utf8Store[i]);
    utf8[values.size()] = all;
    row.clear();
    if (!o.dropInput) row = rec.fields;
    if (selected.empty()) {
      for (std::string_view v : utf8) row.emplace_back(v);
    } else {
      for (std::size_t i : selected) row.emplace_back(utf8[i]);
    }
    AppendTableRow(batch.output, row);
    return;
  }
  DelimitedRow out(batch.output, o.format == OutputFormat::Tsv ? '\t' : ',');
  if (!o.dropInput)
    for (const std::string& f : rec.fields) out.Field(f);
  const auto put = [&](std::size_t i) {
    // Any index from values.size() up writes the flags text. With no selection, the loop writes
    // every value and then the flags.
    if (i < values.size())
      out.Text(values[i]);
    else
      out.Field(all);
  };
  if (selected.empty()) {
    for (std::size_t i = 0; i <= values.size(); ++i) put(i);
  } else {
    for (std::size_t i : selected) put(i);
  }
  out.End();
}

void ParseJob::Json(JsonObject& json, const std::vector<JsonKey>& keys,
                    const std::vector<std::string_view>& values) {
  // Keys and values are paired up to the shorter of the two.
  for (std::size_t i = 0; i < keys.size() && i < values.size(); ++i) json.Text(keys[i], values[i]);
}

}  // namespace lxfront
