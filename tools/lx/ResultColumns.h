// The result columns of each parser kind as the front ends write them (lx's
// CSV header and JSON members, the Python package's records), with what the
// "truncated" and "unplaced" flags need to know of them, and the texts that
// name the name parser's settings. One table, so that every front end names,
// checks and configures results alike.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace lx {
class TLxAddressParser;
}

namespace lxtool {

// The fields of one parsed name, in column order.
inline constexpr std::string_view kNameFields[] = {
    "prefix", "first",        "middle", "last",      "suffix",     "prof_title", "care_of",
    "gender", "gender_level", "result", "full_name", "salutation", "nickname"};
inline constexpr std::size_t kNameFieldCount = std::size(kNameFields);
inline constexpr std::size_t kGenderLevelField = 8;

// The name of a name parser result code ("nrName" ...); "nrUnknown" for a
// code out of range.
std::string_view NameResultName(std::uint8_t result);

struct ResultColumns {
  std::vector<std::string> columns;
  // Each column's capacity, for the "truncated" flag (0 or missing: never cut).
  std::vector<std::size_t> widths;
  // Columns whose number is led by words no field keeps (PO BOX 45).
  std::vector<std::size_t> leadIns;
};

// Name 1's fields, name_count and compound_salutation; with allNames, the
// fields of names 2 to 5 after them, suffixed _2 .. _5.
ResultColumns NameResultColumns(bool allNames);
ResultColumns AddressResultColumns();
ResultColumns CityResultColumns();
ResultColumns CanadianCityResultColumns();

// The words the address parser writes in a standard form of its dictionary
// (HWY, HIGHWAY; CROSSING, XING; FIFTH, 5TH), for the "unplaced" flag.
std::vector<std::pair<std::string, std::string>> AddressStandardForms(
    const lx::TLxAddressParser& parser);

// The texts of the name parser's order and salutation settings.
extern const std::map<std::string_view, std::uint8_t> kNameOrders;
extern const std::map<std::string_view, std::uint8_t> kSalutationTypes;
extern const std::map<std::string_view, std::uint8_t> kSalutationErrors;

}  // namespace lxtool
