// TLxCityStParser: the last line of a US address ("ANYTOWN, NY 12345-6789")
// split into city, state abbreviation and name, ZIP, ZIP+4 and FIPS code,
// with a check that the ZIP lies in one of the state's ranges.
//
// The line is read from its end: ZIP words first, then the state (two
// letters, two single letters such as "N Y", or a one-word state name from
// context 1501), and whatever is left is the city, cut to 20 characters.
// An abbreviation the state table lacks is still returned, without name,
// code or ZIP check. No line makes a parse fail: missing parts stay empty.
//
// Under the extended rules commas and periods separate words (a period
// between single letters joins them: N.Y.), a trailing USA or US is dropped,
// a state name of up to four words is found written together in context 1501
// (NEWYORK), a state written first counts when the ZIP is one of its, a ZIP
// of four digits after a state whose ranges hold it with a leading zero gets
// the zero back (ZipZeroRestored), and words with accents are looked up with
// the accents folded.
//
// A new dictionary path follows the reload contract of TLxBaseParser: the
// lookups are built aside, and a path that fails to load leaves the old ones.
#pragma once

#include <memory>
#include <string>

#include "LxBase.h"
#include "LxCSFind.h"
#include "LxTypes.h"

namespace lx {

// The most words of a state name (DISTRICT OF COLUMBIA).
inline constexpr int kMaxStateNameWords = 4;

// Extended rules: commas and periods of text become blanks, except a period
// between single letters, which is dropped (N.Y. reads NY). In place.
void SeparateWords(std::string& text);

class TLxCityStParser : public TLxBaseParser {
 public:
  // Shares loaded's lookups when it has loaded path (see TLxBaseParser).
  explicit TLxCityStParser(const std::string& path, const TLxCityStParser* loaded = nullptr) {
    Construct(path, loaded);
  }

  // The sectional-centre code: the first three characters of Zip.
  ShortString<3> GetScf() const { return ShortString<3>(Zip.view()); }
  void SetZipOk(bool ok) { ZipOk = ok; }

  TLxStateSearch* GetStateLookup() { return StateLookup.get(); }
  TLxStateConvSearch* GetStateConvLookup() { return StateConvLookup.get(); }

  ShortString<20> City;
  ShortString<2> StateAbbr;
  ShortString<30> StateName;
  TLxZip Zip;
  ShortString<4> Zip4;
  bool ZipOk = false;
  TLxFips Fips;
  // Extended rules: the ZIP was written with four digits (a spreadsheet
  // drops the leading zero: BOSTON MA 2108) and got its zero back, because
  // the state's ranges hold it so. Front ends report it as a flag.
  bool ZipZeroRestored = false;

 protected:
  void PrepareSource() override;
  void CreateLookups() override;
  void ShareLookups(const TLxBaseParser& loaded) override;
  void FreeLookups() override;
  // Loads the lookups, or shares those of loaded when it is given.
  void MakeLookups(const TLxCityStParser* loaded);
  void Parse() override;
  virtual void ExtractZip();
  virtual void ExtractState();

  std::unique_ptr<TLxStateSearch> StateLookup;
  std::unique_ptr<TLxStateConvSearch> StateConvLookup;

 private:
  // Extended rules.
  void DropCountry();
  bool ExtractStateName();
  void ExtractLeadingState();
  void RestoreZipZero();

  bool LookupState(std::string_view abbr);
  void TakeFoundState();
};

}  // namespace lx
