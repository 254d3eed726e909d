#include "LxSource.h"

#include "LxConst.h"
#include "LxUtils.h"

#include <algorithm>
#include <cstring>

namespace lx {

namespace {

bool IsBlankOrControl(char c) {
  return static_cast<unsigned char>(c) <= 32;
}

std::string_view TrimControls(std::string_view s) {
  while (!s.empty() && IsBlankOrControl(s.front())) s.remove_prefix(1);
  while (!s.empty() && IsBlankOrControl(s.back())) s.remove_suffix(1);
  return s;
}

// A list whose targets re-create its sources would loop for ever; no sound
// list needs anywhere near this many passes over a 255-character line.
constexpr int kMaxReplacementPasses = 1024;

}  // namespace

TLxReplaceData& TLxReplaceList::AddPair(std::string_view source, std::string_view target) {
  items_.push_back({Str255(source), Str255(target)});
  return items_.back();
}

TLxSource::TLxSource() {
  SetDelimiters(CharSet(" ,;"));
  dirty_ = false;
}

void TLxSource::SetRemovable(const CharSet& set) {
  removable_ = set;
  UpdateKinds();
}

void TLxSource::SetDelimiters(const CharSet& set) {
  delimiters_ = set;
  delimiters_.insert('\0');
  dirty_ = true;
  UpdateKinds();
}

void TLxSource::UpdateKinds() {
  for (int b = 0; b < 256; ++b) {
    const char c = static_cast<char>(b);
    kinds_[b] = static_cast<std::uint8_t>(
        (IsBlankOrControl(c) ? kBlankOrControl : 0) | (c == ',' || c == '.' ? kPunctuation : 0) |
        (removable_.contains(c) ? kRemovable : 0) | (delimiters_.contains(c) ? kDelimiter : 0));
  }
}

void TLxSource::SetText(std::string_view s) {
  if (s.size() > kMaxText) s = s.substr(0, kMaxText);
  if (!dirty_ && s == GetText()) return;
  dirty_ = false;
  int words = 0;
  const int len = Clean<true>(s, text_, word_table_, &words);
  text_length_ = static_cast<std::uint8_t>(len);
  word_count_ = static_cast<std::uint8_t>(words);
}

void TLxSource::CleanText(char* text, char* scratch) const {
  const int n = CleanInto({text, strnlen(text, kMaxText)}, scratch);
  std::memcpy(text, scratch, n + 1);
}

int TLxSource::CleanInto(std::string_view in, char* out) const {
  return Clean<false>(in, out, nullptr, nullptr);
}

template <bool kSplit>
int TLxSource::Clean(std::string_view in, char* out, std::uint8_t* table, int* words) const {
  const auto entry = [table](int i, int start, int length) {
    table[2 * i - 2] = static_cast<std::uint8_t>(start);
    table[2 * i - 1] = static_cast<std::uint8_t>(length);
  };
  const std::size_t end = std::min<std::size_t>(in.size(), kMaxText);
  const std::uint8_t separators = SeparatorKinds();
  std::size_t p = 0;
  while (p < end && in[p] != '\0' && (KindOf(in[p]) & separators) != 0) ++p;
  int n = 0;
  // Of a run of separators only the first is kept; a dropped removable
  // character does not end the run.
  bool afterSeparator = false;
  // Splitting as the text is written: the words found so far, and where the
  // open one starts (-1 between words).
  int count = 0;
  int start = -1;
  // The table is full and a 65th word begins at n: the text ends there.
  bool full = false;
  const std::uint8_t special =
      separators | kRemovable | (kSplit ? kDelimiter : 0);  // NUL among them
  while (p < end) {
    if ((KindOf(in[p]) & special) == 0) {
      if constexpr (kSplit) {
        if (start < 0) {
          if (count == kMaxWords) {
            full = true;
            break;
          }
          start = n;
        }
      }
      // Most characters are kept as they are, a word at a time: the run is
      // found first, then copied eight bytes at a time.
      std::size_t q = p + 1;
      while (q < end && (KindOf(in[q]) & special) == 0) ++q;
      MoveDown(out + n, in.data() + p, q - p);
      n += static_cast<int>(q - p);
      p = q;
      afterSeparator = false;
      continue;
    }
    const char c = in[p++];
    if (c == '\0') break;
    const std::uint8_t kind = KindOf(c);
    const bool separator = (kind & separators) != 0;
    if ((separator && afterSeparator) || (kind & kRemovable) != 0) continue;
    if constexpr (kSplit) {
      if ((kind & kDelimiter) != 0) {
        if (start >= 0) {
          entry(++count, start, n - start);
          start = -1;
        }
      } else if (start < 0) {
        if (count == kMaxWords) {
          full = true;
          break;
        }
        start = n;
      }
    }
    out[n++] = c;
    afterSeparator = separator;
  }
  if constexpr (kSplit) {
    if (start >= 0) entry(++count, start, n - start);
  }
  if (!full)
    while (n > 1 && (KindOf(out[n - 1]) & separators) != 0) --n;
  if constexpr (kSplit) {
    // The end trimmed as SplitText trims it, and the words cut back to it.
    while (n > 0 && (KindOf(out[n - 1]) & kDelimiter) != 0) --n;
    while (count > 0 && table[2 * count - 2] >= n) --count;
    if (count > 0 && table[2 * count - 2] + table[2 * count - 1] > n)
      table[2 * count - 1] = static_cast<std::uint8_t>(n - table[2 * count - 2]);
    *words = count;
  }
  out[n] = '\0';
  return n;
}

int TLxSource::TerminatedLength() const {
  return static_cast<int>(strnlen(text_, kMaxText));
}

void TLxSource::Split() {
  SplitText(TerminatedLength());
}

void TLxSource::SplitText(int len) {
  const auto delimiter = [this](char c) { return (KindOf(c) & kDelimiter) != 0; };
  while (len > 0 && delimiter(text_[len - 1])) --len;
  text_[len] = '\0';
  text_length_ = static_cast<std::uint8_t>(len);
  // The text ends in a word and then NUL, a delimiter: the scans need no
  // bounds of their own.
  int count = 0;
  int p = 0;
  while (p < len) {
    while (delimiter(text_[p])) ++p;
    const int start = p;
    while (!delimiter(text_[p])) ++p;
    if (count == kMaxWords) {
      // The table is full: drop this word and the rest from the text too.
      len = start;
      while (len > 0 && delimiter(text_[len - 1])) --len;
      text_[len] = '\0';
      text_length_ = static_cast<std::uint8_t>(len);
      break;
    }
    ++count;
    SetEntry(count, start, p - start);
  }
  word_count_ = static_cast<std::uint8_t>(count);
}

void TLxSource::Save(Snapshot& s) const {
  std::memcpy(s.Text, text_, text_length_ + 1);
  std::memcpy(s.Table, word_table_, 2 * word_count_);
  s.WordCount = word_count_;
  s.TextLength = text_length_;
}

void TLxSource::Restore(const Snapshot& s) {
  std::memcpy(text_, s.Text, s.TextLength + 1);
  std::memcpy(word_table_, s.Table, 2 * s.WordCount);
  word_count_ = s.WordCount;
  text_length_ = s.TextLength;
}

void TLxSource::ThrowEmpty() const {
  throw LxError(std::string(kMsgInputEmpty));
}

void TLxSource::ThrowBadIndex() const {
  CheckNotEmpty();
  throw LxError(std::string(kMsgIndexOutOfRange));
}

Str255 TLxSource::FirstWord() const {
  CheckNotEmpty();
  return GetWord(1);
}

Str255 TLxSource::LastWord() const {
  CheckNotEmpty();
  return GetWord(word_count_);
}

void TLxSource::DeleteWord(int i) {
  CheckIndex(i);
  if (dirty_ && i == 1 && word_count_ > 1) {
    // Delimiters changed since the last split: the rest is split again with them.
    const int from = word_table_[2];
    std::memmove(text_, text_ + from, text_length_ - from + 1);
    Split();
    return;
  }
  EraseWords(i, 1);
}

void TLxSource::DeleteWords(int i, int n) {
  if (n <= 0) return;
  // Check the whole range first so that a bad range changes nothing.
  CheckIndex(i);
  CheckIndex(i + n - 1);
  if (!dirty_) {
    EraseWords(i, n);
    return;
  }
  // Delimiters changed since the last split: deleting the first word splits
  // the text again with the new ones, word by word as before.
  const bool tail = i + n - 1 == word_count_;
  for (int k = 0; k < n; ++k) DeleteWord(tail ? word_count_ : i);
}

void TLxSource::EraseWords(int i, int n) {
  const int count = word_count_;
  const int last = i + n - 1;
  if (last == count) {
    // The text now ends with word i - 1 and none of its delimiters.
    const int end = i == 1 ? 0 : word_table_[2 * i - 4] + word_table_[2 * i - 3];
    text_[end] = '\0';
    text_length_ = static_cast<std::uint8_t>(end);
    word_count_ = static_cast<std::uint8_t>(i - 1);
    return;
  }
  // From the start of word i (of the text, for word 1) to the start of the
  // word after the range: the words that stay keep their delimiters before.
  const int start = i == 1 ? 0 : word_table_[2 * i - 2];
  const int next = word_table_[2 * last];
  const int removed = next - start;
  MoveDown(text_ + start, text_ + next, text_length_ - next + 1);
  text_length_ = static_cast<std::uint8_t>(text_length_ - removed);
  for (int k = i; k + n <= count; ++k)
    SetEntry(k, word_table_[2 * (k + n) - 2] - removed, word_table_[2 * (k + n) - 1]);
  word_count_ = static_cast<std::uint8_t>(count - n);
}

void TLxSource::InsertWord(int i, std::string_view word) {
  word = TrimControls(word);
  if (word.empty()) return;
  if (i == 0) {
    if (word_count_ == kMaxWords) return;
    const int room = kMaxText - text_length_ - 1;
    if (room <= 0) return;
    const int n = std::min<int>(room, static_cast<int>(word.size()));
    text_[text_length_] = ' ';
    std::memcpy(text_ + text_length_ + 1, word.data(), n);
    text_[text_length_ + 1 + n] = '\0';
    // Re-splitting gives the table entry (old length + 1, word length) for a
    // plain word and keeps the table right for a word with delimiters inside.
    Split();
    return;
  }
  CheckIndex(i);
  const int p = word_table_[2 * i - 2];
  int n = 0;
  auto put = [&](std::string_view part) {
    const int k = std::min<int>(kMaxText - n, static_cast<int>(part.size()));
    std::memcpy(scratch_ + n, part.data(), k);
    n += k;
  };
  put({text_, static_cast<std::size_t>(p)});
  put(word);
  put(" ");
  put({text_ + p, static_cast<std::size_t>(text_length_ - p)});
  std::memcpy(text_, scratch_, n);
  text_[n] = '\0';
  Split();
}

void TLxSource::ReplaceWord(int i, std::string_view word) {
  CheckIndex(i);
  const std::string_view trimmed = TrimControls(word);
  if (trimmed.empty()) {
    // An empty replacement removes the word rather than its neighbour.
    DeleteWord(i);
    return;
  }
  // Built in one step, as inserting before deleting would give the same text:
  // an insertion first would cut a full line at 255 characters or 64 words
  // before the old word made room, losing the end of the line.
  const int start = word_table_[2 * i - 2];
  int n = 0;
  auto put = [&](std::string_view part) {
    const int k = std::min<int>(kMaxText - n, static_cast<int>(part.size()));
    std::memcpy(scratch_ + n, part.data(), k);
    n += k;
  };
  put({text_, static_cast<std::size_t>(start)});
  put(trimmed);
  if (i < word_count_) {
    const int next = word_table_[2 * i];
    put(" ");
    put({text_ + next, static_cast<std::size_t>(text_length_ - next)});
  }
  std::memcpy(text_, scratch_, n);
  text_[n] = '\0';
  Split();
}

void TLxSource::RemoveWord(std::string_view word) {
  int k = 1;
  while (k <= word_count_) {
    if (WordView(k) == word)
      DeleteWord(k);
    else
      ++k;
  }
}

int TLxSource::FindPhrase(std::string_view phrase) const {
  if (phrase.empty() || word_count_ == 0) return -1;
  for (int k = 1; k <= word_count_; ++k) {
    const int s = word_table_[2 * k - 2];
    if (text_[s] != phrase[0]) continue;
    if (s + static_cast<int>(phrase.size()) > text_length_) return -1;
    if (std::memcmp(text_ + s + 1, phrase.data() + 1, phrase.size() - 1) == 0) return s;
  }
  return -1;
}

void TLxSource::DeleteChars(int pos, int n, bool resplit) {
  const int len = TerminatedLength();
  if (pos < 0 || pos >= len || n <= 0) {
    if (resplit) Split();
    return;
  }
  n = std::min(n, len - pos);
  std::memmove(text_ + pos, text_ + pos + n, len - pos - n + 1);
  if (resplit) Split();
}

void TLxSource::InsertChars(int pos, std::string_view s, bool resplit) {
  const int len = TerminatedLength();
  pos = std::clamp(pos, 0, len);
  const int add = std::min<int>(static_cast<int>(s.size()), kMaxText - pos);
  const int keep = std::min(len - pos, kMaxText - pos - add);
  std::memmove(text_ + pos + add, text_ + pos, keep);
  std::memcpy(text_ + pos, s.data(), add);
  text_[pos + add + keep] = '\0';
  if (resplit) Split();
}

void TLxSource::ApplyReplacements() {
  if (Replacements.empty()) return;
  // Most lines hold no phrase: unless a word starts as one does, nothing
  // can be found, and the words are read once instead of once per phrase.
  CharSet firsts;
  for (const TLxReplaceData& pair : Replacements)
    if (!pair.Source.empty()) firsts.insert(pair.Source[0]);
  bool possible = false;
  for (int k = 1; k <= word_count_ && !possible; ++k)
    possible = firsts.contains(text_[word_table_[2 * k - 2]]);
  if (!possible) return;
  for (int pass = 0; pass < kMaxReplacementPasses; ++pass) {
    bool replaced = false;
    for (const TLxReplaceData& pair : Replacements) {
      const int p = FindPhrase(pair.Source);
      if (p < 0) continue;
      DeleteChars(p, static_cast<int>(pair.Source.size()), false);
      InsertChars(p, pair.Target, true);
      Split();
      replaced = true;
    }
    if (!replaced) return;
  }
}

}  // namespace lx
