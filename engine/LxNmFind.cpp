/*
 * Fills the name lookups from dictionary records, answers gender look-ups, and builds
 * TLxNameIndex, an open-addressing hash table with linear probing over views of the lookups' keys.
 * Add walks each lookup's list, finds or makes each key's slot through EntryOf, ORs in the context
 * bit with gender, firm and title data, and MarkPhrase tags the first and last words of each
 * multi-word key. Find probes from the key's hash until a matching slot or a free one. Growth
 * keeps the table at most half full, so a free slot ends every probe.
 */
#include "LxNmFind.h"

#include <algorithm>
#include <cstring>

namespace lx {

void TLxGenderize::AddRecord(const TLxDictRecord& record) {
  TLxItem* const item = AddItem(record);
  // A null item adds nothing; an empty target leaves code 0, which GenderOf maps to U.
  if (!item) return;
  const std::string_view target = record.TargetText();
  item->GenderCode = target.empty() ? 0 : static_cast<std::uint8_t>(target.front());
}

void TLxTitleSearch::AddRecord(const TLxDictRecord& record) {
  TLxItem* const item = AddItem(record);
  if (!item) return;
  std::string_view comment = record.CommentsText();
  // Words are split at blanks and commas, and the last M or F word wins: "COURTESY F" gives F.
  // Adjacent separators yield empty words, which match neither letter.
  while (!comment.empty()) {
    const std::size_t end = comment.find_first_of(" ,");
    const std::string_view word = comment.substr(0, end);
    if (word == "M" || word == "F") item->GenderCode = static_cast<std::uint8_t>(word[0]);
    comment = end == std::string_view::npos ? std::string_view() : comment.substr(end + 1);
  }
}

bool TLxGenderize::Lookup(std::string_view text) {
  // Reset first so that a miss maps to U. Only the first word after leading blanks is looked up: "
  // ANNA MARIA" gives the key "ANNA".
  GenderLevel = '9';
  const std::size_t first = text.find_first_not_of(' ');
  text = first == std::string_view::npos ? std::string_view() : text.substr(first);
  const std::string_view key = text.substr(0, text.find(' '));
  const bool found = FindKey(key);
  if (found) GenderLevel = static_cast<char>(Found->GenderCode);
  MapGender();
  return found;
}

char TLxGenderize::GenderOf(char level) {
  switch (level) {
    case '1':
    case '3':
      return 'M';
    case '2':
    case '4':
      return 'F';
    case '5':
      return 'A';
    default:
      return 'U';
  }
}

const std::shared_ptr<const TLxNameIndex>& TLxNameIndex::Empty() {
  // Never destroyed: a parser held in a static may free its lookups at exit,
  // after the function statics made later than it are gone.
  static const auto* const empty =
      new std::shared_ptr<const TLxNameIndex>(std::make_shared<const TLxNameIndex>());
  return *empty;
}

void TLxNameIndex::Clear() {
  keys_.clear();
  slots_.clear();
  mask_ = 0;
}

bool TLxNameIndex::Matches(const Entry& slot, std::string_view key, const TLxKeyCode& code) const {
  if (slot.head != code.head || slot.length != key.size()) return false;
  // The head already holds the first 8 bytes, so a key of 8 or fewer matches on head and length
  // alone, and a longer one needs only its tail compared.
  return key.size() <= 8 || CompareKeys(keys_[slot.key - 1].substr(8), key.substr(8)) == 0;
}

TLxNameIndex::Entry& TLxNameIndex::SlotOf(std::string_view key, const TLxKeyCode& code) {
  // The mask wraps the probe because the slot count is a power of two. The loop ends only because
  // growth always leaves a free slot.
  for (std::size_t i = code.hash & mask_;; i = (i + 1) & mask_) {
    Entry& slot = slots_[i];
    if (slot.key == 0 || Matches(slot, key, code)) return slot;
  }
}

void TLxNameIndex::Rehash(std::size_t slotCount) {
  std::vector<Entry> old(slotCount);
  old.swap(slots_);
  // slotCount must be a power of two: 128 gives mask 127. Each used entry is then placed again
  // from its stored key.
  mask_ = slotCount - 1;
  for (const Entry& e : old)
    if (e.key != 0) SlotOf(keys_[e.key - 1], KeyCodeOf(keys_[e.key - 1])) = e;
}

void TLxNameIndex::Reserve(std::size_t keys) {
  // At most half full: a miss ends after a probe or two.
  std::size_t size = 64;
  while (size < 2 * keys) size *= 2;
  if (slots_.size() < size) Rehash(size);
  keys_.reserve(keys);
}

void TLxNameIndex::Add(TLxSimpleSearch& lookup, std::uint8_t contextBit) {
  // The dynamic type picks which extra fields the list's items set.
  const bool gender = dynamic_cast<TLxGenderize*>(&lookup) != nullptr;
  const bool firm = dynamic_cast<TLxFirmSearch*>(&lookup) != nullptr;
  const bool title = dynamic_cast<TLxTitleSearch*>(&lookup) != nullptr;
  TLxList& list = lookup.List();
  Reserve(keys_.size() + static_cast<std::size_t>(list.Count()));
  for (int i = 0; i < list.Count(); ++i) {
    const TLxItem& item = list.Item(i);
    // The list kept each key's code from its load: no key is hashed twice.
    Entry& e = EntryOf(item.Key.view(), list.KeyCodeAt(i));
    e.contexts |= contextBit;
    if (gender) {
      e.genderLevel = static_cast<char>(item.GenderCode);
      e.ratherSurname = item.Spec_Case != 0;
    }
    if (firm) e.strongFirm = item.Spec_Case != 0;
    // Other codes leave any gender an earlier title lookup set.
    if (title && (item.GenderCode == 'M' || item.GenderCode == 'F'))
      e.titleGender = item.GenderCode == 'M' ? kMale : kFemale;
    MarkPhrase(item.Key.view(), lookup);
  }
}

TLxNameIndex::Entry& TLxNameIndex::EntryOf(std::string_view key) {
  return EntryOf(key, KeyCodeOf(key));
}

TLxNameIndex::Entry& TLxNameIndex::EntryOf(std::string_view key, const TLxKeyCode& code) {
  // Grows before inserting so the table stays at most half full: 32 keys in 64 slots gives 64 <
  // 66, so it grows to 128.
  if (slots_.size() < 2 * (keys_.size() + 1)) Rehash(slots_.empty() ? 64 : 2 * slots_.size());
  Entry& e = SlotOf(key, code);
  if (e.key == 0) {
    keys_.push_back(key);
    e.head = code.head;
    e.key = static_cast<std::uint32_t>(keys_.size());
    e.length = static_cast<std::uint8_t>(key.size());
  }
  return e;
}

void TLxNameIndex::MarkPhrase(std::string_view phrase, const TLxSimpleSearch& lookup) {
  const std::size_t firstBlank = phrase.find(' ');
  if (firstBlank == std::string_view::npos) return;
  std::uint8_t kind = 0;
  if (dynamic_cast<const TLxTitleSearch*>(&lookup) != nullptr) kind = kPhraseTitle;
  if (dynamic_cast<const TLxJobSearch*>(&lookup) != nullptr) kind = kPhraseProf;
  if (dynamic_cast<const TLxFirmSearch*>(&lookup) != nullptr) kind = kPhraseFirm;
  // The count is capped at 15 because phraseFrom and phraseTo are 4-bit fields. For "SECRETARY OF
  // STATE" it is 3, stored on SECRETARY as phraseFrom and on STATE as phraseTo.
  const auto words = static_cast<std::uint32_t>(
      std::min<std::ptrdiff_t>(15, 1 + std::count(phrase.begin(), phrase.end(), ' ')));
  // The views point into the lookup's own key, which outlives the index.
  Entry& head = EntryOf(phrase.substr(0, firstBlank));
  head.phraseFrom = std::max<std::uint32_t>(head.phraseFrom, words);
  head.phraseHeads |= kind;
  Entry& tail = EntryOf(phrase.substr(phrase.rfind(' ') + 1));
  tail.phraseTo = std::max<std::uint32_t>(tail.phraseTo, words);
  if (kind == kPhraseProf) tail.endsProfPhrase = 1;
}

const TLxNameIndex::Entry* TLxNameIndex::Find(std::string_view word) const {
  if (slots_.empty()) return nullptr;
  // Cut to the same length as the stored keys, so an overlong word finds its truncated key.
  word = word.substr(0, Str41::capacity());
  const TLxKeyCode code = KeyCodeOf(word);
  const Entry* const slots = slots_.data();
  for (std::size_t i = code.hash & mask_;; i = (i + 1) & mask_) {
    const Entry& slot = slots[i];
    if (slot.key == 0) return nullptr;
    // Head and length settle almost every slot without reading the key.
    if (slot.head == code.head && slot.length == word.size() &&
        (word.size() <= 8 || Matches(slot, word, code)))
      return &slot;
  }
}

}  // namespace lx
