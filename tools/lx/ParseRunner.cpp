#include "ParseRunner.h"

#include <unistd.h>
#include <zlib.h>

#include <nlohmann/json.hpp>

#include <sys/stat.h>
#include <algorithm>
#include <cctype>
#include <cerrno>
#include <charconv>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstring>
#include <deque>
#include <filesystem>
#include <mutex>
#include <optional>
#include <ostream>
#include <system_error>
#include <thread>

#include "Output.h"
#include "TextCodec.h"

namespace lxtool {

namespace fs = std::filesystem;
using lxfront::AsValidUtf8;
using lxfront::EngineTextAsUtf8;
using lxfront::FromEngineText;
using lxfront::TextFlag;
using lxfront::TextFlagName;
using lxfront::ToEngineText;
using Clock = std::chrono::steady_clock;

namespace {

// Each worker takes a chunk of the input this large and reads its records itself:
// small enough that the last chunks leave no thread idle for long, that a
// chunk and its output stay in the cache, and that the batches in flight are
// few pages to fault in at the start (measured: 16 KiB beats 32 KiB for every
// kind, on one thread and on two).
constexpr std::size_t kChunkBytes = 16 * 1024;

struct Input {
  std::string name;  // as shown in messages
  std::FILE* file = nullptr;
  InputFormat format = InputFormat::Lines;
  std::uint64_t size = 0;  // 0 when unknown (a pipe)
  std::uint64_t headerLines = 0;
};

InputFormat GuessFormat(const std::string& name, const RunOptions& o) {
  if (o.inputFormat == "csv") return InputFormat::Csv;
  if (o.inputFormat == "tsv") return InputFormat::Tsv;
  if (o.inputFormat == "lines") return InputFormat::Lines;
  if (o.inputFormat == "jsonl") return InputFormat::Jsonl;
  fs::path path(name);
  if (path.extension() == ".gz") path = path.stem();
  std::string ext = path.extension().string();
  for (char& c : ext) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  if (ext == ".csv") return InputFormat::Csv;
  if (ext == ".tsv" || ext == ".tab") return InputFormat::Tsv;
  if (ext == ".jsonl" || ext == ".ndjson") return InputFormat::Jsonl;
  return o.columns.empty() && !o.noHeader ? InputFormat::Lines : InputFormat::Csv;
}

std::string Reason() {
  return std::strerror(errno);
}

// One chunk of an input on its way through a worker. Batches are recycled, so
// that their texts keep their storage and a run allocates little once started.
struct alignas(64) Batch {
  struct Fault {
    std::uint64_t line;  // within the chunk, from 1
    std::string reason;
  };
  const Input* input = nullptr;
  std::string text;         // whole records
  std::uint64_t lines = 0;  // line breaks in text
  bool longRecord = false;  // text ends inside an over-long quoted record
  std::string output;
  std::string rejects;        // skipped records as they stood in the input
  std::vector<Fault> faults;  // why; when faults fail the run, only the first
  std::uint64_t count = 0;
  RunStats stats;

  bool done = false;

  void Reset() {
    stats.Clear();
    text.clear();
    output.clear();
    rejects.clear();
    faults.clear();
    count = lines = 0;
    longRecord = done = false;
  }
};

// Opens a gzip file as a stdio stream, so that the readers need not know.
std::FILE* OpenGzip(const std::string& name) {
  gzFile gz = gzopen(name.c_str(), "rb");
  if (!gz) return nullptr;
  cookie_io_functions_t io{};
  io.read = [](void* cookie, char* buffer, std::size_t size) -> ssize_t {
    const int n = gzread(static_cast<gzFile>(cookie), buffer, static_cast<unsigned>(size));
    if (n < 0) {
      errno = EIO;
      return -1;
    }
    return n;
  };
  io.close = [](void* cookie) { return gzclose(static_cast<gzFile>(cookie)) == Z_OK ? 0 : EOF; };
  std::FILE* file = fopencookie(gz, "rb", io);
  if (!file) gzclose(gz);
  return file;
}

// Where the text to parse comes from: columns of a CSV/TSV record, or
// members of a JSON line.
struct Source {
  std::vector<std::size_t> columns;  // CSV/TSV
  std::vector<std::string> keys;     // JSON lines
};

// The text of a JSON value as a field: strings as they are, numbers and
// booleans as written, null as nothing.
void AppendJsonValue(const nlohmann::json& v, std::string& out) {
  if (v.is_string())
    out += v.get_ref<const std::string&>();
  else if (!v.is_null())
    out += v.dump();
}

// The flag names of a record, collected as views into stored texts.
struct Flags {
  std::vector<std::string> names;
  std::size_t count = 0;
  void Clear() { count = 0; }
  std::string& Next() {
    if (names.size() <= count) names.emplace_back();
    std::string& s = names[count++];
    s.clear();
    return s;
  }
};

// The line breaks of a chunk, eight bytes at a time: counted for every chunk,
// and a byte loop costs as much as reading its records.
std::uint64_t CountLineBreaks(std::string_view text) {
  constexpr std::uint64_t kOnes = 0x0101010101010101ULL, kLow7 = 0x7F7F7F7F7F7F7F7FULL;
  std::uint64_t n = 0;
  std::size_t i = 0;
  for (; i + 8 <= text.size(); i += 8) {
    std::uint64_t w;
    std::memcpy(&w, text.data() + i, 8);
    const std::uint64_t x = w ^ (kOnes * '\n');
    // One in each byte that is zero (and in no other), summed into the top byte.
    const std::uint64_t zeros = ~(((x & kLow7) + kLow7) | x | kLow7) >> 7;
    n += (zeros * kOnes) >> 56;
  }
  for (; i < text.size(); ++i) n += text[i] == '\n';
  return n;
}

// What one thread needs to turn records into output text. Aligned to a cache
// line: workers sit side by side and each writes its own members all the time.
struct alignas(64) Worker {
  std::unique_ptr<ParseJob> job;
  std::string text, joined, scratch;
  std::vector<std::string> utf8Store;
  std::vector<std::string_view> utf8;
  std::vector<std::string> row;
  std::string inputUtf8, flagsText;
  InputRecord rec;
  Flags flags;
  std::vector<JsonKey> keys;        // the kind's columns, for JSON
  std::vector<JsonKey> headerKeys;  // the input's columns, for JSON

  // Makes the job and what the flags need of it. The job loads the dictionary,
  // or reads what loaded has loaded when it is given.
  void Load(const JobKind& kind, const ParseJob* loaded) { job = kind.create(loaded); }

  // Reads the batch's records, parses each and formats its output row.
  void Process(const JobKind& kind, const RunOptions& o, const Source& source,
               const std::vector<std::string>& header, const std::vector<std::size_t>& selected,
               Batch& batch) {
    if (batch.text.empty()) return;
    // Line numbers count within the chunk; the writer knows where it starts.
    batch.lines = CountLineBreaks(batch.text);
    const InputFormat format = batch.input->format;
    RecordReader reader(batch.text, format, false, o.delimiter);
    if (batch.longRecord) reader.SetEndsInLongRecord();
    if (format == InputFormat::Csv || format == InputFormat::Tsv)
      reader.ExpectFields(header.size());
    nlohmann::json object;
    while (true) {
      try {
        if (!reader.Next(rec)) break;
        if (format == InputFormat::Jsonl) {
          object = nlohmann::json::parse(rec.fields.front(), nullptr, false);
          if (object.is_discarded() || !object.is_object())
            throw RecordError(rec.line, "not a JSON object", rec.fields.front() + "\n");
        }
      } catch (const RecordError& e) {
        batch.faults.push_back({e.line(), e.what()});
        if (o.failOnError) return;
        batch.rejects += e.raw();
        continue;
      }
      ++batch.count;
      std::string_view field;
      if (format == InputFormat::Jsonl) {
        joined.clear();
        for (const std::string& key : source.keys) {
          if (!joined.empty()) joined += ' ';
          if (const auto it = object.find(key); it != object.end()) AppendJsonValue(*it, joined);
        }
        field = joined;
      } else if (source.columns.size() == 1) {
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

  void FindFlags(const JobKind& kind, std::uint8_t textFlags) {
    flags.Clear();
    for (TextFlag f : lxfront::kTextFlags)
      if (textFlags & f) flags.Next() = TextFlagName(f);
    const ParseJob::Flags found = job->FindFlags();
    if (found.cut)
      for (std::size_t i : *found.cut) flags.Next() = "truncated:" + kind.columns[i];
    if (found.unplaced)
      for (std::string_view w : *found.unplaced) {
        std::string& f = flags.Next();
        FromEngineText(w, scratch);
        f = "unplaced:" + scratch;
      }
  }

  void Format(const JobKind& kind, const RunOptions& o, std::string_view field,
              const std::vector<std::string>& header, const std::vector<std::size_t>& selected,
              Batch& batch) {
    const std::uint8_t textFlags = ToEngineText(field, text);
    const std::vector<std::string_view>& values = job->Parse(text);
    FindFlags(kind, textFlags);
    if (o.stats || !o.statsJson.empty()) {
      job->Count(batch.stats);
      for (std::size_t i = 0; i < flags.count; ++i) {
        const std::string& f = flags.names[i];
        batch.stats.Add("flags", std::string_view(f).substr(
                                     0, f.starts_with("unplaced:") ? 8 : std::string::npos));
      }
    }
    if (o.format == OutputFormat::Jsonl) {
      static const JsonKey kInput("input"), kFlags("flags");
      if (keys.empty())
        for (const std::string& c : kind.columns) keys.emplace_back(c);
      JsonObject json(batch.output);
      const InputFormat format = batch.input->format;
      if (format == InputFormat::Jsonl) {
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
};

class Progress {
 public:
  Progress(bool enabled, std::uint64_t total, std::ostream& err)
      : enabled_(enabled && total > 0), total_(total), err_(err), start_(Clock::now()) {}

  void Update(std::uint64_t bytes, std::uint64_t records) {
    if (!enabled_) return;
    const auto now = Clock::now();
    if (now - last_ < std::chrono::milliseconds(200)) return;
    last_ = now;
    const double secs = std::chrono::duration<double>(now - start_).count();
    const double frac = std::min(1.0, static_cast<double>(bytes) / static_cast<double>(total_));
    const double rate = secs > 0 ? static_cast<double>(records) / secs : 0;
    const double eta = frac > 0 ? secs * (1 - frac) / frac : 0;
    const int width = 30;
    const int filled = static_cast<int>(frac * width);
    char line[160];
    std::snprintf(line, sizeof line, "\r[%s%s] %3d%% %llu records  %.0f records/s  ETA %d:%02d ",
                  std::string(static_cast<std::size_t>(filled), '=').c_str(),
                  std::string(static_cast<std::size_t>(width - filled), ' ').c_str(),
                  static_cast<int>(frac * 100), static_cast<unsigned long long>(records), rate,
                  static_cast<int>(eta) / 60, static_cast<int>(eta) % 60);
    err_ << line << std::flush;
    shown_ = true;
  }
  void Finish() {
    if (shown_) err_ << "\r" << std::string(90, ' ') << "\r" << std::flush;
  }

 private:
  bool enabled_;
  std::uint64_t total_;
  std::ostream& err_;
  Clock::time_point start_;
  Clock::time_point last_{};
  bool shown_ = false;
};

bool SameText(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) ==
                  std::tolower(static_cast<unsigned char>(y));
         });
}

std::string Join(const std::vector<std::string>& v) {
  std::string s;
  for (const auto& x : v) s += (s.empty() ? "" : ", ") + x;
  return s;
}

// The columns to parse: --column by name (exactly, else ignoring case) or
// number; without it the one column, else the one named like the command.
bool ResolveColumns(const JobKind& kind, const RunOptions& o, const std::string& inputName,
                    const std::vector<std::string>& header, InputFormat format, Source& source,
                    std::ostream& err) {
  const bool jsonl = format == InputFormat::Jsonl;
  if (o.columns.empty()) {
    if (format == InputFormat::Lines || (!jsonl && header.size() == 1)) {
      source.columns = {0};
      return true;
    }
    if (jsonl && header.size() == 1) {
      source.keys = header;
      return true;
    }
    std::vector<std::string> names = kind.columnNames;
    if (names.empty()) names.push_back(kind.name);
    if (!o.noHeader) {
      for (const std::string& want : names) {
        for (std::size_t i = 0; i < header.size(); ++i) {
          if (!SameText(header[i], want)) continue;
          if (jsonl)
            source.keys = {header[i]};
          else
            source.columns = {i};
          return true;
        }
      }
    }
    if (header.empty()) {
      source.columns = {0};
      return true;
    }
    err << "lx: " << inputName << ": which column to parse? "
        << (o.noHeader
                ? "The input has " + std::to_string(header.size()) + " columns and no header"
                : std::string(jsonl ? "No member" : "No column") + " is named \"" + names.front() +
                      "\" (the " + (jsonl ? "first record has" : "header has") + ": " +
                      Join(header) + ")")
        << "; choose it with --column\n";
    return false;
  }
  for (const std::string& spec : SplitCommas(o.columns)) {
    std::optional<std::size_t> found;
    for (std::size_t i = 0; i < header.size() && !found && !o.noHeader; ++i)
      if (header[i] == spec) found = i;
    for (std::size_t i = 0; i < header.size() && !found && !o.noHeader; ++i)
      if (SameText(header[i], spec)) found = i;
    std::size_t n = 0;
    const auto [end, ec] = std::from_chars(spec.data(), spec.data() + spec.size(), n);
    if (!found && !jsonl && ec == std::errc() && end == spec.data() + spec.size() && n >= 1 &&
        n <= std::max<std::size_t>(header.size(), 1))
      found = n - 1;
    if (jsonl) {
      // A JSON line need not hold every member; a missing one is empty.
      source.keys.push_back(found ? header[*found] : spec);
      continue;
    }
    if (!found) {
      err << "lx: " << inputName << ": no column \"" << spec
          << "\" (the header has: " << Join(header) << ")\n";
      return false;
    }
    source.columns.push_back(*found);
  }
  return true;
}

}  // namespace

std::vector<std::string> SplitCommas(const std::vector<std::string>& specs) {
  std::vector<std::string> parts;
  for (const std::string& spec : specs) {
    std::size_t start = 0;
    while (true) {
      const std::size_t comma = spec.find(',', start);
      parts.push_back(spec.substr(start, comma == spec.npos ? spec.npos : comma - start));
      if (comma == spec.npos) break;
      start = comma + 1;
    }
  }
  return parts;
}

void ParseJob::Json(JsonObject& json, const std::vector<JsonKey>& keys,
                    const std::vector<std::string_view>& values) {
  for (std::size_t i = 0; i < keys.size() && i < values.size(); ++i) json.Text(keys[i], values[i]);
}

namespace {

void CloseInputs(std::vector<Input>& inputs) {
  for (auto& i : inputs)
    if (i.file && i.file != stdin) std::fclose(i.file);
  inputs.clear();
}

// Opens every input (standard input for none or "-"); false, with the reason
// on err and nothing left open, when one cannot be opened.
bool OpenInputs(const RunOptions& o, std::vector<Input>& inputs, std::ostream& err) {
  std::vector<std::string> names = o.inputs;
  if (names.empty()) names.push_back("-");
  for (const std::string& name : names) {
    Input in;
    in.name = name == "-" ? "standard input" : name;
    in.format = GuessFormat(name == "-" ? "" : name, o);
    if (name == "-") {
      in.file = stdin;
    } else {
      const bool gz = name.ends_with(".gz");
      in.file = gz ? OpenGzip(name) : std::fopen(name.c_str(), "rb");
      if (!in.file) {
        err << "lx: cannot open file \"" << name << "\": " << Reason() << "\n";
        CloseInputs(inputs);
        return false;
      }
      struct stat st {};
      if (!gz && fstat(fileno(in.file), &st) == 0 && S_ISREG(st.st_mode))
        in.size = static_cast<std::uint64_t>(st.st_size);
    }
    inputs.push_back(in);
  }
  return true;
}

// Whether two paths name the same file (also when the second does not exist yet).
bool SameFile(const std::string& a, const std::string& b) {
  std::error_code ec;
  if (fs::exists(a, ec) && fs::exists(b, ec)) return fs::equivalent(a, b, ec);
  return fs::weakly_canonical(a, ec) == fs::weakly_canonical(b, ec);
}

// Refuses, before anything is read, an output that would overwrite an input
// or the other output.
bool CheckOutputs(const RunOptions& o, std::ostream& err) {
  for (const std::string& in : o.inputs) {
    if (in == "-") continue;
    for (const auto& [path, what] : {std::pair{o.output, "-o"}, {o.rejects, "--rejects"}}) {
      if (!IsStandardStream(path) && SameFile(in, path)) {
        err << "lx: " << what << " \"" << path << "\" is an input file; refusing to overwrite it\n";
        return false;
      }
    }
  }
  if (o.rejects.empty()) return true;
  if (IsStandardStream(o.output) ? o.rejects == "-" : SameFile(o.output, o.rejects)) {
    err << "lx: --rejects and -o name the same file\n";
    return false;
  }
  return true;
}

// Runs fn on a thread of its own; a thread that cannot be started is an error.
template <typename Fn>
void StartThread(std::vector<std::jthread>& threads, Fn fn) {
  try {
    threads.emplace_back(std::move(fn));
  } catch (const std::system_error& e) {
    throw std::runtime_error(std::string("cannot start a thread: ") + e.what());
  }
}

// The first record of a chunk reader, handed back afterwards.
bool PeekFirstRecord(ChunkReader& chunks, InputFormat format, char delimiter, InputRecord& rec) {
  std::string text;
  if (!chunks.Next(text, 1)) return false;
  chunks.Unread();
  RecordReader reader(text, format, false, delimiter);
  return reader.Next(rec);
}

// Reads the header of every input ({"input"} for lines; empty for an empty
// CSV input; the first record's members for JSON lines, only to choose the
// column); all of them must agree.
bool ReadHeaders(const RunOptions& o, std::vector<Input>& inputs,
                 std::vector<std::unique_ptr<ChunkReader>>& readers,
                 std::vector<std::string>& header, std::ostream& err) {
  for (std::size_t i = 0; i < readers.size(); ++i) {
    std::vector<std::string> h{"input"};
    const InputFormat format = inputs[i].format;
    try {
      if (format == InputFormat::Jsonl) {
        InputRecord first;
        h.clear();
        if (i == 0 && PeekFirstRecord(*readers[i], format, o.delimiter, first)) {
          const auto object = nlohmann::json::parse(first.fields.front(), nullptr, false);
          if (object.is_object())
            for (const auto& member : object.items()) h.push_back(member.key());
        }
      } else if (format != InputFormat::Lines && o.noHeader) {
        InputRecord first;
        h.clear();
        if (PeekFirstRecord(*readers[i], format, o.delimiter, first))
          for (std::size_t n = 1; n <= first.fields.size(); ++n) h.push_back(std::to_string(n));
      } else if (std::string text; format != InputFormat::Lines && readers[i]->Next(text, 1)) {
        inputs[i].headerLines =
            static_cast<std::uint64_t>(std::count(text.begin(), text.end(), '\n'));
        RecordReader reader(text, format, true, o.delimiter);
        h = reader.ReadHeader();
      } else if (format != InputFormat::Lines) {
        h.clear();
      }
    } catch (const std::exception& e) {
      err << "lx: " << inputs[i].name << ": cannot read the header row: " << e.what() << "\n";
      return false;
    }
    if (i == 0) {
      header = h;
    } else if (format != InputFormat::Jsonl && !h.empty() && h != header) {
      err << "lx: " << inputs[i].name << ": its columns differ from those of "
          << inputs.front().name << "\n";
      return false;
    }
  }
  return true;
}

// The indexes of the --fields among the kind's columns.
bool SelectFields(const std::vector<std::string>& columns, const JobKind& kind, const RunOptions& o,
                  std::vector<std::size_t>& selected, std::ostream& err) {
  for (const std::string& f : o.fields) {
    const auto it = std::find(columns.begin(), columns.end(), f);
    if (it == columns.end()) {
      err << "lx: no field \"" << f << "\" (the fields of " << kind.name
          << " are: " << Join(columns) << ")\n";
      return false;
    }
    selected.push_back(static_cast<std::size_t>(it - columns.begin()));
  }
  return true;
}

// The output's header row: the input's columns, then the parsed ones.
bool OutputColumns(const JobKind& kind, const RunOptions& o, const std::vector<std::string>& header,
                   InputFormat format, const std::vector<std::size_t>& selected,
                   std::vector<std::string>& columns, std::ostream& err) {
  std::vector<std::string> all = kind.columns;
  all.push_back("flags");
  std::vector<std::string> parsed;
  if (selected.empty()) {
    parsed = all;
  } else {
    for (std::size_t i : selected) parsed.push_back(all[i]);
  }
  columns.clear();
  if (!o.dropInput)
    columns = format == InputFormat::Csv || format == InputFormat::Tsv
                  ? header
                  : std::vector<std::string>{"input"};
  for (const std::string& p : parsed) {
    const std::string name = o.prefix + p;
    for (const std::string& c : columns) {
      if (SameText(c, name)) {
        err << "lx: the parsed column \"" << name << "\" would repeat the input's column \"" << c
            << "\"; name the parsed columns with --prefix TEXT (for example --prefix lx_), or "
               "write only them with --drop-input\n";
        return false;
      }
    }
    columns.push_back(name);
  }
  return true;
}

}  // namespace

int RunParse(const JobKind& kind, const RunOptions& o, std::ostream&, std::ostream& err) {
  const auto started = Clock::now();
  // Everything that can be refused is checked before the output is touched.
  if (!CheckOutputs(o, err)) return kExitUsage;
  std::vector<Input> inputs;
  if (!OpenInputs(o, inputs, err)) return kExitFailed;
  std::vector<std::unique_ptr<ChunkReader>> readers;
  for (Input& in : inputs) {
    readers.push_back(std::make_unique<ChunkReader>(in.file, in.format));
    in.file = nullptr;  // the reader owns it now
  }

  const int threads = std::max(
      1, o.threads > 0 ? o.threads : static_cast<int>(std::thread::hardware_concurrency()));
  std::vector<Worker> workers(static_cast<std::size_t>(threads));
  // The main thread loads the dictionary, so that one that cannot be loaded is
  // told before any output; the pool threads' parsers read what it loaded.
  try {
    workers.back().Load(kind, nullptr);
  } catch (const std::exception& e) {
    err << "lx: " << e.what() << "\n";
    return kExitFailed;
  }

  std::vector<std::string> header;
  if (!ReadHeaders(o, inputs, readers, header, err)) return kExitFailed;
  const InputFormat format = inputs.front().format;
  Source source;
  if (!ResolveColumns(kind, o, inputs.front().name, header, format, source, err)) return kExitUsage;
  std::vector<std::string> allColumns = kind.columns;
  allColumns.push_back("flags");
  std::vector<std::size_t> selected;
  if (!SelectFields(allColumns, kind, o, selected, err)) return kExitUsage;
  std::vector<std::string> columns;
  if (o.format != OutputFormat::Jsonl &&
      !OutputColumns(kind, o, header, format, selected, columns, err))
    return kExitUsage;

  std::unique_ptr<OutputFile> rejects;
  std::uint64_t rejected = 0;
  try {
    OutputFile output(o.output);
    if (!o.rejects.empty()) rejects = std::make_unique<OutputFile>(o.rejects);
    TableWriter table(output);
    auto emit = [&](std::string_view text) {
      if (o.format == OutputFormat::Table)
        table.Add(text);
      else
        output.Write(text);
    };
    if (o.format != OutputFormat::Jsonl) {
      std::string text;
      if (o.format == OutputFormat::Table)
        AppendTableRow(text, columns);
      else
        AppendDelimitedRow(text, o.format == OutputFormat::Tsv ? '\t' : ',', columns);
      emit(text);
    }

    std::uint64_t total = 0, done = 0;
    for (const Input& in : inputs) total += in.size;
    const bool showProgress = o.progress && !o.quiet && isatty(STDERR_FILENO) && total > 0;
    Progress progress(showProgress, total, err);
    RunStats stats;

    // Batches are parsed on the workers and written here, in input order.
    std::mutex mutex;
    std::condition_variable cv;
    std::deque<std::shared_ptr<Batch>> todo;
    std::deque<std::shared_ptr<Batch>> pending;
    std::vector<std::shared_ptr<Batch>> spare;
    auto newBatch = [&] {
      if (spare.empty()) return std::make_shared<Batch>();
      std::shared_ptr<Batch> b = std::move(spare.back());
      spare.pop_back();
      b->Reset();
      return b;
    };
    bool closing = false;
    std::string failure;
    // Where the batch being written starts in its input.
    const Input* lineInput = nullptr;
    std::uint64_t linesBefore = 0;
    // One worker job per pool thread; the main thread reads, writes and, while
    // it waits for the oldest batch, parses with the last job itself.
    Worker& mainWorker = workers.back();
    auto runBatch = [&](Worker& w, Batch& b) {
      std::string error;
      try {
        w.Process(kind, o, source, header, selected, b);
      } catch (const std::exception& e) {
        error = e.what();
      }
      std::lock_guard lock(mutex);
      if (!error.empty() && failure.empty()) failure = error;
      b.done = true;
      cv.notify_all();
    };
    std::vector<std::jthread> pool;
    auto stopPool = [&] {
      {
        std::lock_guard lock(mutex);
        closing = true;
      }
      cv.notify_all();
      pool.clear();  // joins
    };
    auto writeFront = [&] {
      std::shared_ptr<Batch> b = pending.front();
      while (true) {
        std::unique_lock lock(mutex);
        if (b->done) {
          if (!failure.empty()) throw std::runtime_error(failure);
          break;
        }
        if (todo.empty()) {
          cv.wait(lock, [&] { return b->done; });
          continue;
        }
        std::shared_ptr<Batch> mine = std::move(todo.front());
        todo.pop_front();
        lock.unlock();
        runBatch(mainWorker, *mine);
      }
      if (b->input != lineInput) {
        lineInput = b->input;
        linesBefore = b->input->headerLines;
      }
      for (const Batch::Fault& f : b->faults) {
        const std::string where =
            b->input->name + ":" + std::to_string(linesBefore + f.line) + ": " + f.reason;
        if (o.failOnError) throw std::runtime_error(where);
        if (!o.quiet) err << "lx: skipped " << where << "\n";
      }
      linesBefore += b->lines;
      emit(b->output);
      done += b->count;
      rejected += b->faults.size();
      stats.Merge(b->stats);
      if (rejects) rejects->Write(b->rejects);
      pending.pop_front();
      spare.push_back(std::move(b));
    };
    auto submit = [&](std::shared_ptr<Batch> b) {
      {
        std::lock_guard lock(mutex);
        todo.push_back(b);
        pending.push_back(std::move(b));
      }
      cv.notify_one();
      // Enough chunks wait that a pool thread finds one ready while the main
      // thread parses or writes; with fewer, the pool thread would idle.
      while (pending.size() >= static_cast<std::size_t>(4 * threads)) writeFront();
    };

    try {
      for (int t = 0; t + 1 < threads; ++t) {
        const auto k = static_cast<std::size_t>(t);
        StartThread(pool, [&, &w = workers[k]] {
          try {
            w.Load(kind, mainWorker.job.get());
          } catch (const std::exception& e) {
            // Parsers the main thread could make and this one could not: the
            // run fails, as it would have before it started.
            std::lock_guard lock(mutex);
            if (failure.empty()) failure = e.what();
            return;
          }
          while (true) {
            std::shared_ptr<Batch> b;
            {
              std::unique_lock lock(mutex);
              cv.wait(lock, [&] { return closing || !todo.empty(); });
              if (todo.empty()) return;
              b = std::move(todo.front());
              todo.pop_front();
            }
            runBatch(w, *b);
          }
        });
      }
      std::uint64_t bytesBefore = 0;
      for (std::size_t i = 0; i < readers.size(); ++i) {
        ChunkReader& reader = *readers[i];
        while (true) {
          std::shared_ptr<Batch> batch = newBatch();
          batch->input = &inputs[i];
          if (!reader.Next(batch->text, kChunkBytes)) {
            spare.push_back(std::move(batch));
            break;
          }
          batch->longRecord = reader.EndsInLongRecord();
          submit(std::move(batch));
          progress.Update(bytesBefore + reader.BytesRead(), done);
        }
        bytesBefore += reader.BytesRead();
      }
      while (!pending.empty()) writeFront();
      stopPool();
    } catch (...) {
      stopPool();
      progress.Finish();
      throw;
    }
    progress.Finish();
    if (o.format == OutputFormat::Table) table.Finish();
    output.Commit();
    if (rejects) rejects->Commit();
    if (!o.statsJson.empty()) {
      OutputFile json(o.statsJson);
      json.Write(stats.Json(done, rejected));
      json.Commit();
    }
    if (o.stats) err << stats.Table(done, rejected);
    if (!o.quiet) {
      const double secs = std::chrono::duration<double>(Clock::now() - started).count();
      char line[200];
      std::snprintf(line, sizeof line,
                    "lx %s: %llu records in %.2f s (%.0f records/s), %llu rejected\n",
                    kind.name.c_str(), static_cast<unsigned long long>(done), secs,
                    secs > 0 ? static_cast<double>(done) / secs : 0.0,
                    static_cast<unsigned long long>(rejected));
      err << line;
    }
  } catch (const std::exception& e) {
    err << "lx: " << e.what() << "\n";
    return kExitFailed;
  }
  return rejected ? kExitSkipped : kExitOk;
}

}  // namespace lxtool
