/*
 * Tests the dictionary file format and its helpers: scrambling of key and target text, writing and
 * reading records, header checks, verification of each record and of the checksum, and turning
 * stored day counts into dates. The fixture writer creates the files. Tests then read them back as
 * raw bytes to check the layout, or damage them byte by byte before handing them to
 * VerifyDictionary and RequireSoundDictionary. The offsets used throughout follow one layout. A
 * 32-byte header comes first, then 138-byte records with the context id at offset 0, the active
 * flag at 5, Source at 6, Target at 47 and Comments at 88.
 */
#include "LxDict.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "DictFixture.h"
#include "LxConst.h"

namespace {

using lx::LxError;
using lx::TLxDictRecord;
using lxtest::TempDir;

// Runs TransformText with kScrambleKey over a copy of the text, giving the bytes stored for that
// text.
std::string Scrambled(std::string text) {
  lx::TransformText(text.data(), text.size(), lx::kScrambleKey, true);
  return text;
}

TEST(LxDictTest, ScramblesWithTheFixedKey) {
  // Bytes of the file format: other programs read and write these.
  EXPECT_EQ(Scrambled("SMITH"), "\x53\x53\x92\x45\x21");
  EXPECT_EQ(Scrambled("MR"), "\x4d\x94");
  // A positive count turns the bits right, taking 0x01 to 0x80, and a negative count turns them
  // left. Counts wrap every eight: 16 leaves 0x5A as it was, and -9 acts as -1, taking 0x01 to
  // 0x02.
  EXPECT_EQ(lx::Rotate(0x01, 1), 0x80);
  EXPECT_EQ(lx::Rotate(0x80, -1), 0x01);
  EXPECT_EQ(lx::Rotate(0x5A, 16), 0x5A);
  EXPECT_EQ(lx::Rotate(0x01, -9), 0x02);
}

TEST(LxDictTest, UnscrambleUndoesScrambleForEveryLength) {
  std::mt19937 rng(7);
  // Bytes start at 1 because a zero would end a field's text. Lengths run from 1 to kDictMaxText,
  // and Target takes the first half of the text, so each record scrambles two different lengths.
  std::uniform_int_distribution<int> byte(1, 255);
  for (std::size_t len = 1; len <= lx::kDictMaxText; ++len) {
    std::string text(len, ' ');
    for (char& c : text) c = static_cast<char>(byte(rng));
    TLxDictRecord r;
    TLxDictRecord::SetField(r.Source, text);
    TLxDictRecord::SetField(r.Target, text.substr(0, len / 2));
    lx::ScrambleRecord(r);
    ASSERT_EQ(r.SourceText().size(), len) << "a scrambled byte became zero";
    lx::UnscrambleRecord(r);
    EXPECT_EQ(r.SourceText(), text);
    EXPECT_EQ(r.TargetText(), text.substr(0, len / 2));
  }
}

TEST(LxDictTest, RecordsSurviveAWriteAndARead) {
  TempDir dir;
  const std::string forty(40, 'X');
  const std::string path =
      lxtest::WriteFixtureDictionary(dir, {{lx::ctxPrefix, forty, "Mr", 1, "zip 12345-12399", 0},
                                           {lx::ctxSuffix, "JR", std::string(45, 'J'), 0}});
  const std::string bytes = lxtest::ReadBytes(path);
  // Two records give 32 + 2 × 138 = 308 bytes. The header starts with LXC followed by the format
  // flag 1.
  ASSERT_EQ(bytes.size(), 32u + 2 * 138u);
  EXPECT_EQ(bytes.substr(0, 4), std::string("LXC\x01", 4));
  EXPECT_NE(bytes.find("zip 12345-12399"), std::string::npos) << "comments are stored in clear";
  EXPECT_EQ(bytes.find(forty), std::string::npos) << "sources are scrambled";

  lx::TLxDictReader reader(path);
  const lx::TLxDictHeader header = reader.ReadHeader();
  EXPECT_EQ(header.FormatFlag, 1);
  EXPECT_DOUBLE_EQ(header.SavedAt, 45000.5);
  TLxDictRecord r;
  ASSERT_TRUE(reader.Next(r));
  lx::UnscrambleRecord(r);
  EXPECT_EQ(r.ContextId, lx::ctxPrefix);
  EXPECT_EQ(r.SourceText(), forty);
  EXPECT_EQ(r.TargetText(), "Mr");
  EXPECT_EQ(r.Spec_Case, 1);
  // The entry's last field, 0, is stored as the active flag, and the reader still returns this
  // inactive record.
  EXPECT_EQ(r.Active, 0);
  ASSERT_TRUE(reader.Next(r));
  lx::UnscrambleRecord(r);
  EXPECT_EQ(r.TargetText(), std::string(40, 'J'));  // cut to the field
  EXPECT_FALSE(reader.Next(r));
}

TEST(LxDictTest, WriterZeroFillsEveryField) {
  TempDir dir;
  const std::string path = lxtest::WriteFixtureDictionary(dir, {{lx::ctxUnit, "APT", "APT"}});
  const std::string bytes = lxtest::ReadBytes(path);
  const std::string record = bytes.substr(32, 138);
  // Source and Target are 41 bytes each. After the three letters of APT, the remaining 38 bytes of
  // each must be zero, as must all 41 Comments bytes from offset 88.
  EXPECT_EQ(record.substr(6 + 3, 38), std::string(38, '\0'));   // Source after "APT"
  EXPECT_EQ(record.substr(47 + 3, 38), std::string(38, '\0'));  // Target after "APT"
  EXPECT_EQ(record.substr(88, 41), std::string(41, '\0'));      // empty Comments
  // Header bytes 4 to 7 and 24 to 31 are zero. Bytes 16 to 19 hold the record count as a
  // little-endian 32-bit number, and bytes 20 to 23 hold the CRC-32 of every byte after the
  // header.
  EXPECT_EQ(bytes.substr(4, 4), std::string(4, '\0'));
  EXPECT_EQ(bytes.substr(16, 4), std::string("\x01\0\0\0", 4));  // one record
  EXPECT_EQ(bytes.substr(24, 8), std::string(8, '\0'));
  const std::string records = bytes.substr(32);
  std::uint32_t crc = 0;
  std::memcpy(&crc, bytes.data() + 20, 4);
  EXPECT_EQ(crc, lx::Crc32(reinterpret_cast<const unsigned char*>(records.data()), records.size()));
  // 0xCBF43926 is the standard CRC-32 check value of these nine digits, which pins Crc32 to that
  // variant.
  EXPECT_EQ(lx::Crc32(reinterpret_cast<const unsigned char*>("123456789"), 9), 0xCBF43926u);
}

// Builds a file byte by byte: the fixture's records, then a change.
struct Damage {
  const char* name;
  std::function<void(std::string&)> apply;
  std::uint64_t record;  // of the first fault; 0: the file as a whole
  const char* reason;    // part of the reason
};

// Zeroes header bytes 16 to 23, the record count and the checksum, so the verifier has neither to
// check against. Such a file must still pass as sound.
std::string OldHeader(std::string bytes) {
  std::fill(bytes.begin() + 16, bytes.begin() + 24, '\0');  // as written before the checks
  return bytes;
}

TEST(LxDictTest, VerifyFindsDamageWithTheRecordAndTheReason) {
  TempDir dir;
  const std::vector<lxtest::FixtureEntry> entries = {
      {lx::ctxPrefix, "MR", "MR"},          {lx::ctxPrefix, "MRS", "MRS"},
      {lx::ctxSuffix, "JR", "JR", 1},       {lx::ctxUnit, "APT", "APT"},
      {lx::ctxPrefix, "Mr", "X", 0, "", 0},  // an inactive key may repeat an active one
  };
  const std::string sound = lxtest::ReadBytes(lxtest::WriteFixtureDictionary(dir, entries));
  // Absolute position of an offset inside a record numbered from 1. For example, record 2, offset
  // 130 is 32 + 138 + 130 = 300.
  const auto at = [](std::size_t record, std::size_t offset) {
    return 32 + (record - 1) * 138 + offset;
  };
  // Stores text in a record's Source the way the writer does, scrambled, so the fault lies in what
  // the key says and not in its encoding.
  const auto sourceOf = [&](std::string& b, std::size_t record, std::string text) {
    TLxDictRecord r;
    TLxDictRecord::SetField(r.Source, text);
    lx::ScrambleRecord(r);
    std::memcpy(b.data() + at(record, 6), r.Source, lx::kDictTextField);
  };
  // Cutting 20 bytes leaves record 5 with 118 of its 138 bytes. Cutting 138 bytes removes record 5
  // while the header still counts it. Appended noise forms record 6, whose context id is the first
  // thing refused. Changing the byte at offset 130 of record 2 is caught only by the checksum and
  // is reported against the whole file as record 0.
  const Damage cases[] = {
      {"sound", [](std::string&) {}, 0, ""},
      {"sound, written before the checks", [](std::string& b) { b = OldHeader(b); }, 0, ""},
      {"cut inside a record", [](std::string& b) { b.resize(b.size() - 20); }, 5,
       "the file ends inside it (118 of 138 bytes)"},
      {"cut inside a record, old file",
       [](std::string& b) { b = OldHeader(b.substr(0, b.size() - 20)); }, 5,
       "the file ends inside it"},
      {"cut on a record boundary", [](std::string& b) { b.resize(b.size() - 138); }, 5,
       "missing: the header says 5 records, the file holds 4"},
      {"noise appended",
       [](std::string& b) {
         std::mt19937 rng(3);
         for (int i = 0; i < 20000; ++i) b += static_cast<char>(rng());
       },
       6, "context id"},
      {"a whole record appended", [&](std::string& b) { b += b.substr(at(1, 0), 138); }, 6,
       "the key \"MR\" of context 1001 is the key of record 1 already"},
      {"a record's bytes changed", [&](std::string& b) { b[at(2, 130)] ^= 1; }, 0,
       "the records do not match the checksum in the header"},
      {"unknown context", [&](std::string& b) { b[at(3, 0)] = 0x17; }, 3,
       "context id 1047 is unknown"},
      {"flag neither 0 nor 1", [&](std::string& b) { b[at(2, 5)] = 7; }, 2,
       "active flag is 7, not 0 or 1"},
      {"duplicate key ignoring case", [&](std::string& b) { sourceOf(b, 2, "mr"); }, 2,
       "the key \"mr\" of context 1001 is the key of record 1 already"},
      {"key with a control byte", [&](std::string& b) { sourceOf(b, 4, "A\x1B[2J"); }, 4,
       "the key holds the control byte 27"},
      {"empty key", [&](std::string& b) { sourceOf(b, 1, ""); }, 1, "the key is empty"},
  };
  for (const Damage& c : cases) {
    SCOPED_TRACE(c.name);
    std::string bytes = sound;
    c.apply(bytes);
    // Byte changes of the old-header cases have no checksum to break.
    const std::string path = lxtest::WriteBytes(dir, "d.dct", bytes);
    const lx::TLxDictVerdict verdict = lx::VerifyDictionary(path, 0);
    // An empty reason marks a file that must pass. gtest builds the streamed message only when the
    // check fails.
    if (*c.reason == '\0') {
      EXPECT_TRUE(verdict.Sound()) << lx::DamageMessage(path, verdict.Faults.front());
      EXPECT_NO_THROW(lx::RequireSoundDictionary(path));
      continue;
    }
    ASSERT_FALSE(verdict.Sound());
    EXPECT_EQ(verdict.Faults.front().Record, c.record);
    EXPECT_NE(verdict.Faults.front().Reason.find(c.reason), std::string::npos)
        << verdict.Faults.front().Reason;
    try {
      lx::RequireSoundDictionary(path);
      ADD_FAILURE() << "a damaged file passed";
    } catch (const lx::LxDictDamaged& e) {
      // The message starts with the path and "is damaged:", then "record N: " when the fault lies
      // in a record. A file-wide fault (record 0) has no record part.
      const std::string where =
          c.record ? "record " + std::to_string(c.record) + ": " : std::string();
      EXPECT_EQ(std::string(e.what()).rfind(path + " is damaged: " + where, 0), 0u) << e.what();
    }
    // The override takes the file and still tells the fault.
    EXPECT_FALSE(lx::RequireSoundDictionary(path, lx::TLxDamaged::Allow).Sound());
  }
}

// A file cut at any offset past the header is caught: inside a record by its
// length, on a record boundary by the header's count.
TEST(LxDictTest, EveryCutOfAFileIsCaught) {
  TempDir dir;
  std::vector<lxtest::FixtureEntry> entries;
  for (int i = 0; i < 6; ++i) entries.push_back({lx::ctxFirms, "FIRM" + std::to_string(i), ""});
  const std::string sound = lxtest::ReadBytes(lxtest::WriteFixtureDictionary(dir, entries));
  // Sizes run from the bare 32-byte header to one byte short of the whole file. A cut at exactly
  // 32 bytes leaves a header that counts six records with none present.
  for (std::size_t size = 32; size < sound.size(); ++size) {
    const std::string path = lxtest::WriteBytes(dir, "cut.dct", sound.substr(0, size));
    EXPECT_FALSE(lx::VerifyDictionary(path).Sound()) << "cut to " << size << " bytes";
  }
}

TEST(LxDictTest, ReaderCountsWholeRecordsAndTellsATruncatedFile) {
  TempDir dir;
  const std::string bytes =
      lxtest::ReadBytes(lxtest::WriteFixtureDictionary(dir, {{101, "A", "B"}, {101, "C", "D"}}));
  const struct {
    const char* name;
    std::string bytes;
    std::uint64_t records;
    bool truncated;
  } cases[] = {
      {"whole", bytes, 2, false},
      {"header only", bytes.substr(0, 32), 0, false},
      {"inside the second record", bytes.substr(0, 32 + 138 + 100), 1, true},
      {"inside the first record", bytes.substr(0, 33), 0, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = lxtest::WriteBytes(dir, "d.dct", c.bytes);
    lx::TLxDictReader reader(path);
    TLxDictRecord r;
    while (reader.Next(r)) {
    }
    EXPECT_EQ(reader.RecordsRead(), c.records);
    EXPECT_EQ(reader.Truncated(), c.truncated);
    // TrailingBytes is what follows the last whole record. That is 100 bytes for the cut inside
    // the second record and 1 byte for the cut one byte into the first.
    EXPECT_EQ(reader.TrailingBytes(), (c.bytes.size() - 32) % 138);
  }
  EXPECT_EQ(lx::TruncatedMessage("d.dct", 1), "d.dct is truncated: 1 whole record read");
}

// Records are read in blocks of 512: counts around and across a block's end,
// whole or with a partial record after them, come out as one by one.
TEST(LxDictTest, ReaderGivesEveryRecordAcrossBlocks) {
  TempDir dir;
  for (const int count : {511, 512, 513, 1100}) {
    std::vector<lxtest::FixtureEntry> entries;
    for (int i = 0; i < count; ++i) entries.push_back({101, "K" + std::to_string(i), "T"});
    const std::string whole = lxtest::ReadBytes(lxtest::WriteFixtureDictionary(dir, entries));
    for (const bool partial : {false, true}) {
      SCOPED_TRACE(std::to_string(count) + (partial ? " and a partial record" : ""));
      const std::string path =
          lxtest::WriteBytes(dir, "d.dct", partial ? whole + std::string(50, 'x') : whole);
      // reader decodes records through Next, while raw hands out each record's undecoded bytes
      // through NextBytes. DecodeRecord must turn those bytes into the same record. The counts 511
      // to 513 sit around a block's end, and 1100 spans three blocks.
      lx::TLxDictReader reader(path), raw(path);
      TLxDictRecord r, fromBytes;
      int seen = 0;
      while (reader.Next(r)) {
        const unsigned char* bytes = raw.NextBytes();
        ASSERT_NE(bytes, nullptr);
        // NextBytes returns a bare pointer, so it is cast to the record-sized array that
        // DecodeRecord takes.
        lx::DecodeRecord(*reinterpret_cast<const unsigned char(*)[lx::kDictRecordSize]>(bytes),
                         fromBytes);
        lx::UnscrambleRecord(r);
        lx::UnscrambleRecord(fromBytes);
        ASSERT_EQ(r.SourceText(), "K" + std::to_string(seen));
        ASSERT_EQ(fromBytes.SourceText(), r.SourceText());
        ++seen;
      }
      // After the last whole record, raw returns null even when 50 stray bytes follow it.
      EXPECT_EQ(raw.NextBytes(), nullptr);
      EXPECT_EQ(seen, count);
      EXPECT_EQ(reader.RecordsRead(), static_cast<std::uint64_t>(count));
      EXPECT_EQ(reader.Truncated(), partial);
      EXPECT_EQ(raw.Truncated(), partial);
    }
  }
}

// Pads start with zeros up to size bytes, giving header images of a chosen length.
std::string HeaderBytes(std::string start, std::size_t size) {
  start.resize(size, '\0');
  return start;
}

TEST(LxDictTest, CheckDictionaryAcceptsBothHeaderLayouts) {
  TempDir dir;
  // The second layout is told by ZEB at bytes 47 to 49, which a 64-byte image holds and a 48-byte
  // one does not. It yields format flag 0.
  std::string zeb = HeaderBytes("", 64);
  zeb.replace(47, 3, "ZEB");
  const struct {
    const char* name;
    std::string bytes;
    int flag;  // -1: not a dictionary
  } cases[] = {
      {"current", HeaderBytes("LXC\x01", 32), 1},
      {"flag zero", HeaderBytes(std::string("LXC\0", 4), 32), 0},
      {"second layout", zeb, 0},
      {"zeros without ZEB", HeaderBytes("", 64), -1},
      {"zeros too short for ZEB", HeaderBytes("", 48), -1},
      {"wrong magic", HeaderBytes("LXD\x01", 32), -1},
      {"two bytes", "LX", -1},
      {"empty", "", -1},
      // Shorter than a header: no empty dictionary, whatever it starts with.
      {"magic and flag only", "LXC\x01", -1},
      {"one byte short of a header", HeaderBytes("LXC\x01", 31), -1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = lxtest::WriteBytes(dir, "h.dct", c.bytes);
    // Rejected images must throw with exactly this message. Images shorter than a 32-byte header
    // must also be refused by the reader's constructor with the same message.
    if (c.flag >= 0) {
      EXPECT_EQ(lx::CheckDictionary(path), c.flag);
      continue;
    }
    const std::string expected = path + " is not a valid dictionary";
    try {
      lx::CheckDictionary(path);
      ADD_FAILURE() << "accepted";
    } catch (const LxError& e) {
      EXPECT_EQ(std::string(e.what()), expected);
    }
    if (c.bytes.size() >= 32) continue;
    try {
      lx::TLxDictReader reader(path);
      ADD_FAILURE() << "the reader took it";
    } catch (const LxError& e) {
      EXPECT_EQ(std::string(e.what()), expected);
    }
  }
}

TEST(LxDictTest, MissingFileNamesTheFileAndTheReason) {
  TempDir dir;
  const std::string path = dir.File("absent.dct");
  try {
    lx::CheckDictionary(path);
    FAIL();
  } catch (const LxError& e) {
    // The message carries the path and the system's error text.
    const std::string msg = e.what();
    EXPECT_NE(msg.find(path), std::string::npos) << msg;
    EXPECT_NE(msg.find("No such file"), std::string::npos) << msg;
  }
}

TEST(LxDictTest, FailedWriteLeavesTheOldFile) {
  TempDir dir;
  const std::string path = lxtest::WriteFixtureDictionary(dir, {{101, "A", "B"}});
  const std::string before = lxtest::ReadBytes(path);
  // The target folder does not exist, so the write throws, and the dictionary already written
  // elsewhere stays byte for byte the same.
  EXPECT_THROW(lx::WriteDictionary(dir.File("no/such/folder/x.dct"), {}, 1), LxError);
  EXPECT_EQ(lxtest::ReadBytes(path), before);
}

TEST(LxDictTest, DayCountsFormatAsCalendarDates) {
  // Day 25569 is 1970-01-01, so DayCountFromUnix adds seconds / 86400 to it, and 86400 seconds
  // gives 25570. A fraction is the time of day, with .5 printing as 12:00:00, and a whole day
  // prints the date alone. Day 2 prints as 1900-01-01. The range ends at -693593 (0001-01-01) and
  // 2958465.5, and anything past those, or NaN, prints "invalid date".
  EXPECT_EQ(lx::FormatDayCount(25569.0), "1970-01-01");
  EXPECT_EQ(lx::FormatDayCount(lx::DayCountFromUnix(1700000000)), "2023-11-14 22:13:20");
  EXPECT_EQ(lx::FormatDayCount(2.0), "1900-01-01");
  EXPECT_EQ(lx::FormatDayCount(-693593.0), "0001-01-01");
  EXPECT_EQ(lx::FormatDayCount(2958465.5), "9999-12-31 12:00:00");
  EXPECT_DOUBLE_EQ(lx::DayCountFromUnix(86400), 25570.0);
  // A damaged header's date: beyond the calendar, never converted.
  for (double bad : {1e300, -1e300, 2958466.0, -693594.0, std::nan("")})
    EXPECT_EQ(lx::FormatDayCount(bad), "invalid date") << bad;
}

}  // namespace
