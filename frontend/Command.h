// A parse command as a user gives it to lx or `python -m lexorin`: the run
// options as texts, checked here alike for both (exit status 2 for what is
// refused), the dictionary checked, then the run.
#pragma once

#include <iosfwd>
#include <string>

#include "Kinds.h"
#include "ParseRunner.h"

namespace lxfront {

struct CommandOptions {
  RunOptions run;      // its format, failOnError, fields and delimiter come from the texts below
  std::string format;  // csv, tsv, jsonl, table; empty: by the output's name, else csv
  std::string onError = "fail";  // fail or skip
  std::string fields;            // comma list
  std::string delimiter = ",";   // one character, "\t" or "tab"
  bool allowDamaged = false;     // parse with a damaged dictionary's whole records
  // Each word's look-up and placing ("trace"): refused (exit status 2) for a
  // kind without a trace and for output other than JSON lines.
  bool explain = false;
};

// Runs kind over the inputs with settings and the dictionary at path; returns
// one of the exit statuses of ParseRunner.h, the reason for a failure on err.
int RunCommand(Kind kind, const std::string& dictionary, const Settings& settings,
               const CommandOptions& options, std::ostream& out, std::ostream& err);

}  // namespace lxfront
