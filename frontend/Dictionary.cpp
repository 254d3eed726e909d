#include "Dictionary.h"

#include <filesystem>

#include "LxDict.h"
#include "LxTypes.h"

namespace lxfront {

namespace fs = std::filesystem;

std::vector<std::string> CheckDictionary(const std::string& path, bool allowTruncated) {
  std::error_code ec;
  if (!fs::is_regular_file(path, ec))
    throw lx::LxError("dictionary \"" + path + "\" does not exist or is not a file");
  lx::TLxDictReader reader(path);
  reader.ReadHeader();
  std::vector<std::string> warnings;
  // Records have one size, so the file's size tells without reading them.
  if (reader.TrailingBytes() > 0) {
    const std::uintmax_t size = fs::file_size(path);
    const std::string message =
        lx::TruncatedMessage(path, (size - lx::kDictHeaderSize) / lx::kDictRecordSize);
    if (!allowTruncated)
      throw lx::LxError(message +
                        "; a copy cut short loses the words of its last records "
                        "(allow it explicitly to parse with the whole records)");
    warnings.push_back(message);
  }
  return warnings;
}

}  // namespace lxfront
