// TLxSource: the word tokenizer every parser works on.
//
// It holds one line of at most 255 single-byte characters, cleaned (separator
// runs collapsed, removable characters dropped) and split into at most 64
// words on a set of delimiter characters. Parsers read words by number
// (1-based; character positions are 0-based) and edit the text word by word;
// every edit keeps the word table in step with the text. Nothing here
// allocates after construction.
//
// Limits the tokenizer enforces so that text and word table always agree:
// words after the 64th are dropped from the text, and an insertion or
// replacement that would pass 255 characters is cut at 255.
//
// Errors: word access on an empty text throws LxError("Input string is
// empty"); a word number outside 1..WordCount throws LxError("Index out of
// range"). The state is unchanged when an exception is thrown.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "LxTypes.h"

namespace lx {

struct TLxReplaceData {
  Str255 Source;  // the phrase to find
  Str255 Target;  // its replacement
};

// Phrase replacement pairs, applied in list order.
class TLxReplaceList {
 public:
  TLxReplaceData& AddPair(std::string_view source, std::string_view target);
  void Clear() { items_.clear(); }
  std::size_t Count() const { return items_.size(); }
  bool empty() const { return items_.empty(); }
  const TLxReplaceData& operator[](std::size_t i) const { return items_[i]; }
  auto begin() const { return items_.begin(); }
  auto end() const { return items_.end(); }

 private:
  std::vector<TLxReplaceData> items_;
};

class TLxSource {
 public:
  static constexpr int kMaxText = 255;
  static constexpr int kMaxWords = 64;

  TLxSource();

  // Text as a whole.
  void SetText(std::string_view s);
  std::string_view GetText() const { return {text_, text_length_}; }
  int TextLength() const { return text_length_; }
  int WordCount() const { return word_count_; }

  // Configuration.
  void SetRemovable(const CharSet& set);
  // NUL always stays a delimiter; the next SetText re-cleans even an unchanged text.
  void SetDelimiters(const CharSet& set);
  const CharSet& Removable() const { return removable_; }
  const CharSet& Delimiters() const { return delimiters_; }
  bool PunctuationSeparates = true;
  TLxReplaceList Replacements;
  bool Dirty() const { return dirty_; }

  // Word access (word numbers are 1-based). Parsers read words many times
  // per line, so the checks and reads are inline and only the throws are not.
  void CheckNotEmpty() const {
    if (text_length_ == 0) [[unlikely]]
      ThrowEmpty();
  }
  // A text with characters always has a word, so no word means an empty text.
  void CheckIndex(int i) const {
    if (i < 1 || i > word_count_) [[unlikely]]
      ThrowBadIndex();
  }
  Str255 FirstWord() const;
  Str255 LastWord() const;
  Str255 GetWord(int i) const { return Str255(WordView(i)); }
  // The same characters as GetWord, without a copy; valid until the next edit.
  std::string_view WordView(int i) const {
    CheckIndex(i);
    return {text_ + word_table_[2 * i - 2], word_table_[2 * i - 1]};
  }
  int WordStart(int i) const {
    CheckIndex(i);
    return word_table_[2 * i - 2];
  }
  int WordLength(int i) const {
    CheckIndex(i);
    return word_table_[2 * i - 1];
  }

  // Editing.
  void Split();
  void DeleteWord(int i);
  void DeleteWords(int i, int n);
  void InsertWord(int i, std::string_view word);
  void AppendWord(std::string_view word) { InsertWord(0, word); }
  void ReplaceWord(int i, std::string_view word);
  void RemoveWord(std::string_view word);
  void ApplyReplacements();

  // The text and its word table as they are (not the configuration), to go
  // back to without cleaning and splitting a line again.
  struct Snapshot {
    char Text[kMaxText + 1];
    std::uint8_t Table[2 * kMaxWords];
    std::uint8_t WordCount = 0;
    std::uint8_t TextLength = 0;
  };
  void Save(Snapshot& s) const;
  void Restore(const Snapshot& s);

  // Character-level operations behind ApplyReplacements.
  int FindPhrase(std::string_view phrase) const;
  void DeleteChars(int pos, int n, bool resplit);
  void InsertChars(int pos, std::string_view s, bool resplit);

  // Cleans a zero-terminated text of at most 255 characters in place.
  void CleanText(char* text, char* scratch) const;
  bool IsSeparator(char c) const {
    return static_cast<unsigned char>(c) <= 32 || (PunctuationSeparates && (c == ',' || c == '.'));
  }
  bool IsRemovable(char c) const { return (KindOf(c) & kRemovable) != 0; }

 private:
  // What each byte is to cleaning and splitting, kept in step with the two
  // sets: one table read per character instead of several tests.
  enum Kind : std::uint8_t {
    kBlankOrControl = 1,
    kPunctuation = 2,
    kRemovable = 4,
    kDelimiter = 8
  };
  std::uint8_t kinds_[256] = {};
  std::uint8_t KindOf(char c) const { return kinds_[static_cast<unsigned char>(c)]; }
  void UpdateKinds();
  // The kinds that are separators under the current PunctuationSeparates.
  std::uint8_t SeparatorKinds() const {
    return PunctuationSeparates ? kBlankOrControl | kPunctuation : kBlankOrControl;
  }

  CharSet removable_;
  std::uint8_t word_table_[2 * kMaxWords] = {};
  char text_[kMaxText + 1] = {};
  char scratch_[kMaxText + 1] = {};
  std::uint8_t word_count_ = 0;
  std::uint8_t text_length_ = 0;
  CharSet delimiters_;
  bool dirty_ = false;

  void SetEntry(int i, int start, int length) {
    word_table_[2 * i - 2] = static_cast<std::uint8_t>(start);
    word_table_[2 * i - 1] = static_cast<std::uint8_t>(length);
  }
  // Length of the zero-terminated text_, at most kMaxText.
  int TerminatedLength() const;
  // Split for a text_ of len characters.
  void SplitText(int len);
  // Writes the cleaned in (up to a NUL) to out; returns its length.
  int CleanInto(std::string_view in, char* out) const;
  // CleanInto, and with kSplit the word table of the result as SplitText
  // makes it (into table, the count into words), in the same pass: a new
  // line is read once.
  template <bool kSplit>
  int Clean(std::string_view in, char* out, std::uint8_t* table, int* words) const;
  // Removes words i..i+n-1 (a valid range) and shifts the table instead of
  // splitting the rest of the text again.
  void EraseWords(int i, int n);
  [[noreturn]] void ThrowEmpty() const;
  [[noreturn]] void ThrowBadIndex() const;
};

}  // namespace lx
