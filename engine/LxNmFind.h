// The name parser's dictionary lookups, one class per name context.
//
// Each class is a TLxSimpleSearch that answers "is this word a key of my
// context?" ignoring case. Six of them differ only in their context id.
// TLxGenderize also keeps a one-character gender code per given name and, after
// every Lookup, reports the gender letter and code of the word asked about.
// TLxFamilySearch reads the suffix context but keeps only the entries flagged
// as exceptions: the family words (FAMILY, HOUSEHOLD ...).
//
// The lists are filled once (the name parser dispatches one pass over the
// dictionary file to all of them) and never change afterwards; Found, Gender
// and GenderLevel describe the last look-up only.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "LxConst.h"
#include "LxLists.h"

namespace lx {

class TLxFirmSearch : public TLxSimpleSearch {
 public:
  using TLxSimpleSearch::TLxSimpleSearch;
  std::int32_t ContextId() const override { return ctxFirms; }
};

class TLxCareOfSearch : public TLxSimpleSearch {
 public:
  using TLxSimpleSearch::TLxSimpleSearch;
  std::int32_t ContextId() const override { return ctxCareOf; }
};

class TLxJobSearch : public TLxSimpleSearch {
 public:
  using TLxSimpleSearch::TLxSimpleSearch;
  std::int32_t ContextId() const override { return ctxProfTitles; }
};

class TLxLn2Search : public TLxSimpleSearch {
 public:
  using TLxSimpleSearch::TLxSimpleSearch;
  std::int32_t ContextId() const override { return ctxCompoundLast; }
};

// Each title keeps the gender it implies as its GenderCode: "M" or "F" when
// a word of its comment is that letter (COURTESY F for MRS), else 0.
class TLxTitleSearch : public TLxSimpleSearch {
 public:
  using TLxSimpleSearch::TLxSimpleSearch;
  std::int32_t ContextId() const override { return ctxPrefix; }
  void AddRecord(const TLxDictRecord& record) override;
};

class TLxSuffixSearch : public TLxSimpleSearch {
 public:
  using TLxSimpleSearch::TLxSimpleSearch;
  std::int32_t ContextId() const override { return ctxSuffix; }
};

// Family words are suffix entries carrying the exception flag.
class TLxFamilySearch : public TLxSimpleSearch {
 public:
  using TLxSimpleSearch::TLxSimpleSearch;
  std::int32_t ContextId() const override { return ctxSuffix; }
  bool AcceptRecord(const TLxDictRecord& record) override { return record.Spec_Case != 0; }
};

// Given names with their gender codes: "1" strong male, "2" strong female,
// "3" probable male, "4" probable female, "5" ambiguous; "9" means not found.
class TLxGenderize : public TLxSimpleSearch {
 public:
  using TLxSimpleSearch::TLxSimpleSearch;
  std::int32_t ContextId() const override { return ctxGenders; }
  // Adds the entry with the first character of the target as its code. A key
  // already present changes nothing: the first record of a key wins wholly,
  // so a duplicate can never re-code some other name.
  void AddRecord(const TLxDictRecord& record) override;
  // Looks up the first word of text; sets Gender and GenderLevel every time.
  bool Lookup(std::string_view text) override;
  // Gender from GenderLevel: 1, 3 → M; 2, 4 → F; 5 → A; anything else → U.
  void MapGender() { Gender = GenderOf(GenderLevel); }
  static char GenderOf(char level);

  char Gender = 'U';
  char GenderLevel = '9';
};

// Every name context answered by one hash probe per word: which of the
// lookups hold the word, and its gender code and strong-firm flag. Built from
// the loaded lookups, it agrees with their Lookup answers (same case folding,
// same cut to 41 characters); it keeps views of their keys, so it is valid
// while those lookups live unchanged. An entry sits in its hash slot (16
// bytes), so a probe reads one cache line.
//
// A key of several words (a phrase: RT REV, SECRETARY OF STATE) is found by
// its words joined with one blank; its first and last words carry the length
// of the longest phrase they begin or end, so a parser looks for phrases only
// where one can begin or end. No single word ever equals a phrase key, so
// word look-ups are not changed by phrases.
class TLxNameIndex {
 public:
  struct Entry {
    std::uint64_t head = 0;            // the key's first 8 bytes, folded
    std::uint32_t key : 24 = 0;        // index of the key + 1; 0 marks a free slot
    std::uint32_t phraseFrom : 4 = 0;  // words of the longest phrase key it begins
    std::uint32_t phraseTo : 4 = 0;    // words of the longest phrase key it ends
    std::uint8_t length : 6 = 0;       // key length (at most 41)
    std::uint8_t titleGender : 2 = 0;  // a title's gender: kMale, kFemale or 0
    std::uint8_t contexts = 0;         // bits given to Add
    char genderLevel = '9';            // gender code when a gender lookup holds the word
    std::uint8_t strongFirm : 1 = 0;   // Spec_Case of the firm entry
    // Spec_Case of the given-name entry: the word is borne at least twice as
    // often as a surname as it is given (MARTIN, HARRISON).
    std::uint8_t ratherSurname : 1 = 0;
    // The context bits (kPhraseTitle ...) of the phrases it begins, and
    // whether it ends a professional title's: a parser asks for a phrase of
    // one context only where one can begin or end.
    std::uint8_t phraseHeads : 3 = 0;
    std::uint8_t endsProfPhrase : 1 = 0;
  };
  // Bits of phraseHeads.
  static constexpr std::uint8_t kPhraseTitle = 1;
  static constexpr std::uint8_t kPhraseProf = 2;
  static constexpr std::uint8_t kPhraseFirm = 4;
  static constexpr std::uint8_t kMale = 1;
  static constexpr std::uint8_t kFemale = 2;

  // The index of no lookups, one for every parser that has none.
  static const std::shared_ptr<const TLxNameIndex>& Empty();

  void Clear();
  // Room for this many keys before the table grows (the lookups' counts added).
  void Reserve(std::size_t keys);
  // Adds every entry of lookup under the context bit; the gender code and
  // the rather-a-surname flag come from a TLxGenderize, the strong flag from
  // a TLxFirmSearch.
  void Add(TLxSimpleSearch& lookup, std::uint8_t contextBit);
  // The entry of word, or nullptr when no lookup holds it.
  const Entry* Find(std::string_view word) const;
  // The key an entry was made for, as the lookup holds it.
  std::string_view KeyOf(const Entry& e) const { return keys_[e.key - 1]; }

 private:
  std::vector<std::string_view> keys_;
  std::vector<Entry> slots_;
  std::size_t mask_ = 0;

  void Rehash(std::size_t slotCount);
  Entry& SlotOf(std::string_view key, const TLxKeyCode& code);
  bool Matches(const Entry& slot, std::string_view key, const TLxKeyCode& code) const;
  // The entry of key, added without context bits when it is new.
  Entry& EntryOf(std::string_view key);
  Entry& EntryOf(std::string_view key, const TLxKeyCode& code);
  // Marks the first and last words of a phrase key of lookup's kind.
  void MarkPhrase(std::string_view phrase, const TLxSimpleSearch& lookup);
};

}  // namespace lx
