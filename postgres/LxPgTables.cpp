#include "LxPgTables.h"

#include <algorithm>
#include <deque>
#include <map>

#include "Dictionary.h"
#include "Kinds.h"
#include "ParserSet.h"
#include "TextCodec.h"

namespace lxpg {

namespace {

lxfront::Kind Front(LxPgKind kind) {
  return static_cast<lxfront::Kind>(kind);
}

static_assert(static_cast<int>(lxfront::Kind::Name) == LXPG_NAME &&
              static_cast<int>(lxfront::Kind::Address) == LXPG_ADDRESS &&
              static_cast<int>(lxfront::Kind::City) == LXPG_CITY &&
              static_cast<int>(lxfront::Kind::CanadianCity) == LXPG_CANADIAN_CITY &&
              static_cast<int>(lxfront::Kind::Case) == LXPG_CASE &&
              lxfront::kKindCount == LXPG_KIND_COUNT);

// The SQL argument that picks a preset; '' for none.
constexpr std::string_view kPreset = "preset";

LxPgType SqlType(lxfront::JsonType type) {
  switch (type) {
    case lxfront::JsonType::Integer:
      return LXPG_INTEGER;
    case lxfront::JsonType::Boolean:
      return LXPG_BOOLEAN;
    case lxfront::JsonType::String:
      break;
  }
  return LXPG_TEXT;
}

// A kind's SQL columns and arguments, made once from the layer's tables. The
// rules are the lexorin.rules setting, not an argument; all_names is what the
// rows of parse_name are.
struct KindTable {
  std::vector<LxPgColumn> columns;
  std::vector<LxPgOption> options;
  std::vector<const lxfront::OptionSpec*> specs;  // by option; null for the preset
  std::vector<const lxfront::Column*> sources;    // by column; null for the ones made here
  std::vector<lxfront::Column> layerColumns;
};

class Tables {
 public:
  Tables() {
    for (lxfront::Kind kind : lxfront::kKinds) Make(kind, tables_[static_cast<int>(kind)]);
  }
  const KindTable& Of(LxPgKind kind) const { return tables_[kind]; }

 private:
  // C strings that live as long as the tables.
  const char* Keep(std::string s) { return strings_.emplace_back(std::move(s)).c_str(); }

  void Make(lxfront::Kind kind, KindTable& t) {
    t.layerColumns = lxfront::Columns(kind);
    if (kind == lxfront::Kind::Name) {
      t.columns.push_back({"name_index", LXPG_INTEGER});
      t.sources.push_back(nullptr);
    }
    for (const lxfront::Column& c : t.layerColumns) {
      t.columns.push_back({Keep(c.name), SqlType(c.json)});
      t.sources.push_back(&c);
    }
    if (kind != lxfront::Kind::Case) {
      t.columns.push_back({"flags", LXPG_TEXT_ARRAY});
      t.sources.push_back(nullptr);
    }

    for (const lxfront::OptionSpec* spec : lxfront::OptionsOf(kind)) {
      if (!spec->kind || spec->name == "all_names") continue;
      std::string choices;
      for (std::string_view c : spec->choices)
        choices += (choices.empty() ? "" : ", ") + std::string(c);
      const LxPgOptionType type = spec->type == lxfront::OptionType::Flag     ? LXPG_OPT_BOOL
                                  : spec->type == lxfront::OptionType::Choice ? LXPG_OPT_CHOICE
                                                                              : LXPG_OPT_TEXT;
      t.options.push_back({Keep(std::string(spec->name)), type,
                           Keep(std::string(spec->defaultValue)), Keep(choices),
                           Keep(std::string(spec->help))});
      t.specs.push_back(spec);
    }
    std::string presets;
    for (const lxfront::Preset& p : lxfront::Presets())
      if (p.kind == kind) presets += (presets.empty() ? "" : ", ") + std::string(p.name);
    if (!presets.empty()) {
      t.options.push_back({Keep(std::string(kPreset)), LXPG_OPT_TEXT, "", Keep(presets),
                           Keep("a named choice of options (" + presets +
                                "); options given with a value other than their default win "
                                "over it")});
      t.specs.push_back(nullptr);
    }
  }

  std::deque<std::string> strings_;
  std::array<KindTable, LXPG_KIND_COUNT> tables_;
};

const Tables& AllTables() {
  static const Tables tables;
  return tables;
}

// An integer column's text: its digits; lx writes a gender level that is no
// digit as 9 (unknown).
std::int64_t IntegerOf(std::string_view text) {
  std::int64_t n = 0;
  for (const char c : text) {
    if (c < '0' || c > '9') return 9;
    n = n * 10 + (c - '0');
  }
  return text.empty() ? 9 : n;
}

std::string AllowedValues(const LxPgOption& option) {
  if (option.type == LXPG_OPT_BOOL) return "allowed values: true, false";
  if (std::string_view(option.name) == kPreset)
    return std::string("allowed values: ") + option.choices + ", or '' for none";
  if (option.type == LXPG_OPT_CHOICE) return std::string("allowed values: ") + option.choices;
  return {};
}

}  // namespace

const std::vector<LxPgColumn>& Columns(LxPgKind kind) {
  return AllTables().Of(kind).columns;
}

const std::vector<LxPgOption>& Options(LxPgKind kind) {
  return AllTables().Of(kind).options;
}

class ParserSet::Impl {
 public:
  Impl(std::string path, bool allowDamaged) : path_(std::move(path)), allowDamaged_(allowDamaged) {}

  bool Loaded(LxPgKind kind) const { return base_[kind] != nullptr; }

  const char* NextWarning() {
    if (warnings_.empty()) return nullptr;
    warning_ = std::move(warnings_.front());
    warnings_.erase(warnings_.begin());
    return warning_.c_str();
  }

  void Parse(LxPgKind kind, bool strict, const LxPgOptionValue* o, std::string_view utf8,
             LxPgResult& result) {
    const KindTable& table = AllTables().Of(kind);
    lxfront::ParserSet& set = SetFor(kind, strict, o, table);
    values_.clear();
    flags_.clear();
    valueText_.clear();
    flagText_.clear();
    used_ = 0;

    const lxfront::Kind k = Front(kind);
    const std::uint8_t textFlags = set.ToEngine(k, utf8, input_);
    const std::vector<std::string_view>& values = set.Parse(k, input_);
    int rows = 1;
    if (kind != LXPG_CASE) {
      for (lxfront::TextFlag f : lxfront::kTextFlags)
        if (textFlags & f) Flag(lxfront::TextFlagName(f), false);
      set.FindFlags(k);
      const std::vector<lxfront::Column>& columns = set.Columns(k);
      if (set.InputCut()) Flag("truncated:input", false);
      if (set.ZipZeroRestored()) Flag(lxfront::kZipZeroRestoredFlag, false);
      for (std::size_t i : set.Cut()) Flag("truncated:" + columns[i].name, false);
      for (std::string_view w : set.Unplaced()) Flag(std::string("unplaced:").append(w), true);
    }
    if (kind == LXPG_NAME) {
      // name_index, the name's fields, then the line's name_count and
      // compound_salutation (the values after name 1's fields).
      rows = set.NameCount();
      const std::string_view count = values[lxfront::kNameFieldCount];
      const std::string_view compound = values[lxfront::kNameFieldCount + 1];
      for (int n = 1; n <= rows; ++n) {
        set.NameFields(n, name_);
        Integer(n);
        for (std::size_t f = 0; f < name_.size(); ++f) Value(*table.sources[f + 1], name_[f]);
        Value(*table.sources[lxfront::kNameFieldCount + 1], count);
        Value(*table.sources[lxfront::kNameFieldCount + 2], compound);
        FlagsColumn();
      }
    } else {
      for (std::size_t i = 0; i < values.size(); ++i) Value(*table.sources[i], values[i]);
      if (kind != LXPG_CASE) FlagsColumn();
    }

    // Views into texts_ only now: it no longer grows.
    for (std::size_t i = 0; i < values_.size(); ++i)
      if (valueText_[i] >= 0) {
        const std::string& s = texts_[static_cast<std::size_t>(valueText_[i])];
        values_[i].text = s.data();
        values_[i].length = s.size();
      }
    for (std::size_t i = 0; i < flags_.size(); ++i) {
      const std::string& s = texts_[static_cast<std::size_t>(flagText_[i])];
      flags_[i].text = s.data();
      flags_[i].length = s.size();
    }
    result.row_count = rows;
    result.column_count = static_cast<int>(table.columns.size());
    result.values = values_.data();
    result.flag_count = static_cast<int>(flags_.size());
    result.flags = flags_.data();
  }

 private:
  // The parser set of these options: the last one when they are the same as
  // last time, else one made for them (the kind's look-ups loaded once, by
  // the set of the default options, and shared).
  lxfront::ParserSet& SetFor(LxPgKind kind, bool strict, const LxPgOptionValue* o,
                             const KindTable& table) {
    std::string& key = key_;
    key.assign(strict ? "s" : "e");
    for (std::size_t i = 0; i < table.options.size(); ++i) {
      key += '\x1f';
      if (table.options[i].type == LXPG_OPT_BOOL)
        key += o[i].flag ? 't' : 'f';
      else
        key.append(o[i].text, o[i].length);
    }
    if (current_[kind] && key == currentKey_[kind]) return *current_[kind];

    const lxfront::Kind kinds[] = {Front(kind)};
    if (!verified_) {
      for (std::string& w : lxfront::CheckDictionary(path_, allowDamaged_))
        warnings_.push_back(std::move(w) + "; used as it is (lexorin.allow_damaged)");
      verified_ = true;
    }
    if (!base_[kind]) {
      base_[kind] = std::make_unique<lxfront::ParserSet>(path_, lxfront::Settings(), kinds);
      for (std::string& w : lxfront::MissingContexts(path_, Front(kind)))
        warnings_.push_back(std::move(w));
    }
    std::map<std::string, std::unique_ptr<lxfront::ParserSet>>& made = made_[kind];
    auto it = made.find(key);
    if (it == made.end()) {
      lxfront::Settings settings = Settings(strict, o, table);
      // Options that come from a column can make a set per row: keep a few.
      if (made.size() >= kMaxSets) made.clear();
      it = made.emplace(key, std::make_unique<lxfront::ParserSet>(path_, settings, kinds,
                                                                  base_[kind].get()))
               .first;
    }
    current_[kind] = it->second.get();
    currentKey_[kind] = key;
    return *current_[kind];
  }

  // The options of one call as the layer's settings, each checked by the
  // layer: the preset first, then every option given with a value other than
  // its default.
  static lxfront::Settings Settings(bool strict, const LxPgOptionValue* o, const KindTable& table) {
    lxfront::Settings settings;
    settings.SetFlag("strict", strict);
    const auto text = [&](std::size_t i) { return std::string_view(o[i].text, o[i].length); };
    for (std::size_t i = 0; i < table.options.size(); ++i)
      if (!table.specs[i] && !text(i).empty())
        if (std::string why = settings.ApplyPreset(text(i)); !why.empty())
          throw OptionError(why, AllowedValues(table.options[i]));
    for (std::size_t i = 0; i < table.options.size(); ++i) {
      const lxfront::OptionSpec* spec = table.specs[i];
      if (!spec) continue;
      const std::string_view value =
          table.options[i].type == LXPG_OPT_BOOL ? (o[i].flag ? "true" : "false") : text(i);
      if (std::string why = lxfront::CheckValue(*spec, value); !why.empty())
        throw OptionError(why, AllowedValues(table.options[i]));
      if (value != spec->defaultValue) settings.Set(spec->name, value);
    }
    return settings;
  }

  // A text slot; engine says whether s is engine text to convert to UTF-8.
  int Store(std::string_view s, bool engine) {
    if (used_ == texts_.size()) texts_.emplace_back();
    std::string& t = texts_[used_];
    if (engine)
      lxfront::FromEngineText(s, t);
    else
      t.assign(s);
    return static_cast<int>(used_++);
  }

  // A column's value (engine text) as its JSON type has it. Plain ASCII, the
  // most of it, is read where the parser keeps it (valid until the next
  // parse); other text is converted into texts_.
  void Value(const lxfront::Column& column, std::string_view engineText) {
    switch (column.json) {
      case lxfront::JsonType::Integer:
        Integer(IntegerOf(engineText));
        return;
      case lxfront::JsonType::Boolean:
        values_.push_back({nullptr, 0, 0, engineText == "true"});
        valueText_.push_back(-1);
        return;
      case lxfront::JsonType::String:
        break;
    }
    if (column.blankIsEmpty && engineText == " ") engineText = {};
    bool plain = true;
    for (const char c : engineText)
      if (static_cast<unsigned char>(c) - 1u >= 0x7fu) {  // NUL or not ASCII
        plain = false;
        break;
      }
    if (plain) {
      values_.push_back({engineText.data(), engineText.size(), 0, false});
      valueText_.push_back(-1);
      return;
    }
    values_.push_back({});
    valueText_.push_back(Store(engineText, true));
  }
  void Integer(std::int64_t n) {
    values_.push_back({nullptr, 0, n, false});
    valueText_.push_back(-1);
  }
  void Flag(std::string_view text, bool engine) {
    flags_.push_back({});
    flagText_.push_back(Store(text, engine));
  }
  // The flags column's place in a row (its value comes from flags_).
  void FlagsColumn() {
    values_.push_back({});
    valueText_.push_back(-1);
  }

  static constexpr std::size_t kMaxSets = 16;
  std::string path_, key_;
  bool allowDamaged_ = false, verified_ = false;
  std::array<std::unique_ptr<lxfront::ParserSet>, LXPG_KIND_COUNT> base_;
  std::array<std::map<std::string, std::unique_ptr<lxfront::ParserSet>>, LXPG_KIND_COUNT> made_;
  std::array<lxfront::ParserSet*, LXPG_KIND_COUNT> current_{};
  std::array<std::string, LXPG_KIND_COUNT> currentKey_;
  // What a load found that the user should hear of, until the glue takes it.
  std::vector<std::string> warnings_;
  std::string warning_;

  std::string input_;
  std::vector<std::string> texts_;
  std::size_t used_ = 0;
  std::vector<LxPgValue> values_, flags_;
  std::vector<int> valueText_, flagText_;
  std::vector<std::string_view> name_;
};

ParserSet::ParserSet(std::string path, bool allowDamaged)
    : impl_(std::make_unique<Impl>(std::move(path), allowDamaged)) {}
ParserSet::~ParserSet() = default;

bool ParserSet::Loaded(LxPgKind kind) const {
  return impl_->Loaded(kind);
}

const char* ParserSet::NextWarning() {
  return impl_->NextWarning();
}

void ParserSet::Parse(LxPgKind kind, bool strict, const LxPgOptionValue* options,
                      std::string_view utf8, LxPgResult& result) {
  impl_->Parse(kind, strict, options, utf8, result);
}

}  // namespace lxpg
