// The checks every front end makes of a dictionary file before its parsers
// load it, so that a file that is no dictionary, or one cut short, is told the
// same way by each: lx stops (exit status 1), Python raises DictionaryError.
#pragma once

#include <string>
#include <vector>

namespace lxfront {

// Throws lx::LxError when path is no regular file or no dictionary, and when
// the file ends inside a record unless allowTruncated (then the message is
// among the warnings returned: the parsers read the whole records before it).
std::vector<std::string> CheckDictionary(const std::string& path, bool allowTruncated);

}  // namespace lxfront
