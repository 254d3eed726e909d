/*
 * Builds the column tables that the front ends write for each parser kind: column names,
 * per-column capacities for the "truncated" flag and lead-in column indexes. It also collects the
 * address dictionary's standard forms for the "unplaced" flag. Each table is built fresh on each
 * call from the parser records' fixed string capacities, so the widths follow any change to those
 * records.
 */
#include "ResultColumns.h"

#include <algorithm>

#include "LxAddr.h"
#include "LxCanadianCity.h"
#include "LxCitySt.h"
#include "LxName.h"

namespace lxtool {

std::string_view NameResultName(std::uint8_t result) {
  static constexpr std::string_view kNames[] = {"nrName", "nrNameLast", "nrFamily",
                                                "nrFirm", "nrEmpty",    "nrUnknown"};
  // Any code above lx::nrUnknown is clamped to it, so the last entry names every out-of-range
  // code.
  return kNames[std::min<std::uint8_t>(result, lx::nrUnknown)];
}

ResultColumns NameResultColumns(bool allNames) {
  using R = lx::TLxNameRec;
  // One name's widths, aligned with kNameFields: 0 for gender, gender_level, result, full_name and
  // salutation, which are never flagged as cut.
  const std::vector<std::size_t> one = {decltype(R::Prefix)::kCapacity,
                                        decltype(R::First)::kCapacity,
                                        decltype(R::Middle)::kCapacity,
                                        decltype(R::Last)::kCapacity,
                                        decltype(R::Suffix)::kCapacity,
                                        decltype(R::ProfTitle)::kCapacity,
                                        decltype(R::CareOf)::kCapacity,
                                        0,
                                        0,
                                        0,
                                        0,
                                        0,
                                        decltype(R::Nickname)::kCapacity};
  ResultColumns r;
  r.columns.assign(std::begin(kNameFields), std::end(kNameFields));
  r.columns.insert(r.columns.end(), {"name_count", "compound_salutation"});
  r.widths = one;
  // The two zeros keep name_count and compound_salutation aligned, so the widths of each later
  // name stay at a multiple of 13 plus 2; for example, first_2 is index 16.
  r.widths.insert(r.widths.end(), {0, 0});
  if (allNames) {
    for (int n = 2; n <= lx::TLxNameParser::kMaxNames; ++n) {
      for (std::string_view f : kNameFields)
        r.columns.push_back(std::string(f) + "_" + std::to_string(n));
      r.widths.insert(r.widths.end(), one.begin(), one.end());
    }
  }
  return r;
}

ResultColumns AddressResultColumns() {
  // Only the first ten columns get widths; box through walk_key have none and are never flagged.
  // Lead-ins 10 and 11 are box and route.
  return {{"house_prefix", "house_number", "house_suffix", "fraction", "pre_dir", "street_name",
           "street_suffix", "post_dir", "unit_designator", "unit_value", "box", "route", "odd_even",
           "match_code", "walk_key"},
          {0, lx::Str10::kCapacity, 0, 0, 0, lx::Str60::kCapacity, 0, 0, 0, lx::Str10::kCapacity},
          {10, 11}};
}

std::vector<std::pair<std::string, std::string>> AddressStandardForms(
    const lx::TLxAddressParser& parser) {
  std::vector<std::pair<std::string, std::string>> forms;
  // Keeps only entries that rewrite a word (Target set and unlike Key). Pairs are appended in
  // look-up order, and a word found in several look-ups appears once for each.
  const auto add = [&](const lx::TLxBaseSearch& lookup) {
    const lx::TLxList& list = lookup.List();
    for (int i = 0; i < list.Count(); ++i) {
      const lx::TLxItem& item = list.Item(i);
      if (!item.Target.empty() && item.Target != item.Key)
        forms.emplace_back(item.Key.str(), item.Target.str());
    }
  };
  add(parser.GetSuffixLookup());
  add(parser.GetUnitLookup());
  add(parser.GetDirectLookup());
  add(parser.GetBoxLookup());
  add(parser.GetRouteLookup());
  add(parser.GetStreetStdLookup());
  return forms;
}

ResultColumns CityResultColumns() {
  // Only city has a capacity; the other columns are never flagged as truncated.
  return {{"city", "state_abbr", "state_name", "zip", "zip4", "scf", "fips", "zip_ok"},
          {decltype(lx::TLxCityStParser::City)::kCapacity},
          {}};
}

ResultColumns CanadianCityResultColumns() {
  return {{"city", "prov_abbr", "prov_name", "postal_code"},
          {decltype(lx::TLxCanadianCityParser::City)::kCapacity},
          {}};
}

const std::map<std::string_view, std::uint8_t> kNameOrders = {
    {"natural", lx::ntNatural}, {"reverse", lx::ntReverse}, {"detect", lx::ntDetect}};
const std::map<std::string_view, std::uint8_t> kSalutationTypes = {
    {"prefix-last", lx::stPrefixLast},
    {"first", lx::stFirst},
    {"fullname", lx::stFullname},
    {"text", lx::stText}};
// Only two texts are accepted for the salutation error setting.
const std::map<std::string_view, std::uint8_t> kSalutationErrors = {{"fullname", lx::seFullname},
                                                                    {"text", lx::seText}};

}  // namespace lxtool
