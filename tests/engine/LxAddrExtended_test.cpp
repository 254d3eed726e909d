// The extended address rules over the default dictionary: per rule, lines
// with the strict and the extended result, including the lines the rule must
// leave alone. A result is written house|pre|street|suffix|post|unit|box|route,
// the house with its prefix and letter, the unit as designator and value.
#include <gtest/gtest.h>

#include <iterator>
#include <string>
#include <vector>

#include "LxAddr.h"
#include "LxUtils.h"
#include "RulesTable.h"

namespace {

using lx::TLxAddressParser;

using Case = lxtest::RulesCase;

std::string Render(const TLxAddressParser& p) {
  std::string house;
  if (!p.HousePrefix.empty()) house = std::string(lx::Trim(p.HousePrefix)) + "-";
  house += lx::Trim(p.HouseNumber);
  if (p.HouseSuffix != ' ') house += p.HouseSuffix;
  std::string unit;
  if (!p.UnitValue.empty())
    unit = std::string(p.UnitDesignator.view()) + " " + std::string(p.UnitValue.view());
  const std::string fields[] = {house,
                                std::string(p.PreDir.view()),
                                std::string(p.StreetName.view()),
                                std::string(p.StreetSuffix.view()),
                                std::string(p.PostDir.view()),
                                unit,
                                std::string(lx::Trim(p.Box)),
                                std::string(lx::Trim(p.Route))};
  std::string out = fields[0];
  for (std::size_t i = 1; i < std::size(fields); ++i) out += "|" + fields[i];
  return out;
}

class AddressExtendedTest : public ::testing::Test {
 protected:
  void Check(const std::vector<Case>& cases) {
    lxtest::CheckBothRules(parser_, cases, [](TLxAddressParser& p, const char* line) {
      p.SetInput(line);
      return Render(p);
    });
  }
  void SetUp() override {
    // The house letter shown where it was found, hyphenated numbers split.
    parser_.HouseSuffixToUnit = 0;
    parser_.CheckHyphen = 1;
  }

  TLxAddressParser parser_{LX_DEFAULT_DICTIONARY};
};

TEST_F(AddressExtendedTest, ARoadWordWithItsNumberOrCodeIsTheStreetName) {
  Check({
      {"36625 US HIGHWAY 19 N", "36625||US|HWY|N|NBR 19||", "36625||US HIGHWAY 19||N|||"},
      {"3665 ANDERSON COUNTY RD 312", "3665||ANDERSON COUNTY|RD||NBR 312||",
       "3665||ANDERSON COUNTY RD 312|||||"},
      {"1000 COUNTY ROAD DB", "1000||COUNTY DB|RD||||", "1000||COUNTY ROAD DB|||||"},
      {"28874 W STATE RTE 120", "28874|W|STATE|||||120", "28874|W|STATE ROUTE 120|||||"},
      // Risk: other suffixes keep their number as a unit; unit words still count.
      {"123 MAIN ST 5", "123||MAIN|ST||NBR 5||", "123||MAIN|ST||NBR 5||"},
      {"123 OAK RD APT 5", "123||OAK|RD||APT 5||", "123||OAK|RD||APT 5||"},
  });
}

TEST_F(AddressExtendedTest, ABareNumberAfterACompleteStreetIsAUnit) {
  Check({
      {"203 N WABASH 608", "203|N|WABASH 608|||||", "203|N|WABASH|||NBR 608||"},
      {"801 S CANAL ST C1S", "801|S|CANAL C1S|ST||||", "801|S|CANAL|ST||NBR C1S||"},
      {"3235 CAMBRIDGE AVENUE LH", "3235||CAMBRIDGE LH|AVE||||", "3235||CAMBRIDGE|AVE||NBR LH||"},
      // Risk: a road's number, an ordinal street, a lettered avenue.
      {"830 NW LOOP 410", "830|NW|LOOP 410|||||", "830|NW|LOOP 410|||||"},
      {"123 W 21ST", "123|W|21ST|||||", "123|W|21ST|||||"},
      {"100 ROUTE 37 E", "100||ROUTE 37||E|||", "100||ROUTE 37||E|||"},
      {"45 AVE B", "45||AVE B|||||", "45||AVE B|||||"},
  });
}

TEST_F(AddressExtendedTest, NumberSignsAfterBoxRouteAndUnitWords) {
  Check({
      {"BOX # 209", "||BOX|||NBR 209||", "||||||209|"},
      {"RR # 1 BOX 242", "||RANCH ROAD|||NBR 1|242|", "||||||242|1"},
      {"123 MAIN ST APT #456", "123||MAIN APT|ST||NBR 456||", "123||MAIN|ST||APT 456||"},
      {"123 MAIN ST APT NO 456", "123||MAIN|ST||APT NO456||", "123||MAIN|ST||APT 456||"},
      {"361 17TH ST NO 2202", "361||17TH SAINT NO 2202|||||", "361||17TH|ST||NBR 2202||"},
      // A sign and its number before the suffix that ends the line name the
      // street.
      {"8671 NO 3 ROAD", "8671|N|3RD|RD||||", "8671||NO 3|RD||||"},
      {"12188 OLD NUMBER 6 HIGHWAY", "12188||OLD|HWY||NBR 6||", "12188||OLD NUMBER 6|HWY||||"},
      // Risk: NO without a number stays a direction.
      {"2210 14TH ST NO", "2210||14TH|ST|N|||", "2210||14TH|ST|N|||"},
      {"123 NO MAIN ST", "123|N|MAIN|ST||||", "123|N|MAIN|ST||||"},
  });
}

TEST_F(AddressExtendedTest, HighwayContractRoutes) {
  Check({
      {"HIGHWAY CONTRACT ROUTE 12A BOX 285", "||HIGHWAY CONTRACT||||285|12A", "||||||285|12A"},
      {"HC R 32 BOX 5", "||HC R 32||||5|", "||||||5|32"},
  });
}

TEST_F(AddressExtendedTest, ALetterAfterTheNumberIsTheHouseLetter) {
  Check({
      {"214 B SOUTH BLVD", "214||B SOUTH|BLVD||||", "214B||SOUTH|BLVD||||"},
      {"3511 R RAVENSWOOD", "3511||R RAVENSWOOD|||||", "3511R||RAVENSWOOD|||||"},
      {"9820-B MIDLOTHIAN TPKE", "9820||-B MIDLOTHIAN|TPKE||||", "9820B||MIDLOTHIAN|TPKE||||"},
      // Risk: lettered streets, initials, directions.
      {"1600 K ST NW", "1600||K|ST|NW|||", "1600||K|ST|NW|||"},
      {"13011 T I BLVD", "13011||T I|BLVD||||", "13011||T I|BLVD||||"},
      {"123 E MAIN ST", "123|E|MAIN|ST||||", "123|E|MAIN|ST||||"},
  });
}

TEST_F(AddressExtendedTest, ASuffixIsTakenOnlyWhereANameRemains) {
  Check({
      {"5500 N ST LOUIS", "5500|N|LOUIS|ST||||", "5500|N|SAINT LOUIS|||||"},
      {"826 N AVE C", "826|N|C|AVE||||", "826|N|AVE C|||||"},
      // Risk: a suffix at the end after a direction stays a suffix.
      {"202 E STREET", "202||E|ST||||", "202||E|ST||||"},
  });
}

TEST_F(AddressExtendedTest, FloorsAreNumbersNeverLettersCutOutOfAWord) {
  Check({
      {"1750 TYSONS BLVD FOURTH FL", "1750||TYSONS|BLVD||FL OU||", "1750||TYSONS|BLVD||FL 4||"},
      {"10TH FLOOR 312 ROSA PARKS AVE", "10||TH ROSA PARKS|AVE||FL 312||",
       "312||ROSA PARKS|AVE||FL 10||"},
      {"123 MAIN ST FL SIX", "123||MAIN|ST||FL IX||", "123||MAIN FL SIX|ST||||"},
      {"350 5TH AVE FL 34", "350||5TH|AVE||FL 34||", "350||5TH|AVE||FL 34||"},
  });
}

TEST_F(AddressExtendedTest, GridNumbersAndBoxes) {
  Check({
      {"W210 N16570 GLENCOE LN", "W210||N16570 GLENCOE|LN||||", "W210N16570||GLENCOE|LN||||"},
      {"N123 MAIN ST", "N123||MAIN|ST||||", "N123||MAIN|ST||||"},
      // The strict second pass overwrites the first box; the extended one
      // keeps the post-office box and makes the other number its unit.
      {"PO BOX 790322 BIN 150003", "||||||790322|", "|||||NBR 150003|790322|"},
      {"BOX # 2806 PO BOX 8500", "||BOX|||NBR 2806|8500|", "|||||NBR 2806|8500|"},
      {"ROUTE BOX 100", "||ROUTE||||100|", "||||||100|"},
  });
}

TEST_F(AddressExtendedTest, AFeatureWordAfterADirectionIsTheName) {
  Check({
      {"7 N WELLS", "7||N|WLS||||", "7|N|WELLS|||||"},
      {"10 EAST LAKE", "10||EAST|LK||||", "10|E|LAKE|||||"},
      {"216 N PINE PO BOX 318", "216||N|PNE|||318|", "216|N|PINE||||318|"},
      {"7 N WELLS 608", "7|N|WELLS 608|||||", "7|N|WELLS|||NBR 608||"},
      // Risk: the word of a kind of way stays the suffix, the direction the name.
      {"200 WEST STREET", "200||WEST|ST||||", "200||WEST|ST||||"},
      {"713 SOUTH BOULEVARD", "713||SOUTH|BLVD||||", "713||SOUTH|BLVD||||"},
      {"4222 NORTH WAY", "4222||NORTH|WAY||||", "4222||NORTH|WAY||||"},
      {"100 N PINE ST", "100|N|PINE|ST||||", "100|N|PINE|ST||||"},
  });
}

TEST_F(AddressExtendedTest, ADirectionBeforeTheSuffixThatNoNameWritesIsThePostDirection) {
  Check({
      {"2110 SAINT JOHN W ST", "2110||SAINT JOHN W|ST||||", "2110||SAINT JOHN|ST|W|||"},
      {"2350 WASHINGTON NE PL", "2350||WASHINGTON NE|PL||||", "2350||WASHINGTON|PL|NE|||"},
      {"4750 BIG RUN SOUTH RD", "4750||BIG RUN SOUTH|RD||||", "4750||BIG RUN|RD|S|||"},
      // Risk: directions written out after a plain word or a way word, inside
      // the name, or of a grid coordinate.
      {"252 SLEEPY AVENUE WEST RD", "252||SLEEPY AVENUE WEST|RD||||",
       "252||SLEEPY AVENUE WEST|RD||||"},
      {"400 INTERSTATE NORTH PKWY", "400||INTERSTATE NORTH|PKWY||||",
       "400||INTERSTATE NORTH|PKWY||||"},
      {"902 LAKE N SHORE DR", "902||LAKE N SHORE|DR||||", "902||LAKE N SHORE|DR||||"},
      {"18847 E 1400 N ROAD", "18847|E|1400 N|RD||||", "18847|E|1400 N|RD||||"},
      {"100 N ST", "100||N|ST||||", "100||N|ST||||"},
  });
}

TEST_F(AddressExtendedTest, WhatFollowsAUnitsNumberBelongsToIt) {
  Check({
      {"343 PARK AVENUE UNIT 2 EAST", "343||PARK|AVE|E|UNIT 2||", "343||PARK|AVE||UNIT 2 EAST||"},
      {"3240 N LAKE SHORE DR APT 13 C", "3240|N|LAKE SHORE|DR||APT 13C||",
       "3240|N|LAKE SHORE|DR||APT 13 C||"},
      {"5490 S SOUTH SHORE DR # 3 SOUTH", "5490|S|SOUTH SHORE|DR|S|NBR 3||",
       "5490|S|SOUTH SHORE|DR||NBR 3 SOUTH||"},
      {"1160 PARK AVE W 4 N", "1160||PARK AVE W 4||N|||", "1160||PARK|AVE|W|NBR 4 N||"},
      // Risk: a road's number, a grid street, a post-direction before the unit.
      {"36625 US HIGHWAY 19 N", "36625||US|HWY|N|NBR 19||", "36625||US HIGHWAY 19||N|||"},
      {"830 NW LOOP 410 N", "830|NW|LOOP 410||N|||", "830|NW|LOOP 410||N|||"},
      {"123 E 400 N", "123|E|400TH||N|||", "123|E|400TH||N|||"},
      {"123 MAIN ST N APT 5", "123||MAIN|ST|N|APT 5||", "123||MAIN|ST|N|APT 5||"},
  });
}

TEST_F(AddressExtendedTest, BoxNumbersWithLetters) {
  Check({
      {"115 HARTING ROAD PO BOX X", "115||HARTING PO BOX X|RD||||", "115||HARTING|RD|||X|"},
      {"RR 1 BOX 103 A", "||A||||103|1", "||||||103 A|1"},
      {"HC R 32 BOX # E3", "||HC R 32 BOX|||NBR E3||", "||||||E3|32"},
      // Risk: a street named with BOX, a box word without a number.
      {"176-214 BOX ELDER ST", "176-214||BOX ELDER|ST||||", "176-214||BOX ELDER|ST||||"},
      {"16510 STRONG BOX", "16510||STRONG BOX|||||", "16510||STRONG BOX|||||"},
  });
}

TEST_F(AddressExtendedTest, AHouseNumberInWordsOrWithALetter) {
  Check({
      {"ONE NORTH JEFFERSON AVE", "||ONE NORTH JEFFERSON|AVE||||", "ONE|N|JEFFERSON|AVE||||"},
      {"ONE BUSCH PLACE", "||ONE BUSCH|PL||||", "ONE||BUSCH|PL||||"},
      {"123R S ST THOMAS AV", "||123R S SAINT THOMAS|AVE||||", "123R|S|SAINT THOMAS|AVE||||"},
      {"48S 400E", "||48S 400E|||||", "48S||400E|||||"},
      {"A1075 MAIN", "||A1075 MAIN|||||", "A1075||MAIN|||||"},
      // Risk: mile roads, a number word in the name, ordinals, a unit before
      // the house number.
      {"SEVEN MILE RD", "||SEVEN MILE|RD||||", "||SEVEN MILE|RD||||"},
      {"15641 E SEVEN OAKS", "15641|E|SEVEN OAKS|||||", "15641|E|SEVEN OAKS|||||"},
      {"1ST AVE", "||1ST|AVE||||", "||1ST|AVE||||"},
      {"B2 123 MAIN ST", "||B2 123 MAIN|ST||||", "||B2 123 MAIN|ST||||"},
  });
}

TEST_F(AddressExtendedTest, ALetterAfterAWayIsALetteredStreet) {
  Check({
      {"11221 SOUTH AVE O", "11221||SOUTH|AVE|O|||", "11221|S|AVE O|||||"},
      {"100 HWY N", "100||HIGHWAY||N|||", "100||HIGHWAY N|||||"},
      // Risk: a named street keeps its post-direction; so does a feature word.
      {"100 MAIN AVE N", "100||MAIN|AVE|N|||", "100||MAIN|AVE|N|||"},
      {"100 N PARK W", "100||N|PARK|W|||", "100|N|PARK||W|||"},
  });
}

TEST_F(AddressExtendedTest, AFeatureWordEndingAGridStreetEndsItsName) {
  Check({
      {"6330 S STONY ISLAND", "6330|S|STONY|IS||||", "6330|S|STONY ISLAND|||||"},
      {"1623 E POETS REST", "1623|E|POETS|RST||||", "1623|E|POETS REST|||||"},
      {"2010 N CENTRAL PARK 608", "2010|N|CENTRAL|PARK||NBR 608||",
       "2010|N|CENTRAL PARK|||NBR 608||"},
      {"2100 LINCOLN PARK WEST UNIT 10FN", "2100||LINCOLN|PARK|W|UNIT 10FN||",
       "2100||LINCOLN PARK||W|UNIT 10FN||"},
      // Risk: no direction, two suffix words in a row, a way word.
      {"11484 WASHINGTON PLAZA WEST", "11484||WASHINGTON|PLZ|W|||", "11484||WASHINGTON|PLZ|W|||"},
      {"580 INGLESIDE PARK", "580||INGLESIDE|PARK||||", "580||INGLESIDE|PARK||||"},
      {"333 N POINT CENTER", "333|N|POINT|CTR||||", "333|N|POINT|CTR||||"},
      {"100 N MAIN ST", "100|N|MAIN|ST||||", "100|N|MAIN|ST||||"},
  });
}

TEST_F(AddressExtendedTest, AUnitWrittenTwiceIsOneUnit) {
  Check({
      {"3828 23RD ST APT A APT A", "3828||23RD APT A|ST||APT A||", "3828||23RD|ST||APT A||"},
      {"100 SPRING ST APT UNIT CHARLES", "100||SPRING APT|ST||UNIT CHARLES||",
       "100||SPRING|ST||UNIT CHARLES||"},
      {"326 12TH AVE # 3 APT 3", "326||12TH AVE # 3|||APT 3||", "326||12TH|AVE||APT 3||"},
      {"4475 24TH ST APT APT1", "4475||24TH|ST||APT APT1||", "4475||24TH|ST||APT 1||"},
      // Risk: a designator that ends the name as a suffix, a unit value
      // with letters and digits.
      {"100 OCEAN KEY APT 5", "100||OCEAN|KY||APT 5||", "100||OCEAN|KY||APT 5||"},
      {"4004 OCEAN FRONT APT 410", "4004||OCEAN FRONT|||APT 410||",
       "4004||OCEAN FRONT|||APT 410||"},
      {"123 MAIN ST APT-4B", "123||MAIN APT-4B|ST||||", "123||MAIN|ST||APT 4B||"},
      {"123 A-12 RD", "123||A-12|RD||||", "123||A-12|RD||||"},
      {"123 MAIN ST APT AB12", "123||MAIN|ST||APT AB12||", "123||MAIN|ST||APT AB12||"},
  });
}

TEST_F(AddressExtendedTest, NumberSignsRangesAndSecondDirectionsAsWritten) {
  Check({
      {"2744W GRANDIOSE WAY#100", "2744W||GRANDIOSE WAY# 100|||||",
       "2744W||GRANDIOSE|WAY||NBR 100||"},
      {"138 - 140 8TH AVE", "138||140 8TH|AVE||||", "138-140||8TH|AVE||||"},
      {"478 S WEST FRONTAGE RD", "478|SW|FRONTAGE|RD||||", "478|S|WEST FRONTAGE|RD||||"},
      {"N EAST MAIN ST", "|NE|MAIN|ST||||", "|N|EAST MAIN|ST||||"},
      {"W BROADWAY OAK", "||BROADWAY OAK|||||", "|W|BROADWAY OAK|||||"},
      {"N OAK HILL", "|N|OAK|HL||||", "|N|OAK HILL|||||"},
      {"APT 5 123 N MAIN ST", "123|N|MAIN|ST||APT 5||", "123|N|MAIN|ST||APT 5||"},
      // Risk: a sign that opens a word, a hyphen that joins no numbers,
      // directions written as letters.
      {"123 MAIN ST #5", "123||MAIN|ST||NBR 5||", "123||MAIN|ST||NBR 5||"},
      {"123 - MAIN ST", "123||MAIN|ST||||", "123||MAIN|ST||||"},
      {"810 S W S YOUNG DR", "810|SW|S YOUNG|DR||||", "810|SW|S YOUNG|DR||||"},
  });
}

TEST_F(AddressExtendedTest, AccentedLettersAreUpperCased) {
  Check({
      {"123 rue de l'\xE9glise", "123||RUE DE L'\xE9GLISE|||||", "123||RUE DE L'\xC9GLISE|||||"},
  });
}

}  // namespace
