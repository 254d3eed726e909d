#include "Output.h"

#include <gtest/gtest.h>

#include <string>

#include "LxCodePage.h"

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
      // Texts of four to seven bytes are read as two overlapping halves.
      {"\"ABC", R"("\"ABC")"},
      {"ABC\xE9", "\"ABC\xC3\xA9\""},
      {"AB\\CDE", R"("AB\\CDE")"},
      {"ABCD\"F", R"("ABCD\"F")"},
      {"ABCDE\x01G", R"("ABCDE\u0001G")"},
      {"PLAIN12", R"("PLAIN12")"},
      // After whole blocks, the last eight bytes are read again.
      {"JOHNATHAN Q", R"("JOHNATHAN Q")"},
      {"12345678ABC\xC9", "\"12345678ABC\xC3\x89\""},
      {"\xE9\xE9\xE9\xE9\xE9\xE9\xE9\xE9\xE9",
       "\"\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\""},
  };
  const lxfront::JsonKey v("v");
  for (const Case& c : cases) {
    // As a member, with a name, after another member.
    std::string object;
    lxfront::JsonObject json(object);
    json.Number("n", -12);
    json.Text(v, c.in);
    json.Close();
    EXPECT_EQ(object, R"({"n":-12,"v":)" + c.json + "}") << c.in;
  }
}

TEST(OutputTest, Utf8StringsKeepTheirBytesAndNamesAreEscaped) {
  std::string out;
  lxfront::JsonObject json(out);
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

// The object writes into storage grown ahead of it: members far larger than
// that spare room, many members, and an object that goes unclosed must all
// leave exactly the bytes written, whatever already stood in the string.
TEST(OutputTest, ObjectsOfAnySizeLeaveExactlyTheirBytes) {
  const std::string quotes(3000, '"');
  const std::string highs(2000, '\xE9');
  std::string out = "before;";
  {
    lxfront::JsonObject json(out);
    json.Text(lxfront::JsonKey("q"), quotes);
    for (int i = 0; i < 200; ++i) json.Number("n" + std::to_string(i), i);
    json.Text(lxfront::JsonKey("e"), highs);
    json.Raw("r", "[1]");
    json.Close();
  }
  std::string want = "before;{\"q\":\"";
  for (int i = 0; i < 3000; ++i) want += "\\\"";
  want += '"';
  for (int i = 0; i < 200; ++i) want += ",\"n" + std::to_string(i) + "\":" + std::to_string(i);
  want += ",\"e\":\"";
  for (int i = 0; i < 2000; ++i) want += "\xC3\xA9";
  want += "\",\"r\":[1]}";
  EXPECT_EQ(out, want);

  // Keys are copied in fixed-size pieces: names shorter and longer than one.
  const lxfront::JsonKey shortKey("k"), longKey("compound_salutation_of_name_2"), odd("say \"hi\"");
  std::string keyed;
  {
    lxfront::JsonObject json(keyed);
    json.Text(shortKey, "A");
    json.Number(longKey, 7);
    json.Bool(odd, true);
    json.Close();
  }
  EXPECT_EQ(keyed, R"({"k":"A","compound_salutation_of_name_2":7,"say \"hi\"":true})");

  std::string open = "x";
  { lxfront::JsonObject(open).Bool("ok", false); }
  EXPECT_EQ(open, "x{\"ok\":false");
}

// Members and elements are written with a comma before them and the first
// comma of each object or array becomes its bracket when it closes: empty
// ones, nesting, and a buffer that grows in between must all come out right.
TEST(OutputTest, NestedObjectsAndArraysGetTheirBrackets) {
  const lxfront::JsonKey names("names"), first("first"), flags("flags"), input("input");
  std::string out;
  {
    lxfront::JsonObject json(out);
    json.BeginObject(input);
    json.String(first, "a");
    json.EndObject();
    json.BeginArray(names);
    for (int i = 0; i < 3; ++i) {
      json.BeginObject();
      if (i != 1) json.Text(first, std::string(i * 3000, 'X'));
      json.EndObject();
    }
    json.EndArray();
    json.BeginArray(flags);
    json.EndArray();
    json.BeginObject(input);
    json.EndObject();
    json.BeginArray(flags);
    json.Element("truncated:\"x\"");
    json.Element("");
    json.EndArray();
    json.Close();
  }
  EXPECT_EQ(out, R"({"input":{"first":"a"},"names":[{"first":""},{},{"first":")" +
                     std::string(6000, 'X') +
                     R"("}],"flags":[],"input":{},"flags":["truncated:\"x\"",""]})");

  // An empty object, and an object that goes with an array open inside it.
  std::string empty, open;
  lxfront::JsonObject(empty).Close();
  {
    lxfront::JsonObject json(open);
    json.Number(first, 1);
    json.BeginArray(flags);
    json.Element("x");
  }
  EXPECT_EQ(empty, "{}");
  EXPECT_EQ(open, R"({"first":1,"flags":["x")");
}

// A row's fields are looked at eight bytes at a time: the byte that forces
// quotes, a quote to double and a byte to convert stand at the start, inside
// and at the end of a block and in the tail. Each engine text must come out
// as its UTF-8 spelling, quoted by the one rule of CSV; TSV is never quoted.
TEST(OutputTest, DelimitedFieldsQuoteAndConvertWhereverTheByteStands) {
  const std::string texts[] = {
      "",
      "SMITH",
      "JOHN Q SMITH JR",
      "DOE, JOHN",
      "1234567,",
      "12345678,",
      "\"BIG\" BEN LONGER THAN EIGHT",
      "ABCDEFGH\"",
      "LINE\nBREAK",
      "CR\rHERE AND MORE",
      "TAB\tIN IT",
      "JOS\xC9",
      "MU\xD1OZ GARC\xCD"
      "A, \"EL\" \x80",
      "\xE9\xE9\xE9\xE9\xE9\xE9\xE9\xE9\xE9",
  };
  for (char delimiter : {',', '\t'}) {
    std::string row, want;
    {
      lxfront::DelimitedRow r(row, delimiter);
      for (const std::string& t : texts) r.Text(t);
      r.Field("raw \"bytes\"\xFF");
      r.End();
    }
    for (const std::string& t : texts) {
      if (&t != texts) want += delimiter;
      lxfront::AppendDelimitedField(want, delimiter, lx::AnsiToUtf8(t));
    }
    want += delimiter;
    lxfront::AppendDelimitedField(want, delimiter, "raw \"bytes\"\xFF");
    want += '\n';
    EXPECT_EQ(row, want) << (delimiter == '\t' ? "TSV" : "CSV");
  }
}

}  // namespace
