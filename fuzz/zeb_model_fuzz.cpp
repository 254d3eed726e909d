// Zeb's dictionary model fed any bytes: as a dictionary file it loads
// (LX_FUZZ_ZEB=1) or merges into a small dictionary (2), as a dBase table it
// is imported (3). Whatever the model takes, it saves to a file that it loads
// again with the same entries, and that file is never damaged; whatever it
// refuses, it refuses with lx::LxError and keeps what it had.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "FuzzSupport.h"
#include "LxDict.h"
#include "zbData.h"

namespace {

class QuietOutlets : public zeb::TdmOutlets {
 public:
  void ShowFileName(std::string_view) override {}
  void ShowStatus(std::string_view) override {}
  void ShowEntryDialog(zeb::TdmData& data) override { data.Cancel(); }
  void ShowCaptions(const zeb::TdmCaptions&) override {}
  zeb::TdmAnswer AskYesNoCancel(std::string_view) override { return zeb::TdmAnswer::No; }
  void ShowInformation(std::string_view, std::string_view) override {}
};

double FixedClock() {
  return 46000.75;
}

// The base a merge or an import adds to: a few entries of two contexts.
const std::string& BaseDictionary() {
  static const std::string path = [] {
    std::vector<lx::TLxDictRecord> records(3);
    const char* sources[] = {"SMITH", "INC", "APT"};
    const std::int32_t contexts[] = {201, 501, 101};
    for (std::size_t i = 0; i < records.size(); ++i) {
      records[i].ContextId = contexts[i];
      records[i].Active = 1;
      lx::TLxDictRecord::SetField(records[i].Source, sources[i]);
      lx::TLxDictRecord::SetField(records[i].Target, sources[i]);
    }
    const std::string p = lxfuzz::WriteScratch("", "base.dct");
    lx::WriteDictionary(p, records, 46000);
    return p;
  }();
  return path;
}

// A save gives a whole file, which loads again to the same number of entries.
void SaveAndReload(zeb::TdmData& data) {
  static const std::string saved = lxfuzz::WriteScratch("", "saved.dct");
  data.SaveDictionary(saved);
  for (const lx::TLxDictFault& f : lx::VerifyDictionary(saved, 0).Faults)
    if (!f.InKey) __builtin_trap();
  QuietOutlets outlets;
  zeb::TdmData again(outlets, FixedClock);
  again.LoadDictionary(saved);
  if (again.EntryCount() != data.EntryCount()) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  QuietOutlets outlets;
  zeb::TdmData model(outlets, FixedClock);
  if (LX_FUZZ_ZEB != 1) model.LoadDictionary(BaseDictionary());
  // The merge log beside the base grows with every merge: each input starts a new one.
  if (LX_FUZZ_ZEB == 2)
    std::filesystem::remove(std::filesystem::path(BaseDictionary()).replace_extension(".log"));
  const std::size_t before = model.IsOpen() ? model.EntryCount() : 0;
  try {
    if (LX_FUZZ_ZEB == 1) {
      model.LoadDictionary(lxfuzz::WriteScratch(bytes, "input.dct"));
    } else if (LX_FUZZ_ZEB == 2) {
      model.MergeDictionary(lxfuzz::WriteScratch(bytes, "input.dct"));
    } else {
      model.ImportContext(lxfuzz::WriteScratch(bytes, "input.dbf"));
    }
  } catch (const lx::LxError&) {
    // A refused load keeps no dictionary; a refused merge or import keeps the
    // entries it had (and any it added before the fault).
    if (LX_FUZZ_ZEB == 1 && model.IsOpen()) __builtin_trap();
    if (LX_FUZZ_ZEB != 1 && model.EntryCount() < before) __builtin_trap();
    return 0;
  }
  if (model.EntryCount() < before) __builtin_trap();
  SaveAndReload(model);
  return 0;
}
