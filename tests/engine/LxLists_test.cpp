/*
 * Tests TLxList, a list of keys kept sorted and unique without regard to case, and the dictionary
 * lookups built on it. A list is filled either one Add at a time or between BeginUpdate and
 * EndUpdate. Find must answer alike in both modes, and after a load it must also agree with the
 * binary Search. TLxSimpleSearch subclasses name their context through ContextId and may refuse
 * records through AcceptRecord. LoadFromFile or LoadLookups then fill their lists from the
 * dictionary, and Lookup sets Found.
 */
#include "LxLists.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <random>
#include <string>
#include <vector>

#include "DictFixture.h"
#include "LxConst.h"

namespace {

using lx::LxError;
using lx::TLxList;
using lxtest::TempDir;

// Lookup over the prefix context: it only names the context, and loading and Lookup are inherited.
class TitleSearch : public lx::TLxSimpleSearch {
 public:
  using TLxSimpleSearch::TLxSimpleSearch;
  std::int32_t ContextId() const override { return lx::ctxPrefix; }
};

// Keeps only records with the exception flag, as the family-word lookup does.
class FlaggedSearch : public TitleSearch {
 public:
  using TitleSearch::TitleSearch;
  bool AcceptRecord(const lx::TLxDictRecord& r) override { return r.Spec_Case != 0; }
};

// The list's keys in list order, so orderings can be compared as plain strings.
std::vector<std::string> Keys(TLxList& list) {
  std::vector<std::string> keys;
  for (int i = 0; i < list.Count(); ++i) keys.push_back(list.Item(i).Key.str());
  return keys;
}

TEST(TLxListTest, KeepsKeysSortedAndUniqueIgnoringCase) {
  TLxList list;
  for (const char* k : {"MRS", "dr", "MR", "Ms"}) list.Add(k);
  // Order ignores case, so dr sorts before MR, and each stored key keeps the case it was added
  // with.
  EXPECT_EQ(Keys(list), (std::vector<std::string>{"dr", "MR", "MRS", "Ms"}));
  try {
    list.Add("mr");
    FAIL();
  } catch (const LxError& e) {
    EXPECT_STREQ(e.what(), "Key already exists");
  }
  EXPECT_EQ(list.Count(), 4);
  // A Search that misses still gives the index where the key would go: MQ falls between dr and MR,
  // at 1.
  int index = -1;
  EXPECT_FALSE(list.Search("MQ", index));
  EXPECT_EQ(index, 1);
  EXPECT_TRUE(list.Search("ms", index));
  EXPECT_EQ(index, 3);
  // FindExact also matches case, so mr misses it. Find ignores case and returns the same item as
  // FindExact("MR").
  EXPECT_EQ(list.FindExact("mr"), nullptr);
  EXPECT_EQ(list.FindExact("MR"), list.Find("mR"));
}

TEST(TLxListTest, SearchIsTotalForAnyBytes) {
  TLxList list;
  for (const char* k : {"ABC", "ABCDEFGH", "ABCDEFGHIJ"}) list.Add(k);
  using namespace std::string_literals;
  const struct {
    std::string key;
    bool found;
  } cases[] = {
      {"ABC"s, true},
      {"abcdefgh"s, true},
      // NUL bytes pad a key's prefix like its end does.
      {"ABC\0"s, false},
      {"ABC\0\0\0\0\0X"s, false},
      {"ABCDEFGH\0"s, false},
      {"ABCDEFGH\0\0\0"s, false},
      {"\0\0\0\0\0\0\0\0\0"s, false},
      {""s, false},
      {std::string(100, '\xff'), false},
  };
  for (const auto& c : cases) {
    int index = -1;
    EXPECT_EQ(list.Search(c.key, index), c.found) << c.key.size();
    EXPECT_EQ(list.Find(c.key) != nullptr, c.found) << c.key.size();
  }
}

TEST(TLxListTest, BulkUpdateGivesTheSameListAsSortedInsertion) {
  std::mt19937 rng(3);
  std::vector<std::string> keys;
  for (int i = 0; i < 2000; ++i) {
    std::string k(1 + rng() % 12, 'a');
    // Keys mix cases, a high byte, a space and a dash.
    for (char& c : k) c = "aBcDeF\xE9 -"[rng() % 9];
    keys.push_back(k);
  }
  TLxList one, bulk;
  bulk.BeginUpdate();
  for (const auto& k : keys) {
    // Both lists receive the same adds, each skipped when already present. During the load, Find
    // on the bulk list must answer as it does on the one-by-one list.
    const bool dup = one.Find(k) != nullptr;
    EXPECT_EQ(bulk.Find(k) != nullptr, dup) << k;
    if (dup) continue;
    one.Add(k);
    bulk.Add(k);
  }
  // Adding a duplicate throws even in the middle of a load.
  EXPECT_THROW(bulk.Add(keys.front()), LxError);
  bulk.EndUpdate();
  EXPECT_EQ(Keys(one), Keys(bulk));
  // The codes kept from the load follow their items through the sort.
  for (int i = 0; i < bulk.Count(); ++i) {
    const lx::TLxKeyCode kept = bulk.KeyCodeAt(i), fresh = lx::KeyCodeOf(bulk.Item(i).Key);
    EXPECT_EQ(kept.head, fresh.head) << i;
    EXPECT_EQ(kept.hash, fresh.hash) << i;
  }
  // The order checked is that of CompareKeys, the comparison the sorted list follows.
  auto sorted = Keys(one);
  EXPECT_TRUE(std::is_sorted(
      sorted.begin(), sorted.end(),
      [](const std::string& a, const std::string& b) { return lx::CompareKeys(a, b) < 0; }));
}

// A load whose keys come in order tells duplicates without a table until a
// key breaks the order; either way a duplicate in any case is refused, Find
// answers during the load, and the loaded list is sorted.
TEST(TLxListTest, UpdateTellsDuplicatesInAndOutOfOrder) {
  const struct {
    const char* name;
    std::vector<std::string> adds;
    std::vector<std::string> keys;  // the list after the load
  } cases[] = {
      {"in order", {"ANN", "BOB", "CARL"}, {"ANN", "BOB", "CARL"}},
      {"repeat of the last", {"ANN", "BOB", "bob", "CARL"}, {"ANN", "BOB", "CARL"}},
      {"repeat of an earlier key", {"ANN", "BOB", "CARL", "ann"}, {"ANN", "BOB", "CARL"}},
      {"out of order, then in order", {"BOB", "ANN", "CARL", "Ann"}, {"ANN", "BOB", "CARL"}},
      {"long keys equal to byte 8",
       {"ABCDEFGHIJ", "ABCDEFGHIK", "abcdefghij"},
       {"ABCDEFGHIJ", "ABCDEFGHIK"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TLxList list;
    list.BeginUpdate();
    for (const std::string& k : c.adds) {
      const bool present = list.Find(k) != nullptr;
      // AddNew returns null for a key already present instead of throwing. After each add, Find
      // sees the key at once.
      EXPECT_EQ(list.AddNew(k) == nullptr, present) << k;
      EXPECT_NE(list.Find(k), nullptr) << k;
    }
    list.EndUpdate();
    EXPECT_EQ(Keys(list), c.keys);
    for (const std::string& k : c.keys) EXPECT_NE(list.Find(k), nullptr) << k;
    EXPECT_EQ(list.Find("ZED"), nullptr);
  }
}

// A loaded list answers Find from its probe table; the answers must be those
// of the binary search, for hits in any case, misses, long keys and odd bytes,
// and stay right when an Add outside a load drops the table.
TEST(TLxListTest, ProbeTableAnswersAsTheSearchDoes) {
  std::mt19937 rng(7);
  auto word = [&] {
    std::string k(1 + rng() % 20, 'a');
    // The ten-letter alphabet includes a NUL, so probe words may hold one, but keys with a NUL are
    // never loaded.
    for (char& c : k) c = "aBcDeF\xE9 -\0"[rng() % 10];
    return k;
  };
  TLxList list;
  list.BeginUpdate();
  for (int i = 0; i < 3000; ++i) {
    const std::string k = word();
    if (k.find('\0') == std::string::npos && !list.Find(k)) list.Add(k);
  }
  list.EndUpdate();
  auto agree = [&](const std::string& k) {
    int index = -1;
    const bool found = list.Search(k, index);
    // Find must return the very item Search lands on, or null when Search misses.
    EXPECT_EQ(list.Find(k), found ? &list.Item(index) : nullptr) << k;
  };
  for (int i = 0; i < 3000; ++i) agree(word());
  for (int i = 0; i < list.Count(); i += 7) {
    std::string k(list.Item(i).Key.view());
    for (char& c : k) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    agree(k);
  }
  // Find must see the late key both before and after Sort, and a miss between them must still
  // agree with Search.
  list.Add("ZZZ ADDED LATE");
  EXPECT_NE(list.Find("zzz added late"), nullptr);
  agree("abc");
  list.Sort();
  EXPECT_NE(list.Find("zzz added late"), nullptr);
}

TEST(TLxSimpleSearchTest, AccentsFoldOnlyWhenAsked) {
  TempDir dir;
  TitleSearch titles(lxtest::WriteFixtureDictionary(dir, {{lx::ctxPrefix, "JOSE", "JOSE"}}));
  titles.LoadFromFile();
  // Off by default, the byte 0xC9 does not match E. With FoldAccents set, both 0xC9 and 0xE9 match
  // JOSE, but a longer word still misses.
  EXPECT_FALSE(titles.Lookup("JOS\xC9"));
  titles.FoldAccents = true;
  EXPECT_TRUE(titles.Lookup("JOS\xC9"));
  EXPECT_TRUE(titles.Lookup("jos\xE9"));
  EXPECT_FALSE(titles.Lookup("JOS\xC9S"));
  EXPECT_TRUE(titles.Lookup("JOSE"));
}

TEST(TLxSimpleSearchTest, FirstActiveRecordOfAKeyWins) {
  TempDir dir;
  const std::string path = lxtest::WriteFixtureDictionary(
      dir, {{lx::ctxPrefix, "DR", "Doctor", 0, "", 0},  // inactive: never loaded
            {lx::ctxPrefix, "MR", "Mister"},
            {lx::ctxSuffix, "JR", "Junior"},  // another context
            {lx::ctxPrefix, "Mr", "Second"},
            {lx::ctxPrefix, "DR", "Dr"},
            {lx::ctxPrefix, std::string(45, 'K'), "long"}});
  TitleSearch titles(path);
  // FormatFlag is read from the header at construction, before any load.
  EXPECT_EQ(titles.FormatFlag, 1);
  titles.LoadFromFile();
  // Three keys load: MR, the active DR and the 45-character key. The inactive DR does not block
  // the later active one, and the second MR is dropped as a duplicate, so MR keeps Mister.
  EXPECT_EQ(titles.List().Count(), 3);
  ASSERT_TRUE(titles.Lookup("mr"));
  EXPECT_EQ(titles.Found->Key, "MR");
  EXPECT_EQ(titles.Found->Target, "Mister");
  ASSERT_TRUE(titles.Lookup("DR"));
  EXPECT_EQ(titles.Found->Target, "Dr");
  EXPECT_FALSE(titles.Lookup("JR"));
  EXPECT_EQ(titles.Found, nullptr);
  // The record field holds 40 characters; lookups use at most 41.
  EXPECT_TRUE(titles.Lookup(std::string(40, 'k')));
  EXPECT_TRUE(titles.Lookup(std::string(41, 'k')) == false);
}

TEST(TLxSimpleSearchTest, KeysAreCutTo41Characters) {
  TempDir dir;
  TitleSearch titles(lxtest::WriteFixtureDictionary(dir, {}));
  lx::TLxDictRecord r;
  r.ContextId = lx::ctxPrefix;
  r.Active = 1;
  std::memset(r.Source, 'Q', sizeof r.Source);  // 41 characters, no terminator
  titles.AddRecord(r);
  ASSERT_NE(titles.LastAdded, nullptr);
  // With all 41 Source bytes set and no terminator, the key takes all 41. A 45-character lookup is
  // cut to 41 and matches.
  EXPECT_EQ(titles.LastAdded->Key.size(), 41u);
  EXPECT_TRUE(titles.Lookup(std::string(45, 'Q')));
}

TEST(TLxSimpleSearchTest, FilterRunsAfterTheDuplicateTest) {
  TempDir dir;
  FlaggedSearch family(lxtest::WriteFixtureDictionary(
      dir, {{lx::ctxPrefix, "FAMILY", "unflagged", 0}, {lx::ctxPrefix, "FAMILY", "flagged", 1}}));
  family.LoadFromFile();
  ASSERT_TRUE(family.Lookup("FAMILY"));
  EXPECT_EQ(family.Found->Target, "flagged");
  // LastAdded points at the flagged record that Lookup found.
  EXPECT_EQ(family.LastAdded, family.Found);
}

TEST(TLxSimpleSearchTest, EmptyDictionaryAndPathChanges) {
  TempDir dir;
  const std::string empty = lxtest::WriteFixtureDictionary(dir, {}, "empty.dct");
  const std::string full = lxtest::WriteFixtureDictionary(dir, {{lx::ctxPrefix, "MR", "Mr"}});
  TitleSearch titles(empty);
  titles.LoadFromFile();
  // An empty dictionary loads as an empty list, and a miss leaves Found null.
  EXPECT_FALSE(titles.Lookup("MR"));
  EXPECT_EQ(titles.Found, nullptr);

  titles.SetPath(full);
  titles.LoadFromFile();
  EXPECT_TRUE(titles.Lookup("MR"));
  titles.SetPath(full);  // same path: kept
  EXPECT_TRUE(titles.Lookup("MR"));
  titles.SetPath(empty);  // another path: emptied until reloaded
  EXPECT_EQ(titles.List().Count(), 0);
  EXPECT_EQ(titles.Found, nullptr);
}

TEST(TLxSimpleSearchTest, ConstructionChecksTheFile) {
  TempDir dir;
  const std::string bad = lxtest::WriteBytes(dir, "bad.dct", "not a dictionary at all, really");
  // The constructor already checks the file: an invalid header or a missing file throws before any
  // load.
  EXPECT_THROW(TitleSearch{bad}, LxError);
  EXPECT_THROW(TitleSearch{dir.File("missing.dct")}, LxError);
}

TEST(LoadLookupsTest, OnePassFeedsEveryLookupItsOwnContext) {
  TempDir dir;
  const std::string path = lxtest::WriteFixtureDictionary(
      dir,
      {{lx::ctxPrefix, "MR", "Mr"}, {lx::ctxPrefix, "MS", "Ms", 1}, {lx::ctxSuffix, "JR", "Jr"}});
  TitleSearch titles(path);
  FlaggedSearch flagged(path);
  lx::TLxBaseSearch* both[] = {&titles, &flagged};
  // LoadLookups reads the file once and gives each lookup only its context's records, passed
  // through that lookup's filter. titles takes MR and MS, flagged takes only the flagged MS, and
  // JR goes to neither.
  lx::LoadLookups(path, both);
  EXPECT_EQ(titles.List().Count(), 2);
  EXPECT_EQ(flagged.List().Count(), 1);
  EXPECT_TRUE(flagged.Lookup("ms"));
}

}  // namespace
