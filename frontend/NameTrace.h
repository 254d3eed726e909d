// What --explain adds to a name line's result: its "trace", one object per
// word of the cleaned line with the members below, in this order. lx's JSON
// lines and the Python package both take the members' names, types and values
// from this table, so that a trace has one shape wherever it is read.
//
// Only the name kind has a trace; the others are refused with a reason that
// names the kinds that have one (ExplainRefusal).
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "Kinds.h"
#include "LxNameTrace.h"

namespace lxfront {

// The member of a result that holds the trace.
inline constexpr std::string_view kTraceName = "trace";

enum class TraceType : std::uint8_t {
  Text,     // engine text (a word, a key, a phrase) or plain ASCII (a field, a rule)
  Number,   // a non-negative integer (the name)
  Numbers,  // non-negative integers (the contexts)
};

// One member of a traced word: its name, its type and, for that type, how it
// is read from the engine's trace.
struct TraceMember {
  std::string_view name;
  TraceType type;
  std::string_view (*text)(const lx::TLxNameTraceWord&) = nullptr;
  int (*number)(const lx::TLxNameTraceWord&) = nullptr;
  std::span<const std::int16_t> (*numbers)(const lx::TLxNameTraceWord&) = nullptr;
};

// word, contexts, key, phrase, field, name, rule (docs/OUTPUT.md).
std::span<const TraceMember> NameTraceMembers();

// Whether a kind's results can carry a trace.
bool Explains(Kind kind);
// Empty when kind explains; else why it cannot, with the option as the front
// end spells it ("--explain", "explain=True") and the kinds that can.
std::string ExplainRefusal(Kind kind, std::string_view option);

}  // namespace lxfront
