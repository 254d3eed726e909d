// What one thread of a parse run does with a chunk of an input: reads its
// records, parses the chosen field of each with its job, finds the record's
// flags and writes its output row (CSV, TSV, JSON line or table row) into the
// chunk's output, in input order within the chunk.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "ColumnChoice.h"
#include "InputFiles.h"
#include "Output.h"
#include "ParseRunner.h"
#include "RecordReader.h"
#include "RunStats.h"

namespace lxfront {

// Each worker takes a chunk of the input this large and reads its records itself:
// small enough that the last chunks leave no thread idle for long, that a
// chunk and its output stay in the cache, and that the batches in flight are
// few pages to fault in at the start (measured: 16 KiB beats 32 KiB for every
// kind, on one thread and on two).
constexpr std::size_t kChunkBytes = 16 * 1024;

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

  // Makes the job. The job loads the dictionary, or reads what loaded has
  // loaded when it is given.
  void Load(const JobKind& kind, const ParseJob* loaded) { job = kind.create(loaded); }

  // Reads the batch's records, parses each and formats its output row.
  void Process(const JobKind& kind, const RunOptions& o, const Source& source,
               const std::vector<std::string>& header, const std::vector<std::size_t>& selected,
               Batch& batch);

 private:
  void FindFlags(const JobKind& kind, std::uint8_t textFlags);
  void Format(const JobKind& kind, const RunOptions& o, std::string_view field,
              const std::vector<std::string>& header, const std::vector<std::size_t>& selected,
              Batch& batch);
};

}  // namespace lxfront
