/*
 * Implements the "dict" subcommand and its four actions: build, dump, info and check.
 * AddDictCommand registers them on a CLI11 app, and they all share one DictOptions that the parser
 * fills. When a subcommand is chosen, its callback does not run the work. It stores a closure in
 * the caller's action, and the caller runs it later. Build turns a source folder into a file. Dump
 * and info read every record even from a damaged file. Check exits 1 on any finding. Each closure
 * is wrapped by Escaping, so a thrown error becomes one terminal-safe line and exit status 1.
 */
#include "DictCommand.h"

#include <CLI/CLI.hpp>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <iomanip>
#include <map>
#include <memory>
#include <optional>
#include <ostream>

#include "DictSource.h"
#include "LxConst.h"
#include "LxDict.h"
#include "LxEscape.h"

namespace lxtool {

namespace fs = std::filesystem;

namespace {

// Filled by CLI11 while parsing. input is a folder for build, a file for dump and info, and either
// one for check. force is read only by dump.
struct DictOptions {
  std::string input;
  std::string output;
  bool force = false;
};

// The save moment of a build: SOURCE_DATE_EPOCH (UTC) when set, so that
// builds are reproducible; otherwise now, local time.
double BuildMoment() {
  const char* epoch = std::getenv("SOURCE_DATE_EPOCH");
  if (!epoch || !*epoch) return lx::DayCountNow();
  std::int64_t seconds = 0;
  const std::string_view text(epoch);
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), seconds);
  if (ec != std::errc() || end != text.data() + text.size())
    throw std::runtime_error("SOURCE_DATE_EPOCH must be a whole number of seconds, not \"" +
                             std::string(text) + "\"");
  return lx::DayCountFromUnix(seconds);
}

// Reads every record of a file, damaged or not: dump and info are the tools
// for looking into a damaged file. The first fault, if any, goes to damage.
std::vector<lx::TLxDictRecord> ReadRecords(const std::string& path, lx::TLxDictHeader& header,
                                           std::string& damage) {
  // Only the first fault is kept, as a warning. The records are read even when the file is
  // damaged.
  const lx::TLxDictVerdict verdict = lx::VerifyDictionary(path, 1);
  if (!verdict.Sound()) damage = lx::DamageMessage(path, verdict.Faults.front());
  lx::TLxDictReader reader(path);
  header = reader.ReadHeader();
  std::vector<lx::TLxDictRecord> records;
  lx::TLxDictRecord r;
  while (reader.Next(r)) {
    // Records are stored unscrambled, so dump and info work with plain text.
    lx::UnscrambleRecord(r);
    records.push_back(r);
  }
  return records;
}

// The SOURCE_DATE_EPOCH that gives a build the same save moment, when the
// moment has one (a damaged header may hold any number).
std::optional<std::int64_t> EpochOf(double dayCount) {
  // Works backwards from a day count to Unix seconds. For example, 25570.5 gives 1.5 * 86400 =
  // 129600. Magnitudes above 9.0e15 return nullopt, so llround only sees values far inside the
  // int64 range.
  const double seconds = (dayCount - 25569.0) * 86400.0;
  if (!std::isfinite(seconds) || std::fabs(seconds) > 9.0e15) return std::nullopt;
  return std::llround(seconds);
}

// Every text of these commands may echo a key, a line or a path: none reaches
// the terminal with its control bytes.
std::string Safe(std::string_view text) {
  return lx::TerminalSafe(text);
}

// Returns 1 when there is anything to print, so callers can use it directly as an exit status.
int PrintProblems(std::ostream& err, const std::vector<std::string>& problems) {
  for (const auto& p : problems) err << Safe(p) << "\n";
  return problems.empty() ? 0 : 1;
}

int Build(const DictOptions& o, std::ostream& out, std::ostream& err) {
  // The header keeps the full moment, while each entry gets only its whole day. A moment of
  // 45000.75, for example, stamps entries with 45000.
  const double moment = BuildMoment();
  // Entries carry whole days, as the dictionary editor stores them.
  const DictionarySource source = ReadDictionarySource(o.input, std::floor(moment));
  // The output file is not touched when any source file has a fault.
  if (!source.problems.empty()) {
    PrintProblems(err, source.problems);
    err << "lx: " << source.problems.size() << " problem(s) in " << Safe(o.input)
        << "; nothing written\n";
    return 1;
  }
  lx::WriteDictionary(o.output, source.records, moment);
  out << "wrote " << Safe(o.output) << ": " << source.records.size() << " records\n";
  return 0;
}

// Damage is only a warning here, because the point is to recover what the file still holds.
int Dump(const DictOptions& o, std::ostream& out, std::ostream& err) {
  lx::TLxDictHeader header;
  std::string damage;
  const auto records = ReadRecords(o.input, header, damage);
  if (!damage.empty()) err << "lx: warning: " << Safe(damage) << "\n";
  const fs::path dir(o.output);
  if (PrintProblems(err, WriteDictionarySource(records, dir, o.force)) != 0) {
    err << "lx: nothing written\n";
    return 1;
  }
  out << "wrote " << records.size() << " records to " << Safe(dir.string()) << " (saved "
      << lx::FormatDayCount(header.SavedAt);
  // The epoch printed here makes BuildMoment reproduce the dump's save moment, so a rebuild can
  // give the same header.
  if (const auto epoch = EpochOf(header.SavedAt))
    out << "; build with SOURCE_DATE_EPOCH=" << *epoch << " to keep that date";
  out << ")\n";
  return 0;
}

// Lists every context from ContextTable, even those with no records. It also lists ids found in
// the records that the table lacks, which are named "(none)".
int Info(const DictOptions& o, std::ostream& out, std::ostream& err) {
  lx::TLxDictHeader header;
  std::string damage;
  const auto records = ReadRecords(o.input, header, damage);
  if (!damage.empty()) err << "lx: warning: " << Safe(damage) << "\n";
  struct Counts {
    std::size_t active = 0, inactive = 0;
  };
  std::map<std::int32_t, Counts> perContext;
  for (const auto& r : records)
    (r.Active ? perContext[r.ContextId].active : perContext[r.ContextId].inactive)++;
  out << "file:        " << Safe(o.input) << "\n"
      << "format flag: " << int(header.FormatFlag) << "\n"
      << "saved:       " << (header.SavedAt != 0 ? lx::FormatDayCount(header.SavedAt) : "-") << "\n"
      << "records:     " << records.size() << (damage.empty() ? "" : " (damaged)") << "\n"
      << "checks:      " << (header.HasChecks ? "record count and checksum" : "none (older file)")
      << "\n";
  out << "\n  context  name                     active  inactive\n";
  // try_emplace leaves counted contexts alone and adds missing ones at zero. The map then prints
  // them in ascending id order.
  for (const auto& c : lx::ContextTable()) perContext.try_emplace(c.Id);
  for (const auto& [id, n] : perContext) {
    std::string_view name = lx::ContextName(id);
    out << "  " << std::setw(7) << id << "  " << std::left << std::setw(23)
        << (name.empty() ? "(none)" : name) << std::right << std::setw(8) << n.active
        << std::setw(10) << n.inactive << "\n";
  }
  return 0;
}

// Exit status 1 on anything it reports, warnings included: a script that
// checks a file before shipping it must not pass a file that only warns.
int Check(const DictOptions& o, std::ostream& out, std::ostream& err) {
  if (fs::is_directory(o.input)) {
    const DictionarySource source = ReadDictionarySource(o.input, 0);
    if (PrintProblems(err, source.problems) != 0) {
      err << "lx: " << source.problems.size() << " problem(s) in " << Safe(o.input) << "\n";
      return 1;
    }
    out << Safe(o.input) << ": ok, " << source.records.size() << " records\n";
    return 0;
  }
  // Every fault is reported here, not only the first, unlike ReadRecords.
  const lx::TLxDictVerdict verdict = lx::VerifyDictionary(o.input, 0);
  std::vector<std::string> problems;
  for (const lx::TLxDictFault& f : verdict.Faults)
    problems.push_back(lx::DamageMessage(o.input, f));
  lx::TLxDictReader reader(o.input);
  const lx::TLxDictHeader header = reader.ReadHeader();
  // A format flag other than the current one is only a warning, but it still makes the exit status
  // 1.
  if (header.FormatFlag != lx::kCurrentFormatFlag)
    problems.push_back(o.input + ": warning: format flag is " + std::to_string(header.FormatFlag) +
                       "; the dictionary editor opens only files with flag 1");
  if (PrintProblems(err, problems) != 0) {
    err << "lx: " << problems.size() << " problem(s) in " << Safe(o.input) << "\n";
    return 1;
  }
  out << Safe(o.input) << ": ok, " << verdict.Records << " records"
      << (verdict.HasChecks ? ", count and checksum match" : "") << "\n";
  return 0;
}

// Engine errors name the file, and the file's name may hold any byte.
std::function<int()> Escaping(std::function<int()> command, std::ostream& err) {
  return [command = std::move(command), &err]() -> int {
    try {
      return command();
    } catch (const CLI::Error&) {
      throw;
    } catch (const std::exception& e) {
      err << "lx: " << Safe(e.what()) << "\n";
      return 1;
    }
  };
}

}  // namespace

// opts is a shared_ptr because the callbacks and the stored action outlive this function. action,
// out and err are captured by reference, so the caller must keep them alive until the action has
// run.
void AddDictCommand(CLI::App& app, std::function<int()>& action, std::ostream& out,
                    std::ostream& err) {
  auto opts = std::make_shared<DictOptions>();
  CLI::App* dict =
      app.add_subcommand("dict", "Build, dump, inspect and check dictionary files (.dct).");
  // Exactly one of build, dump, info or check must follow "dict".
  dict->require_subcommand(1);

  CLI::App* build = dict->add_subcommand(
      "build",
      "Build a dictionary file from its text source: a folder with one TSV file per context\n"
      "(columns source, target, exception, active, comments, hidden). Refuses the source, writing\n"
      "nothing, when a file has a fault; each fault is reported as file:line: reason.\n"
      "The save date is SOURCE_DATE_EPOCH when set, so that builds are reproducible.");
  build->add_option("DIR", opts->input, "folder of the dictionary source")->required();
  build->add_option("-o,--output", opts->output, "dictionary file to write")->required();
  // Runs after parsing. It copies the shared_ptr into the closure, so the options stay alive when
  // the work runs later.
  build->callback([&action, opts, &out, &err] {
    action = Escaping([=, &out, &err] { return Build(*opts, out, err); }, err);
  });

  CLI::App* dump = dict->add_subcommand(
      "dump",
      "Write a dictionary file back as its text source: one TSV file per context, records in\n"
      "their order within the context. 'dict build' of the result gives the same file again.");
  dump->add_option("FILE", opts->input, "dictionary file to read")->required();
  dump->add_option("-o,--output", opts->output, "folder to write the TSV files to")->required();
  dump->add_flag("--force", opts->force, "replace .tsv files already in the folder");
  dump->callback([&action, opts, &out, &err] {
    action = Escaping([=, &out, &err] { return Dump(*opts, out, err); }, err);
  });

  CLI::App* info = dict->add_subcommand(
      "info",
      "Show a dictionary file's format flag, save date, record count and entries per context.");
  info->add_option("FILE", opts->input, "dictionary file to read")->required();
  info->callback([&action, opts, &out, &err] {
    action = Escaping([=, &out, &err] { return Info(*opts, out, err); }, err);
  });

  CLI::App* check = dict->add_subcommand(
      "check",
      "Validate a dictionary source folder (as 'dict build' does) or a dictionary file (whole\n"
      "records, the header's record count and checksum, flags, known contexts, empty keys or\n"
      "keys with control bytes, duplicate keys). Exit status 1 on any fault or warning.");
  check->add_option("PATH", opts->input, "source folder or dictionary file")->required();
  check->callback([&action, opts, &out, &err] {
    action = Escaping([=, &out, &err] { return Check(*opts, out, err); }, err);
  });
}

}  // namespace lxtool
