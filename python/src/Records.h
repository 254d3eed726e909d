// The result types Python sees: plain records of str fields (struct sequences:
// tuples with named fields), so they compare, hash where their fields do,
// pickle by their module's name and cost little to make.
//
// NameRecord is one parsed name; NameResult, AddressResult, CityResult,
// CanadianCityResult and CaseResult are one line's result of each kind, their
// fields named as lx names its output, with the line's flags last.
#pragma once

#include <Python.h>

#include "Parsers.h"
#include "ResultBuffer.h"

namespace lexorin {

// Creates the types and adds them to module; false with a Python error set.
bool AddResultTypes(PyObject* module);

// The next result of reader as a new object, or null with a Python error set.
PyObject* BuildResult(Kind kind, ResultReader& reader);

}  // namespace lexorin
