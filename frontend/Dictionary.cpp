#include "Dictionary.h"

#include <filesystem>

#include "LxDict.h"
#include "LxTypes.h"

namespace lxfront {

std::vector<std::string> CheckDictionary(const std::string& path, bool allowDamaged) {
  std::error_code ec;
  if (!std::filesystem::is_regular_file(path, ec))
    throw lx::LxError("dictionary \"" + path + "\" does not exist or is not a file");
  const lx::TLxDictVerdict verdict = lx::RequireSoundDictionary(
      path, allowDamaged ? lx::TLxDamaged::Allow : lx::TLxDamaged::Refuse);
  std::vector<std::string> warnings;
  if (!verdict.Sound()) warnings.push_back(lx::DamageMessage(path, verdict.Faults.front()));
  return warnings;
}

}  // namespace lxfront
