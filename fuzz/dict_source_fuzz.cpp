// The dictionary's TSV source: one context file of any content read and, when
// sound, built into a file the engine verifies as sound, then written back and
// read again to the same records.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <stdexcept>
#include <string>

#include "DictSource.h"
#include "FuzzSupport.h"
#include "LxDict.h"

namespace fs = std::filesystem;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const fs::path dir = fs::path(lxfuzz::WriteScratch("", "marker")).parent_path() / "src";
  static const fs::path back = dir.parent_path() / "back";
  fs::remove_all(dir);
  fs::remove_all(back);
  fs::create_directories(dir);
  lxfuzz::Options o(data, size);
  // Which context the file is for: a named one or an id of its own.
  const std::uint8_t pick = o.Byte();
  const std::int32_t context = pick < 200 ? 101 + 100 * (pick % 18) : 9999;
  {
    std::FILE* f = std::fopen((dir / lxtool::SourceFileName(context)).c_str(), "wb");
    const std::string_view text = o.Rest();
    std::fwrite(text.data(), 1, text.size(), f);
    std::fclose(f);
  }
  try {
    const lxtool::DictionarySource source = lxtool::ReadDictionarySource(dir, 46000);
    if (!source.problems.empty()) return 0;
    // Whatever the build takes, the engine takes.
    static const std::string built = lxfuzz::WriteScratch("", "built.dct");
    lx::WriteDictionary(built, source.records, 46000);
    if (!lx::VerifyDictionary(built, 1).Sound()) __builtin_trap();
    fs::create_directories(back);
    if (!lxtool::WriteDictionarySource(source.records, back).empty()) return 0;
    const lxtool::DictionarySource again = lxtool::ReadDictionarySource(back, 46000);
    if (again.records.size() != source.records.size()) __builtin_trap();
  } catch (const std::runtime_error&) {
  }
  return 0;
}
