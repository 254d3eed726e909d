/*
 * Checks a dictionary file before the parsers load it. CheckDictionary refuses a path that is no
 * regular file and leaves soundness to lx::RequireSoundDictionary, turning allowed damage into a
 * warning. MissingContexts scans every stored record to find the contexts that the kind's parser
 * reads but no active entry holds.
 */
#include "Dictionary.h"

#include <filesystem>

#include <set>

#include "LxConst.h"
#include "LxDict.h"
#include "LxTypes.h"

namespace lxfront {

std::vector<std::string> CheckDictionary(const std::string& path, bool allowDamaged) {
  std::error_code ec;
  // The error_code overload does not throw; any error counts as "not a file".
  if (!std::filesystem::is_regular_file(path, ec))
    throw lx::LxError("dictionary \"" + path + "\" does not exist or is not a file");
  const lx::TLxDictVerdict verdict = lx::RequireSoundDictionary(
      path, allowDamaged ? lx::TLxDamaged::Allow : lx::TLxDamaged::Refuse);
  std::vector<std::string> warnings;
  // Only the first fault is reported, however many were found.
  if (!verdict.Sound()) warnings.push_back(lx::DamageMessage(path, verdict.Faults.front()));
  return warnings;
}

std::vector<std::string> MissingContexts(const std::string& path, Kind kind) {
  // One row per Kind, indexed by the enum's value, so the rows must follow Kind's order.
  static const std::vector<std::int32_t> kRead[kKindCount] = {
      {lx::ctxFirms, lx::ctxCareOf, lx::ctxGenders, lx::ctxProfTitles, lx::ctxCompoundLast,
       lx::ctxPrefix, lx::ctxSuffix},
      {lx::ctxUnit, lx::ctxPoBox, lx::ctxRoutes, lx::ctxStreetSuffix, lx::ctxDirectionals,
       lx::ctxStreetNameStd},
      {lx::ctxStateAbbrev, lx::ctxStateStd},
      {},  // the provinces are built in
      {lx::ctxCaseLastName, lx::ctxCaseMac, lx::ctxCaseExceptions}};
  const std::vector<std::int32_t>& read = kRead[static_cast<std::size_t>(kind)];
  std::vector<std::string> missing;
  // A kind with an empty row never opens the file.
  if (read.empty()) return missing;
  std::set<std::int32_t> held;
  lx::TLxDictReader reader(path);
  reader.ReadHeader();
  while (const unsigned char* record = reader.NextBytes())
    if (lx::StoredActive(record)) held.insert(lx::StoredContextId(record));
  for (std::int32_t id : read)
    if (!held.count(id))
      missing.push_back("the dictionary has no entries in context " + std::to_string(id) + " (" +
                        std::string(lx::ContextName(id)) + "), which the " +
                        std::string(KindName(kind)) + " parser reads");
  return missing;
}

}  // namespace lxfront
