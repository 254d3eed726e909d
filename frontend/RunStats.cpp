/*
 * Counts how many records had each value within each group, kept in nested ordered maps. Their
 * transparent comparators let string_view lookups run without a copy, so a key string is made only
 * when it first appears. Merge adds another object's counts into this one, so separate counts can
 * be combined into one. Table and Json print the groups and their values in sorted key order, each
 * count with its share of the record total the caller passes.
 */
#include "RunStats.h"

#include <cstdio>

#include "Output.h"

namespace lxfront {

namespace {

// With zero records every share is 0 rather than a division by zero.
double Share(std::uint64_t n, std::uint64_t records) {
  return records ? static_cast<double>(n) / static_cast<double>(records) : 0.0;
}

}  // namespace

void RunStats::Add(std::string_view group, std::string_view value) {
  auto g = groups_.find(group);
  if (g == groups_.end()) g = groups_.emplace(std::string(group), decltype(g->second){}).first;
  auto v = g->second.find(value);
  if (v == g->second.end()) v = g->second.emplace(std::string(value), 0).first;
  ++v->second;
}

void RunStats::Merge(const RunStats& other) {
  for (const auto& [group, values] : other.groups_)
    for (const auto& [value, n] : values) groups_[group][value] += n;
}

std::string RunStats::Table(std::uint64_t records, std::uint64_t rejected) const {
  std::string out = "records   " + std::to_string(records) + "\n";
  // The table leaves out a zero rejected count, while Json always writes it.
  if (rejected) out += "rejected  " + std::to_string(rejected) + "\n";
  for (const auto& [group, values] : groups_) {
    out += group + "\n";
    for (const auto& [value, n] : values) {
      char line[160];
      // For example, 3 of 12 records prints 25.0%. A value longer than 24 characters pushes its
      // columns right, and snprintf cuts the line at 159 bytes.
      std::snprintf(line, sizeof line, "  %-24s %10llu  %5.1f%%\n", value.c_str(),
                    static_cast<unsigned long long>(n), 100.0 * Share(n, records));
      out += line;
    }
  }
  return out;
}

std::string RunStats::Json(std::uint64_t records, std::uint64_t rejected) const {
  std::string out;
  JsonObject json(out);
  json.Number("records", static_cast<long long>(records));
  json.Number("rejected", static_cast<long long>(rejected));
  for (const auto& [group, values] : groups_) {
    std::string members;
    JsonObject inner(members);
    for (const auto& [value, n] : values) {
      std::string entry;
      JsonObject e(entry);
      e.Number("count", static_cast<long long>(n));
      char share[32];
      // Json gives the share as a fraction with up to six significant digits, for example 0.25,
      // not as a percentage.
      std::snprintf(share, sizeof share, "%.6g", Share(n, records));
      e.Raw("share", share);
      e.Close();
      inner.Raw(value, entry);
    }
    inner.Close();
    json.Raw(group, members);
  }
  json.Close();
  return out + "\n";
}

}  // namespace lxfront
