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

// Each parser with a probe: a parse whose answer comes from the lookups, so
// that it tells which of the fixture dictionaries they came from.
struct ParserCase {
  const char* name;
  // Makes the parser, sharing loaded's lookups where the parser can.
  std::function<std::unique_ptr<lx::TLxBaseParser>(const std::string&, const lx::TLxBaseParser*)>
      make;
  std::function<std::string(lx::TLxBaseParser&)> probe;
  bool usesFile;  // the Canadian parser only checks the file
};

template <typename Parser>
std::unique_ptr<lx::TLxBaseParser> Make(const std::string& path, const lx::TLxBaseParser* loaded) {
  return std::make_unique<Parser>(path, static_cast<const Parser*>(loaded));
}

const ParserCase kParsers[] = {
    {"name", Make<lx::TLxNameParser>,
     [](lx::TLxBaseParser& b) {
       auto& p = static_cast<lx::TLxNameParser&>(b);
       p.SetInput("MR JOHN SMITH");
       return std::string(p.NamePrefix(1));
     },
     true},
    {"address", Make<lx::TLxAddressParser>,
     [](lx::TLxBaseParser& b) {
       auto& p = static_cast<lx::TLxAddressParser&>(b);
       p.SetInput("12 MAIN AVENUE");
       return p.StreetSuffix.str() + "|" + p.StreetName.str();
     },
     true},
    {"city", Make<lx::TLxCityStParser>,
     [](lx::TLxBaseParser& b) {
       auto& p = static_cast<lx::TLxCityStParser&>(b);
       p.SetInput("ALBANY NY 12201");
       return p.StateAbbr.str() + "|" + p.StateName.str();
     },
     true},
    {"canadian city",
     [](const std::string& p, const lx::TLxBaseParser*) {
       return std::make_unique<lx::TLxCanadianCityParser>(p);
     },
     [](lx::TLxBaseParser& b) {
       auto& p = static_cast<lx::TLxCanadianCityParser&>(b);
       p.SetInput("TORONTO ON M5V 2T6");
       return p.ProvAbbr.str();
     },
     false},
    {"caser", Make<lx::TLxCaser>,
     [](lx::TLxBaseParser& b) {
       return static_cast<lx::TLxCaser&>(b).ConvertCase("DELUCA", 0).str();
     },
     true},
};

// Two fixture dictionaries that every probe tells apart.
struct TwoDictionaries {
  lxtest::TempDir dir;
  std::string first =
      lxtest::WriteFixtureDictionary(dir,
                                     {{lx::ctxPrefix, "MR", "Mr."},
                                      {lx::ctxStreetSuffix, "AVENUE", "AVE"},
                                      {lx::ctxStateAbbrev, "NY", "36NEW YORK", 0, "10000-14999 "},
                                      {lx::ctxCaseLastName, "DELUCA", "DeLuca"}},
                                     "first.dct");
  std::string second = lxtest::ReadBytes(
      lxtest::WriteFixtureDictionary(dir, {{lx::ctxPrefix, "DR", "Dr."}}, "second.dct"));
};

// Every parser under the reload contract, the one place it is tested: a file
// that is no dictionary is refused at construction, a failed reload keeps the
// old path and lookups working, and the same path set again after the file is
// fixed loads it.
TEST(TLxBaseParserTest, FailedReloadKeepsTheOldLookupsAndTheSamePathLoadsOnceFixed) {
  TwoDictionaries d;
  for (const ParserCase& c : kParsers) {
    SCOPED_TRACE(c.name);
    const std::string fixed = d.dir.File("fixed.dct");
    const std::string wantFirst = c.probe(*c.make(d.first, nullptr));
    const std::string wantSecond =
        c.probe(*c.make(lxtest::WriteBytes(d.dir, "fixed.dct", d.second), nullptr));
    if (c.usesFile) {
      ASSERT_NE(wantFirst, wantSecond) << "the probe does not see the lookups";
    }

    auto parser = c.make(d.first, nullptr);
    for (const std::string& bad : {std::string("LXC"), std::string(200, 'x')}) {
      lxtest::WriteBytes(d.dir, "fixed.dct", bad);
      EXPECT_THROW(c.make(fixed, nullptr), lx::LxError);
      EXPECT_THROW(parser->SetDictionaryPath(fixed), lx::LxError);
      EXPECT_EQ(parser->GetDictionaryPath(), d.first);
      EXPECT_EQ(c.probe(*parser), wantFirst);
    }
    EXPECT_THROW(parser->SetDictionaryPath(d.dir.File("missing.dct")), lx::LxError);
    EXPECT_EQ(parser->GetDictionaryPath(), d.first);

    lxtest::WriteBytes(d.dir, "fixed.dct", d.second);
    parser->SetDictionaryPath(fixed);
    EXPECT_EQ(parser->GetDictionaryPath(), fixed);
    EXPECT_EQ(c.probe(*parser), wantSecond);
  }
}

// A parser made from a loaded one reads its lookups: it answers from what was
// loaded even after the file changed, goes on answering after the loaded
// parser is gone, and loads lookups of its own for another path.
TEST(TLxBaseParserTest, SharedLookupsOutliveTheirLoaderAndAnotherPathLoadsItsOwn) {
  TwoDictionaries d;
  for (const ParserCase& c : kParsers) {
    if (!c.usesFile) continue;
    SCOPED_TRACE(c.name);
    const std::string path = lxtest::WriteBytes(d.dir, "shared.dct", lxtest::ReadBytes(d.first));
    auto loaded = c.make(path, nullptr);
    const std::string wantFirst = c.probe(*loaded);
    const std::string other = lxtest::WriteBytes(d.dir, "other.dct", d.second);
    const std::string wantSecond = c.probe(*c.make(other, nullptr));

    lxtest::WriteBytes(d.dir, "shared.dct", d.second);
    auto shared = c.make(path, loaded.get());
    EXPECT_EQ(c.probe(*shared), wantFirst);
    EXPECT_EQ(c.probe(*c.make(other, loaded.get())), wantSecond) << "another path is loaded";
    loaded.reset();
    EXPECT_EQ(c.probe(*shared), wantFirst);
    shared->SetDictionaryPath(other);
    EXPECT_EQ(c.probe(*shared), wantSecond);
  }
}

}  // namespace
