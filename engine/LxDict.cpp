/*
 * Reads, checks and writes the dictionary file: a header holding a format flag, a save time, a
 * record count and a CRC-32 of the records, then fixed-size records whose Source and Target bytes
 * are each stored rotated. TLxDictReader seeks to the records lazily and hands them out of a block
 * buffer. Verify walks them once, checking each record, duplicate keys within a context, a partial
 * tail, and the header's count and checksum. WriteDictionary builds the body first so that the
 * header can carry both values, and day counts are converted from clock time and formatted as
 * dates.
 */
#include "LxDict.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <ctime>
#include <unordered_map>

#include "LxConst.h"
#include "LxUtils.h"

namespace lx {

namespace {

// Records come in blocks of this many, read straight into the reader's buffer.
constexpr std::size_t kBlockBytes = 512 * kDictRecordSize;
// Where the header keeps the record count and the checksum of the records.
constexpr std::size_t kCountOffset = 16;
constexpr std::size_t kChecksumOffset = 20;
constexpr double kUnixEpochDayCount = 25569.0;  // 1 January 1970
constexpr double kFirstDayCount = -693593.0;    // 1 January 0001
constexpr double kLastDayCount = 2958466.0;     // 1 January 10000

// Stores value in little-endian byte order whatever the host's order; memcpy keeps the copy free
// of aliasing and alignment rules.
template <typename T>
void PutLE(unsigned char* p, T value) {
  unsigned char raw[sizeof(T)];
  std::memcpy(raw, &value, sizeof(T));
  if constexpr (std::endian::native == std::endian::big) std::reverse(raw, raw + sizeof(T));
  std::memcpy(p, raw, sizeof(T));
}

// Inverse of PutLE: the bytes at p read as a little-endian T.
template <typename T>
T GetLE(const unsigned char* p) {
  unsigned char raw[sizeof(T)];
  std::memcpy(raw, p, sizeof(T));
  if constexpr (std::endian::native == std::endian::big) std::reverse(raw, raw + sizeof(T));
  T value;
  std::memcpy(&value, raw, sizeof(T));
  return value;
}

// The right rotation TransformText gives each position of a field with the
// fixed key, worked out once, so that a field costs one rotation per byte.
constexpr std::array<std::uint8_t, kDictTextField> FieldShifts(bool encode) {
  static_assert(!kScrambleKey.empty());
  int sum = 0;
  for (char k : kScrambleKey) sum += static_cast<unsigned char>(k);
  const int d = encode ? -1 : 1;
  std::array<std::uint8_t, kDictTextField> shifts{};
  // Each shift is the rotation TransformText gives position p, taken mod 8 into 0..7 so that a
  // left rotation becomes a right one: an encode rotation of -3 at an even position is stored as
  // 5, and rotr by 5 equals rotating left by 3.
  for (std::size_t p = 1; p <= kDictTextField; ++p) {
    const int a = static_cast<unsigned char>(kScrambleKey[(p - 1) % kScrambleKey.size()]) + sum;
    const int s = ((p % 2 == 1) ? -d * a : d * a) % 8;
    shifts[p - 1] = static_cast<std::uint8_t>(s < 0 ? s + 8 : s);
  }
  return shifts;
}
constexpr std::array<std::uint8_t, kDictTextField> kEncodeShifts = FieldShifts(true);
constexpr std::array<std::uint8_t, kDictTextField> kDecodeShifts = FieldShifts(false);

// Up to the first zero byte, which no rotation makes or removes.
void TransformField(char (&field)[kDictTextField], bool encode) {
  const std::array<std::uint8_t, kDictTextField>& shifts = encode ? kEncodeShifts : kDecodeShifts;
  for (std::size_t i = 0; i < kDictTextField; ++i) {
    const auto c = static_cast<unsigned char>(field[i]);
    if (c == 0) break;
    field[i] = static_cast<char>(std::rotr(c, shifts[i]));
  }
}

// Puts the path where kMsgNotADictionary holds %s and throws the result as LxError.
[[noreturn]] void ThrowNotADictionary(const std::string& path) {
  std::string msg(kMsgNotADictionary);
  msg.replace(msg.find("%s"), 2, path);
  throw LxError(msg);
}

// Reads up to n bytes at offset; returns how many came.
std::size_t ReadAt(std::FILE* f, long offset, unsigned char* out, std::size_t n) {
  if (std::fseek(f, offset, SEEK_SET) != 0) return 0;
  return std::fread(out, 1, n, f);
}

// The size of an open file, or -1 when it cannot be told.
long FileSize(std::FILE* f) {
  if (std::fseek(f, 0, SEEK_END) != 0) return -1;
  return std::ftell(f);
}

// Returns the format flag, byte 3 after "LXC". A file that opens with three zero bytes is taken
// only when bytes 47 to 49 read ZEB, and it reports flag 0; any other start, or a read that comes
// short, throws. When the size cannot be told, the size test is skipped and the reads decide.
std::uint8_t CheckHeader(std::FILE* f, const std::string& path) {
  // A file shorter than the header would read as an empty dictionary.
  const long size = FileSize(f);
  if (size >= 0 && size < static_cast<long>(kDictHeaderSize)) ThrowNotADictionary(path);
  unsigned char magic[3] = {};
  if (ReadAt(f, 0, magic, 3) != 3) ThrowNotADictionary(path);
  if (magic[0] == 0 && magic[1] == 0 && magic[2] == 0) {
    unsigned char zeb[3] = {};
    if (ReadAt(f, 47, zeb, 3) != 3 || std::memcmp(zeb, "ZEB", 3) != 0) ThrowNotADictionary(path);
    return 0;
  }
  if (std::memcmp(magic, "LXC", 3) != 0) ThrowNotADictionary(path);
  unsigned char flag = 0;
  // A 3-byte "LXC" file has no flag byte: it is no dictionary either.
  if (ReadAt(f, 3, &flag, 1) != 1) ThrowNotADictionary(path);
  return flag;
}

}  // namespace

// The text up to the first zero byte, or all kDictTextField bytes when the field holds no zero.
std::string_view TLxDictRecord::FieldText(const char (&field)[kDictTextField]) {
  return {field, strnlen(field, kDictTextField)};
}

// Zero-fills the whole field before copying, so no bytes of an earlier text stay behind; text
// longer than kDictMaxText is cut.
void TLxDictRecord::SetField(char (&field)[kDictTextField], std::string_view text) {
  std::memset(field, 0, kDictTextField);
  std::memcpy(field, text.data(), std::min(text.size(), kDictMaxText));
}

// Stored layout: the context id as four little-endian bytes at 0, Spec_Case and Active at 4 and 5,
// Source, Target and Comments at 6, 47 and 88, the update day count as a little-endian double at
// 129, and Hidden at 137. Fields are copied as they are, scrambled or not.
void EncodeRecord(const TLxDictRecord& r, unsigned char (&b)[kDictRecordSize]) {
  PutLE<std::int32_t>(b, r.ContextId);
  b[4] = r.Spec_Case;
  b[5] = r.Active;
  std::memcpy(b + 6, r.Source, kDictTextField);
  std::memcpy(b + 47, r.Target, kDictTextField);
  std::memcpy(b + 88, r.Comments, kDictTextField);
  PutLE<double>(b + 129, r.Date_Upd);
  b[137] = r.Hidden;
}

// The context id of a stored record, read without decoding the rest of it.
std::int32_t StoredContextId(const unsigned char* bytes) {
  return GetLE<std::int32_t>(bytes);
}

// Mirror of EncodeRecord; Source and Target stay scrambled until UnscrambleRecord runs.
void DecodeRecord(const unsigned char (&b)[kDictRecordSize], TLxDictRecord& r) {
  r.ContextId = GetLE<std::int32_t>(b);
  r.Spec_Case = b[4];
  r.Active = b[5];
  std::memcpy(r.Source, b + 6, kDictTextField);
  std::memcpy(r.Target, b + 47, kDictTextField);
  std::memcpy(r.Comments, b + 88, kDictTextField);
  r.Date_Upd = GetLE<double>(b + 129);
  r.Hidden = b[137];
}

// Rotates right by r mod 8 for positive r and left for negative r: Rotate(0x81, 1) is 0xC0 and
// Rotate(0x81, -1) is 0x03.
unsigned char Rotate(unsigned char c, int r) {
  const int s = r % 8;
  if (s > 0) return static_cast<unsigned char>((c >> s) | (c << (8 - s)));
  if (s < 0) return static_cast<unsigned char>((c << -s) | (c >> (8 + s)));
  return c;
}

// Odd positions rotate by -d times a and even ones by d times a, where a is the key byte for that
// position plus the sum of all key bytes; the key repeats, and an empty key uses the position
// itself with a sum of 0. Decoding flips d, so each byte rotates back by the same amount.
void TransformText(char* text, std::size_t length, std::string_view key, bool encode) {
  int sum = 0;
  for (char k : key) sum += static_cast<unsigned char>(k);
  const int d = encode ? -1 : 1;
  std::size_t k = 0;
  for (std::size_t p = 1; p <= length; ++p) {
    const int kc = key.empty() ? static_cast<int>(p) : static_cast<unsigned char>(key[k]);
    const int a = kc + sum;
    const int r = (p % 2 == 1) ? -d * a : d * a;
    text[p - 1] = static_cast<char>(Rotate(static_cast<unsigned char>(text[p - 1]), r));
    if (!key.empty()) k = (k + 1) % key.size();
  }
}

// Only Source and Target are scrambled; Comments is stored as written.
void ScrambleRecord(TLxDictRecord& record) {
  TransformField(record.Source, true);
  TransformField(record.Target, true);
}

void UnscrambleRecord(TLxDictRecord& record) {
  TransformField(record.Source, false);
  TransformField(record.Target, false);
}

// Opens path and checks only its header; returns the format flag or throws.
std::uint8_t CheckDictionary(const std::string& path) {
  FilePtr f = OpenForReading(path);
  return CheckHeader(f.get(), path);
}

// Rejects a file shorter than the header at once; when the size cannot be told, later reads
// decide.
TLxDictReader::TLxDictReader(const std::string& path) : path_(path), file_(OpenForReading(path)) {
  const long size = FileSize(file_.get());
  if (size >= 0 && size < static_cast<long>(kDictHeaderSize)) ThrowNotADictionary(path_);
}

// Moves to the first record and resets every count, so a pass starts over after ReadHeader or
// TrailingBytes has moved the file. The block buffer is made once, left uninitialised because each
// fill overwrites what is read.
void TLxDictReader::SeekRecords() {
  if (std::fseek(file_.get(), static_cast<long>(kDictHeaderSize), SEEK_SET) != 0)
    ThrowFileError("read", path_);
  if (!block_) block_ = std::make_unique_for_overwrite<unsigned char[]>(kBlockBytes);
  block_used_ = block_pos_ = block_extra_ = 0;
  at_end_ = read_failed_ = false;
  at_records_ = true;
  truncated_ = false;
  records_read_ = 0;
}

// With checkMagic false the flag byte is read without testing the file's start. The other header
// values come only from a file opening with LXC, and HasChecks is false when count and checksum
// are both zero. Clearing at_records_ makes the next NextBytes seek back to the records.
TLxDictHeader TLxDictReader::ReadHeader(bool checkMagic) {
  TLxDictHeader h;
  unsigned char raw[kDictHeaderSize] = {};
  if (checkMagic)
    h.FormatFlag = CheckHeader(file_.get(), path_);
  else if (ReadAt(file_.get(), 3, raw, 1) == 1)
    h.FormatFlag = raw[0];
  if (ReadAt(file_.get(), 0, raw, kDictHeaderSize) == kDictHeaderSize &&
      std::memcmp(raw, "LXC", 3) == 0) {
    h.SavedAt = GetLE<double>(raw + 8);
    h.RecordCount = GetLE<std::uint32_t>(raw + kCountOffset);
    h.Checksum = GetLE<std::uint32_t>(raw + kChecksumOffset);
    h.HasChecks = h.RecordCount != 0 || h.Checksum != 0;
  }
  at_records_ = false;
  return h;
}

// Keeps only whole records: when 3 records and 20 more bytes arrive, block_used_ covers the 3 and
// block_extra_ is 20. errno is saved from the short read so that a later throw reports that error.
bool TLxDictReader::FillBlock() {
  if (at_end_) return false;
  const std::size_t got = std::fread(block_.get(), 1, kBlockBytes, file_.get());
  // A short block is the last one: fread stops short only at the end or on an error.
  if (got < kBlockBytes) {
    at_end_ = true;
    read_failed_ = std::ferror(file_.get()) != 0;
    read_errno_ = errno;
  }
  block_used_ = got - got % kDictRecordSize;
  block_extra_ = got % kDictRecordSize;
  block_pos_ = 0;
  return block_used_ > 0;
}

// The next record's bytes inside the block buffer, or nullptr at the end, with truncated_ set when
// a partial record ended the file. The bytes last only until a later call refills the buffer.
const unsigned char* TLxDictReader::NextBytes() {
  if (!at_records_) SeekRecords();
  if (block_pos_ == block_used_ && !FillBlock()) {
    // As when records came one at a time, those before a failed read come first.
    if (read_failed_) {
      errno = read_errno_;
      ThrowFileError("read", path_);
    }
    if (block_extra_ > 0) truncated_ = true;
    return nullptr;
  }
  const unsigned char* bytes = block_.get() + block_pos_;
  block_pos_ += kDictRecordSize;
  ++records_read_;
  return bytes;
}

bool TLxDictReader::Next(TLxDictRecord& record) {
  const unsigned char* bytes = NextBytes();
  if (!bytes) return false;
  DecodeRecord(*reinterpret_cast<const unsigned char(*)[kDictRecordSize]>(bytes), record);
  return true;
}

std::string TruncatedMessage(const std::string& path, std::uint64_t records) {
  return path + " is truncated: " + std::to_string(records) + " whole record" +
         (records == 1 ? "" : "s") + " read";
}

// The bytes of a partial record at the end: the header plus two records and 20 bytes gives 20, and
// a file shorter than the header gives 0. Because the file moves, the next NextBytes starts again
// from the first record.
std::uint64_t TLxDictReader::TrailingBytes() {
  if (std::fseek(file_.get(), 0, SEEK_END) != 0) ThrowFileError("read", path_);
  const long size = std::ftell(file_.get());
  at_records_ = false;
  if (size < static_cast<long>(kDictHeaderSize)) return 0;
  return static_cast<std::uint64_t>(size - kDictHeaderSize) % kDictRecordSize;
}

namespace {

// kCrcTable[i] is byte i run through eight shift-and-xor steps, so Crc32 needs one table lookup
// per byte.
constexpr std::array<std::uint32_t, 256> kCrcTable = [] {
  std::array<std::uint32_t, 256> table{};
  for (std::uint32_t i = 0; i < 256; ++i) {
    std::uint32_t c = i;
    for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
    table[i] = c;
  }
  return table;
}();

bool IsFlag(std::uint8_t b) {
  return b <= 1;
}

// Context 9999 has no named row but is still a valid stored id.
bool KnownContext(std::int32_t id) {
  return FindContext(id) != nullptr || id == ctxProvinces;
}

// The first fault of one record as stored, or an empty reason; inKey tells
// a fault of the active key from one of the record's structure.
std::string RecordFault(const unsigned char* bytes, TLxDictRecord& record, bool& inKey) {
  // Checks run in this order: the context id, the three flag bytes, then the key of an active
  // record only. Checking the key decodes and unscrambles into record, which the caller reads
  // afterwards.
  inKey = false;
  const std::int32_t context = StoredContextId(bytes);
  if (!KnownContext(context)) return "context id " + std::to_string(context) + " is unknown";
  for (auto [offset, name] : {std::pair{4, "exception"}, {5, "active"}, {137, "hidden"}})
    if (!IsFlag(bytes[offset]))
      return std::string(name) + " flag is " + std::to_string(bytes[offset]) + ", not 0 or 1";
  if (!StoredActive(bytes)) return {};
  DecodeRecord(*reinterpret_cast<const unsigned char(*)[kDictRecordSize]>(bytes), record);
  UnscrambleRecord(record);
  const std::string_view key = record.SourceText();
  inKey = true;
  if (key.empty()) return "the key is empty";
  // Any byte below 0x20, or 0x7F, is refused; bytes above 0x7F pass.
  for (const char c : key) {
    const auto b = static_cast<unsigned char>(c);
    if (b < 0x20 || b == 0x7F) return "the key holds the control byte " + std::to_string(b);
  }
  return {};
}

}  // namespace

// The inversions at both ends let calls chain: passing the result for earlier bytes as crc gives
// the CRC of all the bytes together. That is why Verify's per-record sums match the single one
// WriteDictionary takes over the whole body.
std::uint32_t Crc32(const unsigned char* bytes, std::size_t size, std::uint32_t crc) {
  crc = ~crc;
  for (std::size_t i = 0; i < size; ++i) crc = kCrcTable[(crc ^ bytes[i]) & 0xFF] ^ (crc >> 8);
  return ~crc;
}

namespace {

TLxDictVerdict Verify(const std::string& path, std::size_t maxFaults, bool checkMagic) {
  TLxDictVerdict verdict;
  TLxDictReader reader(path);
  const TLxDictHeader header = reader.ReadHeader(checkMagic);
  verdict.HasChecks = header.HasChecks;
  const auto full = [&] { return maxFaults != 0 && verdict.Faults.size() >= maxFaults; };
  const auto fault = [&](std::uint64_t record, std::string reason, bool inKey = false) {
    verdict.Faults.push_back({record, std::move(reason), inKey});
  };
  // Per context, the folded active keys and the record each came from.
  std::unordered_map<std::string, std::uint64_t> keys;
  std::uint32_t crc = 0;
  TLxDictRecord record;
  while (const unsigned char* bytes = reader.NextBytes()) {
    const std::uint64_t number = reader.RecordsRead();
    crc = Crc32(bytes, kDictRecordSize, crc);
    if (full()) continue;  // counted and summed still, for the count below
    bool inKey = false;
    if (std::string reason = RecordFault(bytes, record, inKey); !reason.empty()) {
      fault(number, std::move(reason), inKey);
      continue;
    }
    if (!StoredActive(bytes)) continue;
    // The map key is the four stored context bytes followed by the Source as UpCase folds it, so
    // keys clash only within one context. The map keeps the first record's number so that the
    // fault can name it.
    std::string folded(4 + record.SourceText().size(), '\0');
    std::memcpy(folded.data(), bytes, 4);
    std::transform(record.SourceText().begin(), record.SourceText().end(), folded.begin() + 4,
                   UpCase);
    const auto [it, fresh] = keys.emplace(std::move(folded), number);
    if (!fresh)
      fault(number,
            "the key \"" + std::string(record.SourceText()) + "\" of context " +
                std::to_string(record.ContextId) + " is the key of record " +
                std::to_string(it->second) + " already",
            true);
  }
  verdict.Records = reader.RecordsRead();
  const auto trailing = reader.TrailingBytes();
  if (!full() && trailing > 0)
    fault(verdict.Records + 1, "the file ends inside it (" + std::to_string(trailing) + " of " +
                                   std::to_string(kDictRecordSize) + " bytes)");
  // The checksum is compared only when the counts agree; its fault has record 0, which
  // DamageMessage reports without a record number.
  if (!full() && header.HasChecks && header.RecordCount != verdict.Records) {
    // Too few records names the one that would come next; too many names the first one past the
    // header's count.
    if (header.RecordCount > verdict.Records)
      fault(verdict.Records + 1, "missing: the header says " + std::to_string(header.RecordCount) +
                                     " records, the file holds " + std::to_string(verdict.Records));
    else
      fault(std::uint64_t{header.RecordCount} + 1,
            "beyond the " + std::to_string(header.RecordCount) + " records the header says");
  } else if (!full() && header.HasChecks && header.Checksum != crc) {
    fault(0, "the records do not match the checksum in the header");
  }
  return verdict;
}

}  // namespace

// Also tests the start of the file, throwing when it is no dictionary.
TLxDictVerdict VerifyDictionary(const std::string& path, std::size_t maxFaults) {
  return Verify(path, maxFaults, true);
}

// Skips the start-of-file test and takes byte 3 as the format flag.
TLxDictVerdict VerifyRecords(const std::string& path, std::size_t maxFaults) {
  return Verify(path, maxFaults, false);
}

std::string DamageMessage(const std::string& path, const TLxDictFault& fault) {
  std::string msg = path + " is damaged: ";
  if (fault.Record != 0) msg += "record " + std::to_string(fault.Record) + ": ";
  return msg + fault.Reason;
}

LxDictDamaged::LxDictDamaged(const std::string& path, TLxDictFault fault)
    : LxError(DamageMessage(path, fault)), fault_(std::move(fault)) {}

// Stops gathering at the first fault, though the whole file is still read. Refuse throws that
// fault; any other policy returns the verdict for the caller to judge.
TLxDictVerdict RequireSoundDictionary(const std::string& path, TLxDamaged policy) {
  TLxDictVerdict verdict = VerifyDictionary(path, 1);
  if (!verdict.Sound() && policy == TLxDamaged::Refuse)
    throw LxDictDamaged(path, verdict.Faults.front());
  return verdict;
}

void WriteDictionary(const std::string& path, std::span<const TLxDictRecord> records,
                     double savedAt, std::uint8_t formatFlag) {
  // The header stores the count in 32 bits, so a larger set is refused before anything is written.
  if (records.size() > UINT32_MAX)
    throw LxError("Cannot write file \"" + path + "\": too many records");
  // The records first, so that the header can carry their count and checksum.
  std::string body;
  body.reserve(records.size() * kDictRecordSize);
  unsigned char bytes[kDictRecordSize];
  for (const TLxDictRecord& in : records) {
    TLxDictRecord r;  // zero-filled: nothing but the texts reaches the file
    r.ContextId = in.ContextId;
    r.Spec_Case = in.Spec_Case;
    r.Active = in.Active;
    TLxDictRecord::SetField(r.Source, in.SourceText());
    TLxDictRecord::SetField(r.Target, in.TargetText());
    TLxDictRecord::SetField(r.Comments, in.CommentsText());
    r.Date_Upd = in.Date_Upd;
    r.Hidden = in.Hidden;
    ScrambleRecord(r);
    EncodeRecord(r, bytes);
    body.append(reinterpret_cast<const char*>(bytes), kDictRecordSize);
  }
  // Header: LXC and the format flag in bytes 0 to 3, zeros up to 8, the save time as a
  // little-endian double at 8, then the count and the body's CRC; the rest stays zero.
  unsigned char header[kDictHeaderSize] = {'L', 'X', 'C', formatFlag};
  PutLE<double>(header + 8, savedAt);
  PutLE<std::uint32_t>(header + kCountOffset, static_cast<std::uint32_t>(records.size()));
  PutLE<std::uint32_t>(header + kChecksumOffset,
                       Crc32(reinterpret_cast<const unsigned char*>(body.data()), body.size()));
  TLxFileWriter out(path);
  out.Write({reinterpret_cast<const char*>(header), kDictHeaderSize});
  out.Write(body);
  out.Commit();
}

// Example: 216000 seconds are 2.5 days, giving 25571.5.
double DayCountFromUnix(std::int64_t seconds) {
  return kUnixEpochDayCount + static_cast<double>(seconds) / 86400.0;
}

double DayCountNow() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
#ifdef _WIN32
  localtime_s(&local, &now);
#else
  localtime_r(&now, &local);
#endif
  // Wall-clock seconds of the local time, as if it were UTC.
  std::int64_t days = 0;
  {
    // days from civil (proleptic Gregorian)
    std::int64_t y = local.tm_year + 1900;
    const unsigned m = static_cast<unsigned>(local.tm_mon + 1);
    // Counting years from March puts the leap day last: January and February join the year before,
    // an era is 400 years of 146097 days, and subtracting 719468 makes 1970-01-01 day 0. For that
    // date y is 1969, yoe 369, doy 306 and doe 135080, and days comes out 0.
    y -= m <= 2;
    const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = static_cast<unsigned>(y - era * 400);
    const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + local.tm_mday - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    days = era * 146097 + static_cast<std::int64_t>(doe) - 719468;
  }
  const std::int64_t secs = days * 86400 + local.tm_hour * 3600 + local.tm_min * 60 + local.tm_sec;
  return DayCountFromUnix(secs);
}

std::string FormatDayCount(double dayCount) {
  // Years 1 to 9999 only: beyond them the conversions below overflow.
  if (!(dayCount >= kFirstDayCount && dayCount < kLastDayCount)) return "invalid date";
  // The negated range test also sends NaN to "invalid date". Floor keeps the fraction
  // non-negative, so -0.25 reads as 18:00 on the day before day 0.
  const double whole = std::floor(dayCount);
  std::int64_t z = static_cast<std::int64_t>(whole) - 25569 + 719468;  // days since 0000-03-01
  const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const unsigned doe = static_cast<unsigned>(z - era * 146097);
  // The inverse of the walk in DayCountNow: for 25569.5, z is 719468, doe 135080, yoe 369, doy 306
  // and mp 10, giving day 1, month 1, year 1970.
  const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const unsigned mp = (5 * doy + 2) / 153;
  const unsigned d = doy - (153 * mp + 2) / 5 + 1;
  const unsigned m = mp < 10 ? mp + 3 : mp - 9;
  const std::int64_t y = static_cast<std::int64_t>(yoe) + era * 400 + (m <= 2);
  // Capped at 86399 so that a fraction rounding up to a full day prints 23:59:59, never 24:00:00.
  // A whole day count prints the date alone; 25569.5 prints 1970-01-01 12:00:00.
  const auto seconds =
      std::min(86399L, static_cast<long>(std::llround((dayCount - whole) * 86400.0)));
  char buf[96];
  if (seconds == 0)
    std::snprintf(buf, sizeof buf, "%04lld-%02u-%02u", static_cast<long long>(y), m, d);
  else
    std::snprintf(buf, sizeof buf, "%04lld-%02u-%02u %02ld:%02ld:%02ld", static_cast<long long>(y),
                  m, d, seconds / 3600, seconds / 60 % 60, seconds % 60);
  return buf;
}

}  // namespace lx
