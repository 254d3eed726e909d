#include "LxBase.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "DictFixture.h"
#include "LxAddr.h"
#include "LxCanadianCity.h"
#include "LxCase.h"
#include "LxCitySt.h"
#include "LxConst.h"
#include "LxName.h"
#include "LxTypes.h"

namespace {

// The smallest parser: counts how often it (re)creates its lookups.
class CountingParser : public lx::TLxBaseParser {
 public:
  explicit CountingParser(const std::string& path) { Construct(path); }
  int lookupsCreated = 0;
  bool configured = false;

 protected:
  void CreateLookups() override { ++lookupsCreated; }
  void FreeLookups() override {}
  void ConfigureSource() override {
    TLxBaseParser::ConfigureSource();
    configured = true;
  }
};

TEST(TLxBaseParserTest, ConstructionConfiguresThenCreatesLookupsOnce) {
  CountingParser p("dictionary.dct");
  EXPECT_TRUE(p.configured);
  EXPECT_EQ(p.lookupsCreated, 1);
  p.SetDictionaryPath("dictionary.dct");
  EXPECT_EQ(p.lookupsCreated, 1);
  p.SetDictionaryPath("other.dct");
  EXPECT_EQ(p.lookupsCreated, 2);
  EXPECT_EQ(p.GetDictionaryPath(), "other.dct");
}

TEST(TLxBaseParserTest, InputIsUpperCasedAndCutBeforeTokenizing) {
  CountingParser p("d.dct");
  p.SetInput("smith, john \xe9\xff");
  EXPECT_EQ(p.GetInput(), "SMITH, JOHN \xe9\xff");
  EXPECT_EQ(p.GetCleanInput(), "SMITH,JOHN \xe9\xff");
  EXPECT_EQ(p.WordCount(), 3);
  EXPECT_EQ(p.FirstWord(), "SMITH");
  EXPECT_EQ(p.LastWord(), "\xe9\xff");

  p.SetInput(std::string(300, 'a'));
  EXPECT_EQ(p.GetInput().size(), 300u);
  EXPECT_EQ(p.GetCleanInput(), std::string(255, 'A'));
}

TEST(TLxBaseParserTest, FirstAndLastWordOfNothingAreEmpty) {
  CountingParser p("d.dct");
  for (const char* input : {"", "   ", ",,.;"}) {
    p.SetInput(input);
    EXPECT_EQ(p.WordCount(), 0);
    EXPECT_EQ(p.FirstWord(), "");
    EXPECT_EQ(p.LastWord(), "");
  }
}

// Every parser under the reload contract: a failed reload keeps the old path
// and lookups working, and the same path set again after the file is fixed
// loads it. The probe is a parse whose answer comes from the lookups.
TEST(TLxBaseParserTest, FailedReloadKeepsTheOldLookupsAndTheSamePathLoadsOnceFixed) {
  lxtest::TempDir dir;
  const std::string first =
      lxtest::WriteFixtureDictionary(dir,
                                     {{lx::ctxPrefix, "MR", "Mr."},
                                      {lx::ctxStreetSuffix, "AVENUE", "AVE"},
                                      {lx::ctxStateAbbrev, "NY", "36NEW YORK", 0, "10000-14999 "},
                                      {lx::ctxCaseLastName, "DELUCA", "DeLuca"}},
                                     "first.dct");
  const std::string second = lxtest::ReadBytes(
      lxtest::WriteFixtureDictionary(dir, {{lx::ctxPrefix, "DR", "Dr."}}, "second.dct"));

  struct Case {
    const char* name;
    std::function<std::unique_ptr<lx::TLxBaseParser>(const std::string&)> make;
    std::function<std::string(lx::TLxBaseParser&)> probe;
    bool usesFile;  // the Canadian parser only checks the file
  };
  const Case cases[] = {
      {"name", [](const std::string& p) { return std::make_unique<lx::TLxNameParser>(p); },
       [](lx::TLxBaseParser& b) {
         auto& p = static_cast<lx::TLxNameParser&>(b);
         p.SetInput("MR JOHN SMITH");
         return std::string(p.NamePrefix(1));
       },
       true},
      {"address", [](const std::string& p) { return std::make_unique<lx::TLxAddressParser>(p); },
       [](lx::TLxBaseParser& b) {
         auto& p = static_cast<lx::TLxAddressParser&>(b);
         p.SetInput("12 MAIN AVENUE");
         return p.StreetSuffix.str() + "|" + p.StreetName.str();
       },
       true},
      {"city", [](const std::string& p) { return std::make_unique<lx::TLxCityStParser>(p); },
       [](lx::TLxBaseParser& b) {
         auto& p = static_cast<lx::TLxCityStParser&>(b);
         p.SetInput("ALBANY NY 12201");
         return p.StateAbbr.str() + "|" + p.StateName.str();
       },
       true},
      {"canadian city",
       [](const std::string& p) { return std::make_unique<lx::TLxCanadianCityParser>(p); },
       [](lx::TLxBaseParser& b) {
         auto& p = static_cast<lx::TLxCanadianCityParser&>(b);
         p.SetInput("TORONTO ON M5V 2T6");
         return p.ProvAbbr.str();
       },
       false},
      {"caser", [](const std::string& p) { return std::make_unique<lx::TLxCaser>(p); },
       [](lx::TLxBaseParser& b) {
         return static_cast<lx::TLxCaser&>(b).ConvertCase("DELUCA", 0).str();
       },
       true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string fixed = dir.File("fixed.dct");
    const std::string wantFirst = c.probe(*c.make(first));
    const std::string wantSecond = c.probe(*c.make(lxtest::WriteBytes(dir, "fixed.dct", second)));
    if (c.usesFile) {
      ASSERT_NE(wantFirst, wantSecond) << "the probe does not see the lookups";
    }

    auto parser = c.make(first);
    for (const std::string& bad : {std::string("LXC"), std::string(200, 'x')}) {
      lxtest::WriteBytes(dir, "fixed.dct", bad);
      EXPECT_THROW(parser->SetDictionaryPath(fixed), lx::LxError);
      EXPECT_EQ(parser->GetDictionaryPath(), first);
      EXPECT_EQ(c.probe(*parser), wantFirst);
    }
    EXPECT_THROW(parser->SetDictionaryPath(dir.File("missing.dct")), lx::LxError);
    EXPECT_EQ(parser->GetDictionaryPath(), first);

    lxtest::WriteBytes(dir, "fixed.dct", second);
    parser->SetDictionaryPath(fixed);
    EXPECT_EQ(parser->GetDictionaryPath(), fixed);
    EXPECT_EQ(c.probe(*parser), wantSecond);
  }
}

}  // namespace
