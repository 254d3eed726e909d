// lx dict: building from the text source, refusing bad sources, dumping back.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "DictFixture.h"
#include "DictSource.h"
#include "LxApp.h"
#include "LxConst.h"
#include "LxDict.h"
#include "LxEscape.h"

namespace {

namespace fs = std::filesystem;
using lxtest::TempDir;

// Holds the exit status and everything one in-process run of lx wrote to its standard output and
// error streams.
struct LxRun {
  int status;
  std::string out, err;
};

// Calls RunLx with string streams in place of the real ones, so each test reads the messages and
// the exit status without starting a process.
LxRun Lx(const std::vector<std::string>& args) {
  std::ostringstream out, err;
  const int status = lxtool::RunLx(args, out, err);
  return {status, out.str(), err.str()};
}

const std::string kHeader = std::string(lxtool::kSourceHeader) + "\n";

// Binary mode keeps "\r\n" endings and embedded NUL bytes exactly as written; the temporary stream
// flushes and closes at the end of the statement, before lx reads the file.
void WriteFile(const fs::path& path, const std::string& text) {
  std::ofstream(path, std::ios::binary) << text;
}

// Keeps the save date fixed for the duration of a test.
class FixedDate {
 public:
  // The build takes its save date from SOURCE_DATE_EPOCH, which makes the saved time that info
  // prints, and the bytes of the file, the same on every run; the destructor removes the variable
  // so later tests run without it.
  FixedDate() { setenv("SOURCE_DATE_EPOCH", "1700000000", 1); }
  ~FixedDate() { unsetenv("SOURCE_DATE_EPOCH"); }
};

// Each case pairs the faulty file with a well-formed suffix file, so the refusal must come from
// the faulty file alone; the build has to exit with 1, name the file, line and reason, and leave
// neither the output nor its ".tmp~" file behind.
TEST(DictBuildTest, RefusesFaultySourcesAndWritesNothing) {
  const struct {
    const char* name;
    const char* file;
    std::string content;
    const char* message;
  } cases[] = {
      {"long text", "np.srch.prefix.tsv", kHeader + "MR\t" + std::string(41, 'x') + "\t0\t1\t\t0\n",
       "np.srch.prefix.tsv:2: target has 41 characters (at most 40)"},
      {"extra tab", "np.srch.prefix.tsv", kHeader + "MR\tMr\t0\t1\t\t0\textra\n",
       "np.srch.prefix.tsv:2: expected 6 tab-separated fields, found 7"},
      {"NUL", "np.srch.prefix.tsv", kHeader + "M" + std::string(1, '\0') + "R\tMr\t0\t1\t\t0\n",
       "np.srch.prefix.tsv:2: source holds a NUL character"},
      {"flag", "np.srch.prefix.tsv", kHeader + "MR\tMr\t0\tyes\t\t0\n",
       "np.srch.prefix.tsv:2: active must be 0 or 1, not \"yes\""},
      {"duplicate", "np.srch.prefix.tsv",
       kHeader + "MR\tMr\t0\t1\t\t0\nDR\tDr\t0\t1\t\t0\nmr\tx\t0\t1\t\t0\n",
       "np.srch.prefix.tsv:4: source \"mr\" is already an active entry at line 2"},
      {"unknown context", "np.srch.prefixes.tsv", kHeader,
       "np.srch.prefixes.tsv:1: unknown context"},
      {"header", "np.srch.prefix.tsv", "source\ttarget\n", "np.srch.prefix.tsv:1: the header row"},
      {"not windows-1252", "np.srch.prefix.tsv", kHeader + "\xE4\xB8\xAD\tx\t0\t1\t\t0\n",
       "np.srch.prefix.tsv:2: source holds a character outside Windows-1252"},
  };
  // A fresh directory per case keeps an output or temporary file from an earlier case from
  // deciding the exists checks.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    fs::create_directory(dir.path() / "src");
    WriteFile(dir.path() / "src" / "np.srch.suffix.tsv", kHeader + "JR\tJr\t0\t1\t\t0\n");
    WriteFile(dir.path() / "src" / c.file, c.content);
    const std::string out = dir.File("out.dct");
    const LxRun r = Lx({"dict", "build", dir.File("src"), "-o", out});
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
    EXPECT_FALSE(fs::exists(out));
    EXPECT_FALSE(fs::exists(out + ".tmp~"));
  }
}

// A second row whose source differs from "MR" only by case is refused while active, as the
// duplicate case above shows; with active 0 it is accepted, and both rows are counted as records,
// so info reports 2.
TEST(DictBuildTest, InactiveDuplicatesAndCrLfAreAccepted) {
  TempDir dir;
  // Without the fixed date the "saved:" line would change from run to run.
  FixedDate date;
  fs::create_directory(dir.path() / "src");
  WriteFile(dir.path() / "src" / "np.srch.prefix.tsv",
            "source\ttarget\texception\tactive\tcomments\thidden\r\n"
            "MR\tMr\t0\t1\tcourtesy\t0\r\nMr\told\t0\t0\t\t1\r\n");
  const LxRun r = Lx({"dict", "build", dir.File("src"), "-o", dir.File("d.dct")});
  ASSERT_EQ(r.status, 0) << r.err;
  const LxRun info = Lx({"dict", "info", dir.File("d.dct")});
  EXPECT_NE(info.out.find("format flag: 1"), std::string::npos) << info.out;
  EXPECT_NE(info.out.find("saved:       2023-11-14 22:13:20"), std::string::npos) << info.out;
  EXPECT_NE(info.out.find("records:     2"), std::string::npos);
  EXPECT_NE(info.out.find("1001  np.srch.prefix                1         1"), std::string::npos)
      << info.out;
}

// Dump, build, dump again and build again: the two builds must match byte for byte, which requires
// the fixed date because the save date is written into the file.
TEST(DictDumpTest, BuildOfDumpGivesTheSameBytes) {
  TempDir dir;
  FixedDate date;
  // An editor-style file: contexts interleaved, a context without a name,
  // texts outside ASCII, every flag set somewhere.
  const std::string original = lxtest::WriteFixtureDictionary(
      dir, {{lx::ctxSuffix, "JR", "Jr", 0},
            {lx::ctxProvinces, "QC",
             "QU\xC9"
             "BEC"},
            {lx::ctxSuffix, "FAMILY", "Family", 1, "family word"},
            {lx::ctxStateAbbrev, "NY", "36NEW YORK", 0, "10000-14999", 0}});
  LxRun r = Lx({"dict", "dump", original, "-o", dir.File("src")});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_TRUE(fs::exists(dir.path() / "src" / "9999.tsv"));
  EXPECT_TRUE(fs::exists(dir.path() / "src" / "np.srch.suffix.tsv"));

  r = Lx({"dict", "build", dir.File("src"), "-o", dir.File("once.dct")});
  ASSERT_EQ(r.status, 0) << r.err;
  r = Lx({"dict", "dump", dir.File("once.dct"), "-o", dir.File("src")});
  // The second dump targets a folder that already holds .tsv files from the first, so without
  // --force it must stop with status 1.
  EXPECT_EQ(r.status, 1) << "a folder with .tsv files is not overwritten silently";
  r = Lx({"dict", "dump", dir.File("once.dct"), "-o", dir.File("src"), "--force"});
  ASSERT_EQ(r.status, 0) << r.err;
  r = Lx({"dict", "build", dir.File("src"), "-o", dir.File("twice.dct")});
  ASSERT_EQ(r.status, 0) << r.err;
  // The comparison is between the two builds made from dumps, so the test holds as long as dump
  // and build undo each other.
  EXPECT_EQ(lxtest::ReadBytes(dir.File("once.dct")), lxtest::ReadBytes(dir.File("twice.dct")));

  // Every record kept its fields and its order within its context.
  lx::TLxDictReader reader(dir.File("once.dct"));
  std::vector<std::string> seen;
  lx::TLxDictRecord rec;
  // Records are read in file order and unscrambled before their texts are read; each becomes "id
  // source target comments" followed by Spec_Case and Active as digits, so JR gives "1101 JR Jr
  // 01", the double space standing for its empty comments.
  while (reader.Next(rec)) {
    lx::UnscrambleRecord(rec);
    seen.push_back(std::to_string(rec.ContextId) + " " + std::string(rec.SourceText()) + " " +
                   std::string(rec.TargetText()) + " " + std::string(rec.CommentsText()) + " " +
                   std::to_string(rec.Spec_Case) + std::to_string(rec.Active));
  }
  // The fixture interleaves contexts, while here they come out grouped by ascending id, with JR
  // still before FAMILY inside context 1101; NY shows its comment text and "00" because both its
  // flags were written as 0.
  EXPECT_EQ(seen, (std::vector<std::string>{"1101 JR Jr  01", "1101 FAMILY Family family word 11",
                                            "1401 NY 36NEW YORK 10000-14999 00",
                                            "9999 QC QU\xC9"
                                            "BEC  01"}));
}

// Every fault of a file fails the check with its record and reason, and so
// does a warning: a script that checks before shipping gets a plain answer.
TEST(DictCheckTest, EveryFaultOrWarningFailsWithItsRecord) {
  // Three records make 138 bytes each, per the expected messages: cutting 50 bytes leaves 88 bytes
  // of record 3, and cutting 138 removes it whole, leaving two records against a header count of
  // 3.
  TempDir dir;
  const std::string whole = lxtest::ReadBytes(lxtest::WriteFixtureDictionary(
      dir, {{lx::ctxPrefix, "MR", "Mr"}, {lx::ctxPrefix, "DR", "Dr"}, {lx::ctxSuffix, "JR", "Jr"}},
      "whole.dct"));
  // Zeroing the byte at offset 3 is what the check reports as a format flag of 0, a warning that
  // must still end in status 1.
  std::string flagZero = whole;
  flagZero[3] = '\0';
  // The duplicate case shows the check goes on past its first problem and counts both; appended
  // 0x5A bytes read as a fourth record whose id, four 0x5A bytes, is 1515870810.
  const struct {
    const char* name;
    std::string bytes;
    std::vector<std::string> said;
  } cases[] = {
      {"duplicate key",
       lxtest::ReadBytes(lxtest::WriteFixtureDictionary(
           dir, {{lx::ctxPrefix, "MR", "Mr"}, {lx::ctxPrefix, "mr", "x"}, {4242, "A", "B"}})),
       {"is damaged: record 2: the key \"mr\" of context 1001 is the key of record 1 already",
        "is damaged: record 3: context id 4242 is unknown", "lx: 2 problem(s)"}},
      {"cut inside a record",
       whole.substr(0, whole.size() - 50),
       {"is damaged: record 3: the file ends inside it (88 of 138 bytes)"}},
      {"cut on a record boundary",
       whole.substr(0, whole.size() - 138),
       {"is damaged: record 3: missing: the header says 3 records, the file holds 2"}},
      {"noise appended",
       whole + std::string(20 * 138, '\x5A'),
       {"is damaged: record 4: context id 1515870810 is unknown"}},
      {"format flag 0", flagZero, {"warning: format flag is 0"}},
  };
  // Every case overwrites the same d.dct; a failed check writes nothing to standard output.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = lxtest::WriteBytes(dir, "d.dct", c.bytes);
    const LxRun r = Lx({"dict", "check", path});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out, "");
    for (const std::string& said : c.said)
      EXPECT_NE(r.err.find(said), std::string::npos) << said << "\n" << r.err;
  }
  // The intact bytes give status 0 and one summary line naming the record count.
  const LxRun r = Lx({"dict", "check", lxtest::WriteBytes(dir, "ok.dct", whole)});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_NE(r.out.find("ok.dct: ok, 3 records, count and checksum match"), std::string::npos);
}

// Keys, lines and paths reach the terminal with their control bytes escaped:
// an ESC sequence that clears the screen and a line break that forges a line
// come out as text.
TEST(DictCheckTest, EchoedTextsHaveTheirControlBytesEscaped) {
  // The bad value sits in a 0-or-1 field, so the message quotes it; the ESC and CR must appear as
  // the escape texts shown, not as raw bytes.
  TempDir dir;
  const fs::path src = dir.path() / "src";
  fs::create_directories(src);
  WriteFile(src / "np.srch.prefix.tsv", kHeader + "MR\tMr\t\x1B[2J\rlx: ok\t1\t\t0\n");
  const LxRun source = Lx({"dict", "check", src.string()});
  EXPECT_EQ(source.status, 1);
  EXPECT_EQ(source.err.find('\x1B'), std::string::npos) << source.err;
  EXPECT_NE(source.err.find("not \"\\x1B[2J\\rlx: ok\""), std::string::npos) << source.err;

  // A file of three bytes is too short to be a dictionary; both check and info refuse it with
  // status 1 and echo its odd name escaped.
  const std::string odd = dir.File("odd\x1B[2J\rname.dct");
  lxtest::WriteBytes(dir, "odd\x1B[2J\rname.dct", "LXC");
  for (const char* command : {"check", "info"}) {
    SCOPED_TRACE(command);
    const LxRun r = Lx({"dict", command, odd});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err.find_first_of("\x1B\r"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("odd\\x1B[2J\\rname.dct is not a valid dictionary"), std::string::npos)
        << r.err;
  }
  // Tab, newline and DEL are escaped; the two bytes C2 9B, the UTF-8 form of a C1 control, become
  // "\x9B", while the valid UTF-8 letter C3 A9 passes through untouched.
  EXPECT_EQ(lx::TerminalSafe("a\tb\nc\x7F\xC2\x9B[31m\xC3\xA9"), "a\\tb\\nc\\x7F\\x9B[31m\xC3\xA9");

  // The parse commands' messages too: a path, a command, a column and a header.
  const std::string csv = lxtest::WriteBytes(dir, "in.csv", "who\x1B[2J\n\"John Smith\"\n");
  const std::string out = dir.File("out.csv");
  // A missing input path built from the odd name, an unknown command, an invalid dictionary, an
  // unknown column and the header listed for it: each must fail and show its text escaped.
  const struct {
    std::vector<std::string> args;
    std::string said;
  } cases[] = {
      {{"name", "-o", out, odd + ".csv"}, "odd\\x1B[2J\\rname.dct.csv"},
      {{"name\x1B[2J"}, "unknown command 'name\\x1B[2J'"},
      {{"name", "--dict", odd, "-o", out, csv}, "odd\\x1B[2J\\rname.dct is not a valid"},
      {{"name", "--column", "x\r\x1B[2J", "-o", out, csv}, "no column \"x\\r\\x1B[2J\""},
      {{"name", "--column", "x", "-o", out, csv}, "(the header has: who\\x1B[2J)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.said);
    const LxRun r = Lx(c.args);
    EXPECT_NE(r.status, 0);
    EXPECT_EQ(r.err.find_first_of("\x1B\r"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find(c.said), std::string::npos) << r.err;
  }
}

// Help prints Usage to standard output with status 0; usage errors end with status 2, a file that
// cannot be opened with status 1 and its path in the message.
TEST(LxCommandLineTest, HelpAndUsageErrors) {
  for (const std::vector<std::string>& args : {std::vector<std::string>{"--help"},
                                               {"dict", "--help"},
                                               {"dict", "build", "--help"},
                                               {"dict", "dump", "--help"},
                                               {"dict", "info", "--help"},
                                               {"dict", "check", "--help"}}) {
    const LxRun r = Lx(args);
    EXPECT_EQ(r.status, 0) << args.back();
    EXPECT_NE(r.out.find("Usage"), std::string::npos) << r.out;
  }
  EXPECT_NE(Lx({"dict", "build", "--help"}).out.find("SOURCE_DATE_EPOCH"), std::string::npos);
  EXPECT_EQ(Lx({"dict", "build"}).status, 2);
  EXPECT_EQ(Lx({"frobnicate"}).status, 2);
  const LxRun missing = Lx({"dict", "info", "/nonexistent/x.dct"});
  EXPECT_EQ(missing.status, 1);
  EXPECT_NE(missing.err.find("/nonexistent/x.dct"), std::string::npos) << missing.err;
}

// The second EXPECT's message and front() are evaluated only when problems is not empty, since
// gtest builds the message on failure alone.
TEST(DefaultDictionaryTest, SourceIsSoundAndFillsEveryContext) {
  const auto source =
      lxtool::ReadDictionarySource(fs::path(LX_SOURCE_DIR) / "data" / "dictionary", 0);
  EXPECT_TRUE(source.problems.empty()) << source.problems.front();
  // Each context in the table must own at least one record of the shipped source, found by a
  // linear scan of all records.
  for (const auto& c : lx::ContextTable()) {
    const bool filled =
        std::any_of(source.records.begin(), source.records.end(),
                    [&](const lx::TLxDictRecord& r) { return r.ContextId == c.Id; });
    EXPECT_TRUE(filled) << c.Name;
  }
}

}  // namespace

namespace {

// A dump that cannot be complete leaves the folder as it was; a complete one
// replaces its files only once all are written.
TEST(DictDumpTest, ForceChecksEverythingFirstAndReplacesOnlyWhenAllIsWritten) {
  // Both old files exist so that the test can see neither the failed dump touching them nor the
  // good one leaving the unused suffix file in place.
  TempDir dir;
  const fs::path src = dir.path() / "src";
  fs::create_directories(src);
  WriteFile(src / "np.srch.prefix.tsv", kHeader + "OLD\tOld\t0\t1\t\t0\n");
  WriteFile(src / "np.srch.suffix.tsv", kHeader + "OLD\tOld\t0\t1\t\t0\n");
  const std::string tab = lxtest::WriteFixtureDictionary(
      dir, {{lx::ctxPrefix, "MR", "Mr"}, {lx::ctxSuffix, "J\tR", "Jr"}}, "tab.dct");
  LxRun r = Lx({"dict", "dump", tab, "-o", src.string(), "--force"});
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.err.find("holds a tab or line break"), std::string::npos) << r.err;
  EXPECT_EQ(lxtest::ReadBytes((src / "np.srch.prefix.tsv").string()),
            kHeader + "OLD\tOld\t0\t1\t\t0\n");
  EXPECT_TRUE(fs::exists(src / "np.srch.suffix.tsv"));

  const std::string good =
      lxtest::WriteFixtureDictionary(dir, {{lx::ctxPrefix, "MR", "Mr"}}, "good.dct");
  r = Lx({"dict", "dump", good, "-o", src.string(), "--force"});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(lxtest::ReadBytes((src / "np.srch.prefix.tsv").string()),
            kHeader + "MR\tMr\t0\t1\t\t0\n");
  EXPECT_FALSE(fs::exists(src / "np.srch.suffix.tsv")) << "a context no longer filled goes";
  std::size_t files = 0;
  // Adding the bool counts regular files; exactly one means the good dump left no temporary file.
  for (const auto& e : fs::directory_iterator(src)) files += e.is_regular_file();
  EXPECT_EQ(files, 1u) << "no temporary file is left";
}

// A save date of 1e300 seconds fits no calendar time; dump must still succeed without suggesting
// SOURCE_DATE_EPOCH, and info must still read the file.
TEST(DictDumpTest, AnImpossibleSaveDateIsShownWithoutABuildMoment) {
  TempDir dir;
  const std::string path = dir.File("far.dct");
  lx::WriteDictionary(path, lxtest::MakeRecords({{lx::ctxPrefix, "MR", "Mr"}}), 1e300);
  const LxRun r = Lx({"dict", "dump", path, "-o", dir.File("src")});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out.find("SOURCE_DATE_EPOCH"), std::string::npos) << r.out;
  EXPECT_EQ(Lx({"dict", "info", path}).status, 0);
}

// The tools for looking into a damaged file read it up to the damage and say
// where it is; one shorter than its header is no dictionary.
TEST(DictDamageTest, DamagedFilesAreReadWithAWarningAndTooShortOnesRefused) {
  // Cutting 50 bytes breaks the third record, JR in the suffix context; the first 20 bytes are
  // fewer than a header, so that file is no dictionary at all.
  TempDir dir;
  const std::string whole = lxtest::WriteFixtureDictionary(
      dir, {{lx::ctxPrefix, "MR", "Mr"}, {lx::ctxPrefix, "DR", "Dr"}, {lx::ctxSuffix, "JR", "Jr"}});
  const std::string bytes = lxtest::ReadBytes(whole);
  const std::string cut = lxtest::WriteBytes(dir, "cut.dct", bytes.substr(0, bytes.size() - 50));
  const std::string tiny = lxtest::WriteBytes(dir, "tiny.dct", bytes.substr(0, 20));
  const std::vector<std::vector<std::string>> commands = {
      {"dict", "info"}, {"dict", "dump", "-o", dir.File("rescued"), "--force"}};
  // Both info and the forced dump read the cut file up to the damage, exit with 0 and warn; the
  // same commands refuse the tiny file with status 1.
  for (const auto& command : commands) {
    SCOPED_TRACE(command[1]);
    std::vector<std::string> args = command;
    args.push_back(cut);
    LxRun r = Lx(args);
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.err.find("warning: " + cut + " is damaged: record 3: the file ends inside it"),
              std::string::npos)
        << r.err;
    // Only the path at the end changes, so the tiny file runs with the same options.
    args.back() = tiny;
    r = Lx(args);
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("tiny.dct is not a valid dictionary"), std::string::npos) << r.err;
  }
  // The rescue keeps the two whole prefix records; the cut JR record, the only suffix record, is
  // lost with its file.
  EXPECT_EQ(lxtest::ReadBytes(dir.File("rescued/np.srch.prefix.tsv")),
            kHeader + "MR\tMr\t0\t1\t\t0\nDR\tDr\t0\t1\t\t0\n");

  // A parse stops on a damaged dictionary unless told to use it.
  const std::string input = lxtest::WriteBytes(dir, "in.txt", "DR JOHN SMITH\n");
  std::vector<std::string> parse = {"name", "--quiet", "-o", dir.File("out.csv"),
                                    input,  "--dict",  cut};
  // Without --allow-damaged the parse stops with status 1 before creating its output file.
  LxRun r = Lx(parse);
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.err.find(cut + " is damaged: record 3: the file ends inside it"), std::string::npos)
      << r.err;
  EXPECT_FALSE(fs::exists(dir.File("out.csv")));
  // With the option the parse goes on with the readable records, warns and writes its output.
  parse.push_back("--allow-damaged");
  r = Lx(parse);
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_NE(r.err.find("warning: " + cut + " is damaged: record 3"), std::string::npos) << r.err;
  EXPECT_NE(lxtest::ReadBytes(dir.File("out.csv")).find("DR"), std::string::npos);
}

}  // namespace
