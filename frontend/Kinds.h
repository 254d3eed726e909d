// The five parser kinds as every front end presents them: for each kind its
// options (name, type, allowed values, default, help, and the one place that
// sets it on the parser) and its result columns (name, width, JSON type, what
// the "truncated" and "unplaced" flags need). lx builds its flags and help,
// the Python package its keywords and records, Zeb's test bench its settings
// and the database its function arguments from these tables, so that a value
// means the same everywhere and each front end refuses what the table refuses.
//
// Option names are written with "_" ("salutation_suffix"); lx spells them with
// "-" behind "--". Values are texts: a flag is "true" or "false", a choice one
// of its choices, a text any text (a character option: at most one character,
// empty meaning none).
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace lxfront {

enum class Kind : std::uint8_t { Name, Address, City, CanadianCity, Case };
inline constexpr int kKindCount = 5;
inline constexpr std::array<Kind, kKindCount> kKinds = {Kind::Name, Kind::Address, Kind::City,
                                                        Kind::CanadianCity, Kind::Case};

// "name", "address", "city", "cancity", "case": lx's commands.
std::string_view KindName(Kind kind);
// The kind of a name above; nullopt for any other text.
std::optional<Kind> KindByName(std::string_view name);
// What the kind parses, for help texts ("Parse street-address lines.").
std::string_view KindHelp(Kind kind);
// Header names the parsed column is found by when the user names none,
// matched ignoring case and treating blanks, "-" and "_" alike.
std::span<const std::string_view> KindColumnNames(Kind kind);

// ---- options ------------------------------------------------------------------------

enum class OptionType : std::uint8_t {
  Flag,    // "true" or "false"
  Choice,  // one of choices
  Text,    // any text
  Char,    // at most one character; empty: none
};

// Set on the parsers by ParserSet; the state a setter writes to.
struct ParserSlots;

struct OptionSpec {
  std::string_view name;
  // The kind it belongs to; nullopt: every kind (the rules).
  std::optional<Kind> kind;
  OptionType type;
  std::span<const std::string_view> choices;  // Choice only
  std::string_view defaultValue;
  std::string_view help;
  // Sets the option's (valid) value on the parsers that exist.
  void (*apply)(ParserSlots& slots, std::string_view value);
};

// Every option of every kind, the common ones first.
std::span<const OptionSpec> Options();
// The options a kind reads: the common ones and its own.
std::vector<const OptionSpec*> OptionsOf(Kind kind);
// An option by name; null when there is none. kind: only its options.
const OptionSpec* FindOption(std::string_view name, std::optional<Kind> kind = std::nullopt);

// Why value is not a value of spec ("order must be one of 'natural', 'reverse',
// 'detect', not 'up'"); empty when it is.
std::string CheckValue(const OptionSpec& spec, std::string_view value);

// A choice of option values, every one valid, each option at its default
// until set.
class Settings {
 public:
  Settings();
  // Sets an option by name; returns why not (unknown name, invalid value),
  // empty when set. Nothing changes on a refusal.
  std::string Set(std::string_view name, std::string_view value);
  std::string SetFlag(std::string_view name, bool on) { return Set(name, on ? "true" : "false"); }
  // Sets the options of a preset by its name; returns why not.
  std::string ApplyPreset(std::string_view preset);
  std::string_view Get(std::string_view name) const;
  bool Flag(std::string_view name) const { return Get(name) == "true"; }
  bool Strict() const { return Flag("strict"); }
  // Options that differ from their default, in table order.
  std::vector<std::pair<std::string_view, std::string_view>> Changed() const;
  const std::string& Value(std::size_t option) const { return values_[option]; }

 private:
  std::vector<std::string> values_;  // by the index of Options()
};

// Named option sets: "mailing-list" (detect the name order, a comma reverses,
// firms and couples recognised).
struct Preset {
  std::string_view name;
  Kind kind;  // the kind whose options it sets
  std::string_view help;
  std::span<const std::pair<std::string_view, std::string_view>> values;
};
std::span<const Preset> Presets();

// ---- result columns -------------------------------------------------------------------

enum class JsonType : std::uint8_t { String, Integer, Boolean };

struct Column {
  std::string name;
  // Capacity of the parser's field, for the "truncated" flag; 0: never cut.
  std::size_t width = 0;
  JsonType json = JsonType::String;
  // The number is led by words no field keeps (PO BOX 45, RR 2): for the
  // "unplaced" flag, the words right before it count as taken.
  bool leadIn = false;
  // A field of one blank means "nothing" (a one-character field).
  bool blankIsEmpty = false;
};

// The columns of a kind's results, in the order ParserSet gives its values;
// "flags" is not among them. The name kind has name 1's fields, name_count and
// compound_salutation, with allNames the fields of names 2 to 5 after them
// (suffixed _2 .. _5).
std::vector<Column> Columns(Kind kind, bool allNames = false);

// The fields of one parsed name, in column order, and where the gender level
// and the result code are among them.
inline constexpr std::string_view kNameFields[] = {
    "prefix", "first",        "middle", "last",      "suffix",     "prof_title", "care_of",
    "gender", "gender_level", "result", "full_name", "salutation", "nickname"};
inline constexpr std::size_t kNameFieldCount = std::size(kNameFields);
inline constexpr std::size_t kGenderLevelField = 8;
inline constexpr std::size_t kResultField = 9;

// The name of a name parser result code ("nrName" ...); "nrUnknown" for a
// code out of range.
std::string_view NameResultName(std::uint8_t result);

}  // namespace lxfront
