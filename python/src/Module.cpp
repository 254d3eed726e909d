// lexorin._lexorin: the engine's five parsers behind one Python object.
//
// One Core owns its own Parsers, made over the dictionary it is given, and a
// mutex that serialises its calls, so that threads may share it. Python's lock
// is never held while waiting for that mutex, and a batch parses with Python's
// lock released, a chunk at a time: inputs are copied out as UTF-8, parsed
// into a ResultBuffer, and only then turned into Python objects.
#include <pybind11/pybind11.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "LxTypes.h"
#include "Parsers.h"
#include "Records.h"
#include "Text.h"

namespace py = pybind11;

namespace lexorin {

namespace {

const OptionSpec* FindOption(std::string_view name) {
  for (const OptionSpec& spec : OptionSpecs())
    if (name == spec.name) return &spec;
  return nullptr;
}

std::string Repr(py::handle value) {
  return py::repr(value).cast<std::string>();
}

std::string Joined(const std::vector<std::string_view>& choices) {
  std::string s;
  for (std::string_view c : choices) s += (s.empty() ? "'" : ", '") + std::string(c) + "'";
  return s;
}

// Unknown names are a TypeError, as for any keyword argument a function does
// not take; values of the wrong type or out of range a ValueError.
Options ReadOptions(const py::dict& given) {
  Options o;
  for (auto [key, value] : given) {
    const std::string name = py::str(key);
    const OptionSpec* spec = FindOption(name);
    if (!spec) throw py::type_error("Parser() got an unexpected keyword argument '" + name + "'");
    std::visit(
        [&](auto field) {
          using Field = std::remove_reference_t<decltype(o.*field)>;
          if constexpr (std::is_same_v<Field, bool>) {
            if (!PyBool_Check(value.ptr()))
              throw py::value_error(name + " must be True or False, not " + Repr(value));
            o.*field = value.ptr() == Py_True;
          } else {
            if (!PyUnicode_Check(value.ptr()))
              throw py::value_error(name + " must be a str, not " + Repr(value));
            const std::string text = value.cast<std::string>();
            if (!spec->choices.empty() &&
                std::find(spec->choices.begin(), spec->choices.end(), text) == spec->choices.end())
              throw py::value_error(name + " must be one of " + Joined(spec->choices) + ", not " +
                                    Repr(value));
            if (name == "salutation_suffix" && py::len(value) > 1)
              throw py::value_error(name + " must be one character or none, not " + Repr(value));
            o.*field = text;
          }
        },
        spec->field);
  }
  return o;
}

lx::TLxRules ReadRules(const std::string& rules) {
  if (rules == "extended") return lx::TLxRules::Extended;
  if (rules == "strict") return lx::TLxRules::Strict;
  throw py::value_error("rules must be 'extended' or 'strict', not '" + rules + "'");
}

class Core {
 public:
  Core(const std::string& dictionary, const std::string& rules, const py::dict& options)
      : dictionary_(dictionary), rules_(rules), options_(options) {
    const lx::TLxRules r = ReadRules(rules);
    const lexorin::Options o = ReadOptions(options);
    parsers_ = std::make_unique<Parsers>(dictionary, r, o);
  }

  py::object One(Kind kind, py::handle text) {
    if (!PyUnicode_Check(text.ptr()))
      throw py::type_error(std::string("expected str, not ") + Py_TYPE(text.ptr())->tp_name);
    std::unique_lock<std::mutex> lock = Lock();
    std::string_view utf8;
    Utf8Of(text.ptr(), utf8, scratch_);
    const std::uint8_t flags = ToEngineText(utf8, engineText_);
    buffer_.Clear();
    parsers_->Parse(kind, engineText_, flags, buffer_);
    ResultReader reader(buffer_.View());
    PyObject* result = BuildResult(kind, reader);
    if (!result) throw py::error_already_set();
    return py::reinterpret_steal<py::object>(result);
  }

  py::list Many(Kind kind, py::handle texts) {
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
          if (i.text) flags = ToEngineText(all.substr(i.offset, i.size), engineText);
          parsers_->Parse(kind, engineText, flags, results);
        }
      }
      ResultReader reader(results.View());
      for (std::size_t n = 0; n < chunk.size(); ++n) {
        PyObject* result = BuildResult(kind, reader);
        if (!result) throw py::error_already_set();
        const int appended = PyList_Append(out.ptr(), result);
        Py_DECREF(result);
        if (appended < 0) throw py::error_already_set();
      }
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
      ToEngineText(utf8, engine.emplace_back());
    }
    py::gil_scoped_release release;
    std::lock_guard<std::mutex> lock(mutex_);
    const auto start = std::chrono::steady_clock::now();
    for (const std::string& text : engine) parsers_->ParseOnly(kind, text);
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  }

  const std::string& Dictionary() const { return dictionary_; }
  const std::string& Rules() const { return rules_; }
  py::dict GivenOptions() const { return py::dict(options_); }

 private:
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
  // Scratch of single calls, guarded by mutex_.
  std::string scratch_, engineText_;
  ResultBuffer buffer_;
};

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
      [](const std::string& rules, const py::dict& options) {
        lexorin::ReadRules(rules);
        lexorin::ReadOptions(options);
      },
      py::arg("rules"), py::arg("options"),
      "Raises what Parser() would raise for these rules and options, without loading a "
      "dictionary.");

  py::class_<Core> core(m, "Core");
  core.def(py::init<const std::string&, const std::string&, const py::dict&>(),
           py::arg("dictionary"), py::arg("rules"), py::arg("options"));
  for (int k = 0; k < lexorin::kKindCount; ++k) {
    const Kind kind = static_cast<Kind>(k);
    core.def(
        lexorin::kOneName[k], [kind](Core& c, py::handle text) { return c.One(kind, text); },
        py::arg("text"), lexorin::kOneDoc[k]);
    core.def(
        lexorin::kManyName[k], [kind](Core& c, py::handle texts) { return c.Many(kind, texts); },
        py::arg("texts"),
        "Parses every text of an iterable, with Python's lock released; returns a list of "
        "results. An item that is no str gives an empty result flagged 'not_text'.");
    core.def((std::string("_engine_seconds_") + lexorin::kOneName[k]).c_str(),
             [kind](Core& c, const py::list& texts) { return c.EngineSeconds(kind, texts); },
             py::arg("texts"));
  }
  core.def_property_readonly("dictionary", &Core::Dictionary, "The dictionary file's path.")
      .def_property_readonly("rules", &Core::Rules, "'extended' or 'strict'.")
      .def_property_readonly("options", &Core::GivenOptions, "The options given, by name.");

  py::list options;
  for (const lexorin::OptionSpec& spec : lexorin::OptionSpecs()) {
    const char* type = std::visit(
        [](auto field) {
          using Field = std::remove_reference_t<decltype(std::declval<lexorin::Options&>().*field)>;
          return std::is_same_v<Field, bool> ? "flag" : "text";
        },
        spec.field);
    py::tuple choices(spec.choices.size());
    for (std::size_t i = 0; i < spec.choices.size(); ++i)
      choices[i] = py::str(spec.choices[i].data(), spec.choices[i].size());
    options.append(py::make_tuple(spec.name, spec.kind, spec.choices.empty() ? type : "choice",
                                  choices, spec.help));
  }
  m.attr("OPTIONS") = options;
}
