// The result types Python sees: plain records of str fields (struct sequences:
// tuples with named fields), so they compare, hash where their fields do,
// pickle by their module's name and cost little to make.
//
// NameRecord is one parsed name; NameResult, AddressResult, CityResult,
// CanadianCityResult and CaseResult are one line's result of each kind, their
// fields named as lx names its output, with the line's flags last. A
// NameResult's trace is an attribute beyond its items: None, or with explain
// the words' look-ups and placing, as lx's JSON lines have them.
#pragma once

#include <Python.h>

#include "Parsers.h"
#include "ResultBuffer.h"

namespace lexorin {

// Creates the types and adds them to module; false with a Python error set.
bool AddResultTypes(PyObject* module);

// The next result of reader as a new object, or null with a Python error set.
// explain: a name result written with its trace (Parsers::Parse).
PyObject* BuildResult(Kind kind, ResultReader& reader, bool explain = false);

}  // namespace lexorin
