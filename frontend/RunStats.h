// The summary lx prints at the end of a run with --stats: how many records
// had each value of a few telling results (result code, gender, flags) and
// the share of records with a part (unit, box, route; zip_ok). Counted per
// chunk on the workers and merged on the main thread, so counting needs no
// lock.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>

namespace lxfront {

class RunStats {
 public:
  // One record had value in group ("result" / "nrName").
  void Add(std::string_view group, std::string_view value);
  void Merge(const RunStats& other);
  void Clear() { groups_.clear(); }

  // An aligned table for a terminal; records: the records parsed.
  std::string Table(std::uint64_t records, std::uint64_t rejected) const;
  // {"records": n, "rejected": n, "GROUP": {"VALUE": {"count": n, "share": x}}}
  std::string Json(std::uint64_t records, std::uint64_t rejected) const;

 private:
  std::map<std::string, std::map<std::string, std::uint64_t, std::less<>>, std::less<>> groups_;
};

}  // namespace lxfront
