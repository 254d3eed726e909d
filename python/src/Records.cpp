#include "Records.h"

#include <array>
#include <iterator>
#include <span>
#include <string>
#include <vector>

#include "NameTrace.h"
#include "Text.h"

namespace lexorin {

namespace {

PyTypeObject* gNameRecord = nullptr;
std::array<PyTypeObject*, kKindCount> gResults{};
std::array<PyObject*, 6> gResultCodes{};  // "nrName" .. "nrUnknown"

// fields beyond visible are attributes only: not items of the tuple, so that
// they change neither its length nor its equality.
PyTypeObject* MakeType(PyObject* module, const char* name, const char* doc,
                       const std::vector<std::string>& fields, std::size_t visible) {
  // The descriptions must outlive the type, which lives as long as the process.
  auto* members = new PyStructSequence_Field[fields.size() + 1]();
  int i = 0;
  for (const std::string& f : fields) members[i++] = {(new std::string(f))->c_str(), nullptr};
  PyStructSequence_Desc desc{name, doc, members, static_cast<int>(visible)};
  PyTypeObject* type = PyStructSequence_NewType(&desc);
  if (!type) return nullptr;
  const char* shortName = name + sizeof("lexorin.") - 1;
  Py_INCREF(type);
  if (PyModule_AddObject(module, shortName, reinterpret_cast<PyObject*>(type)) < 0) {
    Py_DECREF(type);
    return nullptr;
  }
  return type;
}

// A kind's result fields: its columns, then "flags". A name result holds its
// names rather than name 1's fields, and after the tuple's items the trace
// (None unless explained).
std::vector<std::string> ResultFields(Kind kind) {
  std::vector<std::string> fields;
  if (kind == Kind::Name) {
    fields = {"names", "name_count", "compound_salutation"};
  } else {
    for (const lxfront::Column& c : lxfront::Columns(kind)) fields.push_back(c.name);
  }
  fields.push_back("flags");
  if (lxfront::Explains(kind)) fields.emplace_back(lxfront::kTraceName);
  return fields;
}

// Fills the fields of r from reader, in order, as str; false on error.
bool SetTexts(PyObject* r, ResultReader& reader, int first, int count) {
  for (int i = first; i < first + count; ++i) {
    PyObject* s = StrFromEngine(reader.Text());
    if (!s) return false;
    PyStructSequence_SET_ITEM(r, i, s);
  }
  return true;
}

// The text flags' names, then the flags of what the parse left out.
PyObject* BuildFlags(ResultReader& reader) {
  PyObject* textFlags = FlagNames(reader.Byte());
  if (!textFlags) return nullptr;
  const auto more = static_cast<Py_ssize_t>(reader.Size());
  if (more == 0) return Py_INCREF(textFlags), textFlags;
  const Py_ssize_t first = PyTuple_GET_SIZE(textFlags);
  PyObject* flags = PyTuple_New(first + more);
  if (!flags) return nullptr;
  for (Py_ssize_t i = 0; i < first; ++i) {
    PyObject* name = PyTuple_GET_ITEM(textFlags, i);
    Py_INCREF(name);
    PyTuple_SET_ITEM(flags, i, name);
  }
  for (Py_ssize_t i = 0; i < more; ++i) {
    PyObject* flag = StrFromEngine(reader.Text());
    if (!flag) return Py_DECREF(flags), nullptr;
    PyTuple_SET_ITEM(flags, first + i, flag);
  }
  return flags;
}

PyObject* BuildNameRecord(ResultReader& reader) {
  PyObject* r = PyStructSequence_New(gNameRecord);
  if (!r) return nullptr;
  if (!SetTexts(r, reader, 0, 8)) return Py_DECREF(r), nullptr;
  PyObject* level = PyLong_FromLong(reader.Byte());
  if (!level) return Py_DECREF(r), nullptr;
  PyStructSequence_SET_ITEM(r, 8, level);
  const std::uint8_t code = reader.Byte();
  PyObject* result = gResultCodes[code < gResultCodes.size() ? code : gResultCodes.size() - 1];
  Py_INCREF(result);
  PyStructSequence_SET_ITEM(r, 9, result);
  if (!SetTexts(r, reader, 10, 3)) return Py_DECREF(r), nullptr;
  PyObject_GC_UnTrack(r);  // only texts inside: it can be part of no cycle
  return r;
}

// The trace's member names, made once.
std::vector<PyObject*> gTraceKeys;

// One number of a trace (ResultBuffer.h sizes).
PyObject* TraceNumber(ResultReader& reader) {
  return PyLong_FromSize_t(reader.Size());
}

// A trace as a list of dicts, one per word, keyed by the trace table's
// members as lx's JSON lines are.
PyObject* BuildTrace(ResultReader& reader) {
  const std::span<const lxfront::TraceMember> members = lxfront::NameTraceMembers();
  const auto count = static_cast<Py_ssize_t>(reader.Size());
  PyObject* trace = PyList_New(count);
  if (!trace) return nullptr;
  for (Py_ssize_t i = 0; i < count; ++i) {
    PyObject* word = PyDict_New();
    if (!word) return Py_DECREF(trace), nullptr;
    PyList_SET_ITEM(trace, i, word);
    for (std::size_t m = 0; m < members.size(); ++m) {
      PyObject* value = nullptr;
      switch (members[m].type) {
        case lxfront::TraceType::Text:
          value = StrFromEngine(reader.Text());
          break;
        case lxfront::TraceType::Number:
          value = TraceNumber(reader);
          break;
        case lxfront::TraceType::Numbers: {
          const auto n = static_cast<Py_ssize_t>(reader.Size());
          if (!(value = PyList_New(n))) break;
          for (Py_ssize_t k = 0; k < n; ++k) {
            PyObject* number = TraceNumber(reader);
            if (!number) {
              Py_CLEAR(value);
              break;
            }
            PyList_SET_ITEM(value, k, number);
          }
          break;
        }
      }
      if (!value) return Py_DECREF(trace), nullptr;
      const int set = PyDict_SetItem(word, gTraceKeys[m], value);
      Py_DECREF(value);
      if (set < 0) return Py_DECREF(trace), nullptr;
    }
  }
  return trace;
}

}  // namespace

bool AddResultTypes(PyObject* module) {
  gNameRecord = MakeType(
      module, "lexorin.NameRecord", "One parsed name.",
      std::vector<std::string>(std::begin(lxfront::kNameFields), std::end(lxfront::kNameFields)),
      lxfront::kNameFieldCount);
  const char* const kTypes[][2] = {
      {"lexorin.NameResult", "The names of one line."},
      {"lexorin.AddressResult", "The parts of one street-address line."},
      {"lexorin.CityResult", "The parts of one US city line."},
      {"lexorin.CanadianCityResult", "The parts of one Canadian city line."},
      {"lexorin.CaseResult", "One text in proper case."}};
  for (Kind kind : lxfront::kKinds) {
    const auto k = static_cast<std::size_t>(kind);
    const std::vector<std::string> fields = ResultFields(kind);
    const std::size_t visible = fields.size() - (lxfront::Explains(kind) ? 1 : 0);
    gResults[k] = MakeType(module, kTypes[k][0], kTypes[k][1], fields, visible);
  }
  if (!gNameRecord) return false;
  for (PyTypeObject* t : gResults)
    if (!t) return false;
  const char* codes[] = {"nrName", "nrNameLast", "nrFamily", "nrFirm", "nrEmpty", "nrUnknown"};
  for (std::size_t i = 0; i < gResultCodes.size(); ++i)
    if (!(gResultCodes[i] = PyUnicode_InternFromString(codes[i]))) return false;
  for (const lxfront::TraceMember& m : lxfront::NameTraceMembers()) {
    PyObject* key =
        PyUnicode_FromStringAndSize(m.name.data(), static_cast<Py_ssize_t>(m.name.size()));
    if (!key) return false;
    PyUnicode_InternInPlace(&key);
    gTraceKeys.push_back(key);
  }
  return true;
}

// The columns of each kind, made once.
const std::vector<lxfront::Column>& ColumnsOf(Kind kind) {
  static const std::array<std::vector<lxfront::Column>, kKindCount> columns = [] {
    std::array<std::vector<lxfront::Column>, kKindCount> all;
    for (Kind k : lxfront::kKinds) all[static_cast<std::size_t>(k)] = lxfront::Columns(k);
    return all;
  }();
  return columns[static_cast<std::size_t>(kind)];
}

PyObject* BuildResult(Kind kind, ResultReader& reader, bool explain) {
  PyObject* flags = BuildFlags(reader);
  if (!flags) return nullptr;
  PyObject* r = PyStructSequence_New(gResults[static_cast<int>(kind)]);
  if (!r) return Py_DECREF(flags), nullptr;
  PyStructSequence_SET_ITEM(r, Py_SIZE(r) - 1, flags);
  if (kind == Kind::Name) {
    const int count = reader.Byte();
    PyObject* names = PyTuple_New(count);
    if (!names) return Py_DECREF(r), nullptr;
    PyStructSequence_SET_ITEM(r, 0, names);
    for (int n = 0; n < count; ++n) {
      PyObject* rec = BuildNameRecord(reader);
      if (!rec) return Py_DECREF(r), nullptr;
      PyTuple_SET_ITEM(names, n, rec);
    }
    PyObject_GC_UnTrack(names);
    PyObject* countObj = PyLong_FromLong(count);
    if (!countObj) return Py_DECREF(r), nullptr;
    PyStructSequence_SET_ITEM(r, 1, countObj);
    if (!SetTexts(r, reader, 2, 1)) return Py_DECREF(r), nullptr;
    // The trace, after the tuple's items.
    PyObject* trace = Py_None;
    if (explain) {
      if (!(trace = BuildTrace(reader))) return Py_DECREF(r), nullptr;
    } else {
      Py_INCREF(trace);
    }
    // The function, not the macro: a newer Python's checks of the macro would
    // measure the index against the tuple's items, not its attributes.
    PyStructSequence_SetItem(r, Py_SIZE(r), trace);
    // Lists and dicts the caller may change could come to hold the result.
    if (explain) return r;
  } else {
    const std::vector<lxfront::Column>& columns = ColumnsOf(kind);
    for (std::size_t i = 0; i < columns.size(); ++i) {
      PyObject* value = nullptr;
      if (columns[i].json == lxfront::JsonType::Boolean) {
        value = reader.Byte() ? Py_True : Py_False;
        Py_INCREF(value);
      } else if (!(value = StrFromEngine(reader.Text()))) {
        return Py_DECREF(r), nullptr;
      }
      PyStructSequence_SET_ITEM(r, static_cast<Py_ssize_t>(i), value);
    }
  }
  // Texts, numbers and tuples of them cannot be part of a cycle; a batch of
  // results left to the cycle collector would cost it more than the parse.
  PyObject_GC_UnTrack(r);
  return r;
}

}  // namespace lexorin
