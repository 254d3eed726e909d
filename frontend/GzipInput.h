// A gzip-compressed input file as a plain stdio stream, so that the readers
// need not know.
#pragma once

#include <cstdio>
#include <string>

namespace lxfront {

// Opens name for reading decompressed; null (errno set) when it cannot be opened.
std::FILE* OpenGzip(const std::string& name);

}  // namespace lxfront
