// Lookup lists and context loaders.
//
// TLxList keeps dictionary entries (TLxItem) sorted by key and finds them by
// binary search, ignoring case (ASCII letters fold; other bytes compare by
// value). Keys are unique ignoring case: the first record of a key wins.
// TLxBaseSearch loads the active records of one dictionary context into such
// a list; TLxSimpleSearch is the plain source-to-target lookup almost every
// context class derives from.
//
// Ownership: a lookup owns its list, a list owns its items. Found and
// LastAdded point into the list and stay valid until the list changes. A
// loaded list may be shared by lookups of several parsers (ShareList): it is
// then only read, which any number of threads may do at once.
// Loading n records costs O(n log n) at worst: during a load the list appends,
// telling duplicates by an open-addressing table over the folded keys (built
// only once a key comes out of order: before, each key is greater than all
// before it), and sorts once at the end only when the keys came out of order. A loaded list answers
// Find with one probe of that table (an Add outside a load drops it, and Find then falls back to
// the binary search until the next Sort), so a look-up folds the word once and touches one or two
// slots. Items of the plain class live in blocks the list allocates a growing number at a time.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "LxDict.h"
#include "LxTypes.h"
#include "LxUtils.h"

namespace lx {

// What the look-ups' hash tables know of a key, without regard to ASCII case:
// its folded first 8 bytes and a hash of every folded byte and the length.
struct TLxKeyCode {
  std::uint64_t head;
  std::uint64_t hash;
};
// Inline: every word look-up starts here.
inline TLxKeyCode KeyCodeOf(std::string_view key) {
  const std::size_t n = key.size();
  TLxKeyCode code{UpCaseEight(LoadUpToEight(key.data(), n < 8 ? n : 8)), 0};
  std::uint64_t h = (code.head ^ (n * 0x9E3779B97F4A7C15ull)) * 0xFF51AFD7ED558CCDull;
  for (std::size_t i = 8; i < n; i += 8) {
    h ^= UpCaseEight(LoadUpToEight(key.data() + i, n - i < 8 ? n - i : 8));
    h *= 0xC4CEB9FE1A85EC53ull;
  }
  code.hash = h ^ (h >> 31);
  return code;
}

class TLxList;

class TLxItem {
 public:
  explicit TLxItem(std::string_view key) : Key(key) {}
  virtual ~TLxItem() = default;
  static std::unique_ptr<TLxItem> Create(std::string_view key) {
    return std::make_unique<TLxItem>(key);
  }

  Str41 Key;
  Str41 Target;
  TLxList* Owner = nullptr;
  std::uint8_t Spec_Case = 0;
  std::uint8_t GenderCode = 0;
};

// Makes an item of TLxItem or a subclass for a key (the list's item class).
using TLxItemClass = std::unique_ptr<TLxItem> (*)(std::string_view key);

// <0, 0, >0 as a sorts before, equal to or after b, ignoring ASCII case.
int CompareKeys(std::string_view a, std::string_view b);

class TLxList {
 public:
  explicit TLxList(TLxItemClass itemClass = &TLxItem::Create) : item_class_(itemClass) {}
  TLxList(const TLxList&) = delete;
  TLxList& operator=(const TLxList&) = delete;

  void Clear();
  // First item whose key equals key byte for byte (linear scan).
  TLxItem* FindExact(std::string_view key) const;
  // Inserts a new item at its sorted place; throws LxError("Key already
  // exists") when an equal key (ignoring case) is present.
  TLxItem& Add(std::string_view key);
  // Adds an item as Add does, or returns null when an equal key is present.
  TLxItem* AddNew(std::string_view key);
  // Binary search; index is the position of the key or where it belongs.
  bool Search(std::string_view key, int& index);
  void Sort();
  TLxItem* Find(std::string_view key);

  int Count() const { return static_cast<int>(items_.size()); }
  TLxItem& Item(int i) {
    EnsureSorted();
    return *items_[i];
  }
  // The items in the order they are held (sorted, unless keys were added
  // since), for reading a loaded list without changing it.
  const TLxItem& Item(int i) const { return *items_[i]; }
  // KeyCodeOf(Item(i).Key), kept from when the item was added.
  TLxKeyCode KeyCodeAt(int i) {
    EnsureSorted();
    return {__builtin_bswap64(prefixes_[i]), hashes_[i]};
  }

  // Between these calls Add appends; the list is sorted once when the update
  // ends and its probe table built. Nesting is not supported.
  void BeginUpdate();
  void EndUpdate();

 private:
  // Items of the plain class are built in the list's blocks: they are only
  // destroyed there, the blocks go with the list.
  struct ItemDeleter {
    bool inBlock = false;
    void operator()(TLxItem* item) const noexcept {
      if (inBlock)
        item->~TLxItem();
      else
        delete item;
    }
  };
  using ItemPtr = std::unique_ptr<TLxItem, ItemDeleter>;

  // One slot of the probe table; item 0 marks a free slot.
  struct Slot {
    std::uint64_t head = 0;  // the key's first 8 bytes, folded
    std::uint32_t item = 0;  // index into items_ + 1
    std::uint32_t length = 0;
  };

  TLxItemClass item_class_;
  // Declared before the items, which are destroyed first.
  std::vector<std::unique_ptr<std::byte[]>> blocks_;
  std::byte* block_next_ = nullptr;
  std::size_t block_free_ = 0;  // items that still fit at block_next_
  std::vector<ItemPtr> items_;
  // Empty when out of date, or during an update while the keys come in order
  // (Find then searches the sorted items).
  std::vector<Slot> slots_;
  std::size_t mask_ = 0;
  std::vector<std::uint64_t> prefixes_;  // folded first 8 key bytes, parallel to items_
  std::vector<std::uint64_t> hashes_;    // KeyCodeOf(key).hash, parallel to items_
  bool sorted_ = true;
  bool updating_ = false;

  void EnsureSorted() {
    if (!sorted_) Sort();
  }
  ItemPtr NewItem(std::string_view key);
  TLxItem* Append(std::string_view key);
  void BuildProbeTable();
  void Rehash(std::size_t slotCount);
  TLxItem* Probe(std::string_view key) const;
};

class TLxBaseSearch {
 public:
  // Checks the file's header (throws when it is no dictionary); loads nothing.
  explicit TLxBaseSearch(const std::string& path, TLxItemClass itemClass = &TLxItem::Create);
  virtual ~TLxBaseSearch() = default;
  TLxBaseSearch(const TLxBaseSearch&) = delete;
  TLxBaseSearch& operator=(const TLxBaseSearch&) = delete;

  virtual void ResetList();
  virtual std::int32_t ContextId() const = 0;
  virtual void AddRecord(const TLxDictRecord& record) = 0;
  virtual bool Lookup(std::string_view key) = 0;
  bool FindKey(std::string_view key);
  // Adds the active records of ContextId() in file order.
  virtual void LoadFromFile();
  // A different path empties the list; the owner reloads.
  void SetPath(const std::string& path);
  // Reads loaded's list from now on instead of a list of its own: the items
  // are the same, so neither lookup may change the list while both hold it.
  // The list lives while one of them does; ResetList (and a different path)
  // gives this lookup an empty list of its own again.
  void ShareList(const TLxBaseSearch& loaded);

  const std::string& Path() const { return path_; }
  TLxList& List() { return *list_; }
  const TLxList& List() const { return *list_; }
  void BeginUpdate() { list_->BeginUpdate(); }
  void EndUpdate() { list_->EndUpdate(); }

  TLxItem* Found = nullptr;
  TLxItem* LastAdded = nullptr;
  std::uint8_t FormatFlag = 0;
  // Extended rules: a word with accented letters that is no key is looked up
  // again with its accents folded (JOSÉ finds JOSE).
  bool FoldAccents = false;

 private:
  std::string path_;
  TLxItemClass item_class_;
  std::shared_ptr<TLxList> list_;
};

class TLxSimpleSearch : public TLxBaseSearch {
 public:
  using TLxBaseSearch::TLxBaseSearch;
  std::int32_t ContextId() const override { return -1; }
  // The first record of a key wins; later ones are dropped whatever their target.
  void AddRecord(const TLxDictRecord& record) override;
  bool Lookup(std::string_view key) override { return FindKey(key); }
  // A filter on records: a refused record is dropped as if it were not there,
  // so a later record of the same key may still be added. It must not depend
  // on what the list holds (it is asked before the duplicate test).
  virtual bool AcceptRecord(const TLxDictRecord&) { return true; }

 protected:
  // Adds the record as AddRecord does and returns the new item; null when the
  // key was there already or the filter refused it (LastAdded stays as it was).
  TLxItem* AddItem(const TLxDictRecord& record);
};

// Loads several lookups from one pass over the file: each active record goes
// to the lookups whose ContextId is its context.
void LoadLookups(const std::string& path, std::span<TLxBaseSearch* const> lookups);

}  // namespace lx
