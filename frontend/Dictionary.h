// The checks every front end makes of a dictionary file before its parsers
// load it, so that a file that is no dictionary, or a damaged one, is told the
// same way by each: lx stops (exit status 1), Python raises DictionaryError.
#pragma once

#include <string>
#include <vector>

#include "Kinds.h"

namespace lxfront {

// Throws lx::LxError when path is no regular file or no dictionary, and when
// it is damaged (cut short, records that fail its checksum) unless
// allowDamaged; then the damage is told in the warnings returned and the
// parsers load its whole records.
std::vector<std::string> CheckDictionary(const std::string& path, bool allowDamaged);

// The contexts the parser of kind reads that the dictionary at path holds no
// active entry in, each as a warning naming it ("the dictionary has no
// entries in context 1601 (...), which the address parser reads"): such a
// parser parses, but without those words.
std::vector<std::string> MissingContexts(const std::string& path, Kind kind);

}  // namespace lxfront
