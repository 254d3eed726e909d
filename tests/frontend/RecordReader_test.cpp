// The record readers against input that never ends: each refuses the
// over-long record at its first line as soon as it passes the limit, and
// skipping it reads on without holding it, under a cap on address space.
#include "RecordReader.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <functional>
#include <string>

namespace {

using lxfront::InputFormat;
using lxfront::InputRecord;
using lxfront::kMaxRecordBytes;
using lxfront::RecordError;

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kAddressSanitizer = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kAddressSanitizer = true;
#else
constexpr bool kAddressSanitizer = false;
#endif
#else
constexpr bool kAddressSanitizer = false;
#endif

// The room a reader child gets beyond what it has mapped already: several
// copies of one record at the limit, and nothing like the input's size.
constexpr std::size_t kRoom = 24 << 20;

// What a reader made of its input: the faults in order ("line: reason"), the
// records read and the last of them.
struct Outcome {
  std::vector<std::string> faults;
  std::size_t records = 0;
  std::string last;
};

void Note(Outcome& out, const InputRecord& record) {
  ++out.records;
  out.last.clear();
  for (const std::string& f : record.fields) out.last += (out.last.empty() ? "" : "|") + f;
}

std::string Fault(std::uint64_t line, const RecordError& e) {
  return std::to_string(line) + ": " + e.what();
}

// Reads a stream with RecordReader alone.
Outcome ReadStream(std::FILE* file, InputFormat format, bool skip) {
  Outcome out;
  lxfront::RecordReader reader(file, format);
  reader.ReadHeader();
  InputRecord record;
  while (true) {
    try {
      if (!reader.Next(record)) break;
      Note(out, record);
    } catch (const RecordError& e) {
      out.faults.push_back(Fault(e.line(), e));
      if (!skip) break;
    }
  }
  return out;
}

// Reads a stream as lx does: ChunkReader cuts it, a RecordReader reads each
// chunk, and line numbers count on from chunk to chunk.
Outcome ReadChunks(std::FILE* file, InputFormat format, bool skip) {
  Outcome out;
  lxfront::ChunkReader chunks(file, format);
  std::string text;
  std::uint64_t linesBefore = 0;
  std::size_t fields = 0;
  if (format == InputFormat::Csv || format == InputFormat::Tsv) {
    if (!chunks.Next(text, 1)) return out;
    fields = lxfront::RecordReader(text, format).ReadHeader().size();
    linesBefore = static_cast<std::uint64_t>(std::count(text.begin(), text.end(), '\n'));
  }
  InputRecord record;
  while (chunks.Next(text, 16 << 10)) {
    lxfront::RecordReader reader(text, format, false);
    if (chunks.EndsInLongRecord()) reader.SetEndsInLongRecord();
    reader.ExpectFields(fields);
    while (true) {
      try {
        if (!reader.Next(record)) break;
        Note(out, record);
      } catch (const RecordError& e) {
        out.faults.push_back(Fault(linesBefore + e.line(), e));
        if (!skip) return out;
      }
    }
    linesBefore += static_cast<std::uint64_t>(std::count(text.begin(), text.end(), '\n'));
  }
  return out;
}

// Writes start, then filler again and again (for ever when total is 0, else
// until about total bytes), then tail, into fd.
[[noreturn]] void Generate(int fd, const std::string& start, const std::string& filler,
                           std::size_t total, const std::string& tail) {
  signal(SIGPIPE, SIG_IGN);
  std::string block;
  while (block.size() < (64 << 10)) block += filler;
  auto put = [&](const std::string& s) {
    for (std::size_t done = 0; done < s.size();) {
      const ssize_t n = write(fd, s.data() + done, s.size() - done);
      if (n <= 0) _exit(0);  // the reader has stopped
      done += static_cast<std::size_t>(n);
    }
  };
  put(start);
  for (std::size_t sent = 0; total == 0 || sent < total; sent += block.size()) put(block);
  put(tail);
  _exit(0);
}

std::size_t StatusKiB(const char* key) {
  std::ifstream status("/proc/self/status");
  for (std::string line; std::getline(status, line);)
    if (line.starts_with(key)) return std::stoul(line.substr(std::strlen(key)));
  return 0;
}

// Runs read over a pipe from Generate in a child whose address space may grow
// by kRoom only; the child's verdict, or why it has none.
struct Verdict {
  Outcome outcome;
  std::string failure;
  std::size_t startKiB = 0, peakKiB = 0;  // the reader child's resident memory
};

Verdict ReadInChild(const std::function<Outcome(std::FILE*)>& readAll, const std::string& start,
                    const std::string& filler, std::size_t total, const std::string& tail) {
  int data[2], report[2];
  if (pipe(data) != 0 || pipe(report) != 0) return {{}, "no pipe"};
  const pid_t writer = fork();
  if (writer == 0) {
    close(data[0]);
    close(report[0]);
    close(report[1]);
    Generate(data[1], start, filler, total, tail);
  }
  close(data[1]);
  const pid_t reader = fork();
  if (reader == 0) {
    close(report[0]);
    std::string answer;
    const std::size_t startKiB = StatusKiB("VmRSS:");
    try {
      if (!kAddressSanitizer) {
        rlimit limit{};
        getrlimit(RLIMIT_AS, &limit);
        limit.rlim_cur = StatusKiB("VmSize:") * 1024 + kRoom;
        setrlimit(RLIMIT_AS, &limit);
      }
      const Outcome o = readAll(fdopen(data[0], "rb"));
      answer = std::to_string(startKiB) + "\n" + std::to_string(StatusKiB("VmHWM:")) + "\n" +
               std::to_string(o.records) + "\n" + o.last + "\n";
      for (const std::string& f : o.faults) answer += f + "\n";
    } catch (const std::exception& e) {
      answer = std::string("!") + e.what();
    }
    const ssize_t n = write(report[1], answer.data(), answer.size());
    _exit(n == static_cast<ssize_t>(answer.size()) ? 0 : 1);
  }
  close(data[0]);
  close(report[1]);
  std::string answer;
  char buffer[4096];
  for (ssize_t n; (n = read(report[0], buffer, sizeof buffer)) > 0;)
    answer.append(buffer, static_cast<std::size_t>(n));
  close(report[0]);
  int status = 0;
  waitpid(reader, &status, 0);
  kill(writer, SIGKILL);
  waitpid(writer, nullptr, 0);
  Verdict v;
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
    v.failure = "the reader child died (status " + std::to_string(status) + ")";
  else if (answer.starts_with("!"))
    v.failure = "the reader child failed: " + answer.substr(1);
  if (!v.failure.empty()) return v;
  std::size_t at = 0;
  auto next = [&] {
    const std::size_t nl = answer.find('\n', at);
    std::string s = answer.substr(at, nl - at);
    at = nl + 1;
    return s;
  };
  v.startKiB = std::stoul(next());
  v.peakKiB = std::stoul(next());
  v.outcome.records = std::stoul(next());
  v.outcome.last = next();
  while (at < answer.size()) v.outcome.faults.push_back(next());
  return v;
}

TEST(RecordReaderTest, EndlessRecordsAreRefusedAtOnceAndSkippedWithoutBeingHeld) {
  const std::string limit = std::to_string(kMaxRecordBytes);
  const struct {
    const char* name;
    InputFormat format;
    std::string start, filler, tail;
    std::string fault;  // the first one
  } cases[] = {
      {"lines of /dev/zero", InputFormat::Lines, "A\n", std::string(1, '\0'), "\nB\n",
       "2: line longer than " + limit + " bytes"},
      {"lines", InputFormat::Lines, "A\n", "x", "\nB\n", "2: line longer than " + limit + " bytes"},
      {"TSV", InputFormat::Tsv, "name\tzip\nA\t1\n", "x\t", "\nB\t2\n",
       "3: line longer than " + limit + " bytes"},
      {"JSON lines", InputFormat::Jsonl, "{\"n\":\"A\"}\n{\"n\":\"", "x", "\"}\n{\"n\":\"B\"}\n",
       "2: line longer than " + limit + " bytes"},
      {"CSV", InputFormat::Csv, "name\nA\n", "x", "\nB\n",
       "3: record longer than " + limit + " bytes"},
      {"CSV with a quote left open", InputFormat::Csv, "name,zip\nA,1\n\"", "x,\n", "B,2\n",
       "3: record longer than " + limit + " bytes (an unbalanced quote?)"},
  };
  const struct {
    const char* name;
    Outcome (*read)(std::FILE*, InputFormat, bool);
  } readers[] = {{"RecordReader", ReadStream}, {"ChunkReader", ReadChunks}};
  for (const auto& c : cases) {
    for (const auto& r : readers) {
      for (const bool skip : {false, true}) {
        SCOPED_TRACE(std::string(c.name) + ", " + r.name + (skip ? ", skipping" : ", stopping"));
        // Stopping reads an input without an end; skipping reads 40 MiB of
        // the record and what follows it.
        const Verdict v = ReadInChild([&](std::FILE* f) { return r.read(f, c.format, skip); },
                                      c.start, c.filler, skip ? 40 << 20 : 0, c.tail);
        ASSERT_EQ(v.failure, "");
        ASSERT_FALSE(v.outcome.faults.empty());
        EXPECT_EQ(v.outcome.faults.front(), c.fault);
        if (skip) {
          EXPECT_NE(v.outcome.last.find('B'), std::string::npos) << v.outcome.last;
        }
        std::printf("  %s, %s, %s: peak %zu KiB resident, %zu KiB at the start\n", c.name, r.name,
                    skip ? "skipping" : "stopping", v.peakKiB, v.startKiB);
      }
    }
  }
}

// Records at the limit are read whole; one byte more is refused, and the
// records around it are read as they stand.
TEST(RecordReaderTest, TheLimitCountsTheRecordWithoutItsLineBreak) {
  const std::string atLimit(kMaxRecordBytes, 'a'), over(kMaxRecordBytes + 1, 'o');
  const std::string half(kMaxRecordBytes / 2, 'h');
  const struct {
    const char* name;
    InputFormat format;
    std::string input;
    std::vector<std::string> read;  // records' first fields, or "!line" for a refusal
  } cases[] = {
      {"a line at the limit", InputFormat::Lines, "A\n" + atLimit + "\r\nB", {"A", atLimit, "B"}},
      {"a line past it", InputFormat::Lines, "A\n" + over + "\nB\n", {"A", "!2", "B"}},
      {"a CSV record at the limit", InputFormat::Csv, "n\n" + atLimit + "\r\nB\n", {atLimit, "B"}},
      {"a quoted CSV field at the limit over lines",
       InputFormat::Csv,
       "n\n\"" + atLimit.substr(4) + "\n\n\"\nB\n",
       {atLimit.substr(4) + "\n\n", "B"}},
      {"a quoted CSV line past it",
       InputFormat::Csv,
       "n\n\"" + atLimit + "\nC\nB\n",
       {"!2", "C", "B"}},
      // The record so far is refused; the line that passed the limit starts
      // the next one.
      {"a quoted CSV field past it over lines",
       InputFormat::Csv,
       "n\n\"" + half + "\n" + half + "\nC\nB\n",
       {"!2", half, "C", "B"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    for (const bool chunked : {false, true}) {
      std::vector<std::string> read;
      auto take = [&](lxfront::RecordReader& reader, std::uint64_t before) {
        InputRecord record;
        while (true) {
          try {
            if (!reader.Next(record)) break;
            read.push_back(record.fields.front());
          } catch (const RecordError& e) {
            read.push_back("!" + std::to_string(before + e.line()));
          }
        }
      };
      if (!chunked) {
        lxfront::RecordReader reader(std::string_view(c.input), c.format);
        reader.ReadHeader();
        take(reader, 0);
      } else {
        std::FILE* file = fmemopen(const_cast<char*>(c.input.data()), c.input.size(), "rb");
        lxfront::ChunkReader chunks(file, c.format);
        std::string text;
        std::uint64_t before = 0;
        for (bool first = true; chunks.Next(text, first ? 1 : 1000); first = false) {
          lxfront::RecordReader reader(text, c.format, false);
          if (chunks.EndsInLongRecord()) reader.SetEndsInLongRecord();
          if (first && c.format == InputFormat::Csv) reader.ReadHeader();
          take(reader, before);
          before += static_cast<std::uint64_t>(std::count(text.begin(), text.end(), '\n'));
        }
      }
      EXPECT_EQ(read, c.read) << (chunked ? "chunked" : "stream");
    }
  }
}

}  // namespace
