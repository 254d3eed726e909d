#include "LxLists.h"

#include <algorithm>
#include <cassert>
#include <cstddef>
#include <new>

#include "LxConst.h"
#include "LxUtils.h"

namespace lx {

namespace {

constexpr unsigned char Fold(char c) {
  const auto b = static_cast<unsigned char>(c);
  return (b >= 'a' && b <= 'z') ? static_cast<unsigned char>(b - 32) : b;
}

// The first 8 folded bytes, big-endian and zero-padded, so that comparing two
// prefixes as integers orders keys like CompareKeys does on those bytes.
std::uint64_t FoldedPrefix(std::string_view s) {
  std::uint64_t p = 0;
  const std::size_t n = std::min<std::size_t>(s.size(), 8);
  for (std::size_t i = 0; i < 8; ++i) p = (p << 8) | (i < n ? Fold(s[i]) : 0);
  return p;
}

std::string_view AsKey(std::string_view key) {
  return key.substr(0, Str41::capacity());
}

// Keys never hold NUL, so equal prefixes of two keys of at most 8 bytes mean
// equal keys; longer keys are compared from byte 8 on.
int CompareWithPrefix(std::uint64_t pa, std::string_view a, std::uint64_t pb, std::string_view b) {
  if (pa != pb) return pa < pb ? -1 : 1;
  if (a.size() <= 8 && b.size() <= 8) return 0;
  return CompareKeys(a.substr(std::min<std::size_t>(8, a.size())),
                     b.substr(std::min<std::size_t>(8, b.size())));
}

}  // namespace

int CompareKeys(std::string_view a, std::string_view b) {
  const std::size_t n = std::min(a.size(), b.size());
  for (std::size_t i = 0; i < n; ++i) {
    const unsigned char x = Fold(a[i]);
    const unsigned char y = Fold(b[i]);
    if (x != y) return x < y ? -1 : 1;
  }
  if (a.size() == b.size()) return 0;
  return a.size() < b.size() ? -1 : 1;
}

void TLxList::Clear() {
  items_.clear();
  blocks_.clear();
  block_next_ = nullptr;
  block_free_ = 0;
  prefixes_.clear();
  hashes_.clear();
  slots_.clear();
  sorted_ = true;
}

void TLxList::BuildProbeTable() {
  // At most half full, so that a miss ends after a probe or two.
  std::size_t size = 16;
  while (size < 2 * items_.size()) size *= 2;
  Rehash(size);
}

void TLxList::Rehash(std::size_t slotCount) {
  std::vector<Slot> old(slotCount);
  old.swap(slots_);
  mask_ = slotCount - 1;
  const auto place = [this](const Slot& slot) {
    std::size_t k = hashes_[slot.item - 1] & mask_;
    while (slots_[k].item != 0) k = (k + 1) & mask_;
    slots_[k] = slot;
  };
  // The old table, when there is one, already holds every item's slot.
  if (!old.empty()) {
    for (const Slot& slot : old)
      if (slot.item != 0) place(slot);
    return;
  }
  for (std::size_t i = 0; i < items_.size(); ++i)
    place(Slot{__builtin_bswap64(prefixes_[i]), static_cast<std::uint32_t>(i + 1),
               static_cast<std::uint32_t>(items_[i]->Key.size())});
}

TLxItem* TLxList::Probe(std::string_view key) const {
  const TLxKeyCode code = KeyCodeOf(key);
  for (std::size_t k = code.hash & mask_;; k = (k + 1) & mask_) {
    const Slot& slot = slots_[k];
    if (slot.item == 0) return nullptr;
    if (slot.head != code.head || slot.length != key.size()) continue;
    TLxItem* item = items_[slot.item - 1].get();
    if (key.size() <= 8 || CompareKeys(item->Key.view().substr(8), key.substr(8)) == 0) return item;
  }
}

TLxItem* TLxList::FindExact(std::string_view key) const {
  for (const auto& item : items_)
    if (item->Key == key) return item.get();
  return nullptr;
}

bool TLxList::Search(std::string_view key, int& index) {
  EnsureSorted();
  key = AsKey(key);
  const std::uint64_t kp = FoldedPrefix(key);
  int lo = 0;
  int hi = Count() - 1;
  bool found = false;
  while (lo <= hi) {
    const int mid = static_cast<int>(static_cast<unsigned>(lo + hi) >> 1);
    // The prefix decides most steps without touching the item itself. Equal
    // prefixes say nothing about the lengths (a word may hold NUL bytes, which
    // pad the same as an end), so the whole keys decide then.
    const std::uint64_t mp = prefixes_[mid];
    int c = 0;
    if (mp != kp)
      c = mp < kp ? -1 : 1;
    else
      c = CompareKeys(items_[mid]->Key.view(), key);
    if (c < 0) {
      lo = mid + 1;
    } else {
      hi = mid - 1;
      if (c == 0) found = true;
    }
  }
  index = lo;
  return found;
}

TLxItem* TLxList::Find(std::string_view key) {
  if (!slots_.empty()) return Probe(AsKey(key));
  int index = 0;
  return Search(key, index) ? items_[index].get() : nullptr;
}

TLxList::ItemPtr TLxList::NewItem(std::string_view key) {
  if (item_class_ != &TLxItem::Create) return ItemPtr(item_class_(key).release());
  if (block_free_ == 0) {
    // Blocks grow with the list: a few allocations for a large list, little
    // waste for a small one.
    block_free_ = std::clamp<std::size_t>(items_.size(), 16, 1024);
    blocks_.push_back(std::make_unique_for_overwrite<std::byte[]>(block_free_ * sizeof(TLxItem)));
    block_next_ = blocks_.back().get();
  }
  TLxItem* item = new (block_next_) TLxItem(key);
  block_next_ += sizeof(TLxItem);
  --block_free_;
  return ItemPtr(item, ItemDeleter{true});
}

TLxItem* TLxList::Append(std::string_view key) {
  const TLxKeyCode code = KeyCodeOf(key);
  // The head holds the first 8 folded bytes first byte lowest: swapped, they
  // order like the keys.
  const std::uint64_t prefix = __builtin_bswap64(code.head);
  assert(prefix == FoldedPrefix(key));
  const int order =
      items_.empty() ? -1 : CompareWithPrefix(prefixes_.back(), items_.back()->Key, prefix, key);
  // While the keys come in order, a new key is greater than every key before
  // it and so none of them: the table is only needed once one does not.
  const bool inOrder = sorted_ && order < 0;
  std::size_t k = 0;
  if (!inOrder || !slots_.empty()) {
    if (slots_.empty()) BuildProbeTable();
    if (2 * (items_.size() + 1) > slots_.size()) Rehash(2 * slots_.size());
    for (k = code.hash & mask_; slots_[k].item != 0; k = (k + 1) & mask_) {
      const Slot& slot = slots_[k];
      if (slot.head == code.head && slot.length == key.size() &&
          (key.size() <= 8 ||
           CompareKeys(items_[slot.item - 1]->Key.view().substr(8), key.substr(8)) == 0))
        return nullptr;
    }
  }
  if (order > 0) sorted_ = false;
  items_.push_back(NewItem(key));
  prefixes_.push_back(prefix);
  hashes_.push_back(code.hash);
  TLxItem* item = items_.back().get();
  item->Owner = this;
  if (!slots_.empty())
    slots_[k] = Slot{code.head, static_cast<std::uint32_t>(items_.size()),
                     static_cast<std::uint32_t>(key.size())};
  return item;
}

TLxItem* TLxList::AddNew(std::string_view key) {
  key = AsKey(key);
  if (updating_) return Append(key);
  int index = 0;
  if (Search(key, index)) return nullptr;
  ItemPtr item = NewItem(key);
  item->Owner = this;
  slots_.clear();  // the indices behind the insertion move
  TLxItem* ref = item.get();
  items_.insert(items_.begin() + index, std::move(item));
  prefixes_.insert(prefixes_.begin() + index, FoldedPrefix(ref->Key));
  hashes_.insert(hashes_.begin() + index, KeyCodeOf(ref->Key).hash);
  return ref;
}

TLxItem& TLxList::Add(std::string_view key) {
  TLxItem* item = AddNew(key);
  if (!item) throw LxError(std::string(kMsgKeyExists));
  return *item;
}

void TLxList::Sort() {
  const std::size_t n = items_.size();
  // The prefixes sit beside the indices: most steps never touch an item.
  struct Entry {
    std::uint64_t prefix;
    std::uint32_t index;
  };
  std::vector<Entry> entries(n);
  for (std::size_t i = 0; i < n; ++i) entries[i] = {prefixes_[i], static_cast<std::uint32_t>(i)};
  std::stable_sort(entries.begin(), entries.end(), [this](const Entry& a, const Entry& b) {
    if (a.prefix != b.prefix) return a.prefix < b.prefix;
    return CompareWithPrefix(a.prefix, items_[a.index]->Key, b.prefix, items_[b.index]->Key) < 0;
  });
  std::vector<std::uint32_t> order(n);
  for (std::size_t i = 0; i < n; ++i) order[i] = entries[i].index;
  sorted_ = true;
  std::vector<ItemPtr> items(n);
  std::vector<std::uint64_t> prefixes(n);
  std::vector<std::uint64_t> hashes(n);
  // Where each item moves to, so that the table's slots follow their items
  // without hashing every key again.
  std::vector<std::uint32_t> position(n);
  for (std::size_t i = 0; i < n; ++i) {
    items[i] = std::move(items_[order[i]]);
    prefixes[i] = prefixes_[order[i]];
    hashes[i] = hashes_[order[i]];
    position[order[i]] = static_cast<std::uint32_t>(i + 1);
  }
  items_ = std::move(items);
  prefixes_ = std::move(prefixes);
  hashes_ = std::move(hashes);
  if (slots_.empty()) {
    BuildProbeTable();
    return;
  }
  for (Slot& slot : slots_)
    if (slot.item != 0) slot.item = position[slot.item - 1];
}

void TLxList::BeginUpdate() {
  updating_ = true;
}

void TLxList::EndUpdate() {
  updating_ = false;
  if (!sorted_)
    Sort();
  else if (slots_.empty())
    BuildProbeTable();
}

TLxBaseSearch::TLxBaseSearch(const std::string& path, TLxItemClass itemClass)
    : item_class_(itemClass), list_(std::make_shared<TLxList>(itemClass)) {
  FormatFlag = CheckDictionary(path);
  SetPath(path);
}

void TLxBaseSearch::ResetList() {
  Found = nullptr;
  LastAdded = nullptr;
  list_ = std::make_shared<TLxList>(item_class_);
}

void TLxBaseSearch::ShareList(const TLxBaseSearch& loaded) {
  Found = nullptr;
  LastAdded = nullptr;
  list_ = loaded.list_;
}

bool TLxBaseSearch::FindKey(std::string_view key) {
  Found = list_->Find(key);
  if (Found || !FoldAccents) return Found != nullptr;
  key = AsKey(key);
  // Accented letters all lie above 127: most words have no such byte.
  if (std::none_of(key.begin(), key.end(), [](char c) { return (c & 0x80) != 0; })) return false;
  char folded[Str41::capacity()];
  std::transform(key.begin(), key.end(), folded, FoldAccent);
  Found = list_->Find(std::string_view(folded, key.size()));
  return Found != nullptr;
}

void TLxBaseSearch::SetPath(const std::string& path) {
  if (path == path_) return;
  path_ = path;
  ResetList();
}

void TLxBaseSearch::LoadFromFile() {
  TLxBaseSearch* self = this;
  LoadLookups(path_, {&self, 1});
}

void TLxSimpleSearch::AddRecord(const TLxDictRecord& record) {
  AddItem(record);
}

TLxItem* TLxSimpleSearch::AddItem(const TLxDictRecord& record) {
  // The filter has no effect of its own, so asking it before the duplicate
  // test saves a second probe.
  if (!AcceptRecord(record)) return nullptr;
  TLxItem* item = List().AddNew(record.SourceText());
  if (!item) return nullptr;
  item->Target = record.TargetText();
  item->Spec_Case = record.Spec_Case;
  LastAdded = item;
  return item;
}

void LoadLookups(const std::string& path, std::span<TLxBaseSearch* const> lookups) {
  struct UpdateGuard {
    std::span<TLxBaseSearch* const> lookups;
    explicit UpdateGuard(std::span<TLxBaseSearch* const> l) : lookups(l) {
      for (TLxBaseSearch* s : lookups) s->BeginUpdate();
    }
    ~UpdateGuard() {
      for (TLxBaseSearch* s : lookups) s->EndUpdate();
    }
  };
  TLxDictReader reader(path);
  UpdateGuard guard(lookups);
  // The lookups of each context, in the order given (a context may feed
  // several). Most records belong to none of them and are skipped on their
  // stored context, before any decoding; a context's records mostly come
  // together, so the group of the last one seen is kept at hand.
  struct Group {
    std::int32_t context;
    std::vector<TLxBaseSearch*> lookups;
  };
  std::vector<Group> groups;
  for (TLxBaseSearch* s : lookups) {
    const std::int32_t id = s->ContextId();
    const auto it = std::find_if(groups.begin(), groups.end(),
                                 [id](const Group& g) { return g.context == id; });
    if (it == groups.end())
      groups.push_back({id, {s}});
    else
      it->lookups.push_back(s);
  }
  const Group* group = nullptr;  // of lastContext, null when no lookup has it
  std::int32_t lastContext = 0;
  bool seen = false;
  TLxDictRecord record;
  while (const unsigned char* bytes = reader.NextBytes()) {
    if (!StoredActive(bytes)) continue;
    const std::int32_t context = StoredContextId(bytes);
    if (!seen || context != lastContext) {
      seen = true;
      lastContext = context;
      const auto it = std::find_if(groups.begin(), groups.end(),
                                   [context](const Group& g) { return g.context == context; });
      group = it == groups.end() ? nullptr : &*it;
    }
    if (group == nullptr) continue;
    DecodeRecord(*reinterpret_cast<const unsigned char(*)[kDictRecordSize]>(bytes), record);
    UnscrambleRecord(record);
    for (TLxBaseSearch* s : group->lookups) s->AddRecord(record);
  }
}

}  // namespace lx
