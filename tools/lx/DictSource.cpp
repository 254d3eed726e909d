/*
 * Converts between dictionary records and their text source, which is a folder holding one
 * tab-separated file per context. Reading maps each .tsv file name to a context id, then parses
 * the files in ascending id order. Every fault is collected as "file:line: reason" rather than
 * stopping at the first one. Each text cell is converted from UTF-8 to the single-byte code page
 * and checked for bad bytes, length, empty or control-byte keys, and active keys that repeat
 * without regard to case. Writing goes the other way: it groups records per context, refuses text
 * a TSV cell cannot carry, and replaces the folder's files only after all new ones are complete.
 */
#include "DictSource.h"

#include <algorithm>
#include <charconv>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>

#include "LxCodePage.h"
#include "LxConst.h"
#include "LxFile.h"
#include "LxLists.h"
#include "LxUtils.h"

namespace lxtool {

namespace fs = std::filesystem;
using lx::TLxDictRecord;

namespace {

// The order here is the column order of a row, and ReadSourceFile indexes fields by it.
constexpr std::size_t kColumns = 6;
constexpr const char* kColumnNames[kColumns] = {"source", "target",   "exception",
                                                "active", "comments", "hidden"};

// Always returns at least one field, and each field views into line. "a\t\tb" gives three fields
// with an empty middle one, and a trailing tab gives an empty last field.
std::vector<std::string_view> SplitTabs(std::string_view line) {
  std::vector<std::string_view> fields;
  std::size_t start = 0;
  while (true) {
    const std::size_t tab = line.find('\t', start);
    fields.push_back(line.substr(start, tab == std::string_view::npos ? line.npos : tab - start));
    if (tab == std::string_view::npos) return fields;
    start = tab + 1;
  }
}

// A context name is tried first, then a stem made only of digits. "12.tsv" gives 12, while
// "12x.tsv" gives nullopt.
std::optional<std::int32_t> ContextOfFile(const fs::path& file) {
  const std::string stem = file.stem().string();
  if (auto id = lx::ContextIdByName(stem)) return id;
  std::int32_t id = 0;
  const auto [end, ec] = std::from_chars(stem.data(), stem.data() + stem.size(), id);
  if (ec == std::errc() && end == stem.data() + stem.size()) return id;
  return std::nullopt;
}

// Folded key for duplicate tests, the same folding the lookups use.
std::string FoldedKey(std::string_view s) {
  std::string k(s);
  for (char& c : k) c = lx::UpCase(c);
  return k;
}

// Reports faults into the source's shared problem list. line is the current line, 1-based, and the
// caller advances it before checking a row.
struct FileReader {
  std::string name;  // as shown in messages
  std::vector<std::string>& problems;
  int line = 0;

  void Fail(const std::string& reason) {
    problems.push_back(name + ":" + std::to_string(line) + ": " + reason);
  }

  // Checks run in order: NUL, carriage return, conversion, then length. The length limit applies
  // to the converted code-page bytes. bad is a 0-based byte offset, shown 1-based.
  bool Text(std::string_view field, const char* column, std::string& out) {
    std::size_t bad = 0;
    if (field.find('\0') != field.npos) {
      Fail(std::string(column) + " holds a NUL character");
      return false;
    }
    if (field.find('\r') != field.npos) {
      Fail(std::string(column) + " holds a carriage return");
      return false;
    }
    if (!lx::Utf8ToAnsi(field, out, &bad)) {
      Fail(std::string(column) + " holds a character outside Windows-1252 (or bad UTF-8) at byte " +
           std::to_string(bad + 1));
      return false;
    }
    if (out.size() > lx::kDictMaxText) {
      Fail(std::string(column) + " has " + std::to_string(out.size()) + " characters (at most " +
           std::to_string(lx::kDictMaxText) + ")");
      return false;
    }
    return true;
  }

  // Only the exact texts "0" and "1" are accepted. "true", " 1" or an empty cell fail.
  bool Flag(std::string_view field, const char* column, std::uint8_t& out) {
    if (field == "0" || field == "1") {
      out = field == "1";
      return true;
    }
    Fail(std::string(column) + " must be 0 or 1, not \"" + std::string(field) + "\"");
    return false;
  }
};

// Reads in binary so that carriage returns reach ReadSourceFile, which strips them itself.
std::string ReadWholeFile(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) lx::ThrowFileError("open", file.string());
  std::ostringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

void ReadSourceFile(const fs::path& file, std::int32_t contextId, double dateUpd,
                    DictionarySource& out) {
  const std::string content = ReadWholeFile(file);
  FileReader reader{file.filename().string(), out.problems};
  // Maps each folded active key to the line that first held it. The map is per file, so duplicates
  // across contexts are not caught.
  std::map<std::string, int> firstLine;
  std::string_view rest = content;
  bool header = true;
  while (!rest.empty()) {
    // A last line without a newline is still read. A final "\n" leaves rest empty, so no extra
    // empty line follows it.
    const std::size_t nl = rest.find('\n');
    std::string_view line = rest.substr(0, nl);
    rest = nl == rest.npos ? std::string_view{} : rest.substr(nl + 1);
    ++reader.line;
    // Stripping the CR lets files with CRLF line ends parse like LF ones.
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (header) {
      header = false;
      // A UTF-8 byte-order mark is accepted only at the start of the header row.
      if (line.starts_with("\xEF\xBB\xBF")) line.remove_prefix(3);
      if (line != kSourceHeader) {
        reader.Fail(
            "the header row must be the six columns source, target, exception, active, "
            "comments, hidden (tab-separated)");
        // With a wrong header, no row of the file is trusted, so the whole file is skipped.
        return;
      }
      continue;
    }
    // Blank lines are skipped but still counted, so later line numbers match an editor's.
    if (line.empty()) continue;
    const auto fields = SplitTabs(line);
    if (fields.size() != kColumns) {
      reader.Fail("expected " + std::to_string(kColumns) + " tab-separated fields, found " +
                  std::to_string(fields.size()));
      continue;
    }
    TLxDictRecord r;
    r.ContextId = contextId;
    r.Date_Upd = dateUpd;
    std::string texts[3];
    bool ok = reader.Text(fields[0], kColumnNames[0], texts[0]);
    // Each check is called before "&& ok", so every bad column of a row is reported, not only the
    // first.
    ok = reader.Text(fields[1], kColumnNames[1], texts[1]) && ok;
    ok = reader.Flag(fields[2], kColumnNames[2], r.Spec_Case) && ok;
    ok = reader.Flag(fields[3], kColumnNames[3], r.Active) && ok;
    ok = reader.Text(fields[4], kColumnNames[4], texts[2]) && ok;
    ok = reader.Flag(fields[5], kColumnNames[5], r.Hidden) && ok;
    if (!ok) continue;
    if (texts[0].empty()) {
      reader.Fail("source is empty");
      continue;
    }
    // No word of an input holds a control byte, and the engine refuses such a key.
    if (const auto c = std::find_if(texts[0].begin(), texts[0].end(),
                                    [](char ch) {
                                      const auto b = static_cast<unsigned char>(ch);
                                      return b < 0x20 || b == 0x7F;
                                    });
        c != texts[0].end()) {
      reader.Fail("source holds the control byte " +
                  std::to_string(static_cast<unsigned char>(*c)));
      continue;
    }
    if (r.Active) {
      const std::string key = FoldedKey(texts[0]);
      if (auto [it, fresh] = firstLine.emplace(key, reader.line); !fresh) {
        reader.Fail("source \"" + lx::AnsiToUtf8(texts[0]) +
                    "\" is already an active entry at line " + std::to_string(it->second) +
                    " (keys ignore case; the engine would drop this one)");
        continue;
      }
    }
    TLxDictRecord::SetField(r.Source, texts[0]);
    TLxDictRecord::SetField(r.Target, texts[1]);
    TLxDictRecord::SetField(r.Comments, texts[2]);
    out.records.push_back(r);
  }
  // header is still true only when no line was read at all, meaning the content was empty.
  if (header) reader.Fail("the file is empty; it needs at least the header row");
}

bool HasLineBreakOrTab(std::string_view s) {
  return s.find_first_of("\t\n\r") != s.npos;
}

}  // namespace

// Uses the context name when there is one, else the number. ContextOfFile maps both forms back to
// the id.
std::string SourceFileName(std::int32_t contextId) {
  const std::string_view name = lx::ContextName(contextId);
  return (name.empty() ? std::to_string(contextId) : std::string(name)) + ".tsv";
}

// Every record read gets dateUpd as its update date.
DictionarySource ReadDictionarySource(const fs::path& dir, double dateUpd) {
  DictionarySource out;
  std::error_code ec;
  // The error_code overload keeps a missing or unreadable path from throwing; it is reported as a
  // problem instead.
  if (!fs::is_directory(dir, ec)) {
    out.problems.push_back(dir.string() + ": not a folder");
    return out;
  }
  std::map<std::int32_t, fs::path> files;
  for (const auto& entry : fs::directory_iterator(dir)) {
    // Files that are not regular .tsv files are ignored rather than reported.
    if (!entry.is_regular_file() || entry.path().extension() != ".tsv") continue;
    const auto id = ContextOfFile(entry.path());
    if (!id) {
      out.problems.push_back(entry.path().filename().string() +
                             ":1: unknown context (the file name must be a context name such as "
                             "np.srch.genders, or a context id)");
      continue;
    }
    // ctxProvinces is accepted even though FindContext does not know it.
    if (!lx::FindContext(*id) && *id != lx::ctxProvinces) {
      out.problems.push_back(entry.path().filename().string() + ":1: context " +
                             std::to_string(*id) + " is unknown to the engine");
      continue;
    }
    // When two files map to one id, for example a name and its number, only the first one found is
    // read. The other is reported.
    if (auto [it, fresh] = files.emplace(*id, entry.path()); !fresh) {
      out.problems.push_back(entry.path().filename().string() + ":1: context " +
                             std::to_string(*id) + " already comes from " +
                             it->second.filename().string());
    }
  }
  // The std::map orders reading by context id, so the records come out grouped by ascending
  // context, whatever the folder order.
  for (const auto& [id, file] : files) ReadSourceFile(file, id, dateUpd, out);
  return out;
}

std::vector<std::string> WriteDictionarySource(const std::vector<TLxDictRecord>& records,
                                               const fs::path& dir, bool replace) {
  std::vector<std::string> problems;
  std::map<std::int32_t, std::string> files;
  for (std::size_t i = 0; i < records.size(); ++i) {
    const TLxDictRecord& r = records[i];
    // All three texts of every record are checked, so one call reports every bad cell. Nothing is
    // written while any problem remains.
    for (auto [text, column] : {std::pair{r.SourceText(), "source"},
                                {r.TargetText(), "target"},
                                {r.CommentsText(), "comments"}}) {
      if (HasLineBreakOrTab(text))
        problems.push_back("record " + std::to_string(i + 1) + " (context " +
                           std::to_string(r.ContextId) + "): " + column +
                           " holds a tab or line break, which a TSV row cannot carry");
    }
    std::string& body = files[r.ContextId];
    // The header row is added the first time a context appears, and rows follow in record order.
    if (body.empty()) body = std::string(kSourceHeader) + "\n";
    body += lx::AnsiToUtf8(r.SourceText()) + '\t' + lx::AnsiToUtf8(r.TargetText()) + '\t' +
            (r.Spec_Case ? '1' : '0') + '\t' + (r.Active ? '1' : '0') + '\t' +
            lx::AnsiToUtf8(r.CommentsText()) + '\t' + (r.Hidden ? '1' : '0') + '\n';
  }
  if (!problems.empty()) return problems;
  std::error_code ec;
  std::vector<fs::path> stale;
  // stale lists every .tsv already there. Without replace, their presence alone refuses the write.
  if (fs::is_directory(dir, ec)) {
    for (const auto& e : fs::directory_iterator(dir))
      if (e.path().extension() == ".tsv") stale.push_back(e.path());
  }
  if (!stale.empty() && !replace) {
    problems.push_back(dir.string() + " already holds .tsv files; use --force to replace them");
    return problems;
  }
  fs::create_directories(dir);
  // Every new file is written aside first; the folder changes only once all
  // of them are complete.
  std::vector<std::unique_ptr<lx::TLxFileWriter>> writers;
  for (const auto& [id, body] : files) {
    writers.push_back(std::make_unique<lx::TLxFileWriter>((dir / SourceFileName(id)).string()));
    writers.back()->Write(body);
  }
  // Commits run only after every body has been written, per the comment above.
  for (auto& w : writers) w->Commit();
  // Old files whose names match a new file were already replaced by Commit. Only the others are
  // removed.
  for (const fs::path& old : stale) {
    const std::string name = old.filename().string();
    if (std::none_of(files.begin(), files.end(),
                     [&](const auto& f) { return SourceFileName(f.first) == name; }))
      fs::remove(old);
  }
  return problems;
}

}  // namespace lxtool
