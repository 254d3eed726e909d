// The extended rules of the US city-line parser over the default dictionary:
// lines with the strict and the extended result, written
// city|state code|state name|ZIP.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "LxCitySt.h"
#include "RulesTable.h"

namespace {

using lx::TLxRules;

using Case = lxtest::RulesCase;

std::string Render(const lx::TLxCityStParser& p) {
  return std::string(p.City.view()) + "|" + std::string(p.StateAbbr.view()) + "|" +
         std::string(p.StateName.view()) + "|" + std::string(p.Zip.view()) +
         (p.Zip4.empty() ? "" : "-" + std::string(p.Zip4.view()));
}

void Check(const std::vector<Case>& cases) {
  lx::TLxCityStParser parser(LX_DEFAULT_DICTIONARY);
  lxtest::CheckBothRules(parser, cases, [](lx::TLxCityStParser& p, const char* line) {
    p.SetInput(line);
    return Render(p);
  });
}

TEST(CityLineExtendedTest, PeriodsAndCommasSeparateWordsDottedCodesJoin) {
  Check({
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
  Check({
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
  Check({
      {"ca long beach 90807-9191", "CA LONG BEACH|||90807-9191",
       "LONG BEACH|CA|CALIFORNIA|90807-9191"},
      // Risk: LA is a state too, but 91744 is not one of its ZIP codes.
      {"LA PUENTE 91744", "LA PUENTE|||91744", "LA PUENTE|||91744"},
  });
}

TEST(CityLineExtendedTest, AZipThatLostItsLeadingZeroGetsItBack) {
  Check({
      {"Boston MA 2108", "BOSTON|MA|MASSACHUSETTS|-2108", "BOSTON|MA|MASSACHUSETTS|02108"},
      {"Hartford, CT 6103-1234", "HARTFORD|CT|CONNECTICUT|6103--1234",
       "HARTFORD|CT|CONNECTICUT|06103-1234"},
      // Risk: only where the state's ranges hold the ZIP with its zero.
      {"ANYTOWN NY 6789", "ANYTOWN|NY|NEW YORK|-6789", "ANYTOWN|NY|NEW YORK|-6789"},
      {"Denver CO 8020", "DENVER|CO|COLORADO|-8020", "DENVER|CO|COLORADO|-8020"},
  });
  lx::TLxCityStParser parser(LX_DEFAULT_DICTIONARY);
  parser.Rules = TLxRules::Extended;
  parser.SetInput("Boston MA 2108");
  EXPECT_TRUE(parser.ZipZeroRestored);
  EXPECT_TRUE(parser.ZipOk);
  parser.SetInput("Boston MA 02108");
  EXPECT_FALSE(parser.ZipZeroRestored);
}

}  // namespace
