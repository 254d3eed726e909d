/*
 * Turns the text options of a parse command into a RunOptions and starts the run. The output
 * format, error mode and field list are derived first. Impossible combinations are then refused
 * with kExitUsage before any file is read. The dictionary is checked next, and a throw there gives
 * kExitFailed. Damage allowed by --allow-damaged and missing contexts only produce warnings before
 * RunParse gets the job.
 */
#include "Command.h"

#include <exception>
#include <filesystem>
#include <ostream>

#include "ColumnChoice.h"
#include "Dictionary.h"
#include "KindJob.h"
#include "LxEscape.h"
#include "NameTrace.h"

namespace lxfront {

namespace {

// The format of an output named path when none is given: JSON lines for
// .jsonl/.ndjson, TSV for .tsv/.tab, else CSV (a .gz name by the name inside).
OutputFormat FormatOf(const std::string& format, const std::string& path) {
  // An explicit format wins; any other text, empty included, falls through to the name, and
  // "table" is chosen only by name.
  if (format == "tsv") return OutputFormat::Tsv;
  if (format == "jsonl") return OutputFormat::Jsonl;
  if (format == "table") return OutputFormat::Table;
  if (format == "csv" || IsStandardStream(path)) return OutputFormat::Csv;
  std::filesystem::path name(path);
  // One ".gz" is dropped first: "out.jsonl.gz" gives stem "out.jsonl", hence JSON lines;
  // extensions compare case-sensitively, unlike GuessFormat's.
  if (name.extension() == ".gz") name = name.stem();
  const std::string ext = name.extension().string();
  if (ext == ".jsonl" || ext == ".ndjson") return OutputFormat::Jsonl;
  if (ext == ".tsv" || ext == ".tab") return OutputFormat::Tsv;
  return OutputFormat::Csv;
}

}  // namespace

int RunCommand(Kind kind, const std::string& dictionary, const Settings& settings,
               const CommandOptions& c, std::ostream& out, std::ostream& err) {
  RunOptions run = c.run;
  const std::string& program = run.program;
  // Set before the checks below, which read run.format.
  run.format = FormatOf(c.format, run.output);
  run.failOnError = c.onError == "fail";
  // A --fields text replaces run.fields: "a,b" gives {"a","b"}.
  if (!c.fields.empty()) run.fields = SplitCommas({c.fields});
  if (!run.rejects.empty() && run.failOnError) {
    err << program
        << ": --rejects needs --on-error skip (with --on-error fail no record is skipped)\n";
    return kExitUsage;
  }
  if (!run.fields.empty() && run.format == OutputFormat::Jsonl) {
    err << program
        << ": --fields selects columns of csv, tsv and table output; JSON lines have one fixed "
           "shape (docs/OUTPUT.md)\n";
    return kExitUsage;
  }
  if (c.explain) {
    // A nonempty reason means this kind has no trace to explain.
    if (std::string why = ExplainRefusal(kind, "--explain"); !why.empty()) {
      err << program << ": " << why << "\n";
      return kExitUsage;
    }
    // A trace is a list of objects per record: CSV, TSV and table cells would
    // hold it only as JSON text, which no one reads there.
    if (run.format != OutputFormat::Jsonl) {
      err << program
          << ": --explain writes a \"trace\" member of JSON lines: give --format jsonl (or an "
             "output named .jsonl)\n";
      return kExitUsage;
    }
  }
  // A literal backslash-t or "tab" means a tab character; the result must be one byte other than a
  // quote, CR or LF, so ";" passes and ";;" is refused.
  const std::string d = c.delimiter == "\\t" || c.delimiter == "tab" ? "\t" : c.delimiter;
  if (d.size() != 1 || d == "\"" || d == "\n" || d == "\r") {
    err << program
        << ": --delimiter must be one character other than a quote or a line break, not \""
        << lx::TerminalSafe(c.delimiter) << "\"\n";
    return kExitUsage;
  }
  run.delimiter = d[0];
  try {
    // Throws for a missing, non-dictionary or (without --allow-damaged) damaged file; with it, the
    // damage comes back as warnings.
    for (const std::string& w : CheckDictionary(dictionary, c.allowDamaged))
      err << program << ": warning: " << lx::TerminalSafe(w)
          << "; used as it is (--allow-damaged)\n";
    for (const std::string& w : MissingContexts(dictionary, kind))
      err << program << ": warning: " << w << "\n";
  } catch (const std::exception& e) {
    err << program << ": " << lx::TerminalSafe(e.what()) << "\n";
    return kExitFailed;
  }
  return RunParse(MakeJobKind(kind, dictionary, settings, c.explain), run, out, err);
}

}  // namespace lxfront
