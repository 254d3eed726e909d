// The extended casing rules over the default dictionary: lines (Windows-1252)
// with the strict and the extended result.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "LxCase.h"

namespace {

struct Case {
  const char* line;
  const char* strict;
  const char* extended;
};

void Check(const std::vector<Case>& cases) {
  lx::TLxCaser caser(LX_DEFAULT_DICTIONARY);
  for (const Case& c : cases) {
    caser.Rules = lx::TLxRules::Strict;
    EXPECT_EQ(caser.ConvertCase(c.line, 0).view(), c.strict) << "strict: " << c.line;
    caser.Rules = lx::TLxRules::Extended;
    EXPECT_EQ(caser.ConvertCase(c.line, 0).view(), c.extended) << "extended: " << c.line;
  }
}

TEST(CaseExtendedTest, AccentedLettersAreLetters) {
  Check({
      {"JOS\xC9 MU\xD1OZ", "Jos\xC9 Mu\xD1Oz", "Jos\xE9 Mu\xF1oz"},
      {"GEIR IVARS\xD8Y", "Geir Ivars\xD8Y", "Geir Ivars\xF8y"},
      {"H\xC5KON WIUM LIE", "H\xC5Kon Wium Lie", "H\xE5kon Wium Lie"},
      // A list entry found with the accents folded keeps the accents.
      {"MARY D\xC9LUCA", "Mary D\xC9Luca", "Mary D\xE9Luca"},
      // Risk: plain ASCII lines are cased as before.
      {"JOHN MCDONALD 21ST ST", "John McDonald 21st St", "John McDonald 21st St"},
  });
}

TEST(CaseExtendedTest, PartsOfHyphenatedNamesAreCasedOnTheirOwn) {
  Check({
      {"ANNE SMITH-MCNABB", "Anne Smith-Mcnabb", "Anne Smith-McNabb"},
      {"DE SILVA-MACDONALD", "De Silva-Macdonald", "De Silva-MacDonald"},
      // Risk: names and numbers that were right already.
      {"MARY O'NEIL-SMITH", "Mary O'Neil-Smith", "Mary O'Neil-Smith"},
      {"12-B MAIN ST", "12-B Main St", "12-B Main St"},
  });
}

TEST(CaseExtendedTest, ALineItsWriterCasedKeepsTheCaseThatShowsIntent) {
  Check({
      {"Guido van Rossum", "Guido Van Rossum", "Guido van Rossum"},
      {"Ludwig van der Post", "Ludwig Van der Post", "Ludwig van der Post"},
      {"Mary MacMurdo", "Mary Macmurdo", "Mary MacMurdo"},
      {"Hernando DeSoto", "Hernando Desoto", "Hernando DeSoto"},
      // Risk: a particle at the end, a capital particle, a line in one case,
      // and a small word that is no particle are cased as before.
      {"Anthony de", "Anthony De", "Anthony De"},
      {"John De Smith", "John De Smith", "John De Smith"},
      {"guido van rossum", "Guido Van Rossum", "Guido Van Rossum"},
      {"GUIDO VAN ROSSUM", "Guido Van Rossum", "Guido Van Rossum"},
      {"john Smith", "John Smith", "John Smith"},
      {"JoHN SMITH", "John Smith", "John Smith"},
  });
}

}  // namespace
