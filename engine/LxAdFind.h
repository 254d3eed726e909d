// The six dictionary lookups of the street-address parser.
//
// Each is a plain source-to-target lookup that differs from TLxSimpleSearch
// only in the context it loads. What the parser reads from a found entry:
// street suffix: Key (the suffix as written) and Target (its standard form);
// unit: Target (the designator) and Spec_Case (a unit word that stands without
// a number, or with target "FL" a floor word); directional: Target (one or two
// letters); box and route: presence only; street-name word: Target (its
// standard form). A context without records gives a lookup that finds nothing.
//
// TLxAddrIndex answers all six for a word with one hash probe: the entry of
// each lookup that holds it. It agrees with their Lookup answers (the same
// case folding, the same cut to 41 characters, accents not folded) and points
// into their lists, so it is valid while those lookups live unchanged.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

#include "LxLists.h"

namespace lx {

class TLxStSuffixSearch : public TLxSimpleSearch {
 public:
  using TLxSimpleSearch::TLxSimpleSearch;
  std::int32_t ContextId() const override;
};

class TLxUnitSearch : public TLxSimpleSearch {
 public:
  using TLxSimpleSearch::TLxSimpleSearch;
  std::int32_t ContextId() const override;
};

class TLxDirectSearch : public TLxSimpleSearch {
 public:
  using TLxSimpleSearch::TLxSimpleSearch;
  std::int32_t ContextId() const override;
};

class TLxBoxSearch : public TLxSimpleSearch {
 public:
  using TLxSimpleSearch::TLxSimpleSearch;
  std::int32_t ContextId() const override;
};

class TLxRouteSearch : public TLxSimpleSearch {
 public:
  using TLxSimpleSearch::TLxSimpleSearch;
  std::int32_t ContextId() const override;
};

class TLxStreetStdSearch : public TLxSimpleSearch {
 public:
  using TLxSimpleSearch::TLxSimpleSearch;
  std::int32_t ContextId() const override;
};

// The six lookups in the order of the index's entries.
enum TLxAddrLookup : int {
  alSuffix,
  alUnit,
  alDirect,
  alBox,
  alRoute,
  alStreetStd,
};
inline constexpr int kAddrLookupCount = 6;

class TLxAddrIndex {
 public:
  // The item of each lookup that holds a word, null where a lookup has none.
  using Entry = std::array<const TLxItem*, kAddrLookupCount>;

  // Indexes every key of the lookups, given in TLxAddrLookup order.
  void Build(const std::array<TLxSimpleSearch*, kAddrLookupCount>& lookups);
  void Clear();
  // The entry of word, or nullptr when no lookup holds it.
  const Entry* Find(std::string_view word) const;

 private:
  // One slot of the open-addressing table; entry 0 marks a free slot.
  struct Slot {
    std::uint64_t head = 0;    // the key's first 8 bytes, folded
    std::uint32_t entry = 0;   // index into entries_ + 1
    std::uint32_t length = 0;  // key length
  };
  std::vector<std::string_view> keys_;  // parallel to entries_
  std::vector<Entry> entries_;
  std::vector<Slot> slots_;
  std::size_t mask_ = 0;
  // Bit n of lengths_[b]: some key of n characters begins with the byte b
  // (folded). House and unit numbers are seldom keys, so most of them are
  // answered here without a probe.
  std::array<std::uint64_t, 256> lengths_{};

  bool Matches(const Slot& slot, std::string_view key, const TLxKeyCode& code) const;
};

}  // namespace lx
