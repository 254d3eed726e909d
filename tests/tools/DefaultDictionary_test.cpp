// The default dictionary as a mailing list meets it: one line per context and
// per word that two contexts or two meanings compete for, run through lx with
// the dictionary the build makes from data/dictionary. A failure here means a
// curation choice documented in data/dictionary/README.md no longer holds.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "DictFixture.h"
#include "LxApp.h"

namespace {

using lxtest::TempDir;

const std::vector<std::string> kAddress = {
    "address", "--trim", "--fields",
    "house_number,pre_dir,street_name,street_suffix,post_dir,unit_designator,unit_value,box,route"};
// The strict rules, for the curation choices they document.
const std::vector<std::string> kStrictAddress = {
    "address", "--strict", "--trim", "--fields",
    "house_number,pre_dir,street_name,street_suffix,post_dir,unit_designator,unit_value,box,route"};
const std::vector<std::string> kCity = {"city", "--fields",
                                        "city,state_abbr,state_name,zip,fips,zip_ok"};
const std::vector<std::string> kCase = {"case", "--fields", "cased"};
const std::vector<std::string> kStrictCase = {"case", "--strict", "--fields", "cased"};
// The options a mailing list runs names with: order detected, firms and
// joint names looked for. Names run under the library's rules: the decisions
// below are the dictionary's, which the extended rules build on (their own
// results are tested with the name parser).
const std::vector<std::string> kName = {
    "name",
    "--strict",
    "--order",
    "detect",
    "--comma-reverse",
    "--firms",
    "--compound-names",
    "--fields",
    "care_of,prefix,first,middle,last,suffix,prof_title,gender,result"};
const std::vector<std::string> kNaturalName = {
    "name", "--strict", "--fields",
    "care_of,prefix,first,middle,last,suffix,prof_title,gender,result"};

// The tab-separated fields lx writes for one line, without the input column.
std::string Parse(const std::vector<std::string>& command, const std::string& line) {
  TempDir dir;
  const std::string out = dir.File("out.tsv");
  std::vector<std::string> args = command;
  args.insert(args.end(),
              {"--format", "tsv", "--quiet", "--threads", "1", "--dict", LX_DEFAULT_DICTIONARY,
               "-o", out, lxtest::WriteBytes(dir, "in.txt", line + "\n")});
  std::ostringstream o, e;
  if (lxtool::RunLx(args, o, e) != 0) return "lx failed: " + e.str();
  const std::string text = lxtest::ReadBytes(out);
  const std::string row = text.substr(text.find('\n') + 1);
  const std::string prefix = line + "\t";
  if (row.compare(0, prefix.size(), prefix) != 0) return "unexpected output: " + text;
  return row.substr(prefix.size(), row.size() - prefix.size() - 1);
}

TEST(DefaultDictionaryLinesTest, EveryContextAndTrapWord) {
  const struct {
    const std::vector<std::string>& command;
    const char* line;
    const char* expected;
  } cases[] = {
      // Street suffix, directional and unit words with their standard forms.
      {kAddress, "455 NORTH ELM AVENUE APARTMENT 12", "455\tN\tELM\tAVE\t\tAPT\t12\t\t"},
      // A unit word that stands alone, and the floor rule.
      {kAddress, "78 CEDAR LN REAR", "78\t\tCEDAR\tLN\t\tNONE\tREAR\t\t"},
      {kAddress, "31 SPRUCE ST LOWER", "31\t\tSPRUCE\tST\t\tNONE\tLOWER\t\t"},
      {kAddress, "900 COMMERCE BLVD 3RD FLR", "900\t\tCOMMERCE\tBLVD\t\tFL\t3\t\t"},
      // Spelled-out stand-alone unit words are street-name words.
      {kAddress, "18 LAKE SIDE DR", "18\t\tLAKE SIDE\tDR\t\t\t\t\t"},
      {kAddress, "212 N FRONT ST", "212\tN\tFRONT\tST\t\t\t\t\t"},
      {kAddress, "9 OFFICE PARK DR", "9\t\tOFFICE PARK\tDR\t\t\t\t\t"},
      // Added unit words: a lockbox file number, a condominium unit.
      {kAddress, "PO BOX 60500 FILE 7731", "\t\t\t\t\tFILE\t7731\t60500\t"},
      {kAddress, "12 HARBOR VIEW DR CONDO 4B", "12\t\tHARBOR VIEW\tDR\t\tUNIT\t4B\t\t"},
      // Box and route words; the spaced R D of rural delivery.
      {kAddress, "PO BOX 2210", "\t\t\t\t\t\t\t2210\t"},
      {kAddress, "RR 4 BOX 18", "\t\t\t\t\t\t\t18\t4"},
      {kAddress, "R D 2 BOX 45", "\t\t\t\t\t\t\t45\t2"},
      // RD and SR are roads, not routes.
      {kStrictAddress, "4410 W COUNTY RD 12", "4410\tW\tCOUNTY\tRD\t\tNBR\t12\t\t"},
      // The extended rules read the road word with its number as the name.
      {kAddress, "4410 W COUNTY RD 12", "4410\tW\tCOUNTY RD 12\t\t\t\t\t\t"},
      {kAddress, "1500 W SR 44", "1500\tW\tSTATE ROUTE 44\t\t\t\t\t\t"},
      // NO is a direction, not a number word.
      {kAddress, "2210 14TH ST NO", "2210\t\t14TH\tST\tN\t\t\t\t"},
      // Street-name words: MT and ST expand, DR inside a name is DOCTOR,
      // written ordinals become numbers.
      {kAddress, "31 MT PLEASANT RD", "31\t\tMOUNT PLEASANT\tRD\t\t\t\t\t"},
      {kAddress, "250 ST JAMES PL", "250\t\tSAINT JAMES\tPL\t\t\t\t\t"},
      {kAddress, "1200 DR MARTIN LUTHER KING JR DR",
       "1200\t\tDOCTOR MARTIN LUTHER KING JR\tDR\t\t\t\t\t"},
      {kAddress, "66 FIRST AVE", "66\t\t1ST\tAVE\t\t\t\t\t"},
      // An older suffix spelling and a street type outside the USPS table.
      {kAddress, "14 JEFFERSON CRT", "14\t\tJEFFERSON\tCT\t\t\t\t\t"},
      {kAddress, "7 FOX HOLLOW TURN", "7\t\tFOX HOLLOW\tTURN\t\t\t\t\t"},

      // States: code with FIPS and ZIP ranges, a full name, a traditional
      // abbreviation; CO on the city line is Colorado.
      {kCity, "PEORIA IL 61602", "PEORIA\tIL\tILLINOIS\t61602\t17\ttrue"},
      {kCity, "PORTLAND OREGON 97205", "PORTLAND\tOR\tOREGON\t97205\t41\ttrue"},
      {kCity, "HARTFORD CONN 06103", "HARTFORD\tCT\tCONNECTICUT\t06103\t09\ttrue"},
      {kCity, "DENVER CO 80202", "DENVER\tCO\tCOLORADO\t80202\t08\ttrue"},
      {kCity, "WASHINGTON D.C 20019", "WASHINGTON\tDC\tDISTRICT OF COLUMBIA\t20019\t11\ttrue"},
      {kCity, "FISHERS ISLAND NY 06390", "FISHERS ISLAND\tNY\tNEW YORK\t06390\t36\ttrue"},

      // Case: exceptions, last names with a fixed form, plain forms left alone,
      // lower-case particles, SR written as the suffix.
      {kCase, "JAMES MCDONALD III, 21ST ST NW", "James McDonald III, 21st St NW"},
      {kCase, "MARY MACLEOD C/O ACME LLC", "Mary MacLeod c/o Acme LLC"},
      {kCase, "ROBERT FITZGERALD", "Robert Fitzgerald"},
      {kCase, "DAVID MACK", "David Mack"},
      {kCase, "KARL VON BRAUN", "Karl von Braun"},
      // The list's capital DE; the extended rules lower it after a given name.
      {kStrictCase, "PAUL DE LA CRUZ SR", "Paul De La Cruz Sr"},
      {kCase, "DE LA CRUZ, PAUL SR", "De La Cruz, Paul Sr"},

      // Names: title, given name with gender, suffix, professional title.
      {kName, "DR ROBERT A JONES JR MD", "\tDR\tROBERT\tA\tJONES\tJR\tMD\tM\tnrName"},
      // SR after a name is Senior, in either order; Sister is spelled out.
      {kName, "SMITH, JOHN SR", "\t\tJOHN\t\tSMITH\tSR\t\tM\tnrName"},
      {kName, "JOHN SMITH SR", "\t\tJOHN\t\tSMITH\tSR\t\tM\tnrName"},
      {kName, "SISTER MARY CLARE", "\tSISTER\tMARY\t\tCLARE\t\t\tF\tnrName"},
      // DR before a name is a title.
      {kName, "DR JANE DOE", "\tDR\tJANE\t\tDOE\t\t\tF\tnrName"},
      // MAJOR and DUKE are given names, JUDGE and MAJ are titles.
      {kName, "MAJOR HARRIS", "\t\tMAJOR\t\tHARRIS\t\t\tM\tnrName"},
      {kName, "DUKE ELLIS", "\t\tDUKE\t\tELLIS\t\t\tM\tnrName"},
      {kName, "JUDGE ANN WALKER", "\tJUDGE\tANN\t\tWALKER\t\t\tF\tnrName"},
      {kName, "MAJ ANN LEE", "\tMAJ\tANN\t\tLEE\t\t\tF\tnrName"},
      {kName, "LT.COL. JAMES REED", "\tLTCOL\tJAMES\t\tREED\t\t\tM\tnrName"},
      {kName, "RT REV PAUL BROWN", "\tRT REV\tPAUL\t\tBROWN\t\t\tM\tnrName"},
      // A couple's titles make one prefix.
      {kName, "MR AND MRS JOHN SMITH", "\tMR AND MRS\tJOHN\t\tSMITH\t\t\tM\tnrName"},
      {kName, "DR & MRS ERIC WEBB", "\tDR & MRS\tERIC\t\tWEBB\t\t\tM\tnrName"},
      // Firm words: CO makes a firm, a strong word even after a given name,
      // PA after a person is a professional title.
      {kName, "ACME TOOL CO", "\t\t\t\tACME TOOL CO\t\t\tU\tnrFirm"},
      {kName, "MARY KAY LLC", "\t\t\t\tMARY KAY LLC\t\t\tU\tnrFirm"},
      {kName, "JOHN SMITH PA", "\t\tJOHN\t\tSMITH\t\tPA\tM\tnrName"},
      // Particles join the last name; BEN is a middle name; DE starts a
      // reversed last name.
      {kName, "ANNA VAN DER BERG", "\t\tANNA\t\tVAN DER BERG\t\t\tF\tnrName"},
      {kName, "PAUL BEN CARTER", "\t\tPAUL\tBEN\tCARTER\t\t\tM\tnrName"},
      {kName, "DE LA CRUZ, MARIA", "\t\tMARIA\t\tDE LA CRUZ\t\t\tF\tnrName"},
      {kName, "DEL TORO, RAMON", "\t\tRAMON\t\tDEL TORO\t\t\tM\tnrName"},
      // Frequent surnames are not given names, so the order is found.
      {kName, "SMITH JOHN", "\t\tJOHN\t\tSMITH\t\t\tM\tnrName"},
      {kName, "REV JOHNSON", "\tREV\t\t\tJOHNSON\t\t\tU\tnrNameLast"},
      // THE opens a household line or a title; a firm after THE needs a
      // strong word.
      {kName, "THE MILLER FAMILY", "\tTHE\t\t\tMILLER\tFAMILY\t\tU\tnrFamily"},
      {kName, "THE REV JOHN SMITH", "\tTHE REV\tJOHN\t\tSMITH\t\t\tM\tnrName"},
      {kName, "THE BOEING COMPANY", "\t\t\t\tTHE BOEING COMPANY\t\t\tU\tnrFirm"},
      // A family word; care-of words, ESTATE OF before a name and ESTATE
      // after it.
      {kName, "JOHNSON FAMILY", "\t\t\t\tJOHNSON\tFAMILY\t\tU\tnrFamily"},
      {kNaturalName, "C/O ANN LEE", "C/O\t\tANN\t\tLEE\t\t\tF\tnrName"},
      {kName, "ESTATE OF MARY A JONES", "ESTATE OF\t\tMARY\tA\tJONES\t\t\tF\tnrName"},
      {kName, "JOHN SMITH ESTATE", "\t\tJOHN\t\tSMITH\tESTATE\t\tM\tnrName"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    EXPECT_EQ(Parse(c.command, c.line), c.expected);
  }
}

}  // namespace
