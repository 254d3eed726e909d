// Merge, import and clear: the bulk operations of the dictionary model.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>

#include "EditorFixture.h"
#include "zbData.h"

namespace {

using lxtest::FixtureEntry;
using lxtest::TempDir;
using zebtest::DbfRow;
using zebtest::Editor;
using zebtest::ErrorOf;
using zebtest::kDbfFields;
using zebtest::kNow;
using zebtest::kToday;

// A loaded dictionary with one unsaved change.
struct Loaded : Editor {
  // Holds every file a test writes; the merge log is read back from it as main.log, beside
  // main.dct.
  TempDir dir;
  std::string path;
  // Adds a DROPPED entry of context 401 and deletes it after loading, so each test starts with
  // exactly one unsaved change. The view is then left on cc.ln_full, the context of id 201, which
  // ViewSources lists.
  explicit Loaded(const std::vector<FixtureEntry>& entries) {
    std::vector<FixtureEntry> all = entries;
    all.push_back({401, "DROPPED", ""});
    path = lxtest::WriteFixtureDictionary(dir, all, "main.dct");
    data.LoadDictionary(path);
    data.SelectContext("cc.exceptions");
    data.Delete(data.FindInView("DROPPED"));
    data.SelectContext("cc.ln_full");
  }
};

TEST(ZebMergeTest, AddsWhatIsMissingLogsItAndKeepsEarlierChanges) {
  Loaded ed({{201, "SMITH", "Smith"}, {201, "JONES ", "Jones"}, {501, "INC", "Inc"}});
  const std::string merged = lxtest::WriteFixtureDictionary(
      ed.dir,
      {{201, "SMITH  ", "x"},                  // trailing blanks: the same source
       {201, "  JONES", "x"},                  // blanks on both sides are ignored
       {501, "SMITH", "Smith Co", 1, "firm"},  // same text, other context
       {201, "BROWN  ", "Brown"},              // added with its blanks
       {9999, "ON", "Ontario"},                // a context without a name
       {201, "BROWN", "x"}},                   // the same as the one just added
      "other.dct");
  // The merge must keep this one change and add to it, not replace it.
  ASSERT_EQ(ed.data.Changes(), 1);

  // Six records: SMITH and JONES match the stored keys once blanks around them are dropped, and
  // the second BROWN matches the first. Only the 501 SMITH, BROWN and ON are added: 3 of 6.
  ed.data.MergeDictionary(merged);

  // 1 earlier change plus 3 added entries gives 4.
  EXPECT_EQ(ed.data.Changes(), 4) << "the earlier change is not forgotten";
  ASSERT_EQ(ed.outlets.informations.size(), 1u);
  EXPECT_EQ(ed.outlets.informations[0].first, "Merge was successful");
  EXPECT_EQ(ed.outlets.informations[0].second,
            "3 of 6 entries have been added to current dictionary");
  // Stored spellings keep their blanks: "JONES " is not replaced by "  JONES", and BROWN keeps the
  // blanks it was added with.
  EXPECT_EQ(ed.ViewSources(), (std::vector<std::string>{"BROWN  ", "JONES ", "SMITH"}));
  EXPECT_EQ(ed.outlets.statuses.back(), "Records: 3, Changes: 4");
  // Observers get a single added-notice that carries all three entries.
  EXPECT_EQ(ed.observer.addedNotices, 1) << "one notice for the whole merge";
  EXPECT_EQ(ed.observer.added.size(), 3u);
  EXPECT_FALSE(ed.data.Busy());

  // An added entry takes Target, the exception flag (1) and Comments from the merged record, is
  // active, and is dated today.
  const zeb::TdmEntry* firm = ed.Find(501, "SMITH");
  ASSERT_NE(firm, nullptr);
  EXPECT_EQ(firm->Target, "Smith Co");
  EXPECT_TRUE(firm->Spec_Case);
  EXPECT_EQ(firm->Comments, "firm");
  EXPECT_TRUE(firm->Active);
  EXPECT_EQ(firm->Date_Upd, kToday);
  // A context id without a name is still added; its log line shows an empty context name.
  EXPECT_NE(ed.Find(9999, "ON"), nullptr);

  // Each log line begins with the timestamp in brackets. The header and summary lines have a blank
  // after it; the per-entry lines do not. Entry lines follow the order of the merged file.
  const std::string t = "[" + zeb::DateTimeText(kNow) + "]";
  const std::string sep = zeb::kLogSeparator + "\r\n";
  const std::string block = sep + t + " Merging Dictionary: " + merged + "\r\n" + sep + t +
                            "Added entry to context: np.srch.firms, Source: SMITH.\r\n" + t +
                            "Added entry to context: cc.ln_full, Source: BROWN  .\r\n" + t +
                            "Added entry to context: , Source: ON.\r\n" + sep + t +
                            " Added 3 entries from dictionary: " + merged + "\r\n" + sep;
  const std::string log = ed.dir.File("main.log");
  EXPECT_EQ(lxtest::ReadBytes(log), block);
  // The separator is 113 characters, followed by CR LF.
  EXPECT_EQ(zeb::kLogSeparator.size(), 113u);

  // Again: nothing new, a second block appended, the count kept.
  ed.data.MergeDictionary(merged);
  // The same file again: all six records now match, so none is added and the change count stays at
  // 4.
  EXPECT_EQ(ed.outlets.informations[1].second,
            "0 of 6 entries have been added to current dictionary");
  EXPECT_EQ(ed.data.Changes(), 4);
  // With no entry lines, the header's closing separator and the summary's opening separator stand
  // back to back. The block is appended after the first one.
  const std::string empty = sep + t + " Merging Dictionary: " + merged + "\r\n" + sep + sep + t +
                            " Added 0 entries from dictionary: " + merged + "\r\n" + sep;
  EXPECT_EQ(lxtest::ReadBytes(log), block + empty);
}

TEST(ZebMergeTest, MergingTheDictionaryIntoItselfAddsNothing) {
  Loaded ed({{201, "SMITH ", "Smith"}, {201, " SMITH", "Smith"}, {501, "INC", "Inc"}});
  // Saving first leaves 3 entries in the file, since the deleted DROPPED is not written; hence "of
  // 3". The two SMITH spellings match each other once blanks are ignored.
  ed.data.SaveDictionary(ed.path);
  const std::size_t entries = ed.data.EntryCount();
  ed.data.MergeDictionary(ed.path);
  EXPECT_EQ(ed.data.EntryCount(), entries);
  EXPECT_EQ(ed.outlets.informations.back().second,
            "0 of 3 entries have been added to current dictionary");
}

// A damaged file is refused before anything is added or logged: a merge of
// the records before the damage would be taken for the whole file.
TEST(ZebMergeTest, DamagedFileIsRefusedBeforeAnythingIsAdded) {
  Loaded ed({{201, "SMITH", "Smith"}});
  const std::string log = ed.dir.File("main.log");
  // The log must still hold exactly these bytes after every refused merge.
  lxtest::WriteBytes(ed.dir, "main.log", "earlier merges\r\n");
  const std::string whole = lxtest::ReadBytes(
      lxtest::WriteFixtureDictionary(ed.dir, {{201, "A", ""}, {201, "B", ""}}, "other.dct"));
  std::string unknown = lxtest::ReadBytes(lxtest::WriteFixtureDictionary(
      ed.dir, {{201, "A", ""}, {201, "B", ""}, {4242, "C", ""}, {201, "D", ""}}, "unknown.dct"));
  const struct {
    const char* name;
    std::string bytes;
    const char* reason;
  } cases[] = {
      {"cut inside a record", whole.substr(0, whole.size() - 20),
       " is damaged: record 2: the file ends inside it (118 of 138 bytes)"},
      {"cut on a record boundary", whole.substr(0, whole.size() - 138),
       " is damaged: record 2: missing: the header says 2 records, the file holds 1"},
      {"unknown context", unknown, " is damaged: record 3: context id 4242 is unknown"},
  };
  // Each case checks that nothing changed: the view, the change count, the busy flag, the messages
  // and the log.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string merged = lxtest::WriteBytes(ed.dir, "damaged.dct", c.bytes);
    // The error text is the merged file's path followed by the reason.
    EXPECT_EQ(ErrorOf([&] { ed.data.MergeDictionary(merged); }), merged + c.reason);
    EXPECT_EQ(ed.ViewSources(), (std::vector<std::string>{"SMITH"}));
    EXPECT_EQ(ed.data.Changes(), 1);
    EXPECT_FALSE(ed.data.Busy());
    EXPECT_TRUE(ed.outlets.informations.empty());
    EXPECT_EQ(lxtest::ReadBytes(log), "earlier merges\r\n");
  }

  const std::string missing = ed.dir.File("missing.dct");
  EXPECT_NE(ErrorOf([&] { ed.data.MergeDictionary(missing); }).find(missing), std::string::npos);
  // An editor with no dictionary loaded must report some error; any text other than "no error"
  // passes.
  Editor closed;
  EXPECT_NE(ErrorOf([&] { closed.data.MergeDictionary(ed.path); }), "no error");
}

// Keys the engine would refuse are the editor's to mend: merged, and warned about.
TEST(ZebMergeTest, FaultyKeysMergeWithAWarning) {
  // "A" and "a" clash as keys of context 201, yet both are added. The order in the view puts
  // upper-case letters before lower-case ones.
  Loaded ed({{201, "SMITH", "Smith"}});
  const std::string merged = lxtest::WriteFixtureDictionary(
      ed.dir, {{201, "A", ""}, {201, "a", ""}, {201, "B", ""}}, "dup.dct");
  ed.data.MergeDictionary(merged);
  EXPECT_EQ(ed.ViewSources(), (std::vector<std::string>{"A", "B", "SMITH", "a"}));
  ASSERT_EQ(ed.outlets.warnings.size(), 1u);
  EXPECT_EQ(ed.outlets.warnings[0].first, zeb::kFaultyKeysCaption);
  // One warning, with records numbered from 1.
  EXPECT_EQ(ed.outlets.warnings[0].second,
            merged +
                " is damaged: record 2: the key \"a\" of context 201 is the key of record 1 "
                "already");
}

// The rows are JONES (new), SMITH (duplicate), CORP (new, in 501), INC (duplicate) and GONE
// (deleted). The same data is written once in the standard field order and once in a shuffled
// order with an extra field.
TEST(ZebImportTest, TakesTheSixFieldsInAnyOrderAndSkipsDeletedRows) {
  const std::vector<std::vector<std::string>> orders = {
      kDbfFields,
      {"Active", "Other", "Comments", "Exception", "Target", "Context", "Source"},
  };
  for (const auto& fields : orders) {
    // The first field name tells the two orders apart in failure output.
    SCOPED_TRACE(fields[0]);
    Loaded ed({{201, "SMITH", "Smith"}, {501, "INC", "Inc"}});
    const std::string table = zebtest::WriteDbf(ed.dir, "import.dbf", fields,
                                                {{"JONES", 201, "Jones", false, "new", true},
                                                 {"SMITH", 201, "dup"},
                                                 {"CORP", 501, "Corp", true, "", false},
                                                 {"INC", 501, "dup"},
                                                 {"GONE", 201, "Gone", false, "", true, true}});
    // Rows of every context are imported, not only the selected one: CORP goes to 501.
    ed.data.ImportContext(table);

    // 1 earlier change plus JONES and CORP gives 3.
    EXPECT_EQ(ed.data.Changes(), 3);
    EXPECT_EQ(ed.outlets.statuses.back(), "Records: 2, Changes: 3");
    EXPECT_EQ(ed.ViewSources(), (std::vector<std::string>{"JONES", "SMITH"}));
    EXPECT_EQ(ed.observer.added.size(), 2u);
    const zeb::TdmEntry* jones = ed.Find(201, "JONES");
    ASSERT_NE(jones, nullptr);
    EXPECT_EQ(jones->Target, "Jones");
    EXPECT_EQ(jones->Comments, "new");
    EXPECT_FALSE(jones->Spec_Case);
    EXPECT_TRUE(jones->Active);
    EXPECT_EQ(jones->Date_Upd, kToday);
    const zeb::TdmEntry* corp = ed.Find(501, "CORP");
    ASSERT_NE(corp, nullptr);
    EXPECT_TRUE(corp->Spec_Case);
    EXPECT_FALSE(corp->Active);
    EXPECT_EQ(ed.Find(201, "GONE"), nullptr) << "deleted rows are skipped";
    // 501 now holds INC and CORP.
    EXPECT_EQ(ed.data.Dictionaries().CountOf(501), 2u) << "INC of 501 was a duplicate";

    // A second import adds nothing, rows of other contexts included.
    ed.data.ImportContext(table);
    // SMITH, INC, JONES and CORP; the deleted DROPPED is not counted.
    EXPECT_EQ(ed.data.EntryCount(), 4u);
    EXPECT_EQ(ed.data.Changes(), 3);
  }
}

TEST(ZebImportTest, MissingFieldOrTableIsNamed) {
  Loaded ed({{201, "SMITH", "Smith"}});
  // Each of the six fields is left out in turn. The error must name the field in quotes and the
  // table's path, and must add nothing.
  for (const std::string& missing : kDbfFields) {
    SCOPED_TRACE(missing);
    std::vector<std::string> fields;
    for (const std::string& f : kDbfFields)
      if (f != missing) fields.push_back(f);
    const std::string table = zebtest::WriteDbf(ed.dir, "t.dbf", fields, {{"JONES", 201, "Jones"}});
    const std::string error = ErrorOf([&] { ed.data.ImportContext(table); });
    EXPECT_NE(error.find("\"" + missing + "\""), std::string::npos) << error;
    EXPECT_NE(error.find(table), std::string::npos) << error;
    EXPECT_EQ(ed.data.EntryCount(), 1u);
    EXPECT_FALSE(ed.data.Busy());
  }
  // A table that does not exist is reported with its path.
  const std::string none = ed.dir.File("none.dbf");
  EXPECT_NE(ErrorOf([&] { ed.data.ImportContext(none); }).find(none), std::string::npos);
}

// A row of a context no reader knows would make the next save a file every
// reader refuses: the import stops there, keeping the rows before it.
TEST(ZebImportTest, UnknownContextStopsTheImport) {
  Loaded ed({{201, "SMITH", "Smith"}});
  const std::string table = zebtest::WriteDbf(
      ed.dir, "t.dbf", kDbfFields, {{"JONES", 201, "Jones"}, {"ODD", 100}, {"LATER", 201}});
  EXPECT_EQ(ErrorOf([&] { ed.data.ImportContext(table); }),
            "Context 100 of row 2 in \"" + table + "\" is unknown");
  EXPECT_EQ(ed.ViewSources(), (std::vector<std::string>{"JONES", "SMITH"}));
  EXPECT_FALSE(ed.data.Busy());
}

TEST(ZebClearTest, ClearsOnlyTheCurrentContextOneChangeEach) {
  // Context 201 holds A, C and D; 501 holds B and E.
  Loaded ed({{201, "A", ""}, {501, "B", ""}, {201, "C", ""}, {201, "D", ""}, {501, "E", ""}});
  ed.data.ClearContext();
  EXPECT_TRUE(ed.ViewSources().empty());
  // Each of the 3 cleared entries counts as a change, on top of the earlier deletion: 4.
  EXPECT_EQ(ed.data.Changes(), 4);
  EXPECT_EQ(ed.observer.removed.size(), 4u);  // the dropped entry and three now
  EXPECT_EQ(ed.outlets.statuses.back(), "Records: 0, Changes: 4");
  ed.data.SelectContext("np.srch.firms");
  EXPECT_EQ(ed.ViewSources(), (std::vector<std::string>{"B", "E"}));

  // Clearing with no dictionary loaded raises nothing and records no change.
  Editor closed;
  closed.data.ClearContext();
  EXPECT_EQ(closed.data.Changes(), 0);
}

}  // namespace
