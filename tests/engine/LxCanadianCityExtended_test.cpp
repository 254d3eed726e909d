// The extended rules of the Canadian city-line parser over the default
// dictionary: lines with the strict and the extended result, written
// city|province code|province name|postal code.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "LxCanadianCity.h"
#include "RulesTable.h"

namespace {

using Case = lxtest::RulesCase;

std::string Render(const lx::TLxCanadianCityParser& p) {
  return std::string(p.City.view()) + "|" + std::string(p.ProvAbbr.view()) + "|" +
         std::string(p.ProvName.view()) + "|" + std::string(p.PostalCode.view());
}

void Check(const std::vector<Case>& cases) {
  lx::TLxCanadianCityParser parser(LX_DEFAULT_DICTIONARY);
  lxtest::CheckBothRules(parser, cases, [](lx::TLxCanadianCityParser& p, const char* line) {
    p.SetInput(line);
    return Render(p);
  });
}

TEST(CanadianLineExtendedTest, ProvincesWrittenOutInEnglishOrFrench) {
  Check({
      {"Toronto Ontario M5V 3L9", "TORONTO ONTARIO|||M5V 3L9", "TORONTO|ON|ONTARIO|M5V 3L9"},
      {"MyTown, Prince Edward Island A1B 2C3", "MYTOWN,PRINCE EDWARD|||A1B 2C3",
       "MYTOWN|PE|PRINCE EDWARD ISLAND|A1B 2C3"},
      {"Montr\xE9"
       "al, Qu\xE9"
       "bec H3Z 2Y7",
       "MONTR\xE9"
       "AL,QU\xE9"
       "BEC|||H3Z 2Y7",
       "MONTR\xC9"
       "AL|QC|QUEBEC|H3Z 2Y7"},
      {"\xC9parnay, Nouveau-Brunswick E1A 1A1", "\xC9PARNAY,NOUVEAU-BRUN|||E1A 1A1",
       "\xC9PARNAY|NB|NEW BRUNSWICK|E1A 1A1"},
      // Risk: a name written out leaves the city its word.
      {"QUEBEC G1R 4P5", "QUEBEC|||G1R 4P5", "QUEBEC|||G1R 4P5"},
  });
}

TEST(CanadianLineExtendedTest, TodaysAndOldCodesGiveTodaysCodeAndName) {
  Check({
      {"Iqaluit NU X0A 0H0", "IQALUIT NU|||X0A 0H0", "IQALUIT|NU|NUNAVUT|X0A 0H0"},
      {"Regina SK", "REGINA|SK|SASKATACHAWN|", "REGINA|SK|SASKATCHEWAN|"},
      {"Montreal PQ", "MONTREAL PQ|||", "MONTREAL|QC|QUEBEC|"},
      {"OTTAWA ON K1A 0B1", "OTTAWA|ON|ONTARIO|K1A 0B1", "OTTAWA|ON|ONTARIO|K1A 0B1"},
  });
}

TEST(CanadianLineExtendedTest, PostalCodesWithAHyphenOrInLowerCase) {
  Check({
      {"Ottawa ON k1a-0b1", "OTTAWA ON K1A-0B1|||", "OTTAWA|ON|ONTARIO|K1A 0B1"},
  });
}

TEST(CanadianLineExtendedTest, ALeadingDirectionIsSpelledOut) {
  Check({
      {"e York ON", "E YORK|ON|ONTARIO|", "EAST YORK|ON|ONTARIO|"},
      {"N Vancouver BC V7L 1A1", "N VANCOUVER|BC|BRITISH COLUMBIA|V7L 1A1",
       "NORTH VANCOUVER|BC|BRITISH COLUMBIA|V7L 1A1"},
      // Risk: only a lone letter before another word, and only where the name fits.
      {"W ON", "W|ON|ONTARIO|", "W|ON|ONTARIO|"},
      {"St Catharines ON", "ST CATHARINES|ON|ONTARIO|", "ST CATHARINES|ON|ONTARIO|"},
      {"S Abcdefghijklmnopq ON", "S ABCDEFGHIJKLMNOPQ|ON|ONTARIO|",
       "S ABCDEFGHIJKLMNOPQ|ON|ONTARIO|"},
  });
}

}  // namespace
