#include "Output.h"

#include <zlib.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <charconv>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <stdexcept>

#include "LxCodePage.h"

namespace lxtool {

namespace {

std::string Reason() {
  return std::strerror(errno);
}

// Table rows travel as cells separated by the unit separator, one row a line.
constexpr char kCellSeparator = '\x1F';

std::size_t DisplayWidth(std::string_view utf8) {
  std::size_t n = 0;
  for (char c : utf8) n += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
  return n;
}

}  // namespace

void AppendTableRow(std::string& out, const std::vector<std::string>& cells) {
  for (std::size_t i = 0; i < cells.size(); ++i) {
    if (i) out += kCellSeparator;
    for (char c : cells[i]) out += static_cast<unsigned char>(c) < 32 ? ' ' : c;
  }
  out += '\n';
}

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

void TableWriter::Finish() {
  if (!fixed_) Fix();
}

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
      for (std::size_t w : widths_) total += w + 2;
      out_.Write(std::string(total > 2 ? total - 2 : 0, '-') + '\n');
    }
  }
}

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

void AppendDelimitedField(std::string& out, char delimiter, std::string_view f) {
  bool plain = true;
  for (char c : f) {
    // Every character that forces quotes is below 0x40 (a letter delimiter aside).
    if (static_cast<unsigned char>(c) < 0x40 || c == delimiter) {
      if (c == delimiter || c == '"' || c == '\n' || c == '\r') {
        plain = false;
        break;
      }
    }
  }
  if (plain) {
    out += f;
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

namespace {

// Whether any of eight bytes needs more than a copy in a JSON string: a
// control character, a quote, a backslash, or a byte above 0x7F (a UTF-8
// sequence to look at, or engine text to convert).
bool NeedsWork(std::uint64_t w) {
  constexpr std::uint64_t kOnes = 0x0101010101010101ULL, kHigh = 0x8080808080808080ULL;
  // A high bit for some byte below n (n <= 0x80); exact as to whether any is.
  const auto anyBelow = [](std::uint64_t v, std::uint64_t n) {
    return (v - kOnes * n) & ~v & kHigh;
  };
  return ((w & kHigh) | anyBelow(w, 0x20) | anyBelow(w ^ (kOnes * '"'), 1) |
          anyBelow(w ^ (kOnes * '\\'), 1)) != 0;
}

// The UTF-8 spelling of each byte of the engine's code page from 0x80 on,
// taken from the engine's own conversion so the two always agree.
const std::array<std::string, 128>& HighBytesAsUtf8() {
  static const std::array<std::string, 128> table = [] {
    std::array<std::string, 128> t;
    for (int b = 0x80; b < 0x100; ++b)
      t[static_cast<std::size_t>(b - 0x80)] = lx::AnsiToUtf8(std::string(1, static_cast<char>(b)));
    return t;
  }();
  return table;
}

void AppendEscaped(std::string& out, unsigned char b) {
  switch (b) {
    case '"':
      out += "\\\"";
      break;
    case '\\':
      out += "\\\\";
      break;
    case '\n':
      out += "\\n";
      break;
    case '\r':
      out += "\\r";
      break;
    case '\t':
      out += "\\t";
      break;
    default: {
      char u[8];
      std::snprintf(u, sizeof u, "\\u%04x", b);
      out += u;
    }
  }
}

// A JSON string of s: UTF-8 as it is, or (engine) single-byte text converted.
// Runs of bytes that need nothing are copied whole, eight bytes tested at once.
template <bool kEngine>
void AppendJson(std::string& out, std::string_view s) {
  out += '"';
  const char* p = s.data();
  const std::size_t n = s.size();
  std::size_t i = 0, plain = 0;  // plain: start of the run not yet appended
  while (i < n) {
    if (i + 8 <= n) {
      std::uint64_t w;
      std::memcpy(&w, p + i, 8);
      if (!NeedsWork(w)) {
        i += 8;
        continue;
      }
    }
    const auto b = static_cast<unsigned char>(p[i]);
    if (b >= 0x20 && b != '"' && b != '\\' && (!kEngine || b < 0x80)) {
      ++i;
      continue;
    }
    out.append(p + plain, i - plain);
    plain = ++i;
    if (kEngine && b >= 0x80)
      out += HighBytesAsUtf8()[b - 0x80];
    else
      AppendEscaped(out, b);
  }
  out.append(p + plain, n - plain);
  out += '"';
}

// The bytes that go into a JSON string as they are (printable ASCII but the
// quote and the backslash).
constexpr std::array<bool, 256> kPlainJson = [] {
  std::array<bool, 256> plain{};
  for (int b = 0x20; b < 0x80; ++b) plain[static_cast<std::size_t>(b)] = b != '"' && b != '\\';
  return plain;
}();

// Whether s goes into a JSON string as it is.
bool IsPlainJson(std::string_view s) {
  std::size_t i = 0;
  for (; i + 8 <= s.size(); i += 8) {
    std::uint64_t w;
    std::memcpy(&w, s.data() + i, 8);
    if (NeedsWork(w)) return false;
  }
  for (; i < s.size(); ++i)
    if (!kPlainJson[static_cast<unsigned char>(s[i])]) return false;
  return true;
}

}  // namespace

void AppendJsonString(std::string& out, std::string_view s) {
  AppendJson<false>(out, s);
}

void AppendJsonEngineText(std::string& out, std::string_view s) {
  AppendJson<true>(out, s);
}

void JsonObject::Name(std::string_view name) {
  if (!first_) out_ += ',';
  first_ = false;
  AppendJsonString(out_, name);
  out_ += ':';
}
void JsonObject::Member(std::string_view name, std::string_view value, bool engine) {
  // Nearly every member has a plain name and a plain value: one append.
  char member[192];
  if (name.size() + value.size() + 8 <= sizeof member && (engine || IsPlainJson(name)) &&
      IsPlainJson(value)) {
    char* p = member;
    if (!first_) *p++ = ',';
    first_ = false;
    *p++ = '"';
    p = std::copy(name.begin(), name.end(), p);
    p = std::copy_n("\":\"", 3, p);
    p = std::copy(value.begin(), value.end(), p);
    *p++ = '"';
    out_.append(member, static_cast<std::size_t>(p - member));
    return;
  }
  Name(name);
  if (engine)
    AppendJsonEngineText(out_, value);
  else
    AppendJsonString(out_, value);
}
void JsonObject::String(std::string_view name, std::string_view utf8) {
  Member(name, utf8, false);
}
void JsonObject::Text(std::string_view name, std::string_view engine) {
  Member(name, engine, true);
}
void JsonObject::Number(std::string_view name, long long value) {
  Name(name);
  char digits[24];
  const auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
  out_.append(digits, end);
}
void JsonObject::Bool(std::string_view name, bool value) {
  Name(name);
  out_ += value ? "true" : "false";
}
void JsonObject::Raw(std::string_view name, std::string_view json) {
  Name(name);
  out_ += json;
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

OutputFile::OutputFile(const std::string& path) : path_(path) {
  if (path_.ends_with(".gz")) gzip_ = std::make_unique<GzipStream>();
  if (!IsStandardStream(path_)) writer_ = std::make_unique<lx::TLxFileWriter>(path_);
}

OutputFile::~OutputFile() = default;

void OutputFile::WriteRaw(std::string_view s) {
  if (writer_) {
    writer_->Write(s);
    return;
  }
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
  if (gzip_) gzip_->Write({}, true, [this](std::string_view out) { WriteRaw(out); });
  if (writer_) {
    writer_->Commit();
    return;
  }
  if (std::fflush(stdout) != 0)
    throw std::runtime_error("cannot write to standard output: " + Reason());
}

}  // namespace lxtool
