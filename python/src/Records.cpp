#include "Records.h"

#include <array>
#include <initializer_list>
#include <vector>

#include "Text.h"

namespace lexorin {

namespace {

PyTypeObject* gNameRecord = nullptr;
std::array<PyTypeObject*, kKindCount> gResults{};
std::array<PyObject*, 6> gResultCodes{};  // "nrName" .. "nrUnknown"

PyTypeObject* MakeType(PyObject* module, const char* name, const char* doc,
                       std::initializer_list<const char*> fields) {
  // The descriptions must outlive the type, which lives as long as the process.
  auto* members = new PyStructSequence_Field[fields.size() + 1]();
  int i = 0;
  for (const char* f : fields) members[i++] = {f, nullptr};
  PyStructSequence_Desc desc{name, doc, members, static_cast<int>(fields.size())};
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
  const int more = reader.Byte();
  if (more == 0) return Py_INCREF(textFlags), textFlags;
  const Py_ssize_t first = PyTuple_GET_SIZE(textFlags);
  PyObject* flags = PyTuple_New(first + more);
  if (!flags) return nullptr;
  for (Py_ssize_t i = 0; i < first; ++i) {
    PyObject* name = PyTuple_GET_ITEM(textFlags, i);
    Py_INCREF(name);
    PyTuple_SET_ITEM(flags, i, name);
  }
  for (int i = 0; i < more; ++i) {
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

}  // namespace

bool AddResultTypes(PyObject* module) {
  gNameRecord =
      MakeType(module, "lexorin.NameRecord", "One parsed name.",
               {"prefix", "first", "middle", "last", "suffix", "prof_title", "care_of", "gender",
                "gender_level", "result", "full_name", "salutation", "nickname"});
  gResults[static_cast<int>(Kind::Name)] =
      MakeType(module, "lexorin.NameResult", "The names of one line.",
               {"names", "name_count", "compound_salutation", "flags"});
  gResults[static_cast<int>(Kind::Address)] =
      MakeType(module, "lexorin.AddressResult", "The parts of one street-address line.",
               {"house_prefix", "house_number", "house_suffix", "fraction", "pre_dir",
                "street_name", "street_suffix", "post_dir", "unit_designator", "unit_value", "box",
                "route", "odd_even", "match_code", "walk_key", "flags"});
  gResults[static_cast<int>(Kind::City)] = MakeType(
      module, "lexorin.CityResult", "The parts of one US city line.",
      {"city", "state_abbr", "state_name", "zip", "zip4", "scf", "fips", "zip_ok", "flags"});
  gResults[static_cast<int>(Kind::CanadianCity)] =
      MakeType(module, "lexorin.CanadianCityResult", "The parts of one Canadian city line.",
               {"city", "prov_abbr", "prov_name", "postal_code", "flags"});
  gResults[static_cast<int>(Kind::Case)] =
      MakeType(module, "lexorin.CaseResult", "One text in proper case.", {"cased", "flags"});
  if (!gNameRecord) return false;
  for (PyTypeObject* t : gResults)
    if (!t) return false;
  const char* codes[] = {"nrName", "nrNameLast", "nrFamily", "nrFirm", "nrEmpty", "nrUnknown"};
  for (std::size_t i = 0; i < gResultCodes.size(); ++i)
    if (!(gResultCodes[i] = PyUnicode_InternFromString(codes[i]))) return false;
  return true;
}

PyObject* BuildResult(Kind kind, ResultReader& reader) {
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
  } else {
    const int texts = kind == Kind::Address        ? 15
                      : kind == Kind::City         ? 7
                      : kind == Kind::CanadianCity ? 4
                                                   : 1;
    if (!SetTexts(r, reader, 0, texts)) return Py_DECREF(r), nullptr;
    if (kind == Kind::City) {
      PyObject* ok = reader.Byte() ? Py_True : Py_False;
      Py_INCREF(ok);
      PyStructSequence_SET_ITEM(r, texts, ok);
    }
  }
  // Texts, numbers and tuples of them cannot be part of a cycle; a batch of
  // results left to the cycle collector would cost it more than the parse.
  PyObject_GC_UnTrack(r);
  return r;
}

}  // namespace lexorin
