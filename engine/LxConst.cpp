/*
 * Holds the one table pairing each named dictionary context id with its name, and answers lookups
 * both ways by a linear scan of its eighteen rows; a miss gives nullptr, nullopt or an empty view.
 */
#include "LxConst.h"

#include <algorithm>
#include <array>

namespace lx {

namespace {

// Rows are kept in ascending id order, as ContextTable promises its callers; context 9999 has no
// row, so every lookup misses it.
constexpr std::array<TLxContextInfo, 18> kContexts{{
    {ctxUnit, "ap.srch.unit"},
    {ctxCaseLastName, "cc.ln_full"},
    {ctxCaseMac, "cc.ln_mac"},
    {ctxCaseExceptions, "cc.exceptions"},
    {ctxFirms, "np.srch.firms"},
    {ctxCareOf, "np.srch.care"},
    {ctxGenders, "np.srch.genders"},
    {ctxProfTitles, "np.srch.prof"},
    {ctxCompoundLast, "np.srch.compound_last"},
    {ctxPrefix, "np.srch.prefix"},
    {ctxSuffix, "np.srch.suffix"},
    {ctxPoBox, "ap.srch.pobox"},
    {ctxRoutes, "ap.srch.routes"},
    {ctxStateAbbrev, "cp.std.state_abbrv"},
    {ctxStateStd, "cp.std.state"},
    {ctxStreetSuffix, "ap.srch.street_suffix"},
    {ctxDirectionals, "ap.srch.directionals"},
    {ctxStreetNameStd, "ap.std.street_name"},
}};

}  // namespace

std::span<const TLxContextInfo> ContextTable() {
  return kContexts;
}

const TLxContextInfo* FindContext(std::int32_t id) {
  const auto* it = std::find_if(kContexts.begin(), kContexts.end(),
                                [id](const TLxContextInfo& c) { return c.Id == id; });
  return it == kContexts.end() ? nullptr : it;
}

// The first row whose name matches exactly, case included.
std::optional<std::int32_t> ContextIdByName(std::string_view name) {
  for (const auto& c : kContexts)
    if (c.Name == name) return c.Id;
  return std::nullopt;
}

std::string_view ContextName(std::int32_t id) {
  const auto* c = FindContext(id);
  return c ? c->Name : std::string_view{};
}

}  // namespace lx
