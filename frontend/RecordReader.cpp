#include "RecordReader.h"

#include <csv.h>

#include <cerrno>
#include <cstring>

namespace lxfront {

namespace {

constexpr std::size_t kChunk = 1 << 16;

// Fields pass through unchanged: no blank is trimmed.
int NeverSpace(unsigned char) {
  return 0;
}

}  // namespace

RecordReader::RecordReader(std::FILE* file, InputFormat format, bool inputStart, char delimiter)
    : file_(file), format_(format), delimiter_(delimiter), chunk_(kChunk), first_line_(inputStart) {
  data_ = chunk_.data();
  if (format_ == InputFormat::Csv) {
    parser_ = std::make_unique<csv_parser>();
    InitParser();
  }
}

// The text is the one chunk, read to its end already.
RecordReader::RecordReader(std::string_view text, InputFormat format, bool inputStart,
                           char delimiter)
    : file_(nullptr), format_(format), delimiter_(delimiter), first_line_(inputStart) {
  data_ = text.data();
  chunk_len_ = text.size();
  bytes_read_ = text.size();
  eof_ = true;
  if (format_ == InputFormat::Csv) {
    parser_ = std::make_unique<csv_parser>();
    InitParser();
  }
}

RecordReader::~RecordReader() {
  if (parser_) csv_free(parser_.get());
  if (file_ && file_ != stdin) std::fclose(file_);
}

void RecordReader::InitParser() {
  if (csv_init(parser_.get(), CSV_STRICT | CSV_STRICT_FINI) != 0)
    throw std::runtime_error("cannot set up the CSV reader");
  csv_set_delim(parser_.get(), static_cast<unsigned char>(delimiter_));
  csv_set_space_func(parser_.get(), NeverSpace);
}

void RecordReader::ResetParser() {
  csv_free(parser_.get());
  InitParser();
  fields_.clear();
  record_done_ = false;
  has_nul_ = false;
  record_line_ = 0;
  raw_.clear();
}

bool RecordReader::NextLine(std::string& line) {
  line.clear();
  bool any = false;
  while (true) {
    if (chunk_pos_ == chunk_len_) {
      if (eof_) break;
      chunk_len_ = std::fread(chunk_.data(), 1, chunk_.size(), file_);
      chunk_pos_ = 0;
      bytes_read_ += chunk_len_;
      if (chunk_len_ < chunk_.size()) {
        if (std::ferror(file_))
          throw std::runtime_error(std::string("read error: ") + std::strerror(errno));
        eof_ = true;
      }
      if (chunk_len_ == 0) break;
    }
    any = true;
    const char* start = data_ + chunk_pos_;
    const auto* nl = static_cast<const char*>(std::memchr(start, '\n', chunk_len_ - chunk_pos_));
    if (nl) {
      line.append(start, nl);
      chunk_pos_ += static_cast<std::size_t>(nl - start) + 1;
      break;
    }
    line.append(start, chunk_len_ - chunk_pos_);
    chunk_pos_ = chunk_len_;
    // Keep reading to find the line's end, but hold no more than the limit.
    if (line.size() > kMaxRecordBytes) line.resize(kMaxRecordBytes + 1);
  }
  if (!any) return false;
  ++line_;
  if (first_line_) {
    first_line_ = false;
    if (line.starts_with("\xEF\xBB\xBF")) line.erase(0, 3);
  }
  return true;
}

void RecordReader::OnField(void* data, std::size_t length, void* self) {
  auto* r = static_cast<RecordReader*>(self);
  const char* text = data ? static_cast<const char*>(data) : "";
  if (std::memchr(text, '\0', length)) r->has_nul_ = true;
  r->fields_.emplace_back(text, length);
}

void RecordReader::OnRecordEnd(int, void* self) {
  static_cast<RecordReader*>(self)->record_done_ = true;
}

std::vector<std::string> RecordReader::ReadHeader() {
  if (format_ == InputFormat::Lines || format_ == InputFormat::Jsonl) return {"input"};
  InputRecord header;
  // An unreadable header row is fatal: nothing after it can be mapped.
  if (!Next(header)) return {};
  expected_fields_ = header.fields.size();
  return header.fields;
}

bool RecordReader::Next(InputRecord& record) {
  if (format_ != InputFormat::Csv) {
    // Read into the record's own strings, so that their storage is reused.
    record.fields.resize(1);
    std::string& text = record.fields.front();
    if (!NextLine(text)) return false;
    if (!text.empty() && text.back() == '\r') text.pop_back();
    record.line = line_;
    if (text.size() > kMaxRecordBytes)
      throw RecordError(line_, "line longer than " + std::to_string(kMaxRecordBytes) + " bytes",
                        text + "\n");
    if (text.find('\0') != std::string::npos)
      throw RecordError(line_, "NUL character in the line", text + "\n");
    if (format_ == InputFormat::Tsv) {
      line_buffer_.swap(text);
      std::size_t n = 0, start = 0;
      while (true) {
        const std::size_t tab = line_buffer_.find('\t', start);
        if (record.fields.size() <= n) record.fields.emplace_back();
        record.fields[n++].assign(line_buffer_, start,
                                  tab == std::string::npos ? std::string::npos : tab - start);
        if (tab == std::string::npos) break;
        start = tab + 1;
      }
      record.fields.resize(n);
      if (expected_fields_ && n != expected_fields_)
        throw RecordError(record.line,
                          "expected " + std::to_string(expected_fields_) +
                              " fields as in the header, found " + std::to_string(n),
                          line_buffer_ + "\n");
    }
    return true;
  }
  std::string& line = line_buffer_;
  csv_parser* p = parser_.get();
  while (!record_done_) {
    const bool more = NextLine(line);
    if (!more) {
      if (record_line_ == 0 && fields_.empty()) return false;
      if (csv_fini(p, OnField, OnRecordEnd, this) != 0) {
        const std::uint64_t at = record_line_;
        std::string raw = std::move(raw_);
        ResetParser();
        throw RecordError(at, "unterminated quoted field at the end of the input", std::move(raw));
      }
      break;
    }
    // A blank line between records is no record (inside a quoted field it is text).
    if (record_line_ == 0 && (line.empty() || line == "\r")) continue;
    if (record_line_ == 0) record_line_ = line_;
    line.push_back('\n');
    raw_ += line;
    if (raw_.size() > kMaxRecordBytes) {
      const std::uint64_t at = record_line_;
      std::string raw = std::move(raw_);
      raw.resize(kMaxRecordBytes);
      ResetParser();
      throw RecordError(
          at,
          "record longer than " + std::to_string(kMaxRecordBytes) + " bytes (an unbalanced quote?)",
          std::move(raw));
    }
    if (csv_parse(p, line.data(), line.size(), OnField, OnRecordEnd, this) != line.size()) {
      const std::string reason = csv_strerror(csv_error(p));
      std::string raw = std::move(raw_);
      ResetParser();  // the rest of this line is skipped with the record
      throw RecordError(line_, "malformed CSV (" + reason + ")", std::move(raw));
    }
  }
  record.line = record_line_;
  record.fields.swap(fields_);
  std::string raw = std::move(raw_);
  raw_.clear();
  const bool nul = has_nul_;
  fields_.clear();
  record_done_ = false;
  has_nul_ = false;
  record_line_ = 0;
  if (nul) throw RecordError(record.line, "NUL character in a field", std::move(raw));
  if (expected_fields_ && record.fields.size() != expected_fields_)
    throw RecordError(record.line,
                      "expected " + std::to_string(expected_fields_) +
                          " fields as in the header, found " + std::to_string(record.fields.size()),
                      std::move(raw));
  return true;
}

ChunkReader::ChunkReader(std::FILE* file, InputFormat format)
    : file_(file), quotes_(format == InputFormat::Csv) {}

ChunkReader::~ChunkReader() {
  if (file_ && file_ != stdin) std::fclose(file_);
}

bool ChunkReader::Fill() {
  if (eof_) return false;
  if (pos_ > 0) {  // keep only what is not handed out yet
    buffer_.erase(0, pos_);
    pos_ = 0;
  }
  const std::size_t old = buffer_.size();
  buffer_.resize(old + kChunk);
  const std::size_t got = std::fread(buffer_.data() + old, 1, kChunk, file_);
  buffer_.resize(old + got);
  bytes_read_ += got;
  if (got < kChunk) {
    if (std::ferror(file_))
      throw std::runtime_error(std::string("read error: ") + std::strerror(errno));
    eof_ = true;
  }
  if (!started_) {
    started_ = true;
    if (buffer_.starts_with("\xEF\xBB\xBF")) buffer_.erase(0, 3);
  }
  return got > 0;
}

bool ChunkReader::SkipRestOfLine() {
  while (true) {
    const char* data = buffer_.data() + pos_;
    const void* nl = std::memchr(data, '\n', buffer_.size() - pos_);
    if (nl) {
      pos_ += static_cast<std::size_t>(static_cast<const char*>(nl) - data) + 1;
      return true;
    }
    pos_ = buffer_.size();
    if (!Fill()) return false;
  }
}

bool ChunkReader::Next(std::string& chunk, std::size_t minBytes) {
  // Offsets from pos_, which Fill may move.
  std::size_t scan = 0;
  std::size_t cut = 0;        // just past the last record boundary found
  std::size_t lineStart = 0;  // just past the last line break found
  bool inQuotes = false;
  bool more = true;
  while (cut == 0 || cut < minBytes) {
    if (pos_ + scan == buffer_.size() && !(more = Fill())) break;
    const char* data = buffer_.data() + pos_;
    const std::size_t end = buffer_.size() - pos_;
    if (!quotes_) {
      // Lines: the first line break at or after minBytes ends the chunk.
      const std::size_t from = std::max(scan, std::min(end, minBytes > 0 ? minBytes - 1 : 0));
      const void* nl = std::memchr(data + from, '\n', end - from);
      if (nl) {
        cut = static_cast<std::size_t>(static_cast<const char*>(nl) - data) + 1;
        break;
      }
      scan = end;
      if (end - from <= kMaxRecordBytes) continue;
      const void* last = memrchr(data, '\n', from);
      lineStart = last ? static_cast<std::size_t>(static_cast<const char*>(last) - data) + 1 : 0;
      if (end - lineStart <= kMaxRecordBytes) continue;
      if (lineStart > 0) {
        cut = lineStart;
        break;
      }
      return CutLongLine(chunk, 0);
    }
    for (; scan < end; ++scan) {
      const char c = data[scan];
      if (c == '"') {
        inQuotes = !inQuotes;
      } else if (c == '\n') {
        lineStart = scan + 1;
        if (!inQuotes) {
          cut = scan + 1;
          if (cut >= minBytes) break;
        }
      } else if (scan - lineStart > kMaxRecordBytes) {
        // A line without an end: whole records go first, then the line, cut.
        if (cut > 0) return TakeChunk(chunk, cut);
        return CutLongLine(chunk, lineStart);
      }
      // A quote left open this long is a broken record: stop counting quotes,
      // so that the record reader refuses it and reading goes on after it.
      if (inQuotes && scan - cut > kMaxRecordBytes) inQuotes = false;
    }
  }
  if (!more) cut = buffer_.size() - pos_;  // the end: the rest, whole or not, is the last chunk
  if (cut == 0) return false;
  return TakeChunk(chunk, cut);
}

bool ChunkReader::TakeChunk(std::string& chunk, std::size_t n) {
  chunk.assign(buffer_, pos_, n);
  pos_ += n;
  return true;
}

bool ChunkReader::CutLongLine(std::string& chunk, std::size_t lineStart) {
  // Enough of the line for the record reader to see it is too long.
  TakeChunk(chunk, lineStart + kMaxRecordBytes + 1);
  chunk += '\n';
  SkipRestOfLine();
  return true;
}

}  // namespace lxfront
