#include "RecordFlags.h"

#include <algorithm>
#include <array>

namespace lxfront {

namespace {

// Letters and digits of the code page; everything else separates words.
constexpr std::array<bool, 256> kWordChars = [] {
  std::array<bool, 256> t{};
  for (int b = 0; b < 256; ++b)
    t[static_cast<std::size_t>(b)] =
        (b >= '0' && b <= '9') || (b >= 'A' && b <= 'Z') || (b >= 'a' && b <= 'z') || b >= 0xC0 ||
        b == 0x8A || b == 0x8C || b == 0x8E || b == 0x9A || b == 0x9C || b == 0x9E || b == 0x9F;
  return t;
}();

bool IsWordChar(char c) {
  return kWordChars[static_cast<unsigned char>(c)];
}

// Calls fn with each word of text until it returns false.
template <typename Fn>
void ForEachWord(std::string_view text, Fn fn) {
  // Results are often padded with blanks to their width.
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  std::size_t i = 0;
  while (i < text.size()) {
    while (i < text.size() && !IsWordChar(text[i])) ++i;
    const std::size_t start = i;
    while (i < text.size() && IsWordChar(text[i])) ++i;
    if (i > start && !fn(text.substr(start, i - start))) return;
  }
}

void AppendWords(std::string_view text, std::vector<std::string_view>& words) {
  ForEachWord(text, [&](std::string_view w) {
    words.push_back(w);
    return true;
  });
}

// result is word, begins it, or abbreviates it.
bool Takes(std::string_view result, std::string_view word) {
  if (result.size() > word.size() || result.empty() || result[0] != word[0]) return false;
  if (word.starts_with(result)) return true;
  std::size_t k = 0;
  for (char c : word)
    if (k < result.size() && c == result[k]) ++k;
  return k == result.size();
}

}  // namespace

bool RecordFlagFinder::IsCut(std::string_view cleanInput, std::string_view value) {
  while (!value.empty() && value.back() == ' ') value.remove_suffix(1);
  const std::size_t blank = value.rfind(' ');
  const std::string_view last = blank == value.npos ? value : value.substr(blank + 1);
  // Only a word can begin a longer word (padded keys end in other marks).
  if (last.empty() || !std::all_of(last.begin(), last.end(), IsWordChar)) return false;
  // Where last stands at the start of an input word that goes on after it.
  for (std::size_t at = cleanInput.find(last); at != std::string_view::npos;
       at = cleanInput.find(last, at + 1)) {
    const std::size_t end = at + last.size();
    if ((at == 0 || !IsWordChar(cleanInput[at - 1])) && end < cleanInput.size() &&
        IsWordChar(cleanInput[end]))
      return true;
  }
  return false;
}

void RecordFlagFinder::SetStandardForms(std::vector<std::pair<std::string, std::string>> forms) {
  // Only forms that begin with a word can take one.
  std::erase_if(forms, [](const auto& f) {
    return f.first.empty() || f.second.empty() || !IsWordChar(f.second[0]);
  });
  std::sort(forms.begin(), forms.end());
  forms.erase(std::unique(forms.begin(), forms.end()), forms.end());
  forms_ = std::move(forms);
}

const std::vector<std::string_view>& RecordFlagFinder::Unplaced(
    std::string_view cleanInput, const std::vector<std::string_view>& values,
    const std::vector<std::size_t>& leadIns) {
  inputWords_.clear();
  leadWords_.clear();
  unplaced_.clear();
  // Most often every word stands in some result as written: nothing more to
  // look at. Most words stand in the longest result (a full name, a street)
  // and neighbouring words in the same one, so the search starts there and
  // then where the last word was found.
  std::size_t hint = 0;
  for (std::size_t i = 1; i < values.size(); ++i)
    if (values[i].size() > values[hint].size()) hint = i;
  const auto found = [&](std::string_view w) {
    if (hint < values.size() && values[hint].find(w) != std::string_view::npos) return true;
    for (std::size_t i = 0; i < values.size(); ++i) {
      if (values[i].find(w) == std::string_view::npos) continue;
      hint = i;
      return true;
    }
    return false;
  };
  bool allFound = true;
  ForEachWord(cleanInput, [&](std::string_view w) { return allFound = found(w); });
  if (allFound) return unplaced_;
  AppendWords(cleanInput, inputWords_);
  for (std::size_t i : leadIns)
    if (i < values.size()) AppendWords(values[i], leadWords_);
  // Only the results' words that begin with the word's first letter can take
  // it: those are looked at where they stand, without listing every word.
  const auto taken = [&](std::string_view w) {
    for (std::string_view v : values) {
      for (std::size_t at = v.find(w[0]); at != std::string_view::npos; at = v.find(w[0], at + 1)) {
        if (at > 0 && IsWordChar(v[at - 1])) continue;
        std::size_t end = at + 1;
        while (end < v.size() && IsWordChar(v[end])) ++end;
        if (Takes(v.substr(at, end - at), w)) return true;
      }
    }
    return false;
  };
  const auto takenAsForm = [&](std::string_view w) {
    auto it = std::lower_bound(forms_.begin(), forms_.end(), w,
                               [](const auto& f, std::string_view k) { return f.first < k; });
    for (; it != forms_.end() && it->first == w; ++it) {
      const std::string_view form = it->second;
      if (taken(form.substr(0, form.find(' ')))) return true;
    }
    return false;
  };
  // A word the parser wrote joined to the next one (APT 13 C, 13C): the
  // joined text must stand in a result as a whole word.
  const auto standsJoined = [&](std::string_view w, std::string_view next) {
    joined_.assign(w).append(next);
    for (std::string_view v : values) {
      for (std::size_t at = v.find(joined_); at != std::string_view::npos;
           at = v.find(joined_, at + 1)) {
        const std::size_t end = at + joined_.size();
        if ((at == 0 || !IsWordChar(v[at - 1])) && (end == v.size() || !IsWordChar(v[end])))
          return true;
      }
    }
    return false;
  };
  std::size_t from = unplaced_.size();
  for (std::size_t i = 0; i < inputWords_.size(); ++i) {
    if (!taken(inputWords_[i]) && !takenAsForm(inputWords_[i])) {
      if (i + 1 == inputWords_.size() || !standsJoined(inputWords_[i], inputWords_[i + 1])) {
        unplaced_.push_back(inputWords_[i]);
        continue;
      }
      ++i;
    }
    // The words that led in to a box or route number were part of it.
    if (std::find(leadWords_.begin(), leadWords_.end(), inputWords_[i]) != leadWords_.end())
      unplaced_.resize(from);
    from = unplaced_.size();
  }
  return unplaced_;
}

}  // namespace lxfront
