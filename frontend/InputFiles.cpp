/*
 * Opens a run's inputs and reads their headers. OpenInputs gives each name a FILE (stdin for "-",
 * decompressed for .gz) and a format from GuessFormat. CheckOutputs refuses outputs that coincide
 * with an input or with each other. ReadHeaders takes the first record of each reader to get the
 * names that ResolveColumns chooses from. inputs and readers are matched by index, so readers must
 * follow the inputs' order.
 */
#include "InputFiles.h"

#include <sys/stat.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <ostream>

#include "GzipInput.h"
#include "LxEscape.h"
#include "Output.h"

namespace lxfront {

namespace fs = std::filesystem;

namespace {

// Whether two paths name the same file (also when the second does not exist yet).
bool SameFile(const std::string& a, const std::string& b) {
  std::error_code ec;
  // Existing files compare by identity, so links to the same file match; otherwise both paths are
  // normalized, so "./out.csv" and "out.csv" still match.
  if (fs::exists(a, ec) && fs::exists(b, ec)) return fs::equivalent(a, b, ec);
  return fs::weakly_canonical(a, ec) == fs::weakly_canonical(b, ec);
}

// The first record of a chunk reader, handed back afterwards.
bool PeekFirstRecord(ChunkReader& chunks, InputFormat format, char delimiter, InputRecord& rec) {
  std::string text;
  // The first chunk is read and handed back, so the main reading starts with it again.
  if (!chunks.Next(text, 1)) return false;
  chunks.Unread();
  RecordReader reader(text, format, false, delimiter);
  return reader.Next(rec);
}

}  // namespace

InputFormat GuessFormat(const std::string& name, const RunOptions& o) {
  if (o.inputFormat == "csv") return InputFormat::Csv;
  if (o.inputFormat == "tsv") return InputFormat::Tsv;
  if (o.inputFormat == "lines") return InputFormat::Lines;
  if (o.inputFormat == "jsonl") return InputFormat::Jsonl;
  fs::path path(name);
  // "names.csv.gz" is judged as "names.csv"; the extension is compared in lower case.
  if (path.extension() == ".gz") path = path.stem();
  std::string ext = path.extension().string();
  for (char& c : ext) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  if (ext == ".csv") return InputFormat::Csv;
  if (ext == ".tsv" || ext == ".tab") return InputFormat::Tsv;
  if (ext == ".jsonl" || ext == ".ndjson") return InputFormat::Jsonl;
  // With an unknown name, the input is lines unless --column or --no-header asks for columns, in
  // which case it is CSV.
  return o.columns.empty() && !o.noHeader ? InputFormat::Lines : InputFormat::Csv;
}

void CloseInputs(std::vector<Input>& inputs) {
  for (auto& i : inputs)
    if (i.file && i.file != stdin) std::fclose(i.file);
  inputs.clear();
}

bool OpenInputs(const RunOptions& o, std::vector<Input>& inputs, std::ostream& err) {
  std::vector<std::string> names = o.inputs;
  if (names.empty()) names.push_back("-");
  for (const std::string& name : names) {
    Input in;
    in.name = name == "-" ? "standard input" : name;
    in.format = GuessFormat(name == "-" ? "" : name, o);
    if (name == "-") {
      in.file = stdin;
    } else {
      std::error_code ec;
      if (fs::is_directory(name, ec)) {
        err << o.program << ": cannot open file \"" << lx::TerminalSafe(name)
            << "\": it is a directory\n";
        CloseInputs(inputs);
        return false;
      }
      const bool gz = name.ends_with(".gz");
      // Gzip is chosen only by a name ending ".gz", not by the file's bytes.
      in.file = gz ? OpenGzip(name) : std::fopen(name.c_str(), "rb");
      if (!in.file) {
        err << o.program << ": cannot open file \"" << lx::TerminalSafe(name) << "\": " << Reason()
            << "\n";
        CloseInputs(inputs);
        return false;
      }
      struct stat st {};
      // size is known only for an uncompressed regular file; pipes and .gz inputs keep 0.
      if (!gz && fstat(fileno(in.file), &st) == 0 && S_ISREG(st.st_mode))
        in.size = static_cast<std::uint64_t>(st.st_size);
    }
    inputs.push_back(in);
  }
  return true;
}

bool CheckOutputs(const RunOptions& o, std::ostream& err) {
  for (const std::string& in : o.inputs) {
    // Standard input cannot be overwritten, so it is skipped.
    if (in == "-") continue;
    for (const auto& [path, what] : {std::pair{o.output, "-o"}, {o.rejects, "--rejects"}}) {
      if (!IsStandardStream(path) && SameFile(in, path)) {
        err << o.program << ": " << what << " \"" << lx::TerminalSafe(path)
            << "\" is an input file; refusing to overwrite it\n";
        return false;
      }
    }
  }
  if (o.rejects.empty()) return true;
  // When -o is a standard stream, --rejects clashes only when it is "-" as well.
  if (IsStandardStream(o.output) ? o.rejects == "-" : SameFile(o.output, o.rejects)) {
    err << o.program << ": --rejects and -o name the same file\n";
    return false;
  }
  return true;
}

bool ReadHeaders(const RunOptions& o, std::vector<Input>& inputs,
                 std::vector<std::unique_ptr<ChunkReader>>& readers,
                 std::vector<std::string>& header, std::ostream& err) {
  for (std::size_t i = 0; i < readers.size(); ++i) {
    // Lines inputs keep this one-name header.
    std::vector<std::string> h{"input"};
    const InputFormat format = inputs[i].format;
    try {
      if (format == InputFormat::Jsonl) {
        InputRecord first;
        h.clear();
        // Only the first input's first record gives JSON keys; later JSON inputs get an empty h
        // and are never compared.
        if (i == 0 && PeekFirstRecord(*readers[i], format, o.delimiter, first)) {
          // Parsed without exceptions: a record that is no JSON object leaves h empty.
          const auto object = nlohmann::json::parse(first.fields.front(), nullptr, false);
          if (object.is_object())
            for (const auto& member : object.items()) h.push_back(member.key());
        }
      } else if (format != InputFormat::Lines && o.noHeader) {
        InputRecord first;
        h.clear();
        // --no-header names the first record's fields "1".."n" without consuming that record.
        if (PeekFirstRecord(*readers[i], format, o.delimiter, first))
          for (std::size_t n = 1; n <= first.fields.size(); ++n) h.push_back(std::to_string(n));
      } else if (std::string text; format != InputFormat::Lines && readers[i]->Next(text, 1)) {
        // Counts the line breaks of the header record, more than one when a quoted name holds a
        // line break.
        inputs[i].headerLines =
            static_cast<std::uint64_t>(std::count(text.begin(), text.end(), '\n'));
        RecordReader reader(text, format, false, o.delimiter);  // its BOM is gone already
        h = reader.ReadHeader();
      } else if (format != InputFormat::Lines) {
        // An empty CSV/TSV input has an empty header.
        h.clear();
      }
    } catch (const std::exception& e) {
      err << o.program << ": " << lx::TerminalSafe(inputs[i].name)
          << ": cannot read the header row: " << lx::TerminalSafe(e.what()) << "\n";
      return false;
    }
    if (i == 0) {
      header = h;
    } else if (format != InputFormat::Jsonl && !h.empty() && h != header) {
      err << o.program << ": " << lx::TerminalSafe(inputs[i].name)
          << ": its columns differ from those of " << lx::TerminalSafe(inputs.front().name) << "\n";
      return false;
    }
  }
  return true;
}

}  // namespace lxfront
