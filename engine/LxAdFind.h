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
#include <memory>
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
  // The index of no lookups, one for every parser that has none.
  static const std::shared_ptr<const TLxAddrIndex>& Empty();

  void Clear();
  // The entry of word, or nullptr when no lookup holds it. Every word of
  // every line is asked, so this stays inline and short.
  const Entry* Find(std::string_view word) const {
    word = word.substr(0, kKeyLength);
    if (((lengths_[FirstByte(word)] >> word.size()) & 1) == 0) return nullptr;
    const TLxKeyCode code = KeyCodeOf(word);
    for (std::size_t k = code.hash & mask_;; k = (k + 1) & mask_) {
      const Slot& slot = slots_[k];
      if (slot.entry == 0) return nullptr;
      if (Matches(slot, word, code)) return &entries_[slot.entry - 1];
    }
  }

 private:
  // The lookups keep keys of up to 41 characters and cut longer words there.
  static constexpr std::size_t kKeyLength = Str41::capacity();
  // One slot of the open-addressing table; entry 0 marks a free slot.
  struct Slot {
    std::uint64_t head = 0;    // the key's first 8 bytes, folded
    std::uint32_t entry = 0;   // index into entries_ + 1
    std::uint32_t length = 0;  // key length
  };
  // The first byte of s folded as the keys are (0 for an empty s).
  static std::size_t FirstByte(std::string_view s) {
    const auto b = s.empty() ? 0u : static_cast<unsigned char>(s[0]);
    return (b >= 'a' && b <= 'z') ? b - 32u : b;
  }
  bool Matches(const Slot& slot, std::string_view key, const TLxKeyCode& code) const {
    if (slot.head != code.head || slot.length != key.size()) return false;
    return key.size() <= 8 || CompareKeys(keys_[slot.entry - 1].substr(8), key.substr(8)) == 0;
  }

  std::vector<std::string_view> keys_;  // parallel to entries_
  std::vector<Entry> entries_;
  std::vector<Slot> slots_;
  std::size_t mask_ = 0;
  // Bit n of lengths_[b]: some key of n characters begins with the byte b
  // (folded). House and unit numbers are seldom keys, so most of them are
  // answered here without a probe.
  std::array<std::uint64_t, 256> lengths_{};
};

}  // namespace lx
