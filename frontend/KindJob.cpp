/*
 * Wraps a parser set that holds a single kind's parser as a ParseJob. Parse, EngineText and
 * FindFlags hand the kind to the set and return what it produced. Json writes each column by a
 * code worked out once in the constructor; names get their own nested shape instead. Count adds
 * each kind's --stats entries. MakeJobKind packages a kind's columns and header names with a
 * factory that gives each new job the first loaded job, so their sets share look-ups.
 */
#include "KindJob.h"

#include <algorithm>
#include <charconv>
#include <span>
#include <string>
#include <vector>

#include "LxUtils.h"
#include "NameTrace.h"
#include "ParserSet.h"

namespace lxfront {

namespace {

// One thread's parsers of one kind: the layer's parser set with only that
// kind's parser, and what lx writes beyond the columns (JSON shapes, --stats).
class KindJob : public ParseJob {
 public:
  KindJob(const std::string& dict, Kind kind, const Settings& settings, const KindJob* loaded,
          bool explain)
      : kind_(kind),
        set_(dict, settings, std::span<const Kind>(&kind_, 1), loaded ? &loaded->set_ : nullptr),
        explain_(explain && Explains(kind)) {
    // The trace is a member of the job, so the name parser records into storage owned by the job.
    // For kinds that Explains refuses, explain_ is false and the parser is left untraced.
    if (explain_) set_.Slots().name->Trace = &trace_;
    // The code for each column is fixed once here, in column order. Boolean is checked before
    // blankIsEmpty; every other column is plain text.
    for (const Column& c : set_.Columns(kind))
      json_.push_back(c.json == JsonType::Boolean ? kJsonBool
                      : c.blankIsEmpty            ? kJsonBlankIsEmpty
                                                  : kJsonText);
  }
  const std::vector<std::string_view>& Parse(std::string_view text) override {
    return set_.Parse(kind_, text);
  }
  std::uint8_t EngineText(std::string_view utf8, std::string& out) override {
    return set_.ToEngine(kind_, utf8, out);
  }
  Flags FindFlags() override {
    set_.FindFlags(kind_);
    return {&set_.Cut(), &set_.Unplaced(), set_.InputCut(), set_.ZipZeroRestored()};
  }
  void Json(JsonObject& json, const std::vector<JsonKey>& keys,
            const std::vector<std::string_view>& values) override {
    if (kind_ == Kind::Name) return NameJson(json, values);
    // Only the columns present in all three lists are written, so a short values vector is never
    // read past its end.
    const std::size_t n = std::min({keys.size(), values.size(), json_.size()});
    for (std::size_t i = 0; i < n; ++i) {
      switch (json_[i]) {
        case kJsonText:
          json.Text(keys[i], values[i]);
          break;
        case kJsonBlankIsEmpty:
          // A one-blank field, as the address columns give, becomes empty text: " " is written as
          // "".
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
      case Kind::Name: {
        // Only name record 1 feeds the stats, even when the line held several names.
        const lx::TLxNameRec& r = set_.NameParser().Name(1);
        stats.Add("result", NameResultName(r.NameResult));
        stats.Add("gender", std::string_view(&r.Gender, 1));
        break;
      }
      case Kind::Address: {
        const lx::TLxAddressParser& p = set_.AddressParser();
        // A unit counts once, whether its value, its designator or both are non-blank after
        // trimming.
        if (!lx::Trim(p.UnitValue).empty() || !lx::Trim(p.UnitDesignator).empty())
          stats.Add("parts", "unit");
        if (!lx::Trim(p.Box).empty()) stats.Add("parts", "box");
        if (!lx::Trim(p.Route).empty()) stats.Add("parts", "route");
        if (!lx::Trim(p.StreetName).empty()) stats.Add("parts", "street_name");
        break;
      }
      case Kind::City:
        stats.Add("zip_ok", set_.CityParser().ZipOk ? "true" : "false");
        break;
      case Kind::CanadianCity:
        stats.Add("postal_code",
                  lx::Trim(set_.CanadianParser().PostalCode).empty() ? "absent" : "present");
        break;
      case Kind::Case:
        break;
    }
  }

 private:
  // Every parsed name goes into "names", whether or not --all-names widens the columns.
  void NameJson(JsonObject& json, const std::vector<std::string_view>& values) {
    constexpr std::size_t kFields = kNameFieldCount;
    static const std::vector<JsonKey> kKeys(std::begin(kNameFields), std::end(kNameFields));
    static const JsonKey kNames("names"), kNameCount("name_count"),
        kCompound("compound_salutation");
    json.BeginArray(kNames);
    // The count comes from the set, not from the columns, so names after the first are listed even
    // without --all-names.
    const int count = set_.NameCount();
    const bool allNames = set_.Slots().allNames;
    for (int n = 1; n <= count; ++n) {
      // Name 1 is in values, and so are the others with --all-names.
      const std::string_view* fields = values.data();
      if (n > 1 && allNames) {
        // Name 1 fills values[0..12], name_count is at 13 and compound_salutation at 14. With 13
        // fields, name 2 therefore starts at 15 (13 + 2 + 0) and name 3 at 28.
        fields += kFields + 2 + static_cast<std::size_t>(n - 2) * kFields;
      } else if (n > 1) {
        // Without --all-names, the set copies name n's fields into fields_, which is reused for
        // each name.
        set_.NameFields(n, fields_);
        fields = fields_.data();
      }
      json.BeginObject();
      for (std::size_t f = 0; f < kFields; ++f) {
        if (f == kGenderLevelField) {
          // An empty level, or one whose first character is not a digit, is written as 9; "3" is
          // written as 3.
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
    if (explain_) TraceJson(json);
  }

  // --explain: each word of the cleaned line with the look-up that matched it
  // and the field, name and rule that placed it, as the trace's table has them.
  void TraceJson(JsonObject& json) {
    static const JsonKey kTrace(kTraceName);
    static const std::vector<JsonKey> kKeys = [] {
      std::vector<JsonKey> keys;
      for (const TraceMember& m : NameTraceMembers()) keys.emplace_back(m.name);
      return keys;
    }();
    const std::span<const TraceMember> members = NameTraceMembers();
    json.BeginArray(kTrace);
    for (int i = 0; i < trace_.Count(); ++i) {
      const lx::TLxNameTraceWord& w = trace_.Word(i);
      json.BeginObject();
      for (std::size_t m = 0; m < members.size(); ++m) {
        switch (members[m].type) {
          case TraceType::Text:
            json.Text(kKeys[m], members[m].text(w));
            break;
          case TraceType::Number:
            json.Number(kKeys[m], members[m].number(w));
            break;
          case TraceType::Numbers:
            json.Raw(kKeys[m], NumbersJson(members[m].numbers(w)));
            break;
        }
      }
      json.EndObject();
    }
    json.EndArray();
  }

  std::string_view NumbersJson(std::span<const std::int16_t> numbers) {
    // numbers_ is the buffer, so the returned view is overwritten by the next call.
    numbers_.assign(1, '[');
    char digits[8];
    for (std::int16_t n : numbers) {
      // A size above 1 means a number already follows '['. So {3, -1} gives [3,-1], and an empty
      // span gives [].
      if (numbers_.size() > 1) numbers_ += ',';
      numbers_.append(digits, std::to_chars(digits, digits + sizeof digits, n).ptr);
    }
    numbers_ += ']';
    return numbers_;
  }

  enum : std::uint8_t { kJsonText, kJsonBlankIsEmpty, kJsonBool };
  Kind kind_;
  ParserSet set_;
  bool explain_ = false;
  lx::TLxNameTrace trace_;
  std::string numbers_;
  std::vector<std::uint8_t> json_;  // how each column is written in JSON
  std::vector<std::string_view> fields_;
};

}  // namespace

// Column names depend on the all_names setting. The lambda captures dictionary and settings by
// value, so jobs can be made after the caller's objects are gone.
JobKind MakeJobKind(Kind kind, const std::string& dictionary, const Settings& settings,
                    bool explain) {
  std::vector<std::string> columns;
  for (const Column& c : Columns(kind, settings.Flag("all_names"))) columns.push_back(c.name);
  std::vector<std::string> names;
  for (std::string_view n : KindColumnNames(kind)) names.emplace_back(n);
  return JobKind{std::string(KindName(kind)), std::move(columns),
                 [dictionary, kind, settings, explain](const ParseJob* loaded) {
                   // dynamic_cast yields null when loaded is null or not a KindJob, and the new
                   // set then has no set to share.
                   return std::make_unique<KindJob>(dictionary, kind, settings,
                                                    dynamic_cast<const KindJob*>(loaded), explain);
                 },
                 std::move(names)};
}

}  // namespace lxfront
