/*
 * Moves text between Python str objects and the engine. Utf8Of hands back a str's UTF-8 bytes,
 * using the object's own cached UTF-8 when it encodes plainly and re-encoding surrogates into a
 * scratch string otherwise. StrFromEngine builds a str from engine bytes. FlagNames turns a
 * result's flags byte into a tuple of names that is kept for the life of the process.
 */
#include "Text.h"

#include <algorithm>
#include <array>

#include "TextCodec.h"

namespace lexorin {

namespace {

bool IsAscii(std::string_view s) {
  return std::all_of(s.begin(), s.end(),
                     [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

}  // namespace

bool Utf8Of(PyObject* o, std::string_view& out, std::string& scratch) {
  if (!PyUnicode_Check(o)) return false;
  Py_ssize_t n = 0;
  if (const char* s = PyUnicode_AsUTF8AndSize(o, &n)) {
    out = std::string_view(s, static_cast<std::size_t>(n));
    return true;
  }
  // The cached UTF-8 is refused for a str holding surrogates; surrogateescape turns U+DC80..U+DCFF
  // back into the single bytes they stand for.
  PyErr_Clear();
  PyObject* bytes = PyUnicode_AsEncodedString(o, "utf-8", "surrogateescape");
  if (!bytes) {
    // Surrogates that stand for no byte: encoded as they are, so that they read
    // as bytes that are not UTF-8.
    PyErr_Clear();
    bytes = PyUnicode_AsEncodedString(o, "utf-8", "surrogatepass");
  }
  // If both encodings fail, the text goes on as empty and the function still returns true, so the
  // caller sees an empty line rather than a failure.
  if (!bytes) {
    PyErr_Clear();
    scratch.clear();
  } else {
    scratch.assign(PyBytes_AS_STRING(bytes), static_cast<std::size_t>(PyBytes_GET_SIZE(bytes)));
    Py_DECREF(bytes);
  }
  // out now views scratch, so it stays valid only until scratch is next changed.
  out = scratch;
  return true;
}

PyObject* StrFromEngine(std::string_view text) {
  if (text.size() <= 1 || !IsAscii(text)) {
    if (IsAscii(text))  // Python keeps one object for "" and each ASCII character
      return PyUnicode_FromStringAndSize(text.data(), static_cast<Py_ssize_t>(text.size()));
    std::string utf8;
    lxfront::FromEngineText(text, utf8);
    return PyUnicode_DecodeUTF8(utf8.data(), static_cast<Py_ssize_t>(utf8.size()), "replace");
  }
  // Longer ASCII skips the codec: a str made with maximum character 127 stores one byte per
  // character, so the bytes copy straight in.
  PyObject* s = PyUnicode_New(static_cast<Py_ssize_t>(text.size()), 127);
  if (s) std::copy(text.begin(), text.end(), static_cast<char*>(PyUnicode_DATA(s)));
  return s;
}

PyObject* FlagNames(std::uint8_t flags) {
  // One tuple per flags value, built on first use and never released, which is why the result is
  // borrowed; a failed build leaves the slot null, so the next call tries again.
  static std::array<PyObject*, 256> cache{};
  PyObject*& names = cache[flags];
  if (!names) {
    const std::pair<std::uint8_t, const char*> kNames[] = {
        {kFlagTransliterated, lxfront::TextFlagName(lxfront::kTextTransliterated)},
        {kFlagReplaced, lxfront::TextFlagName(lxfront::kTextReplaced)},
        {kFlagInvalidUtf8, lxfront::TextFlagName(lxfront::kTextInvalidUtf8)},
        {kFlagNul, lxfront::TextFlagName(lxfront::kTextNul)},
        {kFlagNotText, "not_text"}};
    PyObject* list = PyList_New(0);
    if (!list) return nullptr;
    // Names come in kNames' order, not bit order: flags kFlagNul|kFlagNotText give two names, lx's
    // nul name first, then "not_text".
    for (const auto& [bit, name] : kNames) {
      if (!(flags & bit)) continue;
      PyObject* s = PyUnicode_InternFromString(name);
      if (!s || PyList_Append(list, s) < 0) {
        Py_XDECREF(s);
        Py_DECREF(list);
        return nullptr;
      }
      Py_DECREF(s);
    }
    names = PyList_AsTuple(list);
    Py_DECREF(list);
  }
  return names;
}

}  // namespace lexorin
