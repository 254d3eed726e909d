// Runs one parser kind over whole inputs: reads records, parses the chosen
// fields on several threads (one job, that is one set of parsers, per thread;
// the main thread's loads the dictionary and the others read its lookups),
// and writes CSV, TSV, JSONL or an aligned table in input order. Input is
// streamed in bounded batches, so memory stays bounded whatever the input size.
// Output to a file goes to a temporary name first and is renamed at the end,
// so a failed run never leaves a half-written output file.
//
// Every record gets a "flags" field naming what the user must know: text that
// was transliterated, replaced or not UTF-8, fields the parser cut at their
// width, and words of the input that no field took.
#pragma once

#include <functional>
#include <iosfwd>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "Output.h"
#include "RecordReader.h"
#include "RunStats.h"
#include "TextCodec.h"

namespace lxfront {

// One thread's parsers. Texts in and out are the engine's single-byte text.
class ParseJob {
 public:
  virtual ~ParseJob() = default;
  // Parses text; returns the parsed columns, in the kind's column order,
  // valid (the vector and its views) until the next Parse.
  virtual const std::vector<std::string_view>& Parse(std::string_view text) = 0;
  // A UTF-8 field as the engine text Parse reads; returns the TextFlag bits.
  virtual std::uint8_t EngineText(std::string_view utf8, std::string& out) {
    return ToEngineText(utf8, out);
  }
  // The JSON members of the parse, the same members with the same types for
  // every record; by default every column as a string. keys: the kind's
  // columns as member names; values: what Values() gave for this parse.
  virtual void Json(JsonObject& json, const std::vector<JsonKey>& keys,
                    const std::vector<std::string_view>& values);
  // What the last parse left out: the columns it cut and the words of its
  // input that no column took (engine text); null for none.
  struct Flags {
    const std::vector<std::size_t>* cut = nullptr;
    const std::vector<std::string_view>* unplaced = nullptr;
    bool inputCut = false;         // the line was longer than the parser reads
    bool zipZeroRestored = false;  // city: a four-digit ZIP got its leading zero back
  };
  virtual Flags FindFlags() { return {}; }
  // Counts the last parse's telling results for --stats.
  virtual void Count(RunStats&) {}
};

struct JobKind {
  std::string name;
  std::vector<std::string> columns;
  // Makes one thread's job; throws when the dictionary cannot be loaded. Given
  // a job of this kind that has loaded it, the new job reads the same lookups
  // instead of loading them again.
  std::function<std::unique_ptr<ParseJob>(const ParseJob* loaded)> create;
  // Header names the parsed column is found by when no --column is given,
  // matched ignoring case; empty: the kind's name.
  std::vector<std::string> columnNames = {};
};

struct RunOptions {
  std::string program = "lx";       // names the messages
  std::vector<std::string> inputs;  // empty or "-": standard input
  std::string output;               // empty or "-": standard output
  OutputFormat format = OutputFormat::Csv;
  std::string inputFormat;           // "", "lines", "csv", "tsv" or "jsonl"; "": by file name
  std::vector<std::string> columns;  // header names or 1-based numbers, joined with a blank
  bool noHeader = false;             // CSV/TSV input without a header row
  char delimiter = ',';              // of CSV input
  std::string prefix;                // before the names of the parsed columns
  bool dropInput = false;            // write only the parsed columns
  std::vector<std::string> fields;   // parsed columns to write; empty: all
  int threads = 0;                   // 0: the number of cores
  bool failOnError = true;           // --on-error fail|skip
  std::string rejects;               // file for skipped records
  bool quiet = false;
  bool progress = true;   // only shown on a terminal for regular files
  bool stats = false;     // a summary table on err at the end
  std::string statsJson;  // the summary as JSON into this file
};

// Exit statuses of a parse run.
inline constexpr int kExitOk = 0;
inline constexpr int kExitFailed = 1;
inline constexpr int kExitUsage = 2;
inline constexpr int kExitSkipped = 3;  // done, but --on-error skip left records out

// Returns one of the exit statuses above (the reason for a failure on err).
int RunParse(const JobKind& kind, const RunOptions& options, std::ostream& out, std::ostream& err);

}  // namespace lxfront
