// Tables of lines with their strict and their extended result. Each row runs
// under both rule sets on the same parser, the strict one first, so that a
// rule set left switched on by an earlier row cannot pass unnoticed.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "LxBase.h"

namespace lxtest {

struct RulesCase {
  const char* line;
  const char* strict;
  const char* extended;
};

// `result(parser, line)` parses the line and renders what the table compares.
template <class Parser, class ResultFn>
void CheckBothRules(Parser& parser, const std::vector<RulesCase>& cases, ResultFn result) {
  for (const RulesCase& c : cases) {
    parser.Rules = lx::TLxRules::Strict;
    EXPECT_EQ(result(parser, c.line), c.strict) << "strict: " << c.line;
    parser.Rules = lx::TLxRules::Extended;
    EXPECT_EQ(result(parser, c.line), c.extended) << "extended: " << c.line;
  }
}

}  // namespace lxtest
