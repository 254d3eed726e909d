// Text between Python and the engine, through lx's own text unit (TextCodec),
// so that Python and lx read every text alike: Python's str goes in as UTF-8
// (lone surrogates, which is how Python keeps undecodable bytes, go back to
// those bytes), and the engine's single-byte text comes out as str.
//
// The functions that make Python objects need Python's lock; the conversion to
// engine text does not.
#pragma once

#include <Python.h>

#include <cstdint>
#include <string>
#include <string_view>

#include "TextCodec.h"

namespace lexorin {

// What happened to a text on its way in (bits of a result's flags): lx's text
// flags, and one of the package's own.
enum ResultFlag : std::uint8_t {
  kFlagTransliterated = lxfront::kTextTransliterated,
  kFlagReplaced = lxfront::kTextReplaced,
  kFlagInvalidUtf8 = lxfront::kTextInvalidUtf8,
  kFlagNul = lxfront::kTextNul,
  kFlagNotText = 0x80,  // a batch item that was no str; its result is empty
};

// The UTF-8 bytes of a str: a view of the object's own UTF-8 where it has one,
// else a copy in scratch. False when o is no str.
bool Utf8Of(PyObject* o, std::string_view& out, std::string& scratch);

// A new str from engine text, or null with a Python error set.
PyObject* StrFromEngine(std::string_view text);

// The flags' names as a tuple of str (a borrowed, cached object).
PyObject* FlagNames(std::uint8_t flags);

}  // namespace lexorin
