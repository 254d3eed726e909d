/*
 * Describes what each word of a name trace shows. Each row pairs a JSON member name with a type
 * and one accessor that reads it from a trace word. Explains limits traces to the name kind, and
 * ExplainRefusal builds the message for any other kind.
 */
#include "NameTrace.h"

namespace lxfront {

namespace {

using Word = lx::TLxNameTraceWord;

// Rows are initialised by position: text, then number, then numbers accessor. Only the accessor
// that matches the row's type is set; the others are null.
const TraceMember kMembers[] = {
    {"word", TraceType::Text, [](const Word& w) { return w.Word.view(); }},
    {"contexts", TraceType::Numbers, nullptr, nullptr,
     [](const Word& w) {
       // Views only the first ContextCount entries of the fixed array.
       return std::span<const std::int16_t>(w.Contexts.data(),
                                            static_cast<std::size_t>(w.ContextCount));
     }},
    {"key", TraceType::Text, [](const Word& w) { return w.Key.view(); }},
    {"phrase", TraceType::Text, [](const Word& w) { return w.Phrase.view(); }},
    {"field", TraceType::Text, [](const Word& w) { return std::string_view(w.Field); }},
    {"name", TraceType::Number, nullptr, [](const Word& w) { return w.Record; }},
    {"rule", TraceType::Text, [](const Word& w) { return std::string_view(w.Rule); }},
};

}  // namespace

std::span<const TraceMember> NameTraceMembers() {
  return kMembers;
}

bool Explains(Kind kind) {
  return kind == Kind::Name;
}

std::string ExplainRefusal(Kind kind, std::string_view option) {
  if (Explains(kind)) return {};
  std::string kinds;
  for (Kind k : kKinds)
    if (Explains(k)) kinds += (kinds.empty() ? "" : ", ") + std::string(KindName(k));
  // For example, City with "--explain" gives "--explain: city has no trace (the kinds with one:
  // name)".
  return std::string(option) + ": " + std::string(KindName(kind)) +
         " has no trace (the kinds with one: " + kinds + ")";
}

}  // namespace lxfront
