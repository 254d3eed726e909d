// The dictionary file: a 32-byte header, then fixed 138-byte records, each
// mapping a Source text to a Target text inside a numbered context.
//
// Layout (little-endian, packed): header "LXC", format flag, 4 zero bytes,
// the save moment as a day-count double at offset 8, the number of records
// (uint32) at offset 16 and the CRC-32 of the record bytes as stored (uint32)
// at offset 20, 8 zero bytes. Older files have zeros for count and checksum;
// readers that know nothing of them ignore them. A second,
// read-only header layout has three zero bytes and "ZEB" at offset 47 (format
// flag 0). Records: ContextId (int32), Spec_Case, Active, Source[41],
// Target[41], Comments[41], Date_Upd (double), Hidden. Source and Target are
// stored scrambled; Comments in clear. The file ends after the last whole
// record; a trailing partial record is ignored, but the reader tells about it
// so that programs can warn that the file is truncated.
//
// Errors: a file that is not a dictionary (including one shorter than its
// header) throws LxError("<path> is not a valid dictionary"); a file that
// cannot be opened, read or written throws LxError naming the file and the
// system's reason.
#pragma once

#include <cstdint>
#include <cstdio>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "LxFile.h"
#include "LxTypes.h"

namespace lx {

inline constexpr std::size_t kDictHeaderSize = 32;
inline constexpr std::size_t kDictRecordSize = 138;
inline constexpr std::size_t kDictTextField = 41;  // 40 characters and a terminator
inline constexpr std::size_t kDictMaxText = kDictTextField - 1;
inline constexpr std::uint8_t kCurrentFormatFlag = 1;

struct TLxDictRecord {
  std::int32_t ContextId = 0;
  std::uint8_t Spec_Case = 0;
  std::uint8_t Active = 0;
  char Source[kDictTextField] = {};
  char Target[kDictTextField] = {};
  char Comments[kDictTextField] = {};
  double Date_Upd = 0;
  std::uint8_t Hidden = 0;

  // A field's text: up to its first zero byte.
  static std::string_view FieldText(const char (&field)[kDictTextField]);
  // Stores at most 40 characters, zero-terminated, the rest of the field zero.
  static void SetField(char (&field)[kDictTextField], std::string_view text);

  std::string_view SourceText() const { return FieldText(Source); }
  std::string_view TargetText() const { return FieldText(Target); }
  std::string_view CommentsText() const { return FieldText(Comments); }
};

void EncodeRecord(const TLxDictRecord& record, unsigned char (&bytes)[kDictRecordSize]);
void DecodeRecord(const unsigned char (&bytes)[kDictRecordSize], TLxDictRecord& record);
// The context of a record as stored, and whether it is active, without
// decoding the rest.
std::int32_t StoredContextId(const unsigned char* bytes);
inline bool StoredActive(const unsigned char* bytes) {
  return bytes[5] != 0;
}

// Rotates the 8 bits of c right by r mod 8 (left when negative).
unsigned char Rotate(unsigned char c, int r);
// Scrambles (encode) or unscrambles (decode) text in place; its length never
// changes and no non-zero byte becomes zero.
void TransformText(char* text, std::size_t length, std::string_view key, bool encode);
void ScrambleRecord(TLxDictRecord& record);
void UnscrambleRecord(TLxDictRecord& record);

// Checks the header of the file at path; returns its format flag (0 for the
// second layout).
std::uint8_t CheckDictionary(const std::string& path);

struct TLxDictHeader {
  std::uint8_t FormatFlag = 0;
  double SavedAt = 0;  // day count; 0 for the second layout
  // The record count and checksum, when the file was written with them.
  bool HasChecks = false;
  std::uint32_t RecordCount = 0;
  std::uint32_t Checksum = 0;
};

// CRC-32 (the common polynomial, as zip and PNG use) of bytes, continuing crc.
std::uint32_t Crc32(const unsigned char* bytes, std::size_t size, std::uint32_t crc = 0);

// Reads the records of a dictionary file in file order, from offset 32 until
// fewer than 138 bytes remain. The file is open while the reader lives. A file
// shorter than the header is refused at construction.
class TLxDictReader {
 public:
  explicit TLxDictReader(const std::string& path);
  TLxDictReader(const TLxDictReader&) = delete;
  TLxDictReader& operator=(const TLxDictReader&) = delete;

  // The next record as stored (still scrambled); false at the end.
  bool Next(TLxDictRecord& record);
  // The next record's 138 bytes as stored, valid until the next call; null at
  // the end. Lets a caller skip records it has no use for without decoding.
  const unsigned char* NextBytes();
  // Header of the file; checks it like CheckDictionary unless checkMagic is
  // false (the editor's model reads the records whatever the header says).
  TLxDictHeader ReadHeader(bool checkMagic = true);
  // Bytes after the last whole record (a partial record).
  std::uint64_t TrailingBytes();

  // Whole records Next has returned since the records were last reached.
  std::uint64_t RecordsRead() const { return records_read_; }
  // True once Next has met a partial record at the end of the file.
  bool Truncated() const { return truncated_; }

 private:
  std::string path_;
  FilePtr file_;
  // Records are read in blocks of whole records, straight into this buffer.
  std::unique_ptr<unsigned char[]> block_;
  std::size_t block_used_ = 0;   // bytes of whole records in the block
  std::size_t block_pos_ = 0;    // offset of the next record in the block
  std::size_t block_extra_ = 0;  // bytes of a partial record after them
  bool at_end_ = false;          // the last block has been read
  bool read_failed_ = false;     // reported once the records before it are used
  int read_errno_ = 0;
  bool at_records_ = false;
  bool truncated_ = false;
  std::uint64_t records_read_ = 0;
  void SeekRecords();
  bool FillBlock();
};

// The warning for a file that ends inside a record: "<path> is truncated:
// <n> whole records read".
std::string TruncatedMessage(const std::string& path, std::uint64_t records);

// ---- verifying a file before use ----------------------------------------------------
//
// A dictionary that was cut, overwritten or appended to still reads: the
// records before the damage load, and noise reads as records of contexts no
// lookup knows. Programs verify a file before they use it and refuse a damaged
// one with the reason and the record. A file is damaged when
//   - it ends inside a record;
//   - its header holds a record count and checksum (bytes 16 to 23, written
//     since these checks exist; zero in older files, which are then verified
//     without them) and the records do not match them;
//   - a record has a flag other than 0 or 1 or a context id the engine does
//     not know (a text filling its field without terminator is no fault: the
//     readers take its 41 characters);
//   - an active record's key is empty or holds a control byte, which no word
//     of an input can match;
//   - an active key comes twice in one context (ignoring case, as the
//     look-ups compare): the look-ups would keep the first silently.
// Keys need not come in order: the look-ups sort what they load.

// One fault: the record it is in (1-based, in file order; 0 for the file as a
// whole) and the reason.
struct TLxDictFault {
  std::uint64_t Record = 0;
  std::string Reason;
  // The record is whole but its key is faulty (empty, a control byte, a
  // duplicate): the editor loads such a file so that the user can mend it.
  bool InKey = false;
};

struct TLxDictVerdict {
  std::vector<TLxDictFault> Faults;  // in file order, at most the number asked for
  std::uint64_t Records = 0;         // whole records in the file
  bool HasChecks = false;            // the header holds a record count and checksum
  bool Sound() const { return Faults.empty(); }
};

// Reads the whole file and reports its faults, at most maxFaults of them (0:
// all). Throws like TLxDictReader when the file is no dictionary or cannot be
// read.
TLxDictVerdict VerifyDictionary(const std::string& path, std::size_t maxFaults = 1);

// The same, whatever the header's first bytes say (the records alone, and the
// count and checksum when the header holds them): for the editor's model,
// whose window checks the header before it loads.
TLxDictVerdict VerifyRecords(const std::string& path, std::size_t maxFaults = 1);

// "<path> is damaged: record <n>: <reason>" (no record for the whole file).
std::string DamageMessage(const std::string& path, const TLxDictFault& fault);

// A damaged dictionary refused; what() is DamageMessage of the first fault.
class LxDictDamaged : public LxError {
 public:
  LxDictDamaged(const std::string& path, TLxDictFault fault);
  const TLxDictFault& Fault() const { return fault_; }

 private:
  TLxDictFault fault_;
};

// Whether a program takes a damaged dictionary: refuse it, or (for rescue
// work, on the user's explicit request) take the records it holds.
enum class TLxDamaged { Refuse, Allow };

// The gate before a program loads a dictionary: throws LxDictDamaged for a
// damaged file unless policy is Allow; the verdict then tells the faults so
// that the program can warn.
TLxDictVerdict RequireSoundDictionary(const std::string& path,
                                      TLxDamaged policy = TLxDamaged::Refuse);

// Writes a dictionary file: the header with formatFlag, savedAt, the record
// count and the checksum of the records, then every record zero-filled and
// scrambled. The records are given in clear. The file
// is written through TLxFileWriter: a failure leaves an existing file
// untouched, and the new file is on disk when the call returns.
void WriteDictionary(const std::string& path, std::span<const TLxDictRecord> records,
                     double savedAt, std::uint8_t formatFlag = kCurrentFormatFlag);

// Day counts: days since 30 December 1899, the fraction being the time of day.
double DayCountFromUnix(std::int64_t seconds);  // seconds taken as wall-clock time
double DayCountNow();                           // local time
// "YYYY-MM-DD HH:MM:SS", or "YYYY-MM-DD" when the fraction is zero;
// "invalid date" outside the years 1 to 9999 or when not a number.
std::string FormatDayCount(double dayCount);

}  // namespace lx
