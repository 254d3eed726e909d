// The streaming runner behind every parse command, driven by a trivial job so
// that the tests show input handling, ordering and error policy alone.
#include "ParseRunner.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <zlib.h>

#include <fstream>
#include <thread>

#include <filesystem>
#include <sstream>
#include <string>

#include "DictFixture.h"

namespace {

namespace fs = std::filesystem;
using lxfront::RunOptions;
using lxtest::TempDir;

// Echoes its input and its length.
class EchoJob : public lxfront::ParseJob {
 public:
  const std::vector<std::string_view>& Parse(std::string_view text) override {
    text_ = text;
    length_ = std::to_string(text_.size());
    values_ = {text_, length_};
    return values_;
  }

 private:
  std::string text_, length_;
  std::vector<std::string_view> values_;
};

const lxfront::JobKind kEcho{"echo", {"echo", "length"}, [](const lxfront::ParseJob*) {
                               return std::make_unique<EchoJob>();
                             }};

struct Result {
  int status;
  std::string output, err;
};

Result RunEcho(const TempDir& dir, const std::string& inputName, const std::string& input,
               RunOptions o) {
  o.inputs = {lxtest::WriteBytes(dir, inputName, input)};
  o.output = dir.File("out");
  o.threads = o.threads ? o.threads : 1;
  std::ostringstream out, err;
  const int status = lxfront::RunParse(kEcho, o, out, err);
  const std::string output = fs::exists(o.output) ? lxtest::ReadBytes(o.output) : "<none>";
  return {status, output, err.str()};
}

TEST(ParseRunnerTest, CsvFieldsPassThroughAndTheChosenOneIsParsed) {
  TempDir dir;
  const std::string input =
      "\xEF\xBB\xBFid,name,city\r\n"
      "1,\"SMITH, JOHN\",\"NEW\nYORK\"\r\n"
      "\n"
      "2,\"say \"\"hi\"\"\",X\r\n";
  for (const char* column : {"name", "2"}) {
    RunOptions o;
    o.columns = {column};
    o.quiet = true;
    const Result r = RunEcho(dir, "in.csv", input, o);
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.output,
              "id,name,city,echo,length,flags\n"
              "1,\"SMITH, JOHN\",\"NEW\nYORK\",\"SMITH, JOHN\",11,\n"
              "2,\"say \"\"hi\"\"\",X,\"say \"\"hi\"\"\",8,\n");
  }
}

TEST(ParseRunnerTest, LinesBecomeJsonObjectsInInputOrderOnAnyNumberOfThreads) {
  TempDir dir;
  std::string input, expected;
  for (int i = 0; i < 10000; ++i) {
    input += "line " + std::to_string(i) + "\n";
    expected += "{\"input\":\"line " + std::to_string(i) + "\",\"echo\":\"line " +
                std::to_string(i) + "\",\"length\":\"" +
                std::to_string(5 + std::to_string(i).size()) + "\",\"flags\":[]}\n";
  }
  for (int threads : {1, 3}) {
    RunOptions o;
    o.format = lxfront::OutputFormat::Jsonl;
    o.threads = threads;
    const Result r = RunEcho(dir, "in.txt", input, o);
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.output, expected) << threads << " threads";
    EXPECT_NE(r.err.find("10000 records"), std::string::npos) << r.err;
  }
}

TEST(ParseRunnerTest, TextIsConvertedBetweenUtf8AndTheEngineCodePage) {
  TempDir dir;
  RunOptions o;
  o.format = lxfront::OutputFormat::Jsonl;
  o.quiet = true;
  // A character the code page has, one it lacks, bytes that are not UTF-8, a
  // tab and a NUL (word breaks, never the end of the text).
  const Result r = RunEcho(dir, "in.txt",
                           "QU\xC3\x89"
                           "BEC\n\xE4\xB8\xAD\nSTRA\xDF"
                           "E\n\"\\\t\n" +
                               std::string("A\0B\n", 4),
                           o);
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(
      r.output,
      "{\"input\":\"QU\xC3\x89"
      "BEC\",\"echo\":\"QU\xC3\x89"
      "BEC\",\"length\":\"6\",\"flags\":[]}\n"
      "{\"input\":\"\xE4\xB8\xAD\",\"echo\":\"?\",\"length\":\"1\",\"flags\":[\"replaced\"]}\n"
      "{\"input\":\"STRA\xC3\x9F"
      "E\",\"echo\":\"STRA\xC3\x9F"
      "E\",\"length\":\"6\",\"flags\":[\"invalid_utf8\"]}\n"
      "{\"input\":\"\\\"\\\\\\t\",\"echo\":\"\\\"\\\\ \",\"length\":\"3\",\"flags\":[]}\n"
      "{\"input\":\"A\\u0000B\",\"echo\":\"A B\",\"length\":\"3\",\"flags\":[\"nul\"]}\n");
}

// Blank lines are no CSV records, before the header too: the header row is
// the first one with text, and line numbers count the blank lines.
TEST(ParseRunnerTest, BlankLinesBeforeACsvHeaderAreSkipped) {
  TempDir dir;
  RunOptions o;
  o.failOnError = false;
  Result r = RunEcho(dir, "in.csv", "\n\r\nname\nA\n\"B\"x\n", o);
  EXPECT_EQ(r.status, lxfront::kExitSkipped) << r.err;
  EXPECT_EQ(r.output, "name,echo,length,flags\nA,A,1,\n");
  EXPECT_NE(r.err.find("in.csv:5: malformed CSV"), std::string::npos) << r.err;
  // The header row as the last line, without a line break.
  r = RunEcho(dir, "in.csv", "\n\nname", o);
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.output, "name,echo,length,flags\n");
}

TEST(ParseRunnerTest, MalformedRecordsFailTheRunOrAreSkippedAndKept) {
  TempDir dir;
  const std::string input = "name\nA\n\"B\"x\nC,D\nE\n";
  RunOptions o;
  o.columns = {"name"};
  Result r = RunEcho(dir, "in.csv", input, o);
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.err.find("in.csv:3: malformed CSV"), std::string::npos) << r.err;
  EXPECT_EQ(r.output, "<none>") << "a failed run leaves no output file";

  o.failOnError = false;
  o.rejects = dir.File("rejects.csv");
  r = RunEcho(dir, "in.csv", input, o);
  ASSERT_EQ(r.status, lxfront::kExitSkipped) << r.err;
  EXPECT_EQ(r.output, "name,echo,length,flags\nA,A,1,\nE,E,1,\n");
  EXPECT_EQ(lxtest::ReadBytes(o.rejects), "\"B\"x\nC,D\n");
  EXPECT_NE(r.err.find("in.csv:4: expected 1 fields as in the header, found 2"), std::string::npos)
      << r.err;
  EXPECT_NE(r.err.find("2 rejected"), std::string::npos) << r.err;
}

TEST(ParseRunnerTest, RefusalsComeBeforeAnyOutput) {
  TempDir dir;
  RunOptions o;
  o.columns = {"nmae"};
  Result r = RunEcho(dir, "in.csv", "name,zip\nA,1\n", o);
  EXPECT_EQ(r.status, lxfront::kExitUsage);
  EXPECT_NE(r.err.find("no column \"nmae\" (the header has: name, zip)"), std::string::npos)
      << r.err;
  EXPECT_EQ(r.output, "<none>");

  o = RunOptions{};
  o.inputs = {dir.File("missing.txt")};
  o.output = dir.File("out");
  std::ostringstream out, err;
  EXPECT_EQ(lxfront::RunParse(kEcho, o, out, err), 1);
  EXPECT_NE(err.str().find("missing.txt"), std::string::npos);
  EXPECT_FALSE(fs::exists(o.output));
}

}  // namespace

namespace {

TEST(ParseRunnerTest, FieldsChooseColumnsAndTablesAlignThem) {
  TempDir dir;
  RunOptions o;
  o.columns = {"name"};
  o.fields = {"length"};
  o.format = lxfront::OutputFormat::Table;
  o.quiet = true;
  Result r = RunEcho(dir, "in.csv", "id,name\n1,\xC3\x89VE\n22,BARTHOLOMEW\n", o);
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.output,
            "id  name         length\n"
            "-----------------------\n"
            "1   \xC3\x89VE          3\n"
            "22  BARTHOLOMEW  11\n");

  o.fields = {"lenght"};
  r = RunEcho(dir, "in.csv", "id,name\n1,A\n", o);
  EXPECT_EQ(r.status, lxfront::kExitUsage);
  EXPECT_NE(r.err.find("no field \"lenght\" (the fields of echo are: echo, length, flags)"),
            std::string::npos)
      << r.err;
}

}  // namespace

namespace {

// Inputs larger than one chunk: records with line breaks inside quotes stay
// whole, and faults name their line in the whole input.
TEST(ParseRunnerTest, LargeInputsKeepRecordsWholeAndLineNumbersRight) {
  TempDir dir;
  std::string input = "name\n", expected = "name,echo,length,flags\n";
  for (int i = 0; i < 30000; ++i) {
    const std::string field = "\"A\nB" + std::to_string(i) + "\"";
    input += field + "\n";
    // The parsers read the line break as the word break it is.
    expected += field + ",A B" + std::to_string(i) + "," +
                std::to_string(3 + std::to_string(i).size()) + ",\n";
  }
  input += "\"broken\"x\n";  // the record on line 60002
  RunOptions o;
  o.threads = 2;
  o.failOnError = false;
  o.columns = {"name"};
  const Result r = RunEcho(dir, "in.csv", input, o);
  ASSERT_EQ(r.status, lxfront::kExitSkipped) << r.err;
  EXPECT_EQ(r.output, expected);
  EXPECT_NE(r.err.find("in.csv:60002: malformed CSV"), std::string::npos) << r.err;
}

}  // namespace

namespace {

// A record without an end never makes the reader hold the rest of the input:
// it is refused with its line and reading goes on after it.
TEST(ParseRunnerTest, OverLongRecordsAreRefusedAndReadingGoesOn) {
  const std::string filler(300000, 'x');
  const struct {
    const char* name;
    const char* file;
    std::string input;
    const char* fault;
    const char* output;
  } cases[] = {
      {"an unbalanced quote", "in.csv",
       "name\nA\n\"B\n" +
           [&] {
             std::string s;
             for (int i = 0; i < 4; ++i) s += filler + "\n";
             return s;
           }() +
           "C\nD\n",
       "in.csv:3: record longer than 1048576 bytes", "name,echo,length,flags\nA,A,1,\n"},
      {"a line longer than the limit", "in.txt", "A\n" + std::string(3 << 20, 'y') + "\nB\n",
       "in.txt:2: line longer than 1048576 bytes", "input,echo,length,flags\nA,A,1,\nB,B,1,\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    RunOptions o;
    o.failOnError = false;
    const Result r = RunEcho(dir, c.file, c.input, o);
    EXPECT_EQ(r.status, lxfront::kExitSkipped) << r.err;
    EXPECT_NE(r.err.find(c.fault), std::string::npos) << r.err.substr(0, 500);
    EXPECT_TRUE(r.output.starts_with(c.output)) << r.output.substr(0, 200);
  }
}

// Input without an end through the whole runner, on one thread and on
// several, with little address space to spare: the run ends with the limit's
// error at the record's first line (or, skipping, reads on past it), never
// with growth.
[[noreturn]] void RunCapped(const std::string& in, const std::string& output, bool skip,
                            int threads) {
  RunOptions o;
  o.inputs = {in};
  o.output = output;
  o.threads = threads;
  o.failOnError = !skip;
  o.quiet = true;
  rlimit limit{};
  getrlimit(RLIMIT_AS, &limit);
  std::ifstream statm("/proc/self/statm");
  std::size_t pages = 0;
  statm >> pages;
  // Room for the threads' stacks and a few copies of one record at the limit.
  limit.rlim_cur = pages * static_cast<std::size_t>(sysconf(_SC_PAGESIZE)) +
                   static_cast<std::size_t>(threads) * (8 << 20) + (48 << 20);
  setrlimit(RLIMIT_AS, &limit);
  std::ostringstream out, err;
  const int status = lxfront::RunParse(kEcho, o, out, err);
  std::fputs(err.str().c_str(), stderr);
  std::exit(status);
}

// A writer process that fills a FIFO with start, then bytes of filler (for
// ever when bytes is 0), then tail.
pid_t FillFifo(const std::string& fifo, const std::string& start, char filler, std::size_t bytes,
               const std::string& tail) {
  const pid_t pid = fork();
  if (pid != 0) return pid;
  signal(SIGPIPE, SIG_IGN);
  const int fd = open(fifo.c_str(), O_WRONLY);
  const std::string block(1 << 16, filler);
  auto put = [&](const std::string& s) {
    if (write(fd, s.data(), s.size()) != static_cast<ssize_t>(s.size())) _exit(0);
  };
  put(start);
  for (std::size_t sent = 0; bytes == 0 || sent < bytes; sent += block.size()) put(block);
  put(tail);
  _exit(0);
}

TEST(ParseRunnerDeathTest, InputWithoutAnEndEndsWithTheLimitNotWithGrowth) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "AddressSanitizer reserves more address space than the limit allows";
#else
  TempDir dir;
  for (const int threads : {1, 3}) {
    SCOPED_TRACE(std::to_string(threads) + " threads");
    EXPECT_EXIT(RunCapped("/dev/zero", dir.File("out"), false, threads), testing::ExitedWithCode(1),
                "/dev/zero:1: line longer than 1048576 bytes");
    const std::string fifo = dir.File("fifo" + std::to_string(threads));
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    pid_t writer = FillFifo(fifo, "A\n", 'x', 0, "");
    EXPECT_EXIT(RunCapped(fifo, dir.File("out"), false, threads), testing::ExitedWithCode(1),
                ":2: line longer than 1048576 bytes");
    kill(writer, SIGKILL);
    waitpid(writer, nullptr, 0);
    // Skipping reads 100 MiB of the line, and the record after it.
    writer = FillFifo(fifo, "A\n", 'x', 100 << 20, "\nB\n");
    EXPECT_EXIT({ RunCapped(fifo, dir.File("out"), true, threads); },
                testing::ExitedWithCode(lxfront::kExitSkipped), "");
    waitpid(writer, nullptr, 0);
    EXPECT_EQ(lxtest::ReadBytes(dir.File("out")), "input,echo,length,flags\nA,A,1,\nB,B,1,\n");
  }
#endif
}

TEST(ParseRunnerTest, TablesTakeTheirWidthsFromTheFirstRowsAndCutLongerCells) {
  TempDir dir;
  std::string input;
  for (int i = 0; i < 1200; ++i) input += i == 1100 ? "ABCDEFGHIJKLMNOP\n" : "ABC\n";
  RunOptions o;
  o.format = lxfront::OutputFormat::Table;
  o.fields = {"length"};
  const Result r = RunEcho(dir, "in.txt", input, o);
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_TRUE(r.output.starts_with("input  length\n-------------\nABC    3\n")) << r.output;
  EXPECT_NE(r.output.find("\nABCD\xE2\x80\xA6  16\n"), std::string::npos);
}

TEST(ParseRunnerTest, GzipFilesAreReadAndWritten) {
  TempDir dir;
  const std::string in = dir.File("in.csv.gz");
  gzFile gz = gzopen(in.c_str(), "wb");
  gzputs(gz, "name\nA\n");
  gzclose(gz);
  RunOptions o;
  o.inputs = {in};
  o.output = dir.File("out.csv.gz");
  o.quiet = true;
  std::ostringstream out, err;
  ASSERT_EQ(lxfront::RunParse(kEcho, o, out, err), 0) << err.str();
  gz = gzopen(o.output.c_str(), "rb");
  char text[100] = {};
  const int n = gzread(gz, text, sizeof text - 1);
  gzclose(gz);
  EXPECT_EQ(std::string(text, static_cast<std::size_t>(std::max(n, 0))),
            "name,echo,length,flags\nA,A,1,\n");
}

// Outputs that would overwrite an input, or each other, are refused before
// anything is read; a target that is no regular file is written in place.
TEST(ParseRunnerTest, OutputsNeverOverwriteInputsOrReplaceSpecialFiles) {
  TempDir dir;
  const std::string in = lxtest::WriteBytes(dir, "in.txt", "A\n");
  fs::create_symlink(in, dir.File("link.txt"));
  const struct {
    std::string output, rejects;
    std::string message;
  } cases[] = {
      {in, "", "-o \"" + in + "\" is an input file"},
      {dir.File("link.txt"), "", "is an input file"},
      {dir.File("out"), in, "--rejects \"" + in + "\" is an input file"},
      {dir.File("out"), dir.File("./out"), "--rejects and -o name the same file"},
      {"-", "-", "--rejects and -o name the same file"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.output + " " + c.rejects);
    RunOptions o;
    o.inputs = {in};
    o.output = c.output;
    o.rejects = c.rejects;
    o.failOnError = c.rejects.empty();
    std::ostringstream out, err;
    EXPECT_EQ(lxfront::RunParse(kEcho, o, out, err), lxfront::kExitUsage);
    EXPECT_NE(err.str().find(c.message), std::string::npos) << err.str();
    EXPECT_EQ(lxtest::ReadBytes(in), "A\n");
  }

  const std::string fifo = dir.File("fifo");
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  std::string got;
  std::jthread reader([&] { got = lxtest::ReadBytes(fifo); });
  RunOptions o;
  o.inputs = {in};
  o.output = fifo;
  o.quiet = true;
  std::ostringstream out, err;
  EXPECT_EQ(lxfront::RunParse(kEcho, o, out, err), 0) << err.str();
  reader.join();
  EXPECT_EQ(got, "input,echo,length,flags\nA,A,1,\n");
  EXPECT_TRUE(fs::is_fifo(fifo));
}

// A thread that cannot be started is an error of the run, not the end of the
// process. Threads need address space for their stacks; the child runs with
// little to spare.
[[noreturn]] void RunWithLittleAddressSpace(const std::string& in, const std::string& output) {
  RunOptions o;
  o.inputs = {in};
  o.output = output;
  o.threads = 64;
  std::ostringstream out, err;
  rlimit limit{};
  getrlimit(RLIMIT_AS, &limit);
  std::ifstream statm("/proc/self/statm");
  std::size_t pages = 0;
  statm >> pages;
  limit.rlim_cur = pages * static_cast<std::size_t>(sysconf(_SC_PAGESIZE)) + (64 << 20);
  setrlimit(RLIMIT_AS, &limit);
  const int status = lxfront::RunParse(kEcho, o, out, err);
  std::fputs(err.str().c_str(), stderr);
  std::exit(status);
}

TEST(ParseRunnerDeathTest, AThreadThatCannotStartIsReportedAsAnError) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "AddressSanitizer reserves more address space than the limit allows";
#else
  TempDir dir;
  const std::string in = lxtest::WriteBytes(dir, "in.txt", "A\n");
  EXPECT_EXIT(RunWithLittleAddressSpace(in, dir.File("out")), testing::ExitedWithCode(1),
              "cannot start a thread");
#endif
}

}  // namespace
