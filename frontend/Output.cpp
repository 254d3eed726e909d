/*
 * Writes lx's results in four shapes: aligned tables, CSV/TSV rows, JSON objects and the output
 * file itself. Table rows travel as separator-joined lines into TableWriter, which holds the first
 * rows until their column widths are known and then streams the rest. JsonObject and DelimitedRow
 * write in place into a per-thread buffer taken from BufferedText, and hand their text to the
 * caller's string only when finished. Field quoting and JSON escaping scan eight bytes at a time.
 * OutputFile sends text through GzipStream when compressing and then either to the engine's file
 * writer or to standard output, and Commit must come last.
 */
#include "Output.h"

#include <zlib.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <charconv>
#include <cstdint>
#include <cstring>
#include <deque>
#include <filesystem>
#include <stdexcept>

#include "JsonText.h"
#include "LxCodePage.h"

namespace lxfront {

// Reads errno, so it must be called right after the failing call, before anything else can change
// errno.
std::string Reason() {
  return std::strerror(errno);
}

namespace {

// Table rows travel as cells separated by the unit separator, one row a line.
constexpr char kCellSeparator = '\x1F';

// Counts every byte that is not a UTF-8 continuation byte (10xxxxxx), which is one per code point:
// "é" (C3 A9) counts 1.
std::size_t DisplayWidth(std::string_view utf8) {
  std::size_t n = 0;
  for (char c : utf8) n += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
  return n;
}

}  // namespace

// Bytes below 32 become blanks, and that range includes both the cell separator 0x1F and '\n', so
// no cell can split a cell or a row.
void AppendTableRow(std::string& out, const std::vector<std::string>& cells) {
  for (std::size_t i = 0; i < cells.size(); ++i) {
    if (i) out += kCellSeparator;
    for (char c : cells[i]) out += static_cast<unsigned char>(c) < 32 ? ' ' : c;
  }
  out += '\n';
}

// A final piece without a line break still counts as a row. Once the widths are fixed, each row is
// written as it arrives.
void TableWriter::Add(std::string_view rows) {
  while (!rows.empty()) {
    const std::size_t nl = rows.find('\n');
    const std::string_view row = rows.substr(0, nl);
    rows.remove_prefix(nl == rows.npos ? rows.size() : nl + 1);
    if (fixed_) {
      WriteRow(row);
      continue;
    }
    held_.append(row);
    held_ += '\n';
    // The header row and kWidthRows rows under it.
    if (++heldRows_ > kWidthRows) Fix();
  }
}

// With fewer rows than the threshold, the widths come from all of them; without this call, held
// rows are never written.
void TableWriter::Finish() {
  if (!fixed_) Fix();
}

// The first pass takes each column's widest cell, capped at kMaxWidth. A row with more cells than
// any earlier row adds columns. The second pass writes the held rows, with a rule after the first
// one.
void TableWriter::Fix() {
  std::string_view rest = held_;
  while (!rest.empty()) {
    const std::size_t nl = rest.find('\n');
    std::string_view line = rest.substr(0, nl);
    rest.remove_prefix(nl == rest.npos ? rest.size() : nl + 1);
    for (std::size_t i = 0;; ++i) {
      const std::size_t sep = line.find(kCellSeparator);
      if (widths_.size() <= i) widths_.push_back(0);
      widths_[i] = std::min(kMaxWidth, std::max(widths_[i], DisplayWidth(line.substr(0, sep))));
      if (sep == line.npos) break;
      line.remove_prefix(sep + 1);
    }
  }
  fixed_ = true;
  std::string rows;
  // Swapping leaves held_ empty and lets its text be freed when this call returns.
  rows.swap(held_);
  bool first = true;
  rest = rows;
  while (!rest.empty()) {
    const std::size_t nl = rest.find('\n');
    WriteRow(rest.substr(0, nl));
    rest.remove_prefix(nl == rest.npos ? rest.size() : nl + 1);
    if (first) {
      first = false;
      std::size_t total = 0;
      // Each column counts its width plus two blanks, without the last gap: widths 3 and 5 give 5
      // + 7 - 2 = 8 dashes.
      for (std::size_t w : widths_) total += w + 2;
      out_.Write(std::string(total > 2 ? total - 2 : 0, '-') + '\n');
    }
  }
}

// Every cell but the last is padded to its column's width plus two blanks. A cell in a column past
// the known widths gets kMaxWidth.
void TableWriter::WriteRow(std::string_view row) {
  line_.clear();
  for (std::size_t i = 0;; ++i) {
    const std::size_t sep = row.find(kCellSeparator);
    std::string_view cell = row.substr(0, sep);
    const std::size_t width = i < widths_.size() ? widths_[i] : kMaxWidth;
    std::size_t shown = DisplayWidth(cell);
    if (shown > width) {
      // Cut at a character boundary, one short of the width, for the ellipsis.
      std::size_t bytes = 0, chars = 0;
      while (bytes < cell.size()) {
        // Stops at the lead byte of character number width: for width 5 and "abcdefg" it stops at
        // 'e', which keeps "abcd" and, with the ellipsis, fills 5 columns.
        if ((static_cast<unsigned char>(cell[bytes]) & 0xC0) != 0x80 && chars++ == width - 1) break;
        ++bytes;
      }
      line_.append(cell.substr(0, bytes));
      line_ += "\xE2\x80\xA6";
      shown = width;
    } else {
      line_.append(cell);
    }
    if (sep == row.npos) break;
    line_.append(width - shown + 2, ' ');
    row.remove_prefix(sep + 1);
  }
  while (!line_.empty() && line_.back() == ' ') line_.pop_back();
  line_ += '\n';
  out_.Write(line_);
}

namespace {

// Whether any of eight bytes is the delimiter, a quote or a line break: the
// bytes that make a CSV/TSV field need quotes.
bool NeedsQuotes(std::uint64_t w, std::uint64_t delimiters) {
  // XOR with a broadcast byte turns each matching byte into zero, and (v - ones) & ~v & high is
  // nonzero exactly when some byte of v is zero.
  constexpr std::uint64_t kOnes = 0x0101010101010101ULL, kHigh = 0x8080808080808080ULL;
  const auto anyZero = [](std::uint64_t v) { return (v - kOnes) & ~v & kHigh; };
  return (anyZero(w ^ delimiters) | anyZero(w ^ (kOnes * '"')) | anyZero(w ^ (kOnes * '\n')) |
          anyZero(w ^ (kOnes * '\r'))) != 0;
}

bool IsPlainField(std::string_view f, char delimiter) {
  const std::uint64_t delimiters = 0x0101010101010101ULL * static_cast<unsigned char>(delimiter);
  std::size_t i = 0;
  for (; i + 8 <= f.size(); i += 8) {
    std::uint64_t w;
    // memcpy reads the eight bytes whatever their alignment.
    std::memcpy(&w, f.data() + i, 8);
    if (NeedsQuotes(w, delimiters)) return false;
  }
  for (; i < f.size(); ++i) {
    const char c = f[i];
    // Every byte that forces quotes is below 0x40 (a letter delimiter aside).
    if ((static_cast<unsigned char>(c) < 0x40 || c == delimiter) &&
        (c == delimiter || c == '"' || c == '\n' || c == '\r'))
      return false;
  }
  return true;
}

}  // namespace

// CSV wraps the field in quotes and doubles each quote, copying the runs between quotes: a"b
// becomes "a""b". Line breaks stay inside the quotes.
void AppendDelimitedField(std::string& out, char delimiter, std::string_view f) {
  if (IsPlainField(f, delimiter)) {
    out += f;
    return;
  }
  if (delimiter == '\t') {
    // TSV has no quoting, so that lx reads its own TSV back: a tab or line
    // break in a field becomes the word break it is to the parsers.
    const std::size_t start = out.size();
    out += f;
    for (std::size_t i = start; i < out.size(); ++i)
      if (out[i] == '\t' || out[i] == '\n' || out[i] == '\r') out[i] = ' ';
    return;
  }
  out += '"';
  std::size_t run = 0;
  for (std::size_t i = 0; i < f.size(); ++i) {
    if (f[i] != '"') continue;
    out.append(f, run, i + 1 - run);
    out += '"';
    run = i + 1;
  }
  out.append(f, run, f.size() - run);
  out += '"';
}

namespace jsontext {

// Taken from the engine's own conversion so the two always agree.
const std::array<Utf8Spelling, 128>& HighBytesAsUtf8() {
  // Built once, on first use. Entry b - 0x80 holds the length (at most 3) in its first byte and
  // the UTF-8 bytes after it.
  static const std::array<Utf8Spelling, 128> table = [] {
    std::array<Utf8Spelling, 128> t{};
    for (int b = 0x80; b < 0x100; ++b) {
      const std::string utf8 = lx::AnsiToUtf8(std::string(1, static_cast<char>(b)));
      Utf8Spelling& s = t[static_cast<std::size_t>(b - 0x80)];
      s[0] = static_cast<char>(std::min<std::size_t>(utf8.size(), 3));
      std::copy_n(utf8.begin(), static_cast<std::size_t>(s[0]), s.begin() + 1);
    }
    return t;
  }();
  return table;
}

char* PutEscaped(char* p, unsigned char b) {
  *p++ = '\\';
  switch (b) {
    case '"':
    case '\\':
      *p++ = static_cast<char>(b);
      return p;
    case '\n':
      *p++ = 'n';
      return p;
    case '\r':
      *p++ = 'r';
      return p;
    case '\t':
      *p++ = 't';
      return p;
    default: {
      constexpr char kHex[] = "0123456789abcdef";
      const char code[] = {'u', '0', '0', kHex[b >> 4], kHex[b & 15]};
      return std::copy_n(code, sizeof code, p);
    }
  }
}

}  // namespace jsontext

using namespace jsontext;

void AppendJsonString(std::string& out, std::string_view s) {
  const std::size_t used = out.size();
  // Grows by JsonRoom's worst case, then shrinks to what PutJson actually wrote.
  out.resize(used + JsonRoom(s));
  out.resize(static_cast<std::size_t>(PutJson<false>(out.data() + used, s) - out.data()));
}

namespace {

// open counts this thread's buffers in use, and a new writer takes buffers[open]. Because Finish
// only decrements open, nested writers must finish in reverse order of opening. A new buffer
// starts at 4 * kSpare bytes.
struct TextBuffers {
  std::deque<std::string> buffers;  // a deque: growing it moves no buffer
  std::size_t open = 0;
};
thread_local TextBuffers textBuffers;

}  // namespace

// The buffer's old contents stay in place, since p_ starts at its front and only bytes written
// since then are appended.
BufferedText::BufferedText(std::string& out)
    : out_(out), buffer_([]() -> std::string& {
        TextBuffers& b = textBuffers;
        if (b.buffers.size() <= b.open) b.buffers.emplace_back(4 * kSpare, '\0');
        return b.buffers[b.open++];
      }()) {
  p_ = buffer_.data();
  end_ = p_ + buffer_.size();
}

BufferedText::~BufferedText() {
  Finish();
}

void BufferedText::Finish() {
  // A null end_ marks a finished writer, so the destructor's second call does nothing.
  if (!end_) return;
  out_.append(buffer_.data(), static_cast<std::size_t>(p_ - buffer_.data()));
  p_ = end_ = nullptr;
  --textBuffers.open;
}

char* BufferedText::Grow(std::size_t n) {
  const std::size_t used = static_cast<std::size_t>(p_ - buffer_.data());
  // At least doubles: a 4096-byte buffer with 4000 bytes used and n = 200 grows to max(8192, 5224)
  // = 8192. p_ and end_ are rebuilt because resize can move the data.
  buffer_.resize(std::max(2 * buffer_.size(), used + n + kSpare));
  p_ = buffer_.data() + used;
  end_ = buffer_.data() + buffer_.size();
  return p_;
}

JsonObject::JsonObject(std::string& out) : BufferedText(out) {
  // Offset 0 is where the first member's comma will stand, and End turns that comma into '{'.
  Open('{');
}

// p_ is null only after Close has finished. Otherwise each open level whose first comma was
// written gets its bracket, with no closing brackets, and BufferedText's destructor then appends
// the text.
JsonObject::~JsonObject() {
  // An unclosed object still leaves its opening brackets.
  if (!p_) return;
  while (depth_ > 0) {
    --depth_;
    if (Base() + open_[depth_] < p_) Base()[open_[depth_]] = opening_[depth_];
  }
}

// Pads with zeros to a multiple of kChunk. Key copies whole 32-byte chunks, so ,"id": (6 bytes) is
// copied as 32, and the value then overwrites the bytes after the 6th.
JsonKey::JsonKey(std::string_view name) {
  text_ = ",";
  AppendJsonString(text_, name);
  text_ += ':';
  size_ = text_.size();
  text_.resize((size_ + kChunk - 1) / kChunk * kChunk);
}

void JsonObject::String(const JsonKey& key, std::string_view utf8) {
  p_ = PutJson<false>(Key(key, JsonRoom(utf8)), utf8);
}
void JsonObject::Number(const JsonKey& key, long long value) {
  // 24 bytes hold any long long, which needs at most 20 characters with its sign.
  char* p = Key(key, 24);
  p_ = std::to_chars(p, p + 24, value).ptr;
}
void JsonObject::Bool(const JsonKey& key, bool value) {
  const std::string_view text = value ? "true" : "false";
  p_ = std::copy(text.begin(), text.end(), Key(key, text.size()));
}
void JsonObject::Raw(const JsonKey& key, std::string_view json) {
  p_ = std::copy(json.begin(), json.end(), Key(key, json.size()));
}

// Stores an offset, not a pointer, because Grow can move the buffer before End uses it.
void JsonObject::Open(char opening) {
  if (depth_ == kMaxDepth) throw std::logic_error("JSON nested too deep");
  opening_[depth_] = opening;
  open_[depth_++] = static_cast<std::size_t>(p_ - Base());
}

// Room(2) covers the case with nothing inside, which writes both brackets ("[]"). Otherwise a key,
// BeginArray and Element("x") leave ,"a":,"x", and End makes it ,"a":["x"].
void JsonObject::End() {
  char* p = Room(2);
  --depth_;
  const char opening = opening_[depth_];
  char* const start = Base() + open_[depth_];
  if (p == start)
    *p++ = opening;
  else
    *start = opening;
  *p++ = opening == '{' ? '}' : ']';
  p_ = p;
}

void JsonObject::BeginObject(const JsonKey& key) {
  p_ = Key(key, 0);
  Open('{');
}
void JsonObject::BeginArray(const JsonKey& key) {
  p_ = Key(key, 0);
  Open('[');
}
// The comma separates this object from earlier elements; the object's own first comma comes after
// it.
void JsonObject::BeginObject() {
  *Room(1) = ',';
  ++p_;
  Open('{');
}
void JsonObject::Element(std::string_view utf8) {
  char* p = Room(JsonRoom(utf8) + 1);
  *p++ = ',';
  p_ = PutJson<false>(p, utf8);
}

// Unlike Key, the name is escaped on each call, and the room covers the comma, name, colon and
// value together.
char* JsonObject::Name(std::string_view name, std::size_t valueRoom) {
  char* p = Room(JsonRoom(name) + valueRoom + 2);
  *p++ = ',';
  p = PutJson<false>(p, name);
  *p++ = ':';
  return p;
}
void JsonObject::String(std::string_view name, std::string_view utf8) {
  p_ = PutJson<false>(Name(name, JsonRoom(utf8)), utf8);
}
void JsonObject::Number(std::string_view name, long long value) {
  char* p = Name(name, 24);
  p_ = std::to_chars(p, p + 24, value).ptr;
}
void JsonObject::Bool(std::string_view name, bool value) {
  const std::string_view text = value ? "true" : "false";
  p_ = std::copy(text.begin(), text.end(), Name(name, text.size()));
}
void JsonObject::Raw(std::string_view name, std::string_view json) {
  p_ = std::copy(json.begin(), json.end(), Name(name, json.size()));
}
void JsonObject::Close() {
  while (depth_ > 0) End();
  Finish();
}

// A field is looked at once for a byte that forces quotes, then copied, its
// quotes doubled and (engine text) its bytes from 0x80 on converted.
template <bool kEngine>
void DelimitedRow::Put(std::string_view s) {
  // Quoting is decided on the raw bytes. Since the quote, line breaks and delimiter are all ASCII,
  // converting bytes from 0x80 on never changes that decision.
  const bool quoted = !IsPlainField(s, delimiter_);
  if (quoted && delimiter_ == '\t') [[unlikely]]
    return PutTsv<kEngine>(s);
  // Three bytes of UTF-8 at most for each byte, two for a doubled quote.
  char* p = Room(3 * s.size() + 3);
  if (!first_) *p++ = delimiter_;
  first_ = false;
  if (quoted) *p++ = '"';
  const char* in = s.data();
  const char* const end = in + s.size();
  while (in < end) {
    if (end - in >= 8) {
      const auto w = Load<std::uint64_t>(in);
      // Engine text: only bytes from 0x80 on change; a quoted field's quotes too.
      if ((!kEngine || (w & 0x8080808080808080ULL) == 0) &&
          (!quoted || !NeedsQuotes(w, 0x0101010101010101ULL * '"'))) {
        std::memcpy(p, &w, 8);
        p += 8;
        in += 8;
        continue;
      }
    }
    const auto b = static_cast<unsigned char>(*in++);
    if (kEngine && b >= 0x80) {
      const Utf8Spelling& u = HighBytesAsUtf8()[b - 0x80];
      // Always copies three bytes but advances only by the spelling's length; the Room reserved
      // above covers the overrun.
      std::memcpy(p, u.data() + 1, 3);
      p += u[0];
    } else {
      if (b == '"') *p++ = '"';
      *p++ = static_cast<char>(b);
    }
  }
  if (quoted) *p++ = '"';
  p_ = p;
}

// TSV has no quoting (see AppendDelimitedField): the field as UTF-8, its tabs
// and line breaks as blanks.
template <bool kEngine>
[[gnu::noinline]] void DelimitedRow::PutTsv(std::string_view s) {
  // tsv_ is a member, so its storage is reused from one field to the next. One extra byte of room
  // is reserved for the delimiter.
  if (kEngine)
    tsv_ = lx::AnsiToUtf8(s);
  else
    tsv_.assign(s);
  for (char& c : tsv_)
    if (c == '\t' || c == '\n' || c == '\r') c = ' ';
  char* p = Room(tsv_.size() + 1);
  if (!first_) *p++ = delimiter_;
  first_ = false;
  std::memcpy(p, tsv_.data(), tsv_.size());
  p_ = p + tsv_.size();
}

void DelimitedRow::Field(std::string_view utf8) {
  Put<false>(utf8);
}

void DelimitedRow::Text(std::string_view engine) {
  Put<true>(engine);
}

void DelimitedRow::End() {
  *Room(1) = '\n';
  ++p_;
  Finish();
}

void AppendDelimitedRow(std::string& out, char delimiter, const std::vector<std::string>& fields) {
  for (std::size_t i = 0; i < fields.size(); ++i) {
    if (i) out += delimiter;
    AppendDelimitedField(out, delimiter, fields[i]);
  }
  out += '\n';
}

// gzip compression of what is written, handed on in pieces.
class GzipStream {
 public:
  GzipStream() {
    // windowBits 15 + 16 asks zlib for a gzip header and trailer instead of a zlib one.
    if (deflateInit2(&z_, Z_DEFAULT_COMPRESSION, Z_DEFLATED, 15 + 16, 8, Z_DEFAULT_STRATEGY) !=
        Z_OK)
      throw std::runtime_error("cannot set up gzip compression");
  }
  ~GzipStream() { deflateEnd(&z_); }
  template <typename Sink>
  void Write(std::string_view in, bool finish, Sink sink) {
    z_.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(in.data()));
    z_.avail_in = static_cast<uInt>(in.size());
    int rc = Z_OK;
    do {
      char buffer[1 << 16];
      z_.next_out = reinterpret_cast<Bytef*>(buffer);
      z_.avail_out = sizeof buffer;
      rc = deflate(&z_, finish ? Z_FINISH : Z_NO_FLUSH);
      if (rc == Z_STREAM_ERROR) throw std::runtime_error("gzip compression failed");
      sink(std::string_view(buffer, sizeof buffer - z_.avail_out));
    } while (z_.avail_out == 0 || (finish && rc != Z_STREAM_END));
  }

 private:
  z_stream z_{};
};

// The writer's own messages name its temporary file, which the user never
// asked for: a failure is told with the user's path and the system's reason.
template <typename Fn>
void OutputFile::Guard(const char* what, Fn fn) {
  // errno is read after the exception, so the reason given is whatever the failing call left in
  // errno.
  try {
    fn();
  } catch (const std::exception&) {
    const std::string why = Reason();
    throw std::runtime_error(std::string("cannot ") + what + " \"" + path_ + "\": " + why);
  }
}

OutputFile::OutputFile(const std::string& path) : path_(path) {
  // The choice of gzip depends only on the name.
  if (path_.ends_with(".gz")) gzip_ = std::make_unique<GzipStream>();
  if (!IsStandardStream(path_))
    Guard("create", [&] { writer_ = std::make_unique<lx::TLxFileWriter>(path_); });
}

OutputFile::~OutputFile() = default;

void OutputFile::WriteRaw(std::string_view s) {
  if (writer_) {
    Guard("write", [&] { writer_->Write(s); });
    return;
  }
  // Empty text is skipped; a short fwrite is reported with errno's text.
  if (!s.empty() && std::fwrite(s.data(), 1, s.size(), stdout) != s.size())
    throw std::runtime_error("cannot write to standard output: " + Reason());
}

void OutputFile::Write(std::string_view s) {
  if (gzip_)
    gzip_->Write(s, false, [this](std::string_view out) { WriteRaw(out); });
  else
    WriteRaw(s);
}

void OutputFile::Commit() {
  // The gzip trailer and any held compressed bytes must be written before the writer commits, or
  // the committed file would be cut short. Standard output is flushed so that a failed write still
  // surfaces here.
  if (gzip_) gzip_->Write({}, true, [this](std::string_view out) { WriteRaw(out); });
  if (writer_) {
    Guard("write", [&] { writer_->Commit(); });
    return;
  }
  if (std::fflush(stdout) != 0)
    throw std::runtime_error("cannot write to standard output: " + Reason());
}

}  // namespace lxfront
