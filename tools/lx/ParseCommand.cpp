#include "ParseCommand.h"

#include <CLI/CLI.hpp>
#include <algorithm>
#include <array>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <ostream>

#include "Kinds.h"
#include "LxDict.h"
#include "LxEscape.h"
#include "LxUtils.h"
#include "ParseRunner.h"
#include "ParserSet.h"

namespace lxtool {

namespace fs = std::filesystem;

namespace {

// ---- the dictionary -----------------------------------------------------------------

// --dict, then LX_DICTIONARY, then the default dictionary beside the program:
// <prefix>/bin/lx finds <prefix>/share/lexorin/default.dct, both in the build
// tree and once installed.
std::string FindDictionary(const std::string& given) {
  if (!given.empty()) return given;
  if (const char* env = std::getenv("LX_DICTIONARY"); env && *env) return env;
  std::error_code ec;
  const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
  if (!ec) {
    const fs::path candidate =
        exe.parent_path().parent_path() / "share" / "lexorin" / "default.dct";
    if (fs::exists(candidate, ec)) return candidate.string();
  }
#ifdef LX_INSTALLED_DICTIONARY
  if (fs::exists(LX_INSTALLED_DICTIONARY, ec)) return LX_INSTALLED_DICTIONARY;
#endif
  throw std::runtime_error(
      "no dictionary found: give one with --dict FILE or the LX_DICTIONARY variable");
}

// Refuses what is no dictionary, or a damaged one, before any parser loads it;
// with --allow-damaged a damaged file is used for rescue work, with a warning.
void CheckDictionaryFile(const std::string& path, bool allowDamaged, std::ostream& err) {
  std::error_code ec;
  if (!fs::is_regular_file(path, ec))
    throw std::runtime_error("dictionary \"" + path + "\" does not exist or is not a file");
  const lx::TLxDictVerdict verdict = lx::RequireSoundDictionary(
      path, allowDamaged ? lx::TLxDamaged::Allow : lx::TLxDamaged::Refuse);
  if (!verdict.Sound())
    err << "lx: warning: " << lx::TerminalSafe(lx::DamageMessage(path, verdict.Faults.front()))
        << "; used as it is (--allow-damaged)\n";
}

// One thread's parsers of one kind: the layer's parser set with only that
// kind's parser, and what lx writes beyond the columns (JSON shapes, --stats).
class KindJob : public ParseJob {
 public:
  KindJob(const std::string& dict, lxfront::Kind kind, const lxfront::Settings& settings,
          const KindJob* loaded)
      : kind_(kind),
        set_(dict, settings, std::span<const lxfront::Kind>(&kind_, 1),
             loaded ? &loaded->set_ : nullptr) {
    for (const lxfront::Column& c : set_.Columns(kind))
      json_.push_back(c.json == lxfront::JsonType::Boolean ? kJsonBool
                      : c.blankIsEmpty                     ? kJsonBlankIsEmpty
                                                           : kJsonText);
  }
  const std::vector<std::string_view>& Parse(std::string_view text) override {
    return set_.Parse(kind_, text);
  }
  Flags FindFlags() override {
    set_.FindFlags(kind_);
    return {&set_.Cut(), &set_.Unplaced()};
  }
  void Json(JsonObject& json, const std::vector<JsonKey>& keys,
            const std::vector<std::string_view>& values) override {
    if (kind_ == lxfront::Kind::Name) return NameJson(json, values);
    const std::size_t n = std::min({keys.size(), values.size(), json_.size()});
    for (std::size_t i = 0; i < n; ++i) {
      switch (json_[i]) {
        case kJsonText:
          json.Text(keys[i], values[i]);
          break;
        case kJsonBlankIsEmpty:
          json.Text(keys[i], values[i] == " " ? std::string_view() : values[i]);
          break;
        case kJsonBool:
          json.Bool(keys[i], values[i] == "true");
          break;
      }
    }
  }
  void Count(RunStats& stats) override {
    switch (kind_) {
      case lxfront::Kind::Name: {
        const lx::TLxNameRec& r = set_.NameParser().Name(1);
        stats.Add("result", lxfront::NameResultName(r.NameResult));
        stats.Add("gender", std::string_view(&r.Gender, 1));
        break;
      }
      case lxfront::Kind::Address: {
        const lx::TLxAddressParser& p = set_.AddressParser();
        if (!lx::Trim(p.UnitValue).empty() || !lx::Trim(p.UnitDesignator).empty())
          stats.Add("parts", "unit");
        if (!lx::Trim(p.Box).empty()) stats.Add("parts", "box");
        if (!lx::Trim(p.Route).empty()) stats.Add("parts", "route");
        if (!lx::Trim(p.StreetName).empty()) stats.Add("parts", "street_name");
        break;
      }
      case lxfront::Kind::City:
        stats.Add("zip_ok", set_.CityParser().ZipOk ? "true" : "false");
        break;
      case lxfront::Kind::CanadianCity:
        stats.Add("postal_code",
                  lx::Trim(set_.CanadianParser().PostalCode).empty() ? "absent" : "present");
        break;
      case lxfront::Kind::Case:
        break;
    }
  }

 private:
  // Every parsed name goes into "names", whether or not --all-names widens the columns.
  void NameJson(JsonObject& json, const std::vector<std::string_view>& values) {
    constexpr std::size_t kFields = lxfront::kNameFieldCount;
    static const std::vector<JsonKey> kKeys(std::begin(lxfront::kNameFields),
                                            std::end(lxfront::kNameFields));
    static const JsonKey kNames("names"), kNameCount("name_count"),
        kCompound("compound_salutation");
    json.BeginArray(kNames);
    const int count = set_.NameCount();
    const bool allNames = set_.Slots().allNames;
    for (int n = 1; n <= count; ++n) {
      // Name 1 is in values, and so are the others with --all-names.
      const std::string_view* fields = values.data();
      if (n > 1 && allNames) {
        fields += kFields + 2 + static_cast<std::size_t>(n - 2) * kFields;
      } else if (n > 1) {
        set_.NameFields(n, fields_);
        fields = fields_.data();
      }
      json.BeginObject();
      for (std::size_t f = 0; f < kFields; ++f) {
        if (f == lxfront::kGenderLevelField) {
          const char level = fields[f].empty() ? '9' : fields[f][0];
          json.Number(kKeys[f], level >= '0' && level <= '9' ? level - '0' : 9);
          continue;
        }
        json.Text(kKeys[f], fields[f]);
      }
      json.EndObject();
    }
    json.EndArray();
    json.Number(kNameCount, count);
    json.Text(kCompound, values[kFields + 1]);
  }

  enum : std::uint8_t { kJsonText, kJsonBlankIsEmpty, kJsonBool };
  lxfront::Kind kind_;
  lxfront::ParserSet set_;
  std::vector<std::uint8_t> json_;  // how each column is written in JSON
  std::vector<std::string_view> fields_;
};

// ---- the command line ---------------------------------------------------------------

struct CommonOptions {
  RunOptions run;
  std::string dict;
  bool allowDamaged = false;
  std::string format = "csv";
  std::string onError = "fail";
  std::string fields;
  std::string delimiter = ",";
};

CLI::App* AddCommon(CLI::App& app, const std::string& name, const std::string& what,
                    CommonOptions& c) {
  CLI::App* cmd = app.add_subcommand(name, what);
  cmd->add_option("FILE", c.run.inputs,
                  "input files; none or '-' reads standard input. A .csv/.tsv file (or any file "
                  "with --column) has a header row; .jsonl holds JSON objects; other files hold "
                  "one record per line. A .gz file is read decompressed");
  cmd->add_option("-o,--output", c.run.output,
                  "write to FILE instead of standard output ('-': standard output); .gz "
                  "compresses");
  cmd->add_option("--format", c.format, "output format (docs/OUTPUT.md)")
      ->check(CLI::IsMember({"csv", "tsv", "jsonl", "table"}))
      ->capture_default_str();
  cmd->add_option("--input", c.run.inputFormat, "input format (default: by file name)")
      ->check(CLI::IsMember({"lines", "csv", "tsv", "jsonl"}));
  cmd->add_option("--column", c.run.columns,
                  "the column to parse, by header name or number (JSON lines: a member name); "
                  "repeat it or give a comma list to parse several joined with a blank "
                  "(default: the only column, else the one named like the command)")
      ->allow_extra_args(false)
      ->multi_option_policy(CLI::MultiOptionPolicy::TakeAll);
  cmd->add_flag("-H,--no-header", c.run.noHeader,
                "the CSV/TSV input has no header row; columns go by number");
  cmd->add_option("-d,--delimiter", c.delimiter,
                  "the field delimiter of CSV input, one character ('\\t' for a tab)")
      ->capture_default_str();
  cmd->add_option("--prefix", c.run.prefix, "put TEXT before the names of the parsed columns");
  cmd->add_flag("--drop-input", c.run.dropInput, "write only the parsed columns");
  cmd->add_option("--fields", c.fields,
                  "write only these parsed fields, comma-separated (default: all; not with "
                  "--format jsonl, whose records have one fixed shape)");
  cmd->add_option("--dict", c.dict,
                  "dictionary file (default: $LX_DICTIONARY, else the default dictionary)");
  cmd->add_flag("--allow-damaged", c.allowDamaged,
                "use a dictionary that is cut short or damaged (rescue work): its whole records "
                "load, with a warning, where it is refused otherwise");
  cmd->add_option("--threads", c.run.threads, "parsing threads (default: the number of cores)")
      ->check(CLI::Range(1, 256));
  cmd->add_option("--on-error", c.onError,
                  "what a malformed input record does to the run: fail stops it (exit status 1), "
                  "skip leaves the record out (exit status 3 when any was)")
      ->check(CLI::IsMember({"fail", "skip"}))
      ->capture_default_str();
  cmd->add_option("--rejects", c.run.rejects,
                  "write skipped records to FILE (needs --on-error skip)");
  cmd->add_flag("-q,--quiet", c.run.quiet, "no progress bar and no summary line");
  cmd->add_flag("--stats", c.run.stats,
                "print a summary of the results (result codes, genders, flags, parts) at the end");
  cmd->add_option("--stats-json", c.run.statsJson, "write that summary as JSON to FILE");
  return cmd;
}

OutputFormat ToFormat(const std::string& f) {
  if (f == "tsv") return OutputFormat::Tsv;
  if (f == "jsonl") return OutputFormat::Jsonl;
  if (f == "table") return OutputFormat::Table;
  return OutputFormat::Csv;
}

// The kind's options from the layer's table: a flag for each flag option, a
// value for the others; what the user gave, checked against the table when the
// command runs (exit status 2 for a value the table refuses).
struct KindOptions {
  std::string preset;
  std::vector<std::pair<const lxfront::OptionSpec*, bool>> flags;  // given or not
  std::vector<std::pair<const lxfront::OptionSpec*, std::optional<std::string>>> values;
};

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
      opt->type_name("{" + choices + "}");
    }
    opt->default_str(std::string(spec->defaultValue));
  }
}

// The settings the user asked for; false, with the reason on err, when the
// table refuses one.
bool ReadSettings(const KindOptions& o, lxfront::Settings& settings, std::ostream& err) {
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
  cmd->callback([=, &action, &out, &err] {
    action = [=, &out, &err] {
      RunOptions run = c->run;
      run.format = ToFormat(c->format);
      run.failOnError = c->onError == "fail";
      if (!c->fields.empty()) run.fields = SplitCommas({c->fields});
      lxfront::Settings settings;
      if (!ReadSettings(*k, settings, err)) return kExitUsage;
      if (!run.rejects.empty() && run.failOnError) {
        err << "lx: --rejects needs --on-error skip (with --on-error fail no record is "
               "skipped)\n";
        return kExitUsage;
      }
      if (!run.fields.empty() && run.format == OutputFormat::Jsonl) {
        err << "lx: --fields selects columns of csv, tsv and table output; JSON lines have one "
               "fixed shape (docs/OUTPUT.md)\n";
        return kExitUsage;
      }
      const std::string d = c->delimiter == "\\t" || c->delimiter == "tab" ? "\t" : c->delimiter;
      if (d.size() != 1 || d == "\"" || d == "\n" || d == "\r") {
        err << "lx: --delimiter must be one character other than a quote or a line break, not \""
            << c->delimiter << "\"\n";
        return kExitUsage;
      }
      run.delimiter = d[0];
      std::string dict;
      try {
        dict = FindDictionary(c->dict);
        CheckDictionaryFile(dict, c->allowDamaged, err);
      } catch (const std::exception& e) {
        err << "lx: " << lx::TerminalSafe(e.what()) << "\n";
        return kExitFailed;
      }
      std::vector<std::string> columns;
      for (const lxfront::Column& col : lxfront::Columns(kind, settings.Flag("all_names")))
        columns.push_back(col.name);
      std::vector<std::string> names;
      for (std::string_view n : lxfront::KindColumnNames(kind)) names.emplace_back(n);
      const JobKind job{std::string(lxfront::KindName(kind)), std::move(columns),
                        [dict, kind, settings](const ParseJob* loaded) {
                          return std::make_unique<KindJob>(dict, kind, settings,
                                                           dynamic_cast<const KindJob*>(loaded));
                        },
                        std::move(names)};
      return RunParse(job, run, out, err);
    };
  });
}

}  // namespace

void AddParseCommands(CLI::App& app, std::function<int()>& action, std::ostream& out,
                      std::ostream& err) {
  for (lxfront::Kind kind : lxfront::kKinds) {
    auto c = std::make_shared<CommonOptions>();
    auto k = std::make_shared<KindOptions>();
    CLI::App* cmd = AddCommon(app, std::string(lxfront::KindName(kind)),
                              std::string(lxfront::KindHelp(kind)), *c);
    AddKindOptions(cmd, kind, *k);
    OnRun(cmd, kind, c, k, action, out, err);
  }
}

}  // namespace lxtool
