// The dictionary reader on any file: the header check, every record read and
// unscrambled, the header's date formatted, and the lookups of two parsers
// loaded from it and asked about a line. A file that is no dictionary may
// throw LxError; nothing else may happen.
#include <cstddef>
#include <cstdint>

#include "FuzzSupport.h"
#include "LxAddr.h"
#include "LxCase.h"
#include "LxDict.h"
#include "LxTypes.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string& path =
      lxfuzz::WriteScratch({reinterpret_cast<const char*>(data), size}, "input.dct");
  try {
    lx::CheckDictionary(path);
    lx::TLxDictReader reader(path);
    const lx::TLxDictHeader header = reader.ReadHeader();
    std::size_t sink = lx::FormatDayCount(header.SavedAt).size();
    lx::TLxDictRecord r;
    while (reader.Next(r)) {
      lx::UnscrambleRecord(r);
      sink += r.SourceText().size() + lx::FormatDayCount(r.Date_Upd).size();
    }
    sink += lx::TruncatedMessage(path, reader.RecordsRead()).size() + reader.TrailingBytes();

    lx::TLxCaser caser(path);
    sink += caser.ConvertCase("MACDONALD O'NEIL OF THE USA, NY", 1).size();
    lx::TLxAddressParser address(path);
    address.SetInput("123 N MAIN STREET APT 4 PO BOX 9 RR 2");
    sink += address.MatchCode().size();
    if (sink == 1) return 1;
  } catch (const lx::LxError&) {
  }
  return 0;
}
