#include "RecordReader.h"

#include <csv.h>

#include <cerrno>
#include <cstring>

namespace lxfront {

namespace {

constexpr std::size_t kChunk = 1 << 16;

std::string TooLong() {
  return "record longer than " + std::to_string(kMaxRecordBytes) + " bytes";
}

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
  record_line_ = 0;
  raw_.clear();
}

bool RecordReader::Fill() {
  if (eof_) return false;
  chunk_len_ = std::fread(chunk_.data(), 1, chunk_.size(), file_);
  chunk_pos_ = 0;
  bytes_read_ += chunk_len_;
  if (chunk_len_ < chunk_.size()) {
    if (std::ferror(file_))
      throw std::runtime_error(std::string("read error: ") + std::strerror(errno));
    eof_ = true;
  }
  return chunk_len_ > 0;
}

bool RecordReader::NextLine(std::string& line) {
  line.clear();
  bool any = false;
  while (chunk_pos_ < chunk_len_ || Fill()) {
    const char* start = data_ + chunk_pos_;
    const std::size_t left = chunk_len_ - chunk_pos_;
    const auto* nl = static_cast<const char*>(std::memchr(start, '\n', left));
    const std::size_t n = nl ? static_cast<std::size_t>(nl - start) : left;
    if (skip_line_) {  // the rest of a line cut before
      chunk_pos_ += nl ? n + 1 : n;
      skip_line_ = !nl;
      continue;
    }
    any = true;
    // Past the cap the line is over-long whatever follows: it is handed on at
    // once, cut, and its rest skipped by the next call.
    const std::size_t room = kLineCap + 1 - line.size();
    if (n > room || (n == room && !nl)) {
      line.append(start, room);
      chunk_pos_ += room;
      skip_line_ = true;
      break;
    }
    line.append(start, n);
    chunk_pos_ += nl ? n + 1 : n;
    if (nl) break;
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
    const bool more = replay_line_ || NextLine(line);
    replay_line_ = false;
    if (!more) {
      if (record_line_ == 0 && fields_.empty()) return false;
      if (csv_fini(p, OnField, OnRecordEnd, this) != 0) {
        const std::uint64_t at = record_line_;
        std::string raw = std::move(raw_);
        ResetParser();
        throw RecordError(at,
                          ends_in_long_record_
                              ? TooLong() + " (an unbalanced quote?)"
                              : "unterminated quoted field at the end of the input",
                          std::move(raw));
      }
      break;
    }
    // A blank line between records is no record (inside a quoted field it is text).
    if (record_line_ == 0 && (line.empty() || line == "\r")) continue;
    // The record's text up to this line's break (a carriage return before it
    // is part of the break) must stay within the limit.
    const std::size_t text = raw_.size() + line.size() - (line.ends_with('\r') ? 1 : 0);
    if (text > kMaxRecordBytes) {
      if (record_line_ != 0) {
        // A quoted field runs on past the limit: the record so far is refused
        // and this line read again as the start of the next one.
        const std::uint64_t at = record_line_;
        std::string raw = std::move(raw_);
        ResetParser();
        replay_line_ = true;
        throw RecordError(at, TooLong() + " (an unbalanced quote?)", std::move(raw));
      }
      ResetParser();
      throw RecordError(line_, TooLong(), line + "\n");
    }
    if (record_line_ == 0) record_line_ = line_;
    line.push_back('\n');
    raw_ += line;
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
  fields_.clear();
  record_done_ = false;
  record_line_ = 0;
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

bool ChunkReader::SkipLongLine() {
  std::size_t skipped = 0;
  while (true) {
    const char* data = buffer_.data() + pos_;
    const void* nl = std::memchr(data, '\n', buffer_.size() - pos_);
    if (nl) {
      pos_ += static_cast<std::size_t>(static_cast<const char*>(nl) - data) + 1;
      skipping_ = false;
      return true;
    }
    skipped += buffer_.size() - pos_;
    pos_ = buffer_.size();
    if (!Fill()) {
      skipping_ = false;
      return true;
    }
    if (skipped >= kMaxRecordBytes) return false;
  }
}

bool ChunkReader::Next(std::string& chunk, std::size_t minBytes) {
  ends_in_long_record_ = false;
  taken_from_ = pos_;
  if (skipping_ && !SkipLongLine()) {
    // More of the line to skip: an empty chunk, so that a caller that stops
    // at the first fault is not held reading an input without an end.
    chunk.clear();
    return true;
  }
  // Offsets from pos_, which Fill may move.
  std::size_t scan = 0;
  std::size_t cut = 0;        // just past the last record boundary found
  std::size_t lineStart = 0;  // just past the last line break found
  std::size_t searched = 0;   // lines: how far lineStart is known
  bool inQuotes = false;
  // CSV: blank lines are no records, so a chunk holds more than them (the
  // header chunk is the header row, whatever blank lines come first).
  bool record = !quotes_;  // a record with text lies before cut
  bool text = false;       // the record under way holds text
  bool more = true;
  while (cut == 0 || cut < minBytes || !record) {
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
      if (from > searched) {
        if (const void* last = memrchr(data + searched, '\n', from - searched))
          lineStart = static_cast<std::size_t>(static_cast<const char*>(last) - data) + 1;
      }
      searched = scan = end;
      if (end - lineStart <= kLineCap) continue;
      // A line past the limit: whole lines go first, then the line, cut.
      if (lineStart > 0) return TakeChunk(chunk, lineStart);
      return CutLongLine(chunk);
    }
    for (; scan < end; ++scan) {
      const char c = data[scan];
      if (c == '\n') {
        lineStart = scan + 1;
        if (!inQuotes) {
          cut = scan + 1;
          record |= text;
          text = false;
          if (cut >= minBytes && record) break;
        }
        continue;
      }
      if (c != '\r') text = true;
      if (c == '"') inQuotes = !inQuotes;
      if (scan - cut < kLineCap) continue;
      // The record from cut runs past the limit: whole records go first. A
      // quoted field that runs on over lines ends the chunk at its last line
      // break, flagged, and a quote stops counting there, so that the record
      // reader refuses the long record and reading goes on after it; a line
      // without an end is cut.
      if (cut > 0) return TakeChunk(chunk, cut);
      if (lineStart > 0) {
        TakeChunk(chunk, lineStart);
        ends_in_long_record_ = true;
        return true;
      }
      return CutLongLine(chunk);
    }
  }
  if (!more) cut = buffer_.size() - pos_;  // the end: the rest, whole or not, is the last chunk
  if (cut == 0) return false;
  return TakeChunk(chunk, cut);
}

bool ChunkReader::TakeChunk(std::string& chunk, std::size_t n) {
  taken_from_ = pos_;
  chunk.assign(buffer_, pos_, n);
  pos_ += n;
  return true;
}

bool ChunkReader::CutLongLine(std::string& chunk) {
  // Enough of the line for the record reader to see it is too long, and its
  // line break, so that line numbers count on; the rest is skipped later.
  TakeChunk(chunk, kLineCap + 1);
  chunk += '\n';
  skipping_ = true;
  return true;
}

void ChunkReader::Unread() {
  pos_ = taken_from_;
  skipping_ = false;
  ends_in_long_record_ = false;
}

}  // namespace lxfront
