// Reads input records for lx: one line per record (plain lines, or JSON lines
// whose record is the whole line), CSV with a header row parsed by libcsv
// (quoted fields, embedded delimiters and line breaks, CRLF; any one-byte
// delimiter), or TSV: fields split at tabs, one record a line, quotes being
// ordinary characters. A leading UTF-8 byte-order mark is dropped.
//
// Memory stays bounded whatever arrives (a line without an end, /dev/zero, a
// pipe that never closes): input is read in chunks, and a record longer than
// kMaxRecordBytes is refused as soon as it passes the limit, at its first
// line; the rest of it is skipped as it is read, never held.
//
// A malformed record (bad quoting, a field count that differs from the
// header, an over-long record) is reported by Next as a RecordError naming the
// line; the reader has then skipped past it and can go on. A NUL byte is text
// like any other here; the text codec makes it a word break and flags it.
#pragma once

#include <cstdint>
#include <cstdio>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

struct csv_parser;

namespace lxfront {

enum class InputFormat { Lines, Csv, Tsv, Jsonl };

// The longest record read; a longer one is malformed.
inline constexpr std::size_t kMaxRecordBytes = 1 << 20;
// The most of one line held: the limit and a carriage return before its break.
inline constexpr std::size_t kLineCap = kMaxRecordBytes + 1;

struct InputRecord {
  std::vector<std::string> fields;
  std::uint64_t line = 0;  // 1-based line where the record starts
};

class RecordError : public std::runtime_error {
 public:
  RecordError(std::uint64_t line, const std::string& reason, std::string raw = {})
      : std::runtime_error(reason), line_(line), raw_(std::move(raw)) {}
  std::uint64_t line() const { return line_; }
  // The record's text as it stood in the input, line breaks included.
  const std::string& raw() const { return raw_; }

 private:
  std::uint64_t line_;
  std::string raw_;
};

class RecordReader {
 public:
  // Takes ownership of file (closed on destruction unless it is stdin).
  // inputStart: the file begins an input (a byte-order mark is dropped there).
  // delimiter: the CSV field delimiter (TSV always splits at tabs).
  RecordReader(std::FILE* file, InputFormat format, bool inputStart = true, char delimiter = ',');
  // Reads text in memory, which must outlive the reader.
  RecordReader(std::string_view text, InputFormat format, bool inputStart = true,
               char delimiter = ',');
  ~RecordReader();
  RecordReader(const RecordReader&) = delete;
  RecordReader& operator=(const RecordReader&) = delete;

  // For CSV/TSV: reads and returns the header row (empty when the input is
  // empty). For lines and JSON lines: returns {"input"} without reading.
  std::vector<std::string> ReadHeader();
  // The next record; false at the end of the input. Throws RecordError for a
  // malformed record (already skipped) and std::runtime_error on a read error.
  bool Next(InputRecord& record);
  std::uint64_t BytesRead() const { return bytes_read_; }
  // Records must have this many fields (the header's count); 0: any.
  void ExpectFields(std::size_t n) { expected_fields_ = n; }
  // For a chunk that ChunkReader::EndsInLongRecord: a quoted record left open
  // at the end of the text is over-long, not unterminated.
  void SetEndsInLongRecord() { ends_in_long_record_ = true; }

 private:
  bool Fill();  // reads the next chunk of the file; false at its end
  // The next line without its line break; false at the end. A line longer
  // than kLineCap comes cut, one byte past it, and its rest is skipped by the
  // next call.
  bool NextLine(std::string& line);
  void InitParser();
  void ResetParser();
  static void OnField(void* data, std::size_t length, void* self);
  static void OnRecordEnd(int c, void* self);

  std::FILE* file_;  // null for text in memory
  InputFormat format_;
  char delimiter_;
  std::unique_ptr<csv_parser> parser_;
  std::vector<char> chunk_;
  const char* data_ = nullptr;  // the chunk read, or the text in memory
  std::size_t chunk_pos_ = 0;
  std::size_t chunk_len_ = 0;
  bool eof_ = false;
  bool first_line_ = true;
  bool skip_line_ = false;    // the rest of a cut line is still to come
  bool replay_line_ = false;  // line_buffer_ starts the next record
  bool ends_in_long_record_ = false;
  std::uint64_t bytes_read_ = 0;
  std::uint64_t line_ = 0;
  std::size_t expected_fields_ = 0;

  // Filled by the libcsv callbacks.
  std::vector<std::string> fields_;
  bool record_done_ = false;
  std::uint64_t record_line_ = 0;
  std::string raw_;  // input lines of the record being read
  std::string line_buffer_;
};

// Cuts an input into chunks of whole records, so that several threads can
// each read and parse a chunk of their own: a chunk ends after a line break
// that lies outside any quoted field (for CSV). A leading byte-order mark is
// dropped. A record that runs past kMaxRecordBytes (a line without an end, an
// unbalanced quote) never makes the reader hold more than the limit and one
// read: a line is handed out cut, with a line break, and the rest of it
// skipped; a quoted field that runs on over lines ends its chunk at its last
// line break (EndsInLongRecord) and quotes count afresh after it, so that the
// record reader refuses the long record and reading goes on.
class ChunkReader {
 public:
  // Takes ownership of file, as RecordReader does.
  ChunkReader(std::FILE* file, InputFormat format);
  ~ChunkReader();
  ChunkReader(const ChunkReader&) = delete;
  ChunkReader& operator=(const ChunkReader&) = delete;

  // The next records, at least one and about minBytes in all; false at the
  // end of the input. While it skips the rest of a cut line, a call skips
  // about kMaxRecordBytes and may hand out an empty chunk, so that a caller
  // can stop at the fault without reading an endless line to its end.
  bool Next(std::string& chunk, std::size_t minBytes);
  // Whether the last chunk ends inside a quoted record that ran past the limit
  // (see RecordReader::SetEndsInLongRecord).
  bool EndsInLongRecord() const { return ends_in_long_record_; }
  // Gives back what the last Next handed out; only right after Next.
  void Unread();
  std::uint64_t BytesRead() const { return bytes_read_; }

 private:
  bool Fill();          // reads more input; false at its end
  bool SkipLongLine();  // false when more of the line is left to skip
  bool TakeChunk(std::string& chunk, std::size_t n);
  bool CutLongLine(std::string& chunk);

  std::FILE* file_;
  bool quotes_;  // whether a quote can hide a line break
  std::string buffer_;
  std::size_t pos_ = 0;
  std::size_t taken_from_ = 0;  // where the last chunk began
  bool eof_ = false;
  bool started_ = false;
  bool skipping_ = false;  // the rest of a cut line is still to come
  bool ends_in_long_record_ = false;
  std::uint64_t bytes_read_ = 0;
};

}  // namespace lxfront
