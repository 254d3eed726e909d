// lexorin._lexorin: the engine's five parsers behind one Python object.
//
// One Core owns its own Parsers, made over the dictionary it is given, and a
// mutex that serialises its calls, so that threads may share it. Python's lock
// is never held while waiting for that mutex, and a batch parses with Python's
// lock released, a chunk at a time: inputs are copied out as UTF-8, parsed
// into a ResultBuffer, and only then turned into Python objects.
#include <pybind11/pybind11.h>
#include <pybind11/stl.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <iostream>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "Command.h"
#include "Dictionary.h"
#include "Kinds.h"
#include "LxFile.h"
#include "LxTypes.h"
#include "NameTrace.h"
#include "Parsers.h"
#include "Records.h"
#include "Text.h"

namespace py = pybind11;

namespace lexorin {

namespace {

std::string Repr(py::handle value) {
  return py::repr(value).cast<std::string>();
}

// A str argument as UTF-8. Refused with a ValueError that names it: no str, a
// lone surrogate (no UTF-8 spelling), or a NUL, which the C strings beneath
// would take for the end of the text.
std::string TextArgument(const std::string& name, py::handle value) {
  if (!PyUnicode_Check(value.ptr()))
    throw py::value_error(name + " must be a str, not " + Repr(value));
  Py_ssize_t n = 0;
  const char* s = PyUnicode_AsUTF8AndSize(value.ptr(), &n);
  if (!s) {
    PyErr_Clear();
    throw py::value_error(name + " must be text UTF-8 can hold (no lone surrogate), not " +
                          Repr(value));
  }
  std::string text(s, static_cast<std::size_t>(n));
  if (text.find('\0') != std::string::npos)
    throw py::value_error(name + " must not hold a NUL character: " + Repr(value));
  return text;
}

// A dictionary path (str or bytes, as os.fspath gives it) as the file system
// spells it; a NUL is refused, never taken for the end of the path.
std::string PathArgument(py::handle value) {
  std::string path;
  if (PyBytes_Check(value.ptr())) {
    path = py::reinterpret_borrow<py::bytes>(value);
  } else if (PyUnicode_Check(value.ptr())) {
    PyObject* bytes = PyUnicode_EncodeFSDefault(value.ptr());
    if (!bytes) {
      PyErr_Clear();
      throw py::value_error("dictionary must be a path the file system can spell, not " +
                            Repr(value));
    }
    path = py::reinterpret_steal<py::bytes>(bytes);
  } else {
    throw py::type_error("dictionary must be a path (str or bytes), not " + Repr(value));
  }
  if (path.find('\0') != std::string::npos)
    throw py::value_error("dictionary path must not hold a NUL character: " + Repr(value));
  return path;
}

// Unknown names are a TypeError, as for any keyword argument a function does
// not take; values of the wrong type or that the layer's table refuses a
// ValueError. preset= sets a preset's options first; the others override it.
lxfront::Settings ReadOptions(py::handle rulesArgument, const py::dict& given) {
  lxfront::Settings settings;
  const std::string rules = TextArgument("rules", rulesArgument);
  if (rules != "extended" && rules != "strict")
    throw py::value_error("rules must be 'extended' or 'strict', not " + Repr(rulesArgument));
  settings.SetFlag("strict", rules == "strict");
  if (given.contains("preset")) {
    const std::string preset = TextArgument("preset", given["preset"]);
    if (std::string why = settings.ApplyPreset(preset); !why.empty()) throw py::value_error(why);
  }
  for (auto [key, value] : given) {
    const std::string name = py::str(key);
    if (name == "preset" || name == "allow_damaged") continue;
    const lxfront::OptionSpec* spec = lxfront::FindOption(name);
    if (!spec || !spec->kind)
      throw py::type_error("Parser() got an unexpected keyword argument '" + name + "'");
    std::string why;
    if (spec->type == lxfront::OptionType::Flag) {
      if (!PyBool_Check(value.ptr()))
        throw py::value_error(name + " must be True or False, not " + Repr(value));
      why = settings.SetFlag(name, value.ptr() == Py_True);
    } else {
      why = settings.Set(name, TextArgument(name, value));
    }
    if (!why.empty()) throw py::value_error(why);
  }
  return settings;
}

class Core {
 public:
  Core(py::handle dictionary, py::handle rules, const py::dict& options)
      : dictionary_(PathArgument(dictionary)), options_(options) {
    lxfront::Settings settings = ReadOptions(rules, options);
    rules_ = py::str(rules);
    bool allowDamaged = false;
    if (options.contains("allow_damaged")) {
      const py::handle allow = options["allow_damaged"];
      if (!PyBool_Check(allow.ptr()))
        throw py::value_error("allow_damaged must be True or False, not " + Repr(allow));
      allowDamaged = allow.ptr() == Py_True;
    }
    for (const std::string& w : lxfront::CheckDictionary(dictionary_, allowDamaged))
      if (PyErr_WarnEx(PyExc_UserWarning, (w + "; used as it is (allow_damaged=True)").c_str(), 1) <
          0)
        throw py::error_already_set();
    parsers_ = std::make_unique<Parsers>(dictionary_, settings);
  }

  py::object One(Kind kind, py::handle text, bool explain = false) {
    WarnMissingContexts(kind);
    if (!PyUnicode_Check(text.ptr()))
      throw py::type_error(std::string("expected str, not ") + Py_TYPE(text.ptr())->tp_name);
    std::unique_lock<std::mutex> lock = Lock();
    std::string_view utf8;
    Utf8Of(text.ptr(), utf8, scratch_);
    const std::uint8_t flags = parsers_->ToEngine(kind, utf8, engineText_);
    buffer_.Clear();
    parsers_->Parse(kind, engineText_, flags, buffer_, explain);
    ResultReader reader(buffer_.View());
    PyObject* result = BuildResult(kind, reader, explain);
    if (!result) throw py::error_already_set();
    return py::reinterpret_steal<py::object>(result);
  }

  py::list Many(Kind kind, py::handle texts, bool explain = false) {
    WarnMissingContexts(kind);
    struct Item {
      std::size_t offset, size;
      bool text;
    };
    constexpr std::size_t kChunk = 2048;
    py::list out;
    py::iterator it = py::iter(texts);
    std::vector<Item> chunk;
    std::string inputs, scratch, engineText;
    ResultBuffer results;
    for (bool more = true; more;) {
      chunk.clear();
      inputs.clear();
      while (chunk.size() < kChunk) {
        PyObject* item = PyIter_Next(it.ptr());
        if (!item) {
          if (PyErr_Occurred()) throw py::error_already_set();
          more = false;
          break;
        }
        std::string_view utf8;
        const bool text = Utf8Of(item, utf8, scratch);
        chunk.push_back({inputs.size(), utf8.size(), text});
        inputs.append(utf8);
        Py_DECREF(item);
      }
      if (chunk.empty()) break;
      results.Clear();
      {
        py::gil_scoped_release release;
        std::lock_guard<std::mutex> lock(mutex_);
        const std::string_view all(inputs);
        for (const Item& i : chunk) {
          // One bad cell must not stop a column: it parses as an empty line.
          std::uint8_t flags = kFlagNotText;
          engineText.clear();
          if (i.text) flags = parsers_->ToEngine(kind, all.substr(i.offset, i.size), engineText);
          parsers_->Parse(kind, engineText, flags, results, explain);
        }
      }
      ResultReader reader(results.View());
      for (std::size_t n = 0; n < chunk.size(); ++n) {
        PyObject* result = BuildResult(kind, reader, explain);
        if (!result) throw py::error_already_set();
        const int appended = PyList_Append(out.ptr(), result);
        Py_DECREF(result);
        if (appended < 0) throw py::error_already_set();
      }
      // Signals (Ctrl-C) are handled between chunks, each a few milliseconds
      // of parsing: an interrupt ends the batch at once, its results are
      // dropped, and the parser stays usable.
      if (PyErr_CheckSignals() != 0) throw py::error_already_set();
    }
    return out;
  }

  // Seconds the engine alone takes to parse the texts, without making results.
  double EngineSeconds(Kind kind, const py::list& texts) {
    std::vector<std::string> engine;
    std::string scratch;
    for (py::handle t : texts) {
      std::string_view utf8;
      if (!Utf8Of(t.ptr(), utf8, scratch)) throw py::type_error("expected str");
      parsers_->ToEngine(kind, utf8, engine.emplace_back());
    }
    py::gil_scoped_release release;
    std::lock_guard<std::mutex> lock(mutex_);
    const auto start = std::chrono::steady_clock::now();
    for (const std::string& text : engine) parsers_->ParseOnly(kind, text);
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  }

  py::object Dictionary() const {
    PyObject* path = PyUnicode_DecodeFSDefaultAndSize(dictionary_.data(),
                                                      static_cast<Py_ssize_t>(dictionary_.size()));
    if (!path) throw py::error_already_set();
    return py::reinterpret_steal<py::object>(path);
  }
  const std::string& Rules() const { return rules_; }
  py::dict GivenOptions() const { return py::dict(options_); }

 private:
  // A dictionary without the words a parser reads is told as lx tells it, once
  // per kind and at its first parse, since a parser made for names need not
  // hear of the address contexts. Called with the GIL held, which guards
  // warned_.
  void WarnMissingContexts(Kind kind) {
    bool& warned = warned_[static_cast<std::size_t>(kind)];
    if (warned) return;
    warned = true;
    std::vector<std::string> missing;
    try {
      missing = lxfront::MissingContexts(dictionary_, kind);
    } catch (const std::exception&) {
      return;  // the file went away after loading: the parsers have what they read
    }
    for (const std::string& w : missing)
      if (PyErr_WarnEx(PyExc_UserWarning, w.c_str(), 1) < 0) throw py::error_already_set();
  }

  std::unique_lock<std::mutex> Lock() {
    std::unique_lock<std::mutex> lock(mutex_, std::try_to_lock);
    if (!lock.owns_lock()) {
      py::gil_scoped_release release;
      lock.lock();
    }
    return lock;
  }

  std::string dictionary_, rules_;
  py::dict options_;
  std::mutex mutex_;
  std::unique_ptr<Parsers> parsers_;
  std::array<bool, kKindCount> warned_{};
  // Scratch of single calls, guarded by mutex_.
  std::string scratch_, engineText_;
  ResultBuffer buffer_;
};

// A kind by lx's command name; ValueError naming the kinds for another text.
lxfront::Kind KindArgument(const std::string& kind) {
  const std::optional<lxfront::Kind> k = lxfront::KindByName(kind);
  if (k) return *k;
  std::string kinds;
  for (lxfront::Kind each : lxfront::kKinds)
    kinds += (kinds.empty() ? "'" : ", '") + std::string(lxfront::KindName(each)) + "'";
  throw py::value_error("kind must be one of " + kinds + ", not '" + kind + "'");
}

// explain=True where the kind has no trace: ValueError naming the kinds that have one.
void CheckExplain(lxfront::Kind kind, bool explain) {
  if (!explain) return;
  if (std::string why = lxfront::ExplainRefusal(kind, "explain=True"); !why.empty())
    throw py::value_error(why);
}

const char* const kOneDoc[] = {
    "Parses one name line; returns a NameResult.",
    "Parses one street-address line; returns an AddressResult.",
    "Parses one US city line; returns a CityResult.",
    "Parses one Canadian city line; returns a CanadianCityResult.",
    "Converts one text to proper case; returns a CaseResult.",
};
const char* const kOneName[] = {"name", "address", "city", "canadian_city", "case"};
const char* const kManyName[] = {"names", "addresses", "cities", "canadian_cities", "cases"};

}  // namespace

}  // namespace lexorin

PYBIND11_MODULE(_lexorin, m) {
  using lexorin::Core;
  using lexorin::Kind;
  m.doc() = "The Lexorin engine's parsers; use the lexorin package rather than this module.";
  if (!lexorin::AddResultTypes(m.ptr())) throw py::error_already_set();
  py::register_exception<lx::LxError>(m, "DictionaryError");

  m.def(
      "check_options",
      [](py::handle rules, const py::dict& options) { lexorin::ReadOptions(rules, options); },
      py::arg("rules"), py::arg("options"),
      "Raises what Parser() would raise for these rules and options, without loading a "
      "dictionary.");

  py::class_<Core> core(m, "Core");
  core.def(py::init<py::handle, py::handle, const py::dict&>(), py::arg("dictionary"),
           py::arg("rules"), py::arg("options"));
  for (int k = 0; k < lexorin::kKindCount; ++k) {
    const Kind kind = static_cast<Kind>(k);
    constexpr const char* kManyDoc =
        "Parses every text of an iterable, with Python's lock released; returns a list of "
        "results. An item that is no str gives an empty result flagged 'not_text'.";
    if (lxfront::Explains(kind)) {
      // explain=True: each result's trace holds its words' look-ups and placing.
      core.def(
          lexorin::kOneName[k],
          [kind](Core& c, py::handle text, bool explain) { return c.One(kind, text, explain); },
          py::arg("text"), py::kw_only(), py::arg("explain") = false, lexorin::kOneDoc[k]);
      core.def(
          lexorin::kManyName[k],
          [kind](Core& c, py::handle texts, bool explain) { return c.Many(kind, texts, explain); },
          py::arg("texts"), py::kw_only(), py::arg("explain") = false, kManyDoc);
    } else {
      core.def(
          lexorin::kOneName[k], [kind](Core& c, py::handle text) { return c.One(kind, text); },
          py::arg("text"), lexorin::kOneDoc[k]);
      core.def(
          lexorin::kManyName[k], [kind](Core& c, py::handle texts) { return c.Many(kind, texts); },
          py::arg("texts"), kManyDoc);
    }
    core.def((std::string("_engine_seconds_") + lexorin::kOneName[k]).c_str(),
             [kind](Core& c, const py::list& texts) { return c.EngineSeconds(kind, texts); },
             py::arg("texts"));
  }
  core.def_property_readonly("dictionary", &Core::Dictionary, "The dictionary file's path.")
      .def_property_readonly("rules", &Core::Rules, "'extended' or 'strict'.")
      .def_property_readonly("options", &Core::GivenOptions, "The options given, by name.");

  // (name, kind, type, choices, default, help) of every keyword option.
  py::list options;
  for (const lxfront::OptionSpec& spec : lxfront::Options()) {
    if (!spec.kind) continue;  // the rules are an argument of their own
    static const char* const kTypes[] = {"flag", "choice", "text", "char"};
    py::tuple choices(spec.choices.size());
    for (std::size_t i = 0; i < spec.choices.size(); ++i)
      choices[i] = py::str(spec.choices[i].data(), spec.choices[i].size());
    py::object value = py::str(spec.defaultValue.data(), spec.defaultValue.size());
    if (spec.type == lxfront::OptionType::Flag) value = py::bool_(spec.defaultValue == "true");
    options.append(py::make_tuple(
        std::string(spec.name), std::string(lxfront::KindName(*spec.kind)),
        kTypes[static_cast<int>(spec.type)], choices, value, std::string(spec.help)));
  }
  m.attr("OPTIONS") = options;

  // The presets by name: (kind, help, {option: value}).
  py::dict presets;
  for (const lxfront::Preset& p : lxfront::Presets()) {
    py::dict values;
    for (const auto& [name, value] : p.values) {
      const lxfront::OptionSpec* spec = lxfront::FindOption(name);
      values[py::str(std::string(name))] = spec->type == lxfront::OptionType::Flag
                                               ? py::object(py::bool_(value == "true"))
                                               : py::object(py::str(std::string(value)));
    }
    presets[py::str(std::string(p.name))] =
        py::make_tuple(std::string(lxfront::KindName(p.kind)), std::string(p.help), values);
  }
  m.attr("PRESETS") = presets;

  m.def(
      "end_on_signals", [] { lx::InstallTempFileCleanup(); },
      "For a command-line process: SIGINT, SIGTERM, SIGHUP, SIGQUIT and SIGPIPE end it as they "
      "end lx, after removing the temporary file of an output being written (Python's own "
      "handlers, KeyboardInterrupt among them, are gone afterwards).");

  m.def(
      "run",
      [](const std::string& kind, py::handle dictionaryArgument, py::handle rules,
         const py::dict& options, const py::dict& given) {
        const std::optional<lxfront::Kind> k = lxfront::KindByName(kind);
        if (!k) throw py::value_error("no kind '" + kind + "'");
        const lxfront::Settings settings = lexorin::ReadOptions(rules, options);
        const std::string dictionary = lexorin::PathArgument(dictionaryArgument);
        lxfront::CommandOptions c;
        c.run.program = "lexorin";
        const auto text = [&](const char* key, std::string& to) {
          if (given.contains(key) && !given[key].is_none()) to = given[key].cast<std::string>();
        };
        const auto flag = [&](const char* key, bool& to) {
          if (given.contains(key) && !given[key].is_none()) to = given[key].cast<bool>();
        };
        if (given.contains("files") && !given["files"].is_none())
          c.run.inputs = given["files"].cast<std::vector<std::string>>();
        if (given.contains("column") && !given["column"].is_none())
          c.run.columns = given["column"].cast<std::vector<std::string>>();
        text("output", c.run.output);
        text("input", c.run.inputFormat);
        text("prefix", c.run.prefix);
        text("rejects", c.run.rejects);
        text("stats_json", c.run.statsJson);
        text("format", c.format);
        text("on_error", c.onError);
        text("fields", c.fields);
        text("delimiter", c.delimiter);
        flag("no_header", c.run.noHeader);
        flag("drop_input", c.run.dropInput);
        flag("quiet", c.run.quiet);
        flag("stats", c.run.stats);
        flag("allow_damaged", c.allowDamaged);
        flag("explain", c.explain);
        if (given.contains("threads") && !given["threads"].is_none())
          c.run.threads = given["threads"].cast<int>();
        py::gil_scoped_release release;
        return lxfront::RunCommand(*k, dictionary, settings, c, std::cout, std::cerr);
      },
      py::arg("kind"), py::arg("dictionary"), py::arg("rules"), py::arg("options"), py::arg("run"),
      "Runs a parse command over files exactly as lx does (its reader, column choice, writers "
      "and messages); returns lx's exit status.");

  m.def(
      "columns",
      [](const std::string& kind, bool allNames, bool explain) {
        const lxfront::Kind k = lexorin::KindArgument(kind);
        lexorin::CheckExplain(k, explain);
        py::list names;
        for (const lxfront::Column& c : lxfront::Columns(k, allNames)) names.append(c.name);
        names.append("flags");
        if (explain) names.append(std::string(lxfront::kTraceName));
        return names;
      },
      py::arg("kind"), py::arg("all_names") = false, py::arg("explain") = false,
      "The parsed columns of a kind as lx writes them, in order, \"flags\" last; with explain "
      "\"trace\" after it (ValueError for a kind without a trace).");
  m.def(
      "check_explain",
      [](const std::string& kind, bool explain) {
        lexorin::CheckExplain(lexorin::KindArgument(kind), explain);
      },
      py::arg("kind"), py::arg("explain") = true,
      "Raises ValueError for explain=True with a kind that has no trace, or an unknown kind.");
  py::tuple traceMembers(lxfront::NameTraceMembers().size());
  for (std::size_t i = 0; i < lxfront::NameTraceMembers().size(); ++i)
    traceMembers[i] = py::str(std::string(lxfront::NameTraceMembers()[i].name));
  m.attr("TRACE_MEMBERS") = traceMembers;
  py::list explainKinds;
  for (lxfront::Kind k : lxfront::kKinds)
    if (lxfront::Explains(k)) explainKinds.append(std::string(lxfront::KindName(k)));
  m.attr("EXPLAIN_KINDS") = py::tuple(explainKinds);
  py::tuple nameFields(lxfront::kNameFieldCount);
  for (std::size_t i = 0; i < lxfront::kNameFieldCount; ++i)
    nameFields[i] = py::str(std::string(lxfront::kNameFields[i]));
  m.attr("NAME_FIELDS") = nameFields;
}
