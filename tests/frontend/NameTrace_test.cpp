/*
 * Checks the per-word name trace and the explain option. Render turns a traced word into a line by
 * reading each member of the trace table through the accessor its type selects. One test parses a
 * titled name with the trace attached and compares every word's line. Another checks that a
 * refusal message comes back for every kind without a trace and for no kind with one.
 */
#include "NameTrace.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "DictFixture.h"
#include "ParserSet.h"

namespace {

using lxfront::Kind;
using lxfront::TraceType;

// A traced word as "member=value" pairs, each value read through the table
// (numbers joined with ","), so that a member reading another's value shows.
std::string Render(const lx::TLxNameTraceWord& w) {
  std::string out;
  for (const lxfront::TraceMember& m : lxfront::NameTraceMembers()) {
    out += (out.empty() ? "" : " ") + std::string(m.name) + "=";
    // Each member is read only through the accessor matching its declared type.
    switch (m.type) {
      case TraceType::Text:
        out += m.text(w);
        break;
      case TraceType::Number:
        out += std::to_string(m.number(w));
        break;
      case TraceType::Numbers: {
        std::string numbers;
        for (std::int16_t n : m.numbers(w))
          numbers += (numbers.empty() ? "" : ",") + std::to_string(n);
        out += numbers;
        break;
      }
    }
  }
  return out;
}

TEST(NameTraceTest, EachMemberReadsItsOwnValueOfAWord) {
  lxfront::ParserSet set(LX_DEFAULT_DICTIONARY, lxfront::Settings());
  lx::TLxNameTrace trace;
  // The trace has to be attached to the name parser before Parse, so that it collects one entry
  // per word.
  set.Slots().name->Trace = &trace;
  // Engine text: an accent folded away for the key, a phrase of two words.
  set.Parse(Kind::Name, "HIS EXCELLENCY JOS\xC9 SMITH");
  std::vector<std::string> words;
  for (int i = 0; i < trace.Count(); ++i) words.push_back(Render(trace.Word(i)));
  // Both prefix words carry the whole phrase, the accented word shows its folded key and a context
  // number, and each word names the rule that placed it.
  const std::vector<std::string> expected = {
      "word=HIS contexts= key= phrase=HIS EXCELLENCY field=prefix name=1 "
      "rule=titles and phrases",
      "word=EXCELLENCY contexts= key= phrase=HIS EXCELLENCY field=prefix name=1 "
      "rule=titles and phrases",
      "word=JOS\xC9 contexts=701 key=JOSE phrase= field=first name=1 rule=first name",
      "word=SMITH contexts= key= phrase= field=last name=1 rule=whole last name",
  };
  EXPECT_EQ(words, expected);
}

TEST(NameTraceTest, OnlyTheKindsWithATraceTakeExplainAndTheRefusalNamesThem) {
  // For every kind the refusal is empty exactly when the kind explains, so no kind is both refused
  // and accepted.
  for (Kind kind : lxfront::kKinds) {
    const std::string why = lxfront::ExplainRefusal(kind, "--explain");
    EXPECT_EQ(why.empty(), lxfront::Explains(kind)) << why;
  }
  EXPECT_TRUE(lxfront::Explains(Kind::Name));
  // The refusal repeats the option exactly as it was given and lists the kinds that do have a
  // trace.
  EXPECT_EQ(lxfront::ExplainRefusal(Kind::CanadianCity, "explain=True"),
            "explain=True: cancity has no trace (the kinds with one: name)");
}

}  // namespace
