#include "ParseCommand.h"

#include <CLI/CLI.hpp>
#include <array>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <ostream>

#include "LxAddr.h"
#include "LxCanadianCity.h"
#include "LxCase.h"
#include "LxCitySt.h"
#include "LxCodePage.h"
#include "LxDict.h"
#include "LxName.h"
#include "LxUtils.h"
#include "ParseRunner.h"
#include "ResultColumns.h"
#include "TextCodec.h"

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

// Refuses what is no dictionary before any parser loads it, and warns when the
// file ends inside a record (the parsers read the whole records before it).
void CheckDictionaryFile(const std::string& path, std::ostream& err) {
  std::error_code ec;
  if (!fs::is_regular_file(path, ec))
    throw std::runtime_error("dictionary \"" + path + "\" does not exist or is not a file");
  lx::TLxDictReader reader(path);
  reader.ReadHeader();
  // Records have one size, so the file's size tells without reading them.
  if (reader.TrailingBytes() > 0) {
    const std::uintmax_t size = fs::file_size(path);
    err << "lx: warning: "
        << lx::TruncatedMessage(path, (size - lx::kDictHeaderSize) / lx::kDictRecordSize) << "\n";
  }
}

void Assign(std::vector<std::string_view>& values, std::initializer_list<std::string_view> parts) {
  values.assign(parts.begin(), parts.end());
}

std::string_view Char(const char& c) {
  return {&c, 1};
}

// ---- names --------------------------------------------------------------------------

struct NameOptions {
  std::string order = "natural";
  bool firms = false, compoundNames = false, compoundInitials = false, noGenderByPrefix = false,
       commaReverse = false, allNames = false;
  std::string primary = "prefix-last", secondary = "first", error = "fullname";
  std::optional<std::string> prefix, suffix, text;
};

class NameJob : public ParseJob {
 public:
  NameJob(const std::string& dict, lx::TLxRules rules, const NameOptions& o, const NameJob* loaded)
      : p_(dict, loaded ? &loaded->p_ : nullptr), all_(o.allNames) {
    p_.Rules = rules;
    p_.NameType = kNameOrders.at(o.order);
    p_.CheckFirms = o.firms;
    p_.CheckCompoundNames = o.compoundNames;
    p_.CompoundInitials = o.compoundInitials;
    p_.GenderByPrefix = !o.noGenderByPrefix;
    p_.CommaReverse = o.commaReverse;
    p_.PrimarySalutation = kSalutationTypes.at(o.primary);
    p_.SecondarySalutation = kSalutationTypes.at(o.secondary);
    p_.SalutationError = kSalutationErrors.at(o.error);
    if (o.prefix) p_.SalutationPrefix = *o.prefix;
    if (o.suffix) p_.SalutationSuffix = o.suffix->empty() ? '\0' : (*o.suffix)[0];
    if (o.text) p_.SalutationText = *o.text;
  }
  void Parse(std::string_view text) override { p_.SetInput(text); }
  void Values(std::vector<std::string_view>& v) override {
    v.clear();
    AddName(v, 1);
    count_ = static_cast<char>('0' + p_.NameCount());
    v.push_back(Char(count_));
    compound_ = p_.CompoundSalutation();
    v.push_back(compound_);
    if (all_)
      for (int n = 2; n <= lx::TLxNameParser::kMaxNames; ++n) AddName(v, n);
  }
  // Every parsed name goes into "names", whether or not --all-names widens the columns.
  // Name 1 is in values already, and so are the others with --all-names.
  void Json(JsonObject& json, const std::vector<JsonKey>&,
            const std::vector<std::string_view>& values) override {
    constexpr std::size_t kFields = kNameFieldCount;
    static const std::vector<JsonKey> kKeys(std::begin(kNameFields), std::end(kNameFields));
    static const JsonKey kNames("names"), kNameCount("name_count"),
        kCompound("compound_salutation");
    json.BeginArray(kNames);
    for (int n = 1; n <= p_.NameCount(); ++n) {
      const std::string_view* fields = values.data();
      if (n > 1 && all_) {
        fields += kFields + 2 + (n - 2) * kFields;
      } else if (n > 1) {
        record_.clear();
        AddName(record_, n);
        fields = record_.data();
      }
      json.BeginObject();
      for (std::size_t f = 0; f < kFields; ++f) {
        if (f == kGenderLevelField) {
          const char level = fields[f].empty() ? '9' : fields[f][0];
          json.Number(kKeys[f], level >= '0' && level <= '9' ? level - '0' : 9);
          continue;
        }
        json.Text(kKeys[f], fields[f]);
      }
      json.EndObject();
    }
    json.EndArray();
    json.Number(kNameCount, p_.NameCount());
    json.Text(kCompound, values[kFields + 1]);
  }
  std::string_view CleanInput() const override { return p_.GetCleanInput(); }
  void Count(RunStats& stats) override {
    const lx::TLxNameRec& r = p_.Name(1);
    stats.Add("result", NameResultName(r.NameResult));
    stats.Add("gender", Char(r.Gender));
  }

 private:
  // Appends name n's thirteen fields; the computed ones are kept in the job.
  void AddName(std::vector<std::string_view>& v, int n) {
    const lx::TLxNameRec& r = p_.Name(n);
    const std::size_t k = static_cast<std::size_t>(n - 1);
    if (n <= p_.NameCount()) {
      p_.FullName(n, full_[k]);
      p_.Salutation(n, salutation_[k]);
    } else {
      full_[k].clear();
      salutation_[k].clear();
    }
    v.insert(v.end(), {r.Prefix.view(), r.First.view(), r.Middle.view(), r.Last.view(),
                       r.Suffix.view(), r.ProfTitle.view(), r.CareOf.view(), Char(r.Gender),
                       Char(r.GenderLevel), NameResultName(r.NameResult), full_[k].view(),
                       salutation_[k].view(), r.Nickname.view()});
  }
  lx::TLxNameParser p_;
  bool all_;
  char count_ = '0';
  lx::Str255 compound_;
  std::array<lx::Str255, lx::TLxNameParser::kMaxNames> full_, salutation_;
  std::vector<std::string_view> record_;
};

// ---- addresses ----------------------------------------------------------------------

struct AddressOptions {
  bool noHouseRightJustify = false, houseLeadingZeros = false, noStdSuffix = false,
       noStdStreet = false, noHouseSuffixToUnit = false, unitRightJustify = false,
       unitFilterSpecial = false, checkHyphen = false, longMatchCode = false, complex = false,
       trim = false, walkOddEven = false;
};

class AddressJob : public ParseJob {
 public:
  AddressJob(const std::string& dict, lx::TLxRules rules, const AddressOptions& o,
             const AddressJob* loaded)
      : p_(dict, loaded ? &loaded->p_ : nullptr), o_(o) {
    p_.Rules = rules;
    p_.HouseRightJustify = !o.noHouseRightJustify;
    p_.HouseLeadingZeros = o.houseLeadingZeros;
    p_.StdStreetSuffix = !o.noStdSuffix;
    p_.StdStreetName = !o.noStdStreet;
    p_.HouseSuffixToUnit = !o.noHouseSuffixToUnit;
    p_.UnitRightJustify = o.unitRightJustify;
    p_.UnitFilterSpecial = o.unitFilterSpecial;
    p_.CheckHyphen = o.checkHyphen;
    p_.ShortMatchCode = !o.longMatchCode;
    p_.ComplexAddress = o.complex;
  }
  void Parse(std::string_view text) override { p_.SetInput(text); }
  void Values(std::vector<std::string_view>& v) override {
    auto padded = [&](std::string_view s) { return o_.trim ? lx::Trim(s) : s; };
    matchCode_ = p_.MatchCode();
    walkKey_ = p_.WalkKey(o_.walkOddEven ? 1 : 0);
    Assign(v, {padded(p_.HousePrefix), padded(p_.HouseNumber),
               padded(std::string_view(&p_.HouseSuffix, 1)), p_.Fraction, p_.PreDir, p_.StreetName,
               p_.StreetSuffix, p_.PostDir, p_.UnitDesignator, padded(p_.UnitValue), padded(p_.Box),
               padded(p_.Route), padded(std::string_view(&p_.OddEven, 1)), matchCode_, walkKey_});
  }
  // A one-character field with nothing in it is "", not a blank.
  void Json(JsonObject& json, const std::vector<JsonKey>& keys,
            const std::vector<std::string_view>& values) override {
    for (std::size_t i = 0; i < keys.size() && i < values.size(); ++i)
      json.Text(keys[i], values[i] == " " ? std::string_view() : values[i]);
  }
  std::string_view CleanInput() const override { return p_.GetCleanInput(); }
  std::vector<std::pair<std::string, std::string>> StandardForms() const override {
    return AddressStandardForms(p_);
  }
  void Count(RunStats& stats) override {
    if (!lx::Trim(p_.UnitValue).empty() || !lx::Trim(p_.UnitDesignator).empty())
      stats.Add("parts", "unit");
    if (!lx::Trim(p_.Box).empty()) stats.Add("parts", "box");
    if (!lx::Trim(p_.Route).empty()) stats.Add("parts", "route");
    if (!lx::Trim(p_.StreetName).empty()) stats.Add("parts", "street_name");
  }

 private:
  lx::TLxAddressParser p_;
  AddressOptions o_;
  lx::TLxAddrKey matchCode_, walkKey_;
};

// ---- city lines ---------------------------------------------------------------------

class CityJob : public ParseJob {
 public:
  CityJob(const std::string& dict, lx::TLxRules rules, const CityJob* loaded)
      : p_(dict, loaded ? &loaded->p_ : nullptr) {
    p_.Rules = rules;
  }
  void Parse(std::string_view text) override { p_.SetInput(text); }
  void Values(std::vector<std::string_view>& v) override {
    scf_ = p_.GetScf();
    Assign(v, {p_.City, p_.StateAbbr, p_.StateName, p_.Zip, p_.Zip4, scf_, p_.Fips,
               p_.ZipOk ? "true" : "false"});
  }
  void Json(JsonObject& json, const std::vector<JsonKey>& keys,
            const std::vector<std::string_view>& values) override {
    for (std::size_t i = 0; i + 1 < keys.size(); ++i) json.Text(keys[i], values[i]);
    json.Bool(keys.back(), p_.ZipOk);
  }
  std::string_view CleanInput() const override { return p_.GetCleanInput(); }
  void Count(RunStats& stats) override { stats.Add("zip_ok", p_.ZipOk ? "true" : "false"); }

 private:
  lx::TLxCityStParser p_;
  lx::ShortString<3> scf_;
};

class CanadianCityJob : public ParseJob {
 public:
  CanadianCityJob(const std::string& dict, lx::TLxRules rules) : p_(dict) { p_.Rules = rules; }
  void Parse(std::string_view text) override { p_.SetInput(text); }
  void Values(std::vector<std::string_view>& v) override {
    Assign(v, {p_.City, p_.ProvAbbr, p_.ProvName, p_.PostalCode});
  }
  std::string_view CleanInput() const override { return p_.GetCleanInput(); }
  void Count(RunStats& stats) override {
    stats.Add("postal_code", lx::Trim(p_.PostalCode).empty() ? "absent" : "present");
  }

 private:
  lx::TLxCanadianCityParser p_;
};

// ---- case ---------------------------------------------------------------------------

struct CaseOptions {
  bool noLastNames = false, states = false;
};

class CaseJob : public ParseJob {
 public:
  CaseJob(const std::string& dict, lx::TLxRules rules, const CaseOptions& o, const CaseJob* loaded)
      : p_(dict, loaded ? &loaded->p_ : nullptr), states_(o.states) {
    p_.Rules = rules;
    p_.LastNameOption = o.noLastNames ? 0 : 1;
  }
  void Parse(std::string_view text) override { cased_ = p_.ConvertCase(text, states_ ? 1 : 0); }
  void Values(std::vector<std::string_view>& v) override { Assign(v, {cased_}); }

 private:
  lx::TLxCaser p_;
  bool states_;
  lx::Str255 cased_;
};

// ---- the command line ---------------------------------------------------------------

struct CommonOptions {
  RunOptions run;
  std::string dict;
  std::string format = "csv";
  std::string onError = "fail";
  std::string fields;
  std::string delimiter = ",";
  bool strict = false;
};

std::vector<std::string> SplitCommas(const std::string& s) {
  std::vector<std::string> parts;
  std::size_t start = 0;
  while (start <= s.size() && !s.empty()) {
    const std::size_t comma = s.find(',', start);
    parts.push_back(
        s.substr(start, comma == std::string::npos ? std::string::npos : comma - start));
    if (comma == std::string::npos) break;
    start = comma + 1;
  }
  return parts;
}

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
  cmd->add_flag("--strict", c.strict,
                "apply only the library's strict rules (default: the extended rules of "
                "docs/RULES.md, which parse real lists better)");
  return cmd;
}

OutputFormat ToFormat(const std::string& f) {
  if (f == "tsv") return OutputFormat::Tsv;
  if (f == "jsonl") return OutputFormat::Jsonl;
  if (f == "table") return OutputFormat::Table;
  return OutputFormat::Csv;
}

template <typename MakeKind>
void OnRun(CLI::App* cmd, std::shared_ptr<CommonOptions> c, std::function<int()>& action,
           std::ostream& out, std::ostream& err, MakeKind makeKind) {
  cmd->callback([=, &action, &out, &err] {
    action = [=, &out, &err] {
      RunOptions run = c->run;
      run.format = ToFormat(c->format);
      run.failOnError = c->onError == "fail";
      run.fields = SplitCommas(c->fields);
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
        CheckDictionaryFile(dict, err);
      } catch (const std::exception& e) {
        err << "lx: " << e.what() << "\n";
        return kExitFailed;
      }
      return RunParse(makeKind(dict, c->strict ? lx::TLxRules::Strict : lx::TLxRules::Extended),
                      run, out, err);
    };
  });
}

template <typename Options>
std::shared_ptr<Options> Shared() {
  return std::make_shared<Options>();
}

}  // namespace

void AddParseCommands(CLI::App& app, std::function<int()>& action, std::ostream& out,
                      std::ostream& err) {
  {
    auto c = Shared<CommonOptions>();
    auto o = Shared<NameOptions>();
    CLI::App* cmd = AddCommon(app, "name", "Parse personal and business name lines.", *c);
    cmd->add_option("--order", o->order, "name order of the lines")
        ->check(CLI::IsMember({"natural", "reverse", "detect"}))
        ->capture_default_str();
    cmd->add_flag("--firms", o->firms, "recognise firms by their firm words");
    cmd->add_flag("--compound-names", o->compoundNames,
                  "split lines holding several names (JOHN AND MARY SMITH)");
    cmd->add_flag("--compound-initials", o->compoundInitials,
                  "split a block of initials (JR) into first and middle initial");
    cmd->add_flag("--no-gender-by-prefix", o->noGenderByPrefix,
                  "do not judge gender from a title such as MR or MRS");
    cmd->add_flag("--comma-reverse", o->commaReverse,
                  "a line with a comma is in reverse order (SMITH, JOHN)");
    cmd->add_flag("--all-names", o->allNames, "write names 2 to 5 too (columns with _2 .. _5)");
    const auto types = CLI::IsMember({"prefix-last", "first", "fullname", "text"});
    cmd->add_option("--salutation-primary", o->primary, "salutation type tried first")
        ->check(types)
        ->capture_default_str();
    cmd->add_option("--salutation-secondary", o->secondary, "salutation type tried next")
        ->check(types)
        ->capture_default_str();
    cmd->add_option("--salutation-error", o->error, "salutation when both types fail")
        ->check(CLI::IsMember({"fullname", "text"}))
        ->capture_default_str();
    cmd->add_option("--salutation-prefix", o->prefix, "word that opens a salutation (DEAR)");
    cmd->add_option("--salutation-suffix", o->suffix, "character that ends a salutation (:)");
    cmd->add_option("--salutation-text", o->text, "the text of the text salutation (FRIEND)");
    OnRun(cmd, c, action, out, err, [o](const std::string& dict, lx::TLxRules rules) {
      ResultColumns r = NameResultColumns(o->allNames);
      return JobKind{"name",
                     std::move(r.columns),
                     [dict, rules, o](const ParseJob* loaded) {
                       return std::make_unique<NameJob>(dict, rules, *o,
                                                        dynamic_cast<const NameJob*>(loaded));
                     },
                     std::move(r.widths),
                     std::move(r.leadIns),
                     {"name", "full_name", "fullname"}};
    });
  }
  {
    auto c = Shared<CommonOptions>();
    auto o = Shared<AddressOptions>();
    CLI::App* cmd = AddCommon(app, "address", "Parse street-address lines.", *c);
    cmd->add_flag("--no-house-right-justify", o->noHouseRightJustify,
                  "leave the house number unpadded");
    cmd->add_flag("--house-leading-zeros", o->houseLeadingZeros,
                  "pad the house number with zeros instead of blanks");
    cmd->add_flag("--no-std-suffix", o->noStdSuffix, "keep the street suffix as written");
    cmd->add_flag("--no-std-street", o->noStdStreet, "keep the street name as written");
    cmd->add_flag("--no-house-suffix-to-unit", o->noHouseSuffixToUnit,
                  "keep a house-number letter as the house suffix, not the unit");
    cmd->add_flag("--unit-right-justify", o->unitRightJustify, "pad the unit value on the left");
    cmd->add_flag("--unit-filter-special", o->unitFilterSpecial,
                  "drop special characters from the unit value");
    cmd->add_flag("--check-hyphen", o->checkHyphen,
                  "take 10-25 as house 25, unit 10 (Queens style)");
    cmd->add_flag("--long-match-code", o->longMatchCode, "write the 74-character match code");
    cmd->add_flag("--complex", o->complex, "lines may hold a box or route and a street");
    cmd->add_flag("--walk-odd-even", o->walkOddEven, "put the odd/even mark into the walk key");
    cmd->add_flag("--trim", o->trim, "trim the padded fields (house number, unit, box, route)");
    OnRun(cmd, c, action, out, err, [o](const std::string& dict, lx::TLxRules rules) {
      ResultColumns r = AddressResultColumns();
      return JobKind{"address", std::move(r.columns),
                     [dict, rules, o](const ParseJob* loaded) {
                       return std::make_unique<AddressJob>(dict, rules, *o,
                                                           dynamic_cast<const AddressJob*>(loaded));
                     },
                     std::move(r.widths), std::move(r.leadIns)};
    });
  }
  {
    auto c = Shared<CommonOptions>();
    CLI::App* cmd = AddCommon(app, "city", "Parse US city lines: city, state and ZIP code.", *c);
    OnRun(cmd, c, action, out, err, [](const std::string& dict, lx::TLxRules rules) {
      ResultColumns r = CityResultColumns();
      return JobKind{"city", std::move(r.columns),
                     [dict, rules](const ParseJob* loaded) {
                       return std::make_unique<CityJob>(dict, rules,
                                                        dynamic_cast<const CityJob*>(loaded));
                     },
                     std::move(r.widths)};
    });
  }
  {
    auto c = Shared<CommonOptions>();
    CLI::App* cmd =
        AddCommon(app, "cancity", "Parse Canadian city lines: city, province and postal code.", *c);
    OnRun(cmd, c, action, out, err, [](const std::string& dict, lx::TLxRules rules) {
      ResultColumns r = CanadianCityResultColumns();
      return JobKind{
          "cancity", std::move(r.columns),
          // The province table is built in: there is nothing to share.
          [dict, rules](const ParseJob*) { return std::make_unique<CanadianCityJob>(dict, rules); },
          std::move(r.widths)};
    });
  }

  {
    auto c = Shared<CommonOptions>();
    auto o = Shared<CaseOptions>();
    CLI::App* cmd = AddCommon(app, "case", "Convert text to proper case.", *c);
    cmd->add_flag("--no-last-names", o->noLastNames, "do not apply the last-name spellings");
    cmd->add_flag("--states", o->states, "upper-case state abbreviations");
    OnRun(cmd, c, action, out, err, [o](const std::string& dict, lx::TLxRules rules) {
      return JobKind{"case", {"cased"}, [dict, rules, o](const ParseJob* loaded) {
                       return std::make_unique<CaseJob>(dict, rules, *o,
                                                        dynamic_cast<const CaseJob*>(loaded));
                     }};
    });
  }
}

}  // namespace lxtool
