// The extended rules of the US and Canadian city-line parsers over the
// default dictionary: lines with the strict and the extended result, written
// city|state or province code|name|ZIP or postal code.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "LxCanadianCity.h"
#include "LxCitySt.h"

namespace {

using lx::TLxRules;

struct Case {
  const char* line;
  const char* strict;
  const char* extended;
};

std::string Render(const lx::TLxCityStParser& p) {
  return std::string(p.City.view()) + "|" + std::string(p.StateAbbr.view()) + "|" +
         std::string(p.StateName.view()) + "|" + std::string(p.Zip.view()) +
         (p.Zip4.empty() ? "" : "-" + std::string(p.Zip4.view()));
}

std::string Render(const lx::TLxCanadianCityParser& p) {
  return std::string(p.City.view()) + "|" + std::string(p.ProvAbbr.view()) + "|" +
         std::string(p.ProvName.view()) + "|" + std::string(p.PostalCode.view());
}

template <class Parser>
void Check(const std::vector<Case>& cases) {
  Parser parser(LX_DEFAULT_DICTIONARY);
  for (const Case& c : cases) {
    parser.Rules = TLxRules::Strict;
    parser.SetInput(c.line);
    EXPECT_EQ(Render(parser), c.strict) << "strict: " << c.line;
    parser.Rules = TLxRules::Extended;
    parser.SetInput(c.line);
    EXPECT_EQ(Render(parser), c.extended) << "extended: " << c.line;
  }
}

TEST(CityLineExtendedTest, PeriodsAndCommasSeparateWordsDottedCodesJoin) {
  Check<lx::TLxCityStParser>({
      {"St. Louis, MO 63101", "ST.LOUIS|MO|MISSOURI|63101", "ST LOUIS|MO|MISSOURI|63101"},
      {"New York, N.Y. 10006", "NEW YORK,N.Y.10006|||", "NEW YORK|NY|NEW YORK|10006"},
      {"Washington D.C. 20500", "WASHINGTON D.C.20500|||",
       "WASHINGTON|DC|DISTRICT OF COLUMBIA|20500"},
      {"SEATTLE WA 98102, USA", "SEATTLE WA 98102,USA|||", "SEATTLE|WA|WASHINGTON|98102"},
      // Risk: the plain form is read as before.
      {"ANYTOWN, NY 12345-6789", "ANYTOWN|NY|NEW YORK|12345-6789",
       "ANYTOWN|NY|NEW YORK|12345-6789"},
  });
}

TEST(CityLineExtendedTest, StateNamesOfSeveralWords) {
  Check<lx::TLxCityStParser>({
      {"Albany, New York 12205", "ALBANY,NEW YORK|||12205", "ALBANY|NY|NEW YORK|12205"},
      {"ROCHESTER, NEW, YORK 14606", "ROCHESTER,NEW,YORK|||14606", "ROCHESTER|NY|NEW YORK|14606"},
      {"Washington, District of Columbia 20001", "WASHINGTON,DISTRICT |||20001",
       "WASHINGTON|DC|DISTRICT OF COLUMBIA|20001"},
      {"Charleston West Virginia 25301", "CHARLESTON WEST|VA|VIRGINIA|25301",
       "CHARLESTON|WV|WEST VIRGINIA|25301"},
      // Risk: a one-word state keeps the city's words.
      {"Kansas City Missouri 64101", "KANSAS CITY|MO|MISSOURI|64101",
       "KANSAS CITY|MO|MISSOURI|64101"},
  });
}

TEST(CityLineExtendedTest, AStateWrittenFirstNeedsItsZip) {
  Check<lx::TLxCityStParser>({
      {"ca long beach 90807-9191", "CA LONG BEACH|||90807-9191",
       "LONG BEACH|CA|CALIFORNIA|90807-9191"},
      // Risk: LA is a state too, but 91744 is not one of its ZIP codes.
      {"LA PUENTE 91744", "LA PUENTE|||91744", "LA PUENTE|||91744"},
  });
}

TEST(CanadianLineExtendedTest, ProvincesWrittenOutInEnglishOrFrench) {
  Check<lx::TLxCanadianCityParser>({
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
  Check<lx::TLxCanadianCityParser>({
      {"Iqaluit NU X0A 0H0", "IQALUIT NU|||X0A 0H0", "IQALUIT|NU|NUNAVUT|X0A 0H0"},
      {"Regina SK", "REGINA|SK|SASKATACHAWN|", "REGINA|SK|SASKATCHEWAN|"},
      {"Montreal PQ", "MONTREAL PQ|||", "MONTREAL|QC|QUEBEC|"},
      {"OTTAWA ON K1A 0B1", "OTTAWA|ON|ONTARIO|K1A 0B1", "OTTAWA|ON|ONTARIO|K1A 0B1"},
  });
}

TEST(CanadianLineExtendedTest, PostalCodesWithAHyphenOrInLowerCase) {
  Check<lx::TLxCanadianCityParser>({
      {"Ottawa ON k1a-0b1", "OTTAWA ON K1A-0B1|||", "OTTAWA|ON|ONTARIO|K1A 0B1"},
  });
}

TEST(CanadianLineExtendedTest, ALeadingDirectionIsSpelledOut) {
  Check<lx::TLxCanadianCityParser>({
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
