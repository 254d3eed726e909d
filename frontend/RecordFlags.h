// What a parse left out, found from its input and its results without
// touching the parsers: the fields cut at their width, and the words of the
// cleaned input that no field took. Both read engine text (single-byte).
//
// A word counts as taken when a result holds it, a shorter form of it (an
// initial, a cut field), or its abbreviation (the result's letters in order in
// the word, the first letters equal: ST in STREET, BLVD in BOULEVARD), so that
// standardised results do not read as lost words.
#pragma once

#include <algorithm>
#include <cstddef>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "LxUtils.h"

namespace lxfront {

class RecordFlagFinder {
 public:
  // values: the kind's results; widths: each one's capacity (0: never cut).
  // Calls back with the index of each value that the parser cut: its text
  // (the blanks that pad it aside) fills its width and the input holds a
  // longer word that begins with its last word.
  template <typename OnCut>
  void FindCut(std::string_view cleanInput, const std::vector<std::string_view>& values,
               const std::vector<std::size_t>& widths, OnCut onCut) {
    // Read once: onCut may write anywhere, so the compiler would read the
    // sizes again for every field.
    const std::size_t n = std::min(values.size(), widths.size());
    const std::string_view* value = values.data();
    const std::size_t* width = widths.data();
    for (std::size_t i = 0; i < n; ++i)
      if (width[i] && value[i].size() >= width[i] && lx::Trim(value[i]).size() >= width[i] &&
          IsCut(cleanInput, value[i]))
        onCut(i);
  }

  // Words written in a standard form (HWY, HIGHWAY; FIFTH, 5TH): such a word
  // counts as taken when the form's first word is.
  void SetStandardForms(std::vector<std::pair<std::string, std::string>> forms);

  // The words of cleanInput no value took, in input order. leadIns: values
  // whose number is led by words no field keeps (PO BOX 45, RR 2): the words
  // right before such a value count as taken.
  const std::vector<std::string_view>& Unplaced(std::string_view cleanInput,
                                                const std::vector<std::string_view>& values,
                                                const std::vector<std::size_t>& leadIns = {});

 private:
  static bool IsCut(std::string_view cleanInput, std::string_view value);
  std::vector<std::string_view> inputWords_, leadWords_, unplaced_;
  std::vector<std::pair<std::string, std::string>> forms_;  // sorted by word
  std::string joined_;
};

}  // namespace lxfront
