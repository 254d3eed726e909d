// lx name|address|city|cancity|case end to end: small files through the real
// parsers and the default dictionary, output compared as text.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "DictFixture.h"
#include "LxApp.h"

namespace {

namespace fs = std::filesystem;
using lxtest::TempDir;

struct LxRun {
  int status;
  std::string output, err;
};

// Runs lx with args, then "-o OUT" and the input written to a file named name.
LxRun Lx(const TempDir& dir, std::vector<std::string> args, const std::string& name,
         const std::string& input, const char* threads = "1") {
  const std::string out = dir.File("out");
  fs::remove(out);
  // The fixed options go after the caller's args, so the subcommand at args.front() stays first.
  // The input path, returned by WriteBytes, comes last as the positional argument.
  args.insert(args.end(), {"--quiet", "--threads", threads, "--dict", LX_DEFAULT_DICTIONARY, "-o",
                           out, lxtest::WriteBytes(dir, name, input)});
  std::ostringstream o, e;
  const int status = lxtool::RunLx(args, o, e);
  // Standard output (o) is discarded here. Tests that need it use LxArgs.
  return {status, fs::exists(out) ? lxtest::ReadBytes(out) : "<none>", e.str()};
}

// Each case parses one small CSV. The expected text shows the input columns passing through first,
// then the parsed columns in --fields order, with --prefix renaming only the parsed ones.
TEST(ParseCommandTest, EveryKindWritesItsFields) {
  const struct {
    std::vector<std::string> args;
    const char* input;
    const char* output;
  } cases[] = {
      {{"name", "--fields", "prefix,first,middle,last,suffix,gender,result"},
       "id,name\n7,Mr John Q Smith Jr\n",
       "id,name,prefix,first,middle,last,suffix,gender,result\n"
       "7,Mr John Q Smith Jr,MR,JOHN,Q,SMITH,JR,M,nrName\n"},
      {{"address", "--trim", "--fields",
        "house_number,pre_dir,street_name,street_suffix,"
        "unit_designator,unit_value,box"},
       "address\n123 North Main Street Apt 4\nPO Box 45\n",
       "address,house_number,pre_dir,street_name,street_suffix,unit_designator,unit_value,box\n"
       "123 North Main Street Apt 4,123,N,MAIN,ST,APT,4,\n"
       "PO Box 45,,,,,,,45\n"},
      {{"city", "--prefix", "lx_"},
       "city\nAlbany NY 12207-1234\n",
       "city,lx_city,lx_state_abbr,lx_state_name,lx_zip,lx_zip4,lx_scf,lx_fips,lx_zip_ok,lx_flags\n"
       "Albany NY 12207-1234,ALBANY,NY,NEW YORK,12207,1234,122,36,true,\n"},
      {{"cancity"},
       "line\nOttawa ON K1A0B1\n",
       "line,city,prov_abbr,prov_name,postal_code,flags\n"
       "Ottawa ON K1A0B1,OTTAWA,ON,ONTARIO,K1A 0B1,\n"},
      {{"case", "--states"},
       "text\n\"JOHN SMITH, ALBANY NY\"\n",
       "text,cased,flags\n\"JOHN SMITH, ALBANY NY\",\"John Smith, Albany NY\",\n"},
  };
  // Each case gets a fresh TempDir, so its files cannot leak into the next case.
  for (const auto& c : cases) {
    // Names the subcommand in any failure message from this iteration.
    SCOPED_TRACE(c.args.front());
    TempDir dir;
    const LxRun r = Lx(dir, c.args, "in.csv", c.input);
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.output, c.output);
  }
}

// The threads of a run read one loaded dictionary at once; each kind's output
// over several chunks must not depend on how many threads parsed it.
TEST(ParseCommandTest, EveryKindWritesTheSameOnSeveralThreads) {
  const struct {
    const char* kind;
    std::vector<const char*> lines;
  } cases[] = {
      {"name", {"Mr John Q Smith Jr", "SMITH, MARY ANN", "Dr. and Mrs. Pat Lee", "Acme Trust Co"}},
      {"address", {"123 N Main St Apt 4B", "PO Box 77", "RR 2 Box 15", "10 Fifth Avenue"}},
      {"city", {"Albany, NY 12201", "Chicago Illinois 60601-1234", "Springfield MO"}},
      {"cancity", {"Toronto ON M5V 2T6", "Halifax, Nova Scotia B3J 1A1"}},
      {"case", {"JOHN MCDONALD III", "123 MAIN ST NW", "mary o'neil-deluca"}},
  };
  // One TempDir serves every case, because Lx removes "out" before each run.
  TempDir dir;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.kind);
    // Far more than one chunk of input, so that every thread gets some.
    std::string input;
    // Builds lines until the input reaches 100,000 bytes. Each line gets " " plus i % 97, so
    // repeats differ. For name, i = 4 wraps to the first line again but ends in " 4".
    for (int i = 0; input.size() < 100'000; ++i)
      input += std::string(c.lines[static_cast<std::size_t>(i) % c.lines.size()]) + " " +
               std::to_string(i % 97) + "\n";
    const LxRun one = Lx(dir, {c.kind, "--format", "jsonl"}, "in.txt", input, "1");
    const LxRun three = Lx(dir, {c.kind, "--format", "jsonl"}, "in.txt", input, "3");
    ASSERT_EQ(one.status, 0) << one.err;
    EXPECT_EQ(three.status, 0) << three.err;
    // Compares whole outputs, so three threads must also keep the records in input order.
    EXPECT_EQ(three.output, one.output);
  }
}

// Checks members of the JSON line by substring, not the whole record.
TEST(ParseCommandTest, JsonLinesCarryEveryNameAndTypedValues) {
  TempDir dir;
  // With --compound-names, one line with "AND" becomes two entries in names, and name_count is 2.
  LxRun r =
      Lx(dir, {"name", "--format", "jsonl", "--compound-names"}, "in.txt", "JOHN AND MARY SMITH\n");
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_NE(r.output.find("\"input\":\"JOHN AND MARY SMITH\",\"names\":[{\"prefix\":\"\","
                          "\"first\":\"JOHN\""),
            std::string::npos)
      << r.output;
  EXPECT_NE(r.output.find("{\"prefix\":\"\",\"first\":\"MARY\""), std::string::npos) << r.output;
  EXPECT_NE(r.output.find("\"name_count\":2,\"compound_salutation\":"), std::string::npos)
      << r.output;

  // A ZIP that is not known gives zip_ok false; the run itself still succeeds.
  r = Lx(dir, {"city", "--format", "jsonl"}, "in.txt", "NOWHERE NY 99999\n");
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_NE(r.output.find("\"zip_ok\":false,"), std::string::npos) << r.output;
  // A ZIP whose leading zero was lost gets it back, and the record says so.
  r = Lx(dir, {"city", "--format", "jsonl"}, "in.txt", "BOSTON MA 2108\n");
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_NE(r.output.find("\"zip\":\"02108\""), std::string::npos) << r.output;
  EXPECT_NE(r.output.find("\"flags\":[\"zip_zero_restored\"]"), std::string::npos) << r.output;
}

// Each trace entry gives the word as placed, the contexts it matched, the lookup key, any phrase,
// the field it went to, which name it belongs to, and the rule that placed it.
TEST(ParseCommandTest, ExplainTracesEveryWordOfANameLine) {
  TempDir dir;
  LxRun r =
      Lx(dir, {"name", "--format", "jsonl", "--explain"}, "in.txt", "Jos\xC3\xA9 Smith XIV\n");
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_NE(r.output.find("\"trace\":[{\"word\":\"JOS\xC3\x89\",\"contexts\":[701],\"key\":"
                          "\"JOSE\",\"phrase\":\"\",\"field\":\"first\",\"name\":1,"
                          "\"rule\":\"first name\"}"),
            std::string::npos)
      << r.output;
  // XIV matched no dictionary context, yet a rule still places it as the suffix of name 1.
  EXPECT_NE(r.output.find("{\"word\":\"XIV\",\"contexts\":[],\"key\":\"\",\"phrase\":\"\","
                          "\"field\":\"suffix\",\"name\":1,"
                          "\"rule\":\"generations in Roman numerals\"}]"),
            std::string::npos)
      << r.output;
  // Without --explain a record has no trace.
  r = Lx(dir, {"name", "--format", "jsonl"}, "in.txt", "John Smith\n");
  EXPECT_EQ(r.output.find("trace"), std::string::npos) << r.output;
  // A kind without a trace, and output that cannot hold one, are refused.
  struct Refused {
    std::vector<std::string> args;
    std::string why;
  };
  // Refusals: city has no trace, and a trace needs jsonl, so both the default format and table are
  // refused.
  const Refused refused[] = {
      {{"city", "--explain", "--format", "jsonl"},
       "lx: --explain: city has no trace (the kinds with one: name)\n"},
      {{"name", "--explain"}, "lx: --explain writes a \"trace\" member of JSON lines"},
      {{"name", "--explain", "--format", "table"}, "lx: --explain writes"},
  };
  for (const Refused& c : refused) {
    r = Lx(dir, c.args, "in.txt", "John Smith\n");
    // Status 2 marks a refused command line.
    EXPECT_EQ(r.status, 2) << c.args[0];
    // rfind with position 0 tests that err starts with the expected text.
    EXPECT_EQ(r.err.rfind(c.why, 0), 0u) << r.err;
    // The refusal comes before any output file is created.
    EXPECT_EQ(r.output, "<none>");  // no output file made
  }
}

// Calls RunLx directly because Lx always passes --dict.
TEST(ParseCommandTest, TheDictionaryIsFoundOrClearlyMissing) {
  TempDir dir;
  const std::string input = lxtest::WriteBytes(dir, "in.txt", "JOHN SMITH\n");
  std::ostringstream o, e;
  // A missing --dict file exits 1 and names the path, and no output file is made.
  EXPECT_EQ(
      lxtool::RunLx({"name", "--dict", dir.File("none.dct"), "-o", dir.File("out"), input}, o, e),
      1);
  EXPECT_NE(e.str().find("none.dct\" does not exist"), std::string::npos) << e.str();
  EXPECT_FALSE(fs::exists(dir.File("out")));

  // Without --dict: the variable, else the dictionary beside the program.
  setenv("LX_DICTIONARY", LX_DEFAULT_DICTIONARY, 1);
  EXPECT_EQ(lxtool::RunLx({"name", "--quiet", "-o", dir.File("out"), input}, o, e), 0) << e.str();
  unsetenv("LX_DICTIONARY");
  // With neither --dict nor the variable, this run succeeds only if lx finds a dictionary on its
  // own.
  EXPECT_EQ(lxtool::RunLx({"name", "--quiet", "-o", dir.File("out"), input}, o, e), 0) << e.str();
}

// The city row checks the input and output options rather than parser options.
TEST(ParseCommandTest, HelpDocumentsEveryParserOption) {
  const struct {
    const char* command;
    std::vector<std::string> flags;
  } cases[] = {
      {"name",
       {"--order", "--firms", "--compound-names", "--compound-initials", "--no-gender-by-prefix",
        "--comma-reverse", "--salutation-primary", "--salutation-secondary", "--salutation-error",
        "--salutation-prefix", "--salutation-suffix", "--salutation-text", "--all-names"}},
      {"address",
       {"--no-house-right-justify", "--house-leading-zeros", "--no-std-suffix", "--no-std-street",
        "--no-house-suffix-to-unit", "--unit-right-justify", "--unit-filter-special",
        "--check-hyphen", "--long-match-code", "--complex", "--trim"}},
      {"case", {"--no-last-names", "--states"}},
      {"city", {"--column", "--format", "--threads", "--on-error", "--rejects", "--dict"}},
  };
  for (const auto& c : cases) {
    std::ostringstream o, e;
    // Help exits 0 and writes to o, which is searched for each flag.
    ASSERT_EQ(lxtool::RunLx({c.command, "--help"}, o, e), 0);
    for (const auto& flag : c.flags) EXPECT_NE(o.str().find(flag), std::string::npos) << flag;
  }
}

}  // namespace

namespace {

// Runs lx with args as given; standard output captured.
LxRun LxArgs(const std::vector<std::string>& args) {
  // Output may reach either the stream o or the process's standard output, as with "-o -". Both
  // are captured and joined.
  std::ostringstream o, e;
  testing::internal::CaptureStdout();
  const int status = lxtool::RunLx(args, o, e);
  return {status, o.str() + testing::internal::GetCapturedStdout(), e.str()};
}

// Returns a copy of args with more appended. It is nested to build argument lists in order.
std::vector<std::string> With(std::vector<std::string> args, const std::vector<std::string>& more) {
  args.insert(args.end(), more.begin(), more.end());
  return args;
}

// The same fixed options Lx adds, for tests that assemble the whole command line themselves.
const std::vector<std::string> kQuiet = {"--quiet", "--threads", "1", "--dict",
                                         LX_DEFAULT_DICTIONARY};

// Refusals exit 2 with a message naming the problem. Columns are never picked by guessing.
TEST(ParseCommandTest, TheParsedColumnIsNamedOrChosenNeverGuessed) {
  const struct {
    const char* name;
    std::vector<std::string> args;
    const char* file;
    std::string input;
    int status;
    // Compared whole when status is 0; otherwise searched for within err.
    std::string expected;  // the output, or a part of the message for a refusal
  } cases[] = {
      {"no column named like the command",
       {"name", "--fields", "last"},
       "in.csv",
       "id,customer_name\n1,Mr John Smith\n",
       2,
       "No column is named \"name\" (the header has: id, customer_name); choose it with --column"},
      {"--column takes one value, the file follows",
       {"name", "--fields", "last", "--column", "customer_name"},
       "in.csv",
       "id,customer_name\n1,Mr John Smith\n",
       0,
       "id,customer_name,last\n1,Mr John Smith,SMITH\n"},
      {"full_name counts for names, ignoring case",
       {"name", "--fields", "last"},
       "in.csv",
       "id,Full_Name\n1,Mr John Smith\n",
       0,
       "id,Full_Name,last\n1,Mr John Smith,SMITH\n"},
      {"the only column needs no --column",
       {"city", "--fields", "zip"},
       "in.csv",
       "where\nAlbany NY 12207\n",
       0,
       "where,zip\nAlbany NY 12207,12207\n"},
      {"several columns joined with a blank, repeated or listed",
       {"city", "--column", "town", "--column", "st,postcode", "--fields", "city,state_abbr,zip"},
       "in.csv",
       "town,st,postcode\nAlbany,NY,12207\n",
       0,
       "town,st,postcode,city,state_abbr,zip\nAlbany,NY,12207,ALBANY,NY,12207\n"},
      {"no header: columns by number",
       {"name", "-H", "--column", "2", "--fields", "last"},
       "in.csv",
       "7,John Smith\n",
       0,
       "1,2,last\n7,John Smith,SMITH\n"},
      {"no header and several columns: which one?",
       {"name", "-H"},
       "in.csv",
       "7,John Smith\n",
       2,
       "The input has 2 columns and no header; choose it with --column"},
      {"another delimiter",
       {"name", "-d", ";", "--fields", "first,last"},
       "in.csv",
       "id;name\n1,2;John Smith\n",
       0,
       "id,name,first,last\n\"1,2\",John Smith,JOHN,SMITH\n"},
      {"TSV quotes are text",
       {"name", "--fields", "first"},
       "in.tsv",
       "name\tnote\nJOHN \"JJ\" SMITH\t\"x\n",
       0,
       "name,note,first\n\"JOHN \"\"JJ\"\" SMITH\",\"\"\"x\",JOHN\n"},
      {"a parsed column may not repeat an input column",
       {"name", "--fields", "first"},
       "in.csv",
       "name,first\nJohn Smith,x\n",
       2,
       "the parsed column \"first\" would repeat the input's column \"first\""},
      {"the output of case run again",
       {"case", "--column", "text"},
       "in.csv",
       "text,cased,flags\nJOHN,John,\n",
       2,
       "would repeat the input's column \"cased\""},
      {"a prefix names the parsed columns apart",
       {"name", "--fields", "first", "--prefix", "p_"},
       "in.csv",
       "name,first\nJohn Smith,x\n",
       0,
       "name,first,p_first\nJohn Smith,x,JOHN\n"},
      {"only the parsed columns",
       {"name", "--fields", "first", "--drop-input"},
       "in.csv",
       "name,first\nJohn Smith,x\n",
       0,
       "first\nJOHN\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    // Order: command, kQuiet, "-o -", the case's own options, then the input path. The second case
    // thus checks that --column takes only "customer_name" and leaves the path.
    const LxRun r = LxArgs(
        With(With({c.args.front()}, With(kQuiet, {"-o", "-"})),
             With({c.args.begin() + 1, c.args.end()}, {lxtest::WriteBytes(dir, c.file, c.input)})));
    // In "another delimiter", the output is comma-separated, so the cell "1,2" comes back quoted.
    // In the TSV case, quotes are literal text and are doubled on output.
    EXPECT_EQ(r.status, c.status) << r.err;
    if (c.status == 0)
      EXPECT_EQ(r.output, c.expected);
    else
      EXPECT_NE(r.err.find(c.expected), std::string::npos) << r.err;
  }
}

TEST(ParseCommandTest, TextOutsideTheCodePageIsTransliteratedOrReplacedAndFlagged) {
  TempDir dir;
  // The literals are split wherever a hex escape is followed by a hex-digit letter (D, d, f).
  // Otherwise the escape would take that letter as part of its value.
  const LxRun r = Lx(dir, {"case", "--format", "jsonl"}, "in.txt",
                     "\xC5\x81\xC3\x93"
                     "D\xC5\xB9\n"
                     "Nguy\xE1\xBB\x85n\n"
                     "abc \xE2\x9C\x93 d\xE9"
                     "f\n");
  ASSERT_EQ(r.status, 0) << r.err;
  // The extended casing lowers the accented letter inside the word.
  EXPECT_NE(r.output.find("{\"input\":\"\xC5\x81\xC3\x93"
                          "D\xC5\xB9\",\"cased\":\"L\xC3\xB3"),
            std::string::npos)
      << r.output;
  // The first two lines are flagged transliterated.
  EXPECT_NE(r.output.find("z\",\"flags\":[\"transliterated\"]"), std::string::npos) << r.output;
  EXPECT_NE(r.output.find("\"cased\":\"Nguyen\",\"flags\":[\"transliterated\"]"), std::string::npos)
      << r.output;
  // Nothing after the replaced character or the stray byte is lost.
  EXPECT_NE(r.output.find("\"input\":\"abc \xE2\x9C\x93 d\xC3\xA9"
                          "f\",\"cased\":\"Abc ? D\xC3\xA9"),
            std::string::npos)
      << r.output;
  // The third line is flagged both replaced and invalid_utf8, and the text after both problems
  // still appears in cased.
  EXPECT_NE(r.output.find("\"flags\":[\"replaced\",\"invalid_utf8\"]"), std::string::npos)
      << r.output;

  // Columns that pass through keep their bytes.
  const LxRun csv = Lx(dir, {"case", "--column", "t"}, "in.csv",
                       "t,other\nd\xE9"
                       "f,\xE9\n");
  ASSERT_EQ(csv.status, 0) << csv.err;
  EXPECT_TRUE(
      csv.output.starts_with("t,other,cased,flags\nd\xE9"
                             "f,\xE9,D\xC3\xA9"))
      << csv.output;
  EXPECT_TRUE(csv.output.ends_with(",invalid_utf8\n")) << csv.output;
}

// A CSV record's "input" member is an object of its columns, not the raw line.
TEST(ParseCommandTest, JsonLinesHaveOneShapeAndKeepTheInputRecord) {
  TempDir dir;
  LxRun r = Lx(dir, {"name", "--format", "jsonl"}, "in.csv", "id,name\n7,Mr John Smith\n");
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_TRUE(r.output.starts_with(
      "{\"input\":{\"id\":\"7\",\"name\":\"Mr John Smith\"},\"names\":[{\"prefix\":\"MR\""))
      << r.output;
  EXPECT_NE(r.output.find("\"gender_level\":1,"), std::string::npos) << r.output;
  EXPECT_NE(r.output.find("\"name_count\":1,"), std::string::npos) << r.output;

  // JSON lines have a fixed shape, so --fields is refused with status 2.
  r = Lx(dir, {"name", "--format", "jsonl", "--fields", "first"}, "in.txt", "JOHN SMITH\n");
  EXPECT_EQ(r.status, 2);
  EXPECT_NE(r.err.find("one fixed shape"), std::string::npos) << r.err;

  // JSON lines in: the member named like the command, or --column.
  r = Lx(dir, {"name", "--fields", "last"}, "in.jsonl",
         "{\"id\":1,\"name\":\"John Smith\"}\n{\"id\":2}\n{\"id\":3,\"name\":\"Ann Lee\"}\n");
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.output,
            "input,last\n\"{\"\"id\"\":1,\"\"name\"\":\"\"John Smith\"\"}\",SMITH\n"
            "\"{\"\"id\"\":2}\",\n\"{\"\"id\"\":3,\"\"name\"\":\"\"Ann Lee\"\"}\",LEE\n");
  r = Lx(dir, {"name", "--fields", "last"}, "in.jsonl", "{\"who\":\"John Smith\"}\n");
  EXPECT_EQ(r.output, "input,last\n\"{\"\"who\"\":\"\"John Smith\"\"}\",SMITH\n")
      << "one member needs no --column";
  // "c,zip" joins two members, one of them a number. The line that is not JSON is skipped, giving
  // status 3, and the good record is still written.
  r = Lx(dir, {"city", "--column", "c,zip", "--format", "jsonl", "--on-error", "skip"}, "in.jsonl",
         "{\"c\":\"Albany NY\",\"zip\":12207}\nnot json\n");
  EXPECT_EQ(r.status, 3) << r.err;
  EXPECT_NE(r.output.find("{\"input\":{\"c\":\"Albany NY\",\"zip\":12207},\"city\":\"ALBANY\""),
            std::string::npos)
      << r.output;
}

// Statuses: 2 for a refused command line, 3 when records were skipped, and 1 when a bad record
// stops the run.
TEST(ParseCommandTest, ErrorsHaveTheirExitStatus) {
  TempDir dir;
  const std::string input = "name\nJohn Smith\n\"broken\"x\n";
  LxRun r = Lx(dir, {"name", "--rejects", dir.File("rej.csv")}, "in.csv", input);
  EXPECT_EQ(r.status, 2);
  EXPECT_NE(r.err.find("--rejects needs --on-error skip"), std::string::npos) << r.err;
  r = Lx(dir, {"name", "--on-error", "skip", "--rejects", dir.File("rej.csv")}, "in.csv", input);
  EXPECT_EQ(r.status, 3) << "records were skipped, even with --quiet";
  // The rejects file receives the bad line exactly as it was read.
  EXPECT_EQ(lxtest::ReadBytes(dir.File("rej.csv")), "\"broken\"x\n");
  r = Lx(dir, {"name"}, "in.csv", input);
  EXPECT_EQ(r.status, 1);
}

TEST(ParseCommandTest, StandardOutputIsADashAndTheVersionIsKnown) {
  TempDir dir;
  const std::string input = lxtest::WriteBytes(dir, "in.txt", "JOHN SMITH\n");
  const fs::path before = fs::current_path();
  // Running inside dir means a file named "-" would appear there if "-o -" were taken as a path.
  fs::current_path(dir.path());
  const LxRun r = LxArgs(With({"name"}, With(kQuiet, {"--fields", "last", "-o", "-", input})));
  // The working directory is restored before the checks, so later tests run where they started.
  fs::current_path(before);
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.output, "input,last\nJOHN SMITH,SMITH\n");
  EXPECT_FALSE(fs::exists(dir.path() / "-"));
  const LxRun v = LxArgs({"--version"});
  EXPECT_EQ(v.status, 0);
  // LX_VERSION_TEXT must be a string literal for this concatenation to compile.
  EXPECT_TRUE(v.output.starts_with("lx " LX_VERSION_TEXT)) << v.output;
}

TEST(ParseCommandTest, FlagsNameCutFieldsAndWordsNoFieldTook) {
  TempDir dir;
  // The last name has 45 letters and comes out as its first 40, flagged truncated:last. XQZT fits
  // no field and is flagged unplaced:XQZT.
  const LxRun r = Lx(dir, {"name", "--strict", "--fields", "last,flags"}, "in.txt",
                     "JOHN ABCDEFGHIJKLMNOPQRSTUVWXYZABCDEFGHIJKLMNOPQRS\n"
                     "MR JOHN SMITH XQZT\n"
                     "MR JOHN Q SMITH JR\n");
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.output,
            "input,last,flags\n"
            "JOHN ABCDEFGHIJKLMNOPQRSTUVWXYZABCDEFGHIJKLMNOPQRS,"
            "ABCDEFGHIJKLMNOPQRSTUVWXYZABCDEFGHIJKLMN,truncated:last\n"
            "MR JOHN SMITH XQZT,SMITH,unplaced:XQZT\n"
            "MR JOHN Q SMITH JR,SMITH,\n");
  // "RR 2 BOX 9" fills route with 2 and box with 9.
  const LxRun a = Lx(dir, {"address", "--fields", "box,route,flags", "--trim"}, "in.txt",
                     "PO BOX 45\nRR 2 BOX 9\n123 NORTH MAIN STREET APT 4\n");
  ASSERT_EQ(a.status, 0) << a.err;
  EXPECT_EQ(a.output,
            "input,box,route,flags\nPO BOX 45,45,,\nRR 2 BOX 9,9,2,\n"
            "123 NORTH MAIN STREET APT 4,,,\n");
  // A field padded to its width is not cut: 10 is no cut 1050.
  const LxRun padded =
      Lx(dir, {"address", "--fields", "house_number,flags"}, "in.txt", "10 S LASALLE STE 1050\n");
  ASSERT_EQ(padded.status, 0) << padded.err;
  // house_number is right-justified to 10 characters (8 blanks, then "10"). Padding is not
  // reported as a cut.
  EXPECT_EQ(padded.output, "input,house_number,flags\n10 S LASALLE STE 1050,        10,\n");
}

TEST(ParseCommandTest, StatsSummariseTheRun) {
  TempDir dir;
  const std::string json = dir.File("stats.json");
  const LxRun r = Lx(dir, {"city", "--stats", "--stats-json", json}, "in.txt",
                     "ALBANY NY 12207\nNOWHERE NY 99999\nALBANY NY 12207\n");
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_NE(r.err.find("zip_ok\n  false"), std::string::npos) << r.err;
  // --stats writes the summary to err, and --stats-json writes it as one JSON line. The shares are
  // 1/3 and 2/3 to six digits.
  EXPECT_EQ(lxtest::ReadBytes(json),
            "{\"records\":3,\"rejected\":0,\"zip_ok\":{\"false\":{\"count\":1,\"share\":0.333333},"
            "\"true\":{\"count\":2,\"share\":0.666667}}}\n");
}

}  // namespace
