/*
 * Registers one parse subcommand for each kind in lxfront::kKinds. Each subcommand gets the shared
 * input and output options, the kind's own options from the layer's option table, and --explain.
 * CLI11 fills a CommonOptions and a KindOptions for each command while it parses. The subcommand
 * callback only stores an action. RunLx invokes that action after parsing, and it checks the
 * settings, finds the dictionary and hands everything to lxfront::RunCommand. Both option structs
 * are held by shared_ptr, because CLI11 writes into them and the action reads them long after
 * AddParseCommands has returned.
 */
#include "ParseCommand.h"

#include <CLI/CLI.hpp>
#include <algorithm>
#include <array>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <ostream>

#include "Command.h"
#include "Kinds.h"
#include "LxDict.h"
#include "LxEscape.h"
#include "LxUtils.h"
#include "NameTrace.h"
#include "ParseRunner.h"

namespace lxtool {

using lxfront::kExitFailed;
using lxfront::kExitUsage;

namespace fs = std::filesystem;

namespace {

// ---- the dictionary -----------------------------------------------------------------

// --dict, then LX_DICTIONARY, then the default dictionary beside the program:
// <prefix>/bin/lx finds <prefix>/share/lexorin/default.dct, both in the build
// tree and once installed.
std::string FindDictionary(const std::string& given) {
  // A path given with --dict is returned unchecked; opening it is left to the run.
  if (!given.empty()) return given;
  // An empty LX_DICTIONARY counts as unset.
  if (const char* env = std::getenv("LX_DICTIONARY"); env && *env) return env;
  std::error_code ec;
  // This works only where /proc/self/exe exists; on failure ec is set and this candidate is
  // skipped.
  const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
  if (!ec) {
    // For example, /opt/lx/bin/lx gives /opt/lx/share/lexorin/default.dct.
    const fs::path candidate =
        exe.parent_path().parent_path() / "share" / "lexorin" / "default.dct";
    if (fs::exists(candidate, ec)) return candidate.string();
  }
#ifdef LX_INSTALLED_DICTIONARY
  // A build-time path, checked last.
  if (fs::exists(LX_INSTALLED_DICTIONARY, ec)) return LX_INSTALLED_DICTIONARY;
#endif
  throw std::runtime_error(
      "no dictionary found: give one with --dict FILE or the LX_DICTIONARY variable");
}

// ---- the command line ---------------------------------------------------------------

struct CommonOptions {
  lxfront::CommandOptions command;
  // Empty means the dictionary is searched for by FindDictionary.
  std::string dict;
};

// Binds every option to a field of c, so c must stay alive until the command has run.
CLI::App* AddCommon(CLI::App& app, const std::string& name, const std::string& what,
                    CommonOptions& c) {
  CLI::App* cmd = app.add_subcommand(name, what);
  cmd->add_option("FILE", c.command.run.inputs,
                  "input files; none or '-' reads standard input. A .csv/.tsv file (or any file "
                  "with --column) has a header row; .jsonl holds JSON objects; other files hold "
                  "one record per line. A .gz file is read decompressed");
  cmd->add_option("-o,--output", c.command.run.output,
                  "write to FILE instead of standard output ('-': standard output); .gz "
                  "compresses");
  cmd->add_option("--format", c.command.format,
                  "output format (docs/OUTPUT.md; default: by the -o name, else csv)")
      ->check(CLI::IsMember({"csv", "tsv", "jsonl", "table"}));
  cmd->add_option("--input", c.command.run.inputFormat, "input format (default: by file name)")
      ->check(CLI::IsMember({"lines", "csv", "tsv", "jsonl"}));
  // Each occurrence takes one value and all occurrences are kept, so a following word goes to FILE
  // instead of being swallowed by --column.
  cmd->add_option("--column", c.command.run.columns,
                  "the column to parse, by header name or number (JSON lines: a member name); "
                  "repeat it or give a comma list to parse several joined with a blank "
                  "(default: the only column, else the one named like the command)")
      ->allow_extra_args(false)
      ->multi_option_policy(CLI::MultiOptionPolicy::TakeAll);
  cmd->add_flag("-H,--no-header", c.command.run.noHeader,
                "the CSV/TSV input has no header row; columns go by number");
  // capture_default_str shows the field's current value as the default in the help.
  cmd->add_option("-d,--delimiter", c.command.delimiter,
                  "the field delimiter of CSV input, one character ('\\t' for a tab)")
      ->capture_default_str();
  cmd->add_option("--prefix", c.command.run.prefix,
                  "put TEXT before the names of the parsed columns");
  cmd->add_flag("--drop-input", c.command.run.dropInput,
                "write only the parsed columns (JSON lines: no \"input\" member)");
  cmd->add_option("--fields", c.command.fields,
                  "write only these parsed fields, comma-separated (default: all; not with "
                  "--format jsonl, whose records have one fixed shape)");
  cmd->add_option("--dict", c.dict,
                  "dictionary file (default: $LX_DICTIONARY, else the default dictionary)");
  cmd->add_flag("--allow-damaged", c.command.allowDamaged,
                "use a dictionary that is cut short or damaged (rescue work): its whole records "
                "load, with a warning, where it is refused otherwise");
  cmd->add_option("--threads", c.command.run.threads,
                  "parsing threads (default: the number of cores)")
      ->check(CLI::Range(1, 256));
  cmd->add_option("--on-error", c.command.onError,
                  "what a malformed input record does to the run: fail stops it (exit status 1), "
                  "skip leaves the record out (exit status 3 when any was)")
      ->check(CLI::IsMember({"fail", "skip"}))
      ->capture_default_str();
  cmd->add_option("--rejects", c.command.run.rejects,
                  "write skipped records to FILE (needs --on-error skip)");
  cmd->add_flag("-q,--quiet", c.command.run.quiet, "no progress bar and no summary line");
  cmd->add_flag("--stats", c.command.run.stats,
                "print a summary of the results (result codes, genders, flags, parts) at the end");
  cmd->add_option("--stats-json", c.command.run.statsJson, "write that summary as JSON to FILE");
  return cmd;
}

// The kind's options from the layer's table: a flag for each flag option, a
// value for the others; what the user gave, checked against the table when the
// command runs (exit status 2 for a value the table refuses).
struct KindOptions {
  // Empty when no --preset was given.
  std::string preset;
  // CLI11 holds references to these bools and optionals, so the vectors must never reallocate
  // after an option is bound; AddKindOptions reserves one slot per spec for this reason.
  std::vector<std::pair<const lxfront::OptionSpec*, bool>> flags;  // given or not
  // nullopt means not given, so the table's default stays in force.
  std::vector<std::pair<const lxfront::OptionSpec*, std::optional<std::string>>> values;
};

// Turns an option name such as "ignore_case" into "--ignore-case".
std::string FlagName(std::string_view name) {
  std::string flag = "--" + std::string(name);
  std::replace(flag.begin(), flag.end(), '_', '-');
  return flag;
}

void AddKindOptions(CLI::App* cmd, lxfront::Kind kind, KindOptions& o) {
  const std::vector<const lxfront::OptionSpec*> specs = lxfront::OptionsOf(kind);
  o.flags.reserve(specs.size());
  o.values.reserve(specs.size());
  std::string presets;
  // The preset list for the help is built from this kind's presets only; --preset exists only when
  // there is at least one.
  for (const lxfront::Preset& p : lxfront::Presets())
    if (p.kind == kind)
      presets += (presets.empty() ? "" : ", ") + std::string(p.name) + ": " + std::string(p.help);
  if (!presets.empty())
    cmd->add_option("--preset", o.preset,
                    "set options as a kind of input needs them; the options given as well "
                    "override it (" +
                        presets + ")");
  for (const lxfront::OptionSpec* spec : specs) {
    const std::string flag = FlagName(spec->name);
    const std::string help(spec->help);
    if (spec->type == lxfront::OptionType::Flag) {
      o.flags.emplace_back(spec, false);
      cmd->add_flag(flag, o.flags.back().second, help);
      continue;
    }
    o.values.emplace_back(spec, std::nullopt);
    CLI::Option* opt = cmd->add_option(flag, o.values.back().second, help);
    if (spec->type == lxfront::OptionType::Choice) {
      std::string choices;
      for (std::string_view c : spec->choices)
        choices += (choices.empty() ? "" : ",") + std::string(c);
      // A choice option shows its allowed values in the help, for example "{a,b}".
      opt->type_name("{" + choices + "}");
    }
    // This default is only shown in the help; the bound value stays nullopt unless the user gives
    // one.
    opt->default_str(std::string(spec->defaultValue));
  }
}

// The settings the user asked for; false, with the reason on err, when the
// table refuses one.
bool ReadSettings(const KindOptions& o, lxfront::Settings& settings, std::ostream& err) {
  // The preset is applied first, then the flags, then the values, so explicit options override the
  // preset; the first refusal stops the rest. Only refused values get the option name in front; a
  // refused preset or flag is reported as the table words it.
  std::string why;
  if (!o.preset.empty()) why = settings.ApplyPreset(o.preset);
  for (const auto& [spec, on] : o.flags)
    if (why.empty() && on) why = settings.SetFlag(spec->name, true);
  for (const auto& [spec, value] : o.values)
    if (why.empty() && value) {
      why = settings.Set(spec->name, *value);
      if (!why.empty()) why = FlagName(spec->name) + ": " + why;
    }
  if (why.empty()) return true;
  err << "lx: " << why << "\n";
  return false;
}

void OnRun(CLI::App* cmd, lxfront::Kind kind, std::shared_ptr<CommonOptions> c,
           std::shared_ptr<KindOptions> k, std::function<int()>& action, std::ostream& out,
           std::ostream& err) {
  // CLI11 calls this when the subcommand is parsed; it only records the action, so nothing runs
  // during parsing. The shared_ptrs are copied into the action, while out and err are held by
  // reference and must outlive it.
  cmd->callback([=, &action, &out, &err] {
    action = [=, &out, &err] {
      lxfront::Settings settings;
      // A refused setting ends the run with the usage exit status before any dictionary is looked
      // for.
      if (!ReadSettings(*k, settings, err)) return kExitUsage;
      std::string dict;
      // A dictionary that cannot be found is a failed run, not a usage error.
      try {
        dict = FindDictionary(c->dict);
      } catch (const std::exception& e) {
        err << "lx: " << lx::TerminalSafe(e.what()) << "\n";
        return kExitFailed;
      }
      return lxfront::RunCommand(kind, dict, settings, c->command, out, err);
    };
  });
}

}  // namespace

void AddParseCommands(CLI::App& app, std::function<int()>& action, std::ostream& out,
                      std::ostream& err) {
  for (lxfront::Kind kind : lxfront::kKinds) {
    // Each kind gets its own pair of option structs, so no two commands share option values.
    auto c = std::make_shared<CommonOptions>();
    auto k = std::make_shared<KindOptions>();
    CLI::App* cmd = AddCommon(app, std::string(lxfront::KindName(kind)),
                              std::string(lxfront::KindHelp(kind)), *c);
    AddKindOptions(cmd, kind, *k);
    // Every command takes --explain, so that one without a trace refuses it
    // saying which have one; only those show it in their help.
    CLI::Option* explain = cmd->add_flag(
        "--explain", c->command.explain,
        "JSON lines: a \"trace\" member with each word's dictionary look-up and the field and "
        "rule that placed it (docs/OUTPUT.md)");
    // An empty group hides the option from the help while it is still accepted on the command
    // line.
    if (!lxfront::Explains(kind)) explain->group("");
    OnRun(cmd, kind, c, k, action, out, err);
  }
}

}  // namespace lxtool
