/*
 * Writes this process's files into one folder under the temporary directory, named by the process
 * id and made at the first call: the dictionary, built once, and scratch files named by callers.
 */
#include "FuzzSupport.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>

#include "DictSource.h"
#include "LxDict.h"

namespace lxfuzz {

namespace fs = std::filesystem;

namespace {

fs::path ScratchFolder() {
  static const fs::path dir = [] {
    fs::path p = fs::temp_directory_path() / ("lexorin-fuzz-" + std::to_string(getpid()));
    fs::create_directories(p);
    return p;
  }();
  return dir;
}

}  // namespace

const std::string& DefaultDictionary() {
  static const std::string path = [] {
    const lxtool::DictionarySource source =
        lxtool::ReadDictionarySource(fs::path(LX_SOURCE_DIR) / "data" / "dictionary", 46000);
    if (source.records.empty()) {
      std::fprintf(stderr, "no dictionary source under %s\n", LX_SOURCE_DIR);
      std::abort();
    }
    const std::string out = (ScratchFolder() / "default.dct").string();
    lx::WriteDictionary(out, source.records, 46000);
    return out;
  }();
  return path;
}

const std::string& WriteScratch(std::string_view bytes, std::string_view name) {
  // Paths are kept by name, so each name always returns the same path string; a map node never
  // moves, so the returned reference stays valid.
  static std::map<std::string, std::string, std::less<>> paths;
  auto it = paths.find(name);
  if (it == paths.end())
    it = paths.emplace(std::string(name), (ScratchFolder() / std::string(name)).string()).first;
  // Mode "wb" truncates the file, so each call replaces what an earlier call wrote under that
  // name.
  std::FILE* f = std::fopen(it->second.c_str(), "wb");
  if (!f) std::abort();
  if (!bytes.empty()) std::fwrite(bytes.data(), 1, bytes.size(), f);
  std::fclose(f);
  return it->second;
}

}  // namespace lxfuzz
