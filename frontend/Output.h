// How lx writes its results: CSV/TSV rows (quoted only where needed), JSON
// objects, and aligned tables, built into a text buffer; and the output file,
// written under a temporary name and renamed only when complete, so that a
// failed run never leaves a half-written file, gzip-compressed when its name
// ends in ".gz".
#pragma once

#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "JsonText.h"
#include "LxFile.h"

namespace lxfront {

// The text of errno, for a message after a failed call.
std::string Reason();

// Table aligns the columns for reading on a terminal (widths from the first
// rows, longer cells cut).
enum class OutputFormat { Csv, Tsv, Jsonl, Table };

// Text written into a buffer of its thread's own, kept from one use to the
// next so that writing needs neither allocation nor zero-filling, and appended
// to out in one piece when done (or when the writer goes). Writers open at
// the same time on one thread finish in the reverse order of their opening.
class BufferedText {
 public:
  BufferedText(const BufferedText&) = delete;
  BufferedText& operator=(const BufferedText&) = delete;

 protected:
  static constexpr std::size_t kSpare = 1024;
  explicit BufferedText(std::string& out);
  ~BufferedText();
  // Where n more bytes can be written.
  char* Room(std::size_t n) { return static_cast<std::size_t>(end_ - p_) >= n ? p_ : Grow(n); }
  void Finish();
  // Where this writer's text begins (it moves when the buffer grows).
  char* Base() { return buffer_.data(); }
  char* p_ = nullptr;  // where the next byte goes

 private:
  char* Grow(std::size_t n);
  std::string& out_;
  std::string& buffer_;
  char* end_ = nullptr;
};

// One of the program's own member names, rendered once with the comma that
// goes before it, its quotes and its colon, and padded, so that writing it is
// a few fixed-size moves.
class JsonKey {
 public:
  explicit JsonKey(std::string_view name);

 private:
  friend class JsonObject;
  static constexpr std::size_t kChunk = 32;
  std::string text_;      // ,"name": and zeros up to a whole number of chunks
  std::size_t size_ = 0;  // of ,"name":
};

// Writes one JSON object's members, and objects and arrays inside it, in
// place. Member names are UTF-8. Every member and element is written with a
// comma before it, and closing an object or array turns its first comma into
// its opening bracket, so no member asks whether it is the first. The object
// reaches out when it closes (or goes, which leaves it unclosed).
class JsonObject : private BufferedText {
 public:
  explicit JsonObject(std::string& out);
  ~JsonObject();
  void String(std::string_view name, std::string_view utf8);
  // A string member from the engine's single-byte text, written as UTF-8.
  void Text(const JsonKey& key, std::string_view engine) {
    // Most parsed fields of a record are empty.
    if (engine.empty()) {
      char* p = Key(key, 2);
      p[0] = p[1] = '"';
      p_ = p + 2;
      return;
    }
    p_ = jsontext::PutJson<true>(Key(key, jsontext::JsonRoom(engine)), engine);
  }
  void String(const JsonKey& key, std::string_view utf8);
  // name is one of the program's own member names.
  void Number(std::string_view name, long long value);
  void Number(const JsonKey& key, long long value);
  void Bool(const JsonKey& key, bool value);
  void Raw(const JsonKey& key, std::string_view json);
  void Bool(std::string_view name, bool value);
  // A member whose value is already JSON.
  void Raw(std::string_view name, std::string_view json);
  // A member that is an object or an array; its members or elements follow,
  // up to the matching End.
  void BeginObject(const JsonKey& key);
  void BeginArray(const JsonKey& key);
  // An object as the next element of the array being written.
  void BeginObject();
  // A string as the next element of the array being written.
  void Element(std::string_view utf8);
  void EndObject() { End(); }
  void EndArray() { End(); }
  void Close();

 private:
  // Objects and arrays open at once, the outermost object included.
  static constexpr std::size_t kMaxDepth = 4;
  // Writes the comma and the name, with room for valueRoom bytes after;
  // returns where the value goes.
  char* Name(std::string_view name, std::size_t valueRoom);
  char* Key(const JsonKey& key, std::size_t valueRoom) {
    char* p = Room(key.text_.size() + valueRoom);
    for (std::size_t i = 0; i < key.size_; i += JsonKey::kChunk)
      std::memcpy(p + i, key.text_.data() + i, JsonKey::kChunk);
    return p + key.size_;
  }
  // Opens an object ('{') or array ('[') whose first comma will stand here.
  void Open(char opening);
  // Closes the innermost one open: its first comma becomes its opening
  // bracket (with nothing in it, the bracket is written).
  void End();
  std::size_t open_[kMaxDepth] = {};  // where each open one starts, from Base()
  char opening_[kMaxDepth] = {};
  std::size_t depth_ = 0;
};

// Writes one CSV (comma) or TSV (tab) row: each field quoted when it holds
// the delimiter, a quote or a line break. The row reaches out at End (or
// when the writer goes, without its line break).
class DelimitedRow : private BufferedText {
 public:
  DelimitedRow(std::string& out, char delimiter) : BufferedText(out), delimiter_(delimiter) {}
  void Field(std::string_view utf8);
  // A field from the engine's single-byte text, written as UTF-8.
  void Text(std::string_view engine);
  void End();

 private:
  template <bool kEngine>
  void Put(std::string_view s);
  template <bool kEngine>
  void PutTsv(std::string_view s);
  char delimiter_;
  bool first_ = true;
  std::string tsv_;  // a TSV field made plain
};

void AppendJsonString(std::string& out, std::string_view utf8);
// A CSV field, quoted when it holds the delimiter, a quote or a line break;
// a TSV (tab) field is never quoted: its tabs and line breaks become blanks.
void AppendDelimitedField(std::string& out, char delimiter, std::string_view field);
// One row of such fields with its line break.
void AppendDelimitedRow(std::string& out, char delimiter, const std::vector<std::string>& fields);
// A table row in the form TableWriter reads; control characters become blanks.
void AppendTableRow(std::string& out, const std::vector<std::string>& cells);

class OutputFile;

// Aligns rows collected with AppendTableRow into columns two blanks apart,
// with a rule under the first row. The widths come from the first kWidthRows
// rows; later rows are written as they come, so memory stays bounded, and a
// cell wider than its column is cut with an ellipsis.
class TableWriter {
 public:
  static constexpr std::size_t kWidthRows = 1000;
  static constexpr std::size_t kMaxWidth = 60;
  explicit TableWriter(OutputFile& out) : out_(out) {}
  void Add(std::string_view rows);
  void Finish();

 private:
  void Fix();  // the widths from the rows held so far; writes them
  void WriteRow(std::string_view row);
  OutputFile& out_;
  std::string held_;
  std::size_t heldRows_ = 0;
  std::vector<std::size_t> widths_;
  bool fixed_ = false;
  std::string line_;
};

class GzipStream;

// Standard output for an empty path or "-"; otherwise the file, written
// through the engine's safe file writer (a unique temporary file beside it,
// renamed over it by Commit and removed if the object goes without a Commit;
// devices and FIFOs written directly). A path ending in ".gz" is written
// gzip-compressed.
class OutputFile {
 public:
  explicit OutputFile(const std::string& path);
  ~OutputFile();
  OutputFile(const OutputFile&) = delete;
  OutputFile& operator=(const OutputFile&) = delete;
  void Write(std::string_view text);
  void Commit();

 private:
  template <typename Fn>
  void Guard(const char* what, Fn fn);
  void WriteRaw(std::string_view bytes);
  std::string path_;
  std::unique_ptr<lx::TLxFileWriter> writer_;  // null for standard output
  std::unique_ptr<GzipStream> gzip_;
};

// Whether a path names standard input or output.
inline bool IsStandardStream(const std::string& path) {
  return path.empty() || path == "-";
}

}  // namespace lxfront
