#include "Output.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// JSON strings are tested eight bytes at a time, so each case puts the byte
// that needs work at the start, inside and at the end of a block, and in the
// tail after the last whole block.
TEST(OutputTest, JsonStringsEscapeAndConvertWhereverTheByteStands) {
  struct Case {
    std::string in;  // engine text
    std::string json;
  };
  const Case cases[] = {
      {"", R"("")"},
      {"SMITH", R"("SMITH")"},
      {"JOHN Q SMITH JR", R"("JOHN Q SMITH JR")"},
      {"\"BIG\" BEN", R"("\"BIG\" BEN")"},
      {"ABCDEFG\\", R"("ABCDEFG\\")"},
      {"ABCDEFGH\\", R"("ABCDEFGH\\")"},
      {"A\tB\nC\rD", R"("A\tB\nC\rD")"},
      {std::string("NUL\0END", 7), R"("NUL\u0000END")"},
      {"\x1F", R"("\u001f")"},
      {"\x7F DEL", "\"\x7F DEL\""},
      {"JOS\xC9", "\"JOS\xC3\x89\""},
      {"MU\xD1OZ GARC\xCD"
       "A",
       "\"MU\xC3\x91OZ GARC\xC3\x8D"
       "A\""},
      {"12345678\x80", "\"12345678\xE2\x82\xAC\""},  // the euro sign of the code page
      {"\xE9\xE9\xE9\xE9\xE9\xE9\xE9\xE9\xE9",
       "\"\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\""},
  };
  for (const Case& c : cases) {
    std::string out;
    lxtool::AppendJsonEngineText(out, c.in);
    EXPECT_EQ(out, c.json) << c.in;
    // As a member, with a name, after another member.
    std::string object;
    lxtool::JsonObject json(object);
    json.Number("n", -12);
    json.Text("v", c.in);
    json.Close();
    EXPECT_EQ(object, R"({"n":-12,"v":)" + c.json + "}") << c.in;
  }
}

TEST(OutputTest, Utf8StringsKeepTheirBytesAndNamesAreEscaped) {
  std::string out;
  lxtool::JsonObject json(out);
  json.String("city",
              "Qu\xC3\xA9"
              "bec \"QC\"");
  json.String("a \"quoted\"\tname", "x");
  json.Bool("ok", true);
  json.Close();
  EXPECT_EQ(out,
            "{\"city\":\"Qu\xC3\xA9"
            "bec \\\"QC\\\"\",\"a \\\"quoted\\\"\\tname\":\"x\","
            "\"ok\":true}");
}

}  // namespace
