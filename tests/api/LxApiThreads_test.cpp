// LxApi called from several threads at once, parses and re-creations of the
// parsers mixed. Every call must stay whole; under ThreadSanitizer the run
// must show no data race.
#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "DictFixture.h"
#include "LxApi.h"
#include "LxConst.h"

namespace {

// A negative length (a refused call) becomes "<failed>", which never equals an expected text, so a
// refusal counts as a fault.
std::string Text(int32_t n, const char* buf) {
  return n < 0 ? "<failed>" : std::string(buf, static_cast<std::size_t>(n));
}

// Four threads run 400 steps each; because (i + id) % 6 differs for every id, threads at the same
// step run four different cases.
TEST(LxApiThreadsTest, ConcurrentCallsStayWhole) {
  lxtest::TempDir dir;
  const std::string path = lxtest::WriteFixtureDictionary(
      dir, {{lx::ctxPrefix, "MR", "Mr."},
            {lx::ctxSuffix, "JR", "Jr."},
            {lx::ctxStreetSuffix, "ST", "ST"},
            {lx::ctxStateAbbrev, "NY", "36NEW YORK", 0, "10000-14999 "},
            {lx::ctxCaseLastName, "DELUCA", "DeLuca"}});
  ASSERT_EQ(LxInitParsers(path.c_str()), 0);

  // Every worker writes it, so it is atomic; the test passes only if it stays zero.
  std::atomic<int> faults{0};
  const auto expect = [&](bool ok) {
    if (!ok) ++faults;
  };
  const auto worker = [&](int id) {
    char buf[256];
    for (int i = 0; i < 400; ++i) {
      switch ((i + id) % 6) {
        case 0:
          expect(LxParseName("MR JOHN Q DELUCA JR") >= 0);
          // Getters are checked against upper bounds, not exact text, and each bound fits within
          // buf's 256 bytes.
          expect(LxLastName(1, buf) <= 40);
          expect(LxFullName(1, buf) <= 197);
          break;
        case 1:
          expect(LxParseAddr("123 N MAIN ST APT 4") == 0);
          expect(LxStreetName(buf) <= 60);
          expect(LxMatchCode(buf) <= 74);
          break;
        case 2:
          expect(LxParseCity("ALBANY NY 12201") == 0);
          expect(LxStateAbbr(buf) <= 2);
          expect(LxParseCanCity("TORONTO ON M5V 2T6") == 0);
          expect(LxCanZip(buf) <= 255);
          break;
        case 3:
          // One call is one whole answer, whatever runs beside it.
          expect(Text(LxConvertCase("JOHN DELUCA", 0, buf), buf) == "John DeLuca");
          break;
        case 4:
          // Option code 9 is unknown, so the call must fail and leave a non-empty error; the -1
          // value in the next call only reads option 2.
          expect(LxSetNameOption(9, 77) == -1);
          expect(std::strlen(LxLastError()) > 0);
          expect(LxSetAddrOption(2, -1) >= 0);
          break;
        default:
          // Only thread 0 re-creates the parsers, when i % 60 == 5 and its case is this one: i =
          // 5, 65, …, 365, seven times, while the other threads keep calling.
          if (id == 0 && i % 60 == 5) expect(LxInitParsers(path.c_str()) == 0);
          expect(LxNameCount() >= 0);
          break;
      }
    }
  };
  std::vector<std::thread> threads;
  for (int id = 0; id < 4; ++id) threads.emplace_back(worker, id);
  for (std::thread& t : threads) t.join();
  EXPECT_EQ(faults.load(), 0);
}

}  // namespace
