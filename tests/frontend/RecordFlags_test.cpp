#include "RecordFlags.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

namespace {

// A field that fills its width is cut only when an input word is longer and
// begins with the field's last word: not when that word stands inside another
// word, not when the longer text goes on past a separator, and never for
// keys padded with marks that no word holds.
TEST(RecordFlagsTest, AFieldIsCutWhenAnInputWordBeginsWithItsLastWordAndGoesOn) {
  struct Case {
    std::string_view input, value;
    bool cut;
  };
  const Case cases[] = {
      {"JOHN ABCDEFGHIJ", "ABCDE", true},
      {"JOHN XABCDEFG", "ABCDE", false},
      {"XABCDEF ABCDEFG", "ABCDE", true},
      {"ABCDE", "ABCDE", false},
      {"ABCDE-FG", "ABCDE", false},
      {"VAN ABCDEFG", "VAN ABCDE", true},
      {"0000000012MAIN ST", "0000000012MAIN******", false},
      {"ABCDEF", "AB   ", false},
  };
  lxfront::RecordFlagFinder finder;
  for (const Case& c : cases) {
    const std::vector<std::string_view> values = {c.value};
    const std::vector<std::size_t> widths = {c.value.size()};
    bool cut = false;
    finder.FindCut(c.input, values, widths, [&](std::size_t) { cut = true; });
    EXPECT_EQ(cut, c.cut) << c.input << " / " << c.value;
  }
}

// Words stand in a result as written, as its initial or abbreviation, or lead
// in to a box or route number; anything else is unplaced, in input order.
TEST(RecordFlagsTest, UnplacedWordsAreThoseNoResultTakes) {
  struct Case {
    std::string_view input;
    std::vector<std::string_view> values;
    std::vector<std::string_view> unplaced;
  };
  const std::vector<Case> cases = {
      {"JOHN Q SMITH", {"JOHN", "Q", "SMITH"}, {}},
      {"JOHN QUINCY SMITH", {"JOHN", "Q", "SMITH"}, {}},
      {"MAIN STREET", {"MAIN", "ST"}, {}},
      {"JOHN SMITH XQZT", {"JOHN", "SMITH"}, {"XQZT"}},
      {"ZED JOHN YAK", {"JOHN"}, {"ZED", "YAK"}},
      {"PO BOX 45", {"", "45"}, {}},
      // Words the parser joined, and words that only begin a joined result.
      {"APT 13 C Q", {"APT", "13C"}, {"Q"}},
      {"SMITH X Q", {"SMITHX"}, {"Q"}},
      {"SMITH X Q", {"SMITHXY"}, {"SMITH", "X", "Q"}},
  };
  lxfront::RecordFlagFinder finder;
  for (const Case& c : cases) {
    const std::vector<std::string_view>& got = finder.Unplaced(c.input, c.values, {1});
    EXPECT_EQ(got, c.unplaced) << c.input;
  }

  // A word written in its standard form is placed where the form's first
  // word is; a form no result holds places nothing.
  finder.SetStandardForms({{"HWY", "HIGHWAY"},
                           {"FM", "FARM TO MARKET ROAD"},
                           {"FM", "FM"},
                           {"CR", "COUNTY ROAD"},
                           {"PO", "#"}});
  const std::vector<Case> standard = {
      {"1100 HWY 50", {"1100", "HIGHWAY 50"}, {}},
      {"11950 FM 998", {"11950", "FARM TO MARKET ROAD 998"}, {}},
      {"28402 CR 561 PO", {"28402", "561"}, {"CR", "PO"}},
  };
  for (const Case& c : standard)
    EXPECT_EQ(finder.Unplaced(c.input, c.values), c.unplaced) << c.input;
}

}  // namespace
