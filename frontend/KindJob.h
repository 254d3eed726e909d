// A parse run's job for one parser kind: a ParserSet with only that kind's
// parser, and what a run writes beyond the columns (the JSON shape of each
// kind, the --stats counts). lx and `python -m lexorin` run the same jobs.
#pragma once

#include <memory>
#include <string>

#include "Kinds.h"
#include "ParseRunner.h"

namespace lxfront {

// The job kind of a parser kind with settings over dictionary: its columns,
// the header names its input column is found by, and jobs that share the
// look-ups of the first one loaded. explain: name records in JSON lines get
// a "trace" member (docs/OUTPUT.md).
JobKind MakeJobKind(Kind kind, const std::string& dictionary, const Settings& settings,
                    bool explain = false);

}  // namespace lxfront
