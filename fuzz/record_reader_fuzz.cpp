// lx's record reader over any input, in the format the first byte picks:
// every record read until the end, malformed ones reported and skipped, from
// a file and from memory alike; the same input cut into chunks of whole
// records; and every field written as JSON and CSV the way lx writes engine
// text, against plain byte-by-byte spellings.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <stdexcept>
#include <string>
#include <vector>

#include "FuzzSupport.h"
#include "LxCodePage.h"
#include "Output.h"
#include "RecordReader.h"

namespace {

// Every record, or the text of each error, in order.
template <typename Source>
std::vector<std::string> ReadAll(Source source, lxfront::InputFormat format, bool expect) {
  std::vector<std::string> out;
  try {
    lxfront::RecordReader reader(source, format);
    const std::vector<std::string> header = reader.ReadHeader();
    if (expect) reader.ExpectFields(header.size());
    lxfront::InputRecord record;
    for (int guard = 0; guard < 100000; ++guard) {
      try {
        if (!reader.Next(record)) break;
        std::string joined = std::to_string(record.line);
        for (const std::string& f : record.fields) joined += '\x1F' + f;
        out.push_back(joined);
      } catch (const lxfront::RecordError& e) {
        out.push_back(std::string("error ") + e.what());
      }
    }
  } catch (const std::runtime_error& e) {
    out.push_back(std::string("fatal ") + e.what());
  }
  return out;
}

std::string PlainJson(std::string_view engine) {
  std::string out = "\"";
  for (char c : engine) {
    const auto b = static_cast<unsigned char>(c);
    if (b >= 0x80) {
      out += lx::AnsiToUtf8(std::string(1, c));
    } else if (c == '"' || c == '\\') {
      out += {'\\', c};
    } else if (c == '\n') {
      out += "\\n";
    } else if (c == '\r') {
      out += "\\r";
    } else if (c == '\t') {
      out += "\\t";
    } else if (b < 0x20) {
      char u[8];
      std::snprintf(u, sizeof u, "\\u%04x", b);
      out += u;
    } else {
      out += c;
    }
  }
  return out + "\"";
}

void CheckWriters(const std::string& field) {
  std::string json;
  {
    lxfront::JsonObject object(json);
    object.Text(lxfront::JsonKey("v"), field);
    object.Close();
  }
  if (json != "{\"v\":" + PlainJson(field) + "}") __builtin_trap();
  std::string csv, want;
  {
    lxfront::DelimitedRow row(csv, ',');
    row.Text(field);
    row.Field(field);
    row.End();
  }
  lxfront::AppendDelimitedField(want, ',', lx::AnsiToUtf8(field));
  want += ',';
  lxfront::AppendDelimitedField(want, ',', field);
  want += '\n';
  if (csv != want) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  lxfuzz::Options o(data, size);
  const std::uint8_t pick = o.Byte();
  const auto format = static_cast<lxfront::InputFormat>(pick % 3);
  const std::string& path = lxfuzz::WriteScratch(o.Rest(), "records");
  const std::string text(o.Rest());
  const std::vector<std::string> fromFile =
      ReadAll(std::fopen(path.c_str(), "rb"), format, (pick & 4) != 0);
  if (ReadAll(std::string_view(text), format, (pick & 4) != 0) != fromFile) __builtin_trap();
  for (const std::string& record : fromFile) CheckWriters(record);
  try {
    lxfront::ChunkReader chunks(std::fopen(path.c_str(), "rb"), format);
    std::string chunk;
    std::size_t total = 0;
    while (chunks.Next(chunk, 1 + (pick >> 3))) total += chunk.size();
    if (total > o.Rest().size()) __builtin_trap();
  } catch (const std::runtime_error&) {
  }
  return 0;
}
