#include "LxAdFind.h"

#include "LxConst.h"
#include "LxTypes.h"

namespace lx {

std::int32_t TLxStSuffixSearch::ContextId() const {
  return ctxStreetSuffix;
}
std::int32_t TLxUnitSearch::ContextId() const {
  return ctxUnit;
}
std::int32_t TLxDirectSearch::ContextId() const {
  return ctxDirectionals;
}
std::int32_t TLxBoxSearch::ContextId() const {
  return ctxPoBox;
}
std::int32_t TLxRouteSearch::ContextId() const {
  return ctxRoutes;
}
std::int32_t TLxStreetStdSearch::ContextId() const {
  return ctxStreetNameStd;
}

const std::shared_ptr<const TLxAddrIndex>& TLxAddrIndex::Empty() {
  // Never destroyed: a parser held in a static may free its lookups at exit,
  // after the function statics made later than it are gone.
  static const auto* const empty =
      new std::shared_ptr<const TLxAddrIndex>(std::make_shared<const TLxAddrIndex>());
  return *empty;
}

void TLxAddrIndex::Clear() {
  lengths_.fill(0);
  keys_.clear();
  entries_.clear();
  slots_.clear();
  mask_ = 0;
}

void TLxAddrIndex::Build(const std::array<TLxSimpleSearch*, kAddrLookupCount>& lookups) {
  Clear();
  std::size_t total = 0;
  for (TLxSimpleSearch* lookup : lookups) total += static_cast<std::size_t>(lookup->List().Count());
  // At most a quarter full: most words of a line are no key, and a miss ends
  // at the first free slot, nearly always the first or second one probed.
  std::size_t size = 64;
  while (size < 4 * total) size *= 2;
  slots_.assign(size, Slot{});
  mask_ = size - 1;
  for (int l = 0; l < kAddrLookupCount; ++l) {
    TLxList& list = lookups[l]->List();
    for (int i = 0; i < list.Count(); ++i) {
      const TLxItem& item = list.Item(i);
      const std::string_view key = item.Key.view();
      lengths_[FirstByte(key)] |= std::uint64_t{1} << key.size();
      const TLxKeyCode code = KeyCodeOf(key);
      std::size_t k = code.hash & mask_;
      while (slots_[k].entry != 0 && !Matches(slots_[k], key, code)) k = (k + 1) & mask_;
      if (slots_[k].entry == 0) {
        keys_.push_back(key);
        entries_.emplace_back();
        slots_[k] = Slot{code.head, static_cast<std::uint32_t>(entries_.size()),
                         static_cast<std::uint32_t>(key.size())};
      }
      entries_[slots_[k].entry - 1][l] = &item;
    }
  }
}

}  // namespace lx
