/* A host program of LxApi written in plain C: it loads the library at run time
 * (dlopen, or LoadLibrary on Windows), binds every export by name and drives
 * each one through the library's conventions.
 *
 *   LxApi_test LIBRARY DICTIONARY SCRATCH_FILE
 *
 * Exit status 0 when every check holds; each failed check prints a line. */
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "LxApi.h"

#ifdef _WIN32
#include <windows.h>
static HMODULE library;
static void* Symbol(const char* name) {
  return (void*)GetProcAddress(library, name);
}
// Open stores the handle in library as a side effect, and Symbol needs it to have succeeded.
static int Open(const char* path) {
  return (library = LoadLibraryA(path)) != NULL;
}
#else
#include <dlfcn.h>
static void* library;
static void* Symbol(const char* name) {
  return dlsym(library, name);
}
// RTLD_NOW resolves every symbol at load, so a library with unresolved references fails here
// rather than on a later call.
static int Open(const char* path) {
  return (library = dlopen(path, RTLD_NOW)) != NULL;
}
#endif

// clang-format off
#define EXPORTS(X) \
  X(LxInitParsers) \
  X(LxLastError) \
  X(LxConvertCase) \
  X(LxSetCaseOption) \
  X(LxParseName) \
  X(LxNameCount) \
  X(LxNamePrefix) \
  X(LxFirstName) \
  X(LxMiddleName) \
  X(LxLastName) \
  X(LxNameSuffix) \
  X(LxProfTitle) \
  X(LxFullName) \
  X(LxSalutation) \
  X(LxCompoundSalutation) \
  X(LxGender) \
  X(LxGenderLevel) \
  X(LxNameResult) \
  X(LxSetNameOption) \
  X(LxSalutationPrefix) \
  X(LxGetSalutationPrefix) \
  X(LxSalutationSuffix) \
  X(LxGetSalutationSuffix) \
  X(LxSalutationText) \
  X(LxGetSalutationText) \
  X(LxSetAddrOption) \
  X(LxParseAddr) \
  X(LxHousePrefix) \
  X(LxHouseNumber) \
  X(LxHouseSuffix) \
  X(LxFraction) \
  X(LxPreDir) \
  X(LxStreetName) \
  X(LxStreetSuffix) \
  X(LxPostDir) \
  X(LxUnitDesignator) \
  X(LxUnitValue) \
  X(LxBox) \
  X(LxRoute) \
  X(LxOddEven) \
  X(LxMatchCode) \
  X(LxWalkKey) \
  X(LxParseCity) \
  X(LxCityName) \
  X(LxStateAbbr) \
  X(LxStateName) \
  X(LxZip) \
  X(LxZip4) \
  X(LxSCF) \
  X(LxFips) \
  X(LxParseCanCity) \
  X(LxCanCityName) \
  X(LxCanProvinceAbbr) \
  X(LxCanProvinceName) \
  X(LxCanZip)
// clang-format on

#define DECLARE(f) static __typeof__(&f) p##f;
// Declares one static pointer per export, named p plus the export's name and typed from its
// declaration in LxApi.h, so every call below is checked against the header's signature.
EXPORTS(DECLARE)

static int failures = 0;
// A shared output buffer; 300 bytes holds every length the checks ask for, the 75-byte walk key
// included.
static char buf[300];

// A failed check prints and counts but does not stop the run, so one run reports every failure.
#define CHECK(cond)                                                   \
  do {                                                                \
    if (!(cond)) {                                                    \
      printf("%s:%d: check failed: %s\n", __FILE__, __LINE__, #cond); \
      ++failures;                                                     \
    }                                                                 \
  } while (0)

/* Reads one text export into a prefilled buffer and compares. */
#define EXPECT_TEXT(call, want)                                       \
  do {                                                                \
    Fill();                                                           \
    if (!Got((call), want)) {                                         \
      printf("%s:%d: check failed: %s\n", __FILE__, __LINE__, #call); \
      ++failures;                                                     \
    }                                                                 \
  } while (0)

/* Prefills the buffer so that a written terminator would show. */
static void Fill(void) {
  // Sets every byte to '#', so Got can see whether a getter wrote past the length it returned.
  memset(buf, '#', sizeof buf);
}

/* The getter wrote exactly want, and nothing after it. */
static int Got(int len, const char* want) {
  const int n = (int)strlen(want);
  // Getters return the length and write no terminator, so buf[n] must still be '#': for want "MR",
  // len is 2, buf begins "MR" and buf[2] is '#'.
  if (len != n || memcmp(buf, want, (size_t)n) != 0 || buf[n] != '#') {
    // A negative len is printed with precision 0, since a negative precision would print buf up to
    // a terminator it may not hold.
    printf("  got %d \"%.*s\", wanted %d \"%s\"\n", len, len > 0 ? len : 0, buf, n, want);
    return 0;
  }
  return 1;
}

static int ErrorIs(const char* want) {
  if (strcmp(pLxLastError(), want) != 0) {
    printf("  last error \"%s\", wanted \"%s\"\n", pLxLastError(), want);
    return 0;
  }
  return 1;
}

// The refusal text for most calls made with no parsers; the name parse is expected to give a
// wording that names InitParsers instead.
static const char* kNoParsers =
    "Parsing objects have not been created.\nCall LxInitParsers to create objects.";

// Must run before any LxInitParsers succeeds: it expects an empty last error and every call
// refused.
static void BeforeInit(const char* scratch) {
  char c = '#';
  // No call has failed yet, so the last error is empty.
  CHECK(strcmp(pLxLastError(), "") == 0);
  CHECK(pLxParseName("JOHN SMITH") == -1);
  CHECK(ErrorIs("Parsing objects have not been created.\nCall InitParsers to create objects."));
  Fill();
  // A refused call leaves the caller's buffer and char untouched.
  CHECK(pLxConvertCase("JOHN", 0, buf) == -1 && buf[0] == '#');
  CHECK(ErrorIs(kNoParsers));
  CHECK(pLxParseAddr("1 MAIN ST") == -1);
  CHECK(pLxParseCity("ANYTOWN NY") == -1);
  CHECK(pLxParseCanCity("OTTAWA ON") == -1);
  CHECK(pLxZip(buf) == -1 && buf[0] == '#');
  CHECK(pLxGender(1, &c) == -1 && c == '#');
  CHECK(pLxSetNameOption(0, -1) == -1);
  CHECK(ErrorIs(kNoParsers));

  // Each of these loads fails and leaves no parsers; the final parse check confirms the refusal
  // still holds.
  CHECK(pLxInitParsers("no/such/dictionary.dct") == -1);
  CHECK(ErrorIs("Dictionary file does not exist."));
  CHECK(pLxInitParsers(NULL) == -1);
  /* A file that exists but is no dictionary: refused, and no parsers remain. */
  FILE* f = fopen(scratch, "wb");
  fputs("this is not a dictionary file at all, it is far too plain", f);
  fclose(f);
  CHECK(pLxInitParsers(scratch) == -1);
  CHECK(strstr(pLxLastError(), "is not a valid dictionary") != NULL);
  /* Shorter than a header, even with the right magic: no empty dictionary. */
  f = fopen(scratch, "wb");
  fputs("LXC\x01", f);
  fclose(f);
  CHECK(pLxInitParsers(scratch) == -1);
  CHECK(strstr(pLxLastError(), "is not a valid dictionary") != NULL);
  CHECK(pLxParseAddr("1 MAIN ST") == -1);
}

/* A copy of the dictionary cut short by cut bytes. */
static void WriteCut(const char* dictionary, const char* scratch, long cut) {
  FILE* in = fopen(dictionary, "rb");
  FILE* out = fopen(scratch, "wb");
  fseek(in, 0, SEEK_END);
  // The number of bytes kept is the file size less cut: a 1000-byte file cut by 20 keeps 980.
  const long size = ftell(in) - cut;
  fseek(in, 0, SEEK_SET);
  for (long i = 0; i < size; ++i) fputc(fgetc(in), out);
  fclose(in);
  fclose(out);
}

/* A cut dictionary is refused with the reason, whether the cut falls inside a
 * record or on a record boundary, and no parsers remain. */
static void DamagedDictionary(const char* dictionary, const char* scratch) {
  // Each cut is applied to a new copy of the full dictionary, so the cuts do not add up.
  const long cuts[] = {20, 138, 138 * 3};
  for (size_t i = 0; i < sizeof cuts / sizeof cuts[0]; ++i) {
    WriteCut(dictionary, scratch, cuts[i]);
    CHECK(pLxInitParsers(scratch) == -1);
    // A wrong reason text is only reported, not counted; the counted checks are the refusal and
    // that no parsers remain.
    if (!strstr(pLxLastError(), " is damaged: record "))
      printf("  cut by %ld: last error \"%s\"\n", cuts[i], pLxLastError());
    CHECK(pLxParseAddr("1 MAIN ST") == -1);
  }
}

static void Case(void) {
  // Option 0 read with -1 gives its current value, 1, and leaves it unchanged.
  CHECK(pLxSetCaseOption(0, -1) == 1);
  EXPECT_TEXT(pLxConvertCase("JOHN DEVRIES", 0, buf), "John DeVries");
  CHECK(pLxSetCaseOption(0, 0) == 0);
  CHECK(pLxSetCaseOption(0, -1) == 0);
  // With option 0 at 0 the same line comes out as "Devries", not "DeVries"; option 0 is set back
  // to 1 before the mode-1 call.
  EXPECT_TEXT(pLxConvertCase("JOHN DEVRIES", 0, buf), "John Devries");
  CHECK(pLxSetCaseOption(0, 1) == 0);
  EXPECT_TEXT(pLxConvertCase("albany ny", 1, buf), "Albany NY");
  // Code 1 is refused with the invalid-code text.
  CHECK(pLxSetCaseOption(1, -1) == -1);
  CHECK(ErrorIs("Invalid OptionCode specified"));
}

static void NameOptions(void) {
  // The values codes 0..8 read back before any setting.
  const int defaults[9] = {0, 0, 0, 0, 1, 0, 0, 1, 0};
  for (int code = 0; code < 9; ++code) CHECK(pLxSetNameOption(code, -1) == defaults[code]);
  // Option 2 stores 5 as 1; option 6 stores 259 as 3, its low byte (259 = 256 + 3).
  CHECK(pLxSetNameOption(2, 5) == 0 && pLxSetNameOption(2, -1) == 1);
  CHECK(pLxSetNameOption(6, 259) == 0 && pLxSetNameOption(6, -1) == 3);
  CHECK(pLxSetNameOption(6, 0) == 0);
  /* Every byte is stored as given: -1 is for unknown option codes alone. */
  {
    // Worked readbacks: -2 as a byte is 254, 0x1FF is 255 and 259 is 3, while option 1 reads 256
    // as 1 even though its low byte is 0.
    const int32_t stored[][3] = {
        /* code, value, byte read back */
        {0, 77, 77},   {0, 3, 3}, {0, 259, 3},  {0, 2, 2},   {6, 4, 4},
        {7, 255, 255}, {8, 2, 2}, {8, -2, 254}, {1, 256, 1}, {6, 0x1FF, 255},
    };
    for (size_t i = 0; i < sizeof stored / sizeof stored[0]; ++i) {
      CHECK(pLxSetNameOption(stored[i][0], stored[i][1]) == 0);
      if (pLxSetNameOption(stored[i][0], -1) != stored[i][2])
        printf("  option %d set to %d reads %d, wanted %d\n", stored[i][0], stored[i][1],
               pLxSetNameOption(stored[i][0], -1), stored[i][2]);
      CHECK(pLxSetNameOption(stored[i][0], -1) == stored[i][2]);
    }
    // Back to the defaults, which Names and the later groups assume.
    const int defaults[9] = {0, 0, 0, 0, 1, 0, 0, 1, 0};
    for (int code = 0; code < 9; ++code) CHECK(pLxSetNameOption(code, defaults[code]) == 0);
  }
  CHECK(pLxSetNameOption(9, 0) == -1 && ErrorIs("Invalid OptionCode specified"));
  CHECK(pLxSetNameOption(-2, -1) == -1);
}

static void Names(void) {
  char c = '#';
  // The return value is the number of names found, the same count LxNameCount gives.
  CHECK(pLxParseName("MR JOHN Q SMITH JR MD") == 1);
  CHECK(pLxNameCount() == 1);
  EXPECT_TEXT(pLxNamePrefix(1, buf), "MR");
  EXPECT_TEXT(pLxFirstName(1, buf), "JOHN");
  EXPECT_TEXT(pLxMiddleName(1, buf), "Q");
  EXPECT_TEXT(pLxLastName(1, buf), "SMITH");
  EXPECT_TEXT(pLxNameSuffix(1, buf), "JR");
  EXPECT_TEXT(pLxProfTitle(1, buf), "MD");
  EXPECT_TEXT(pLxFullName(1, buf), "MR JOHN Q SMITH, JR, MD");
  EXPECT_TEXT(pLxSalutation(1, buf), "DEAR MR SMITH:");
  CHECK(pLxGender(1, &c) == 1 && c == 'M');
  // The gender level only has to differ from '9', the value a reset name holds.
  CHECK(pLxGenderLevel(1, &c) == 1 && c != '9');
  // Name 1 yields result 0; name 3, never filled, yields 5.
  CHECK(pLxNameResult(1) == 0);
  /* Name 3 of a one-name line holds the reset values. */
  EXPECT_TEXT(pLxFirstName(3, buf), "");
  CHECK(pLxGender(3, &c) == 1 && c == 'U');
  CHECK(pLxGenderLevel(3, &c) == 1 && c == '9');
  CHECK(pLxNameResult(3) == 5);
  EXPECT_TEXT(pLxCompoundSalutation(buf), "");
  /* Outside 1..5: refused, nothing written. */
  Fill();
  // Index 0 lies outside 1..5: the call returns -1, leaves buf untouched and keeps the reason as
  // the last error.
  CHECK(pLxFirstName(0, buf) == -1 && buf[0] == '#' && ErrorIs("Index out of range"));
  CHECK(pLxNameResult(6) == -1);

  CHECK(pLxSetNameOption(2, 1) == 0);
  // With option 2 at 1 the joined line yields two names that share the last name SMITH; option 2
  // is set back to 0 afterwards.
  CHECK(pLxParseName("JOHN AND MARY SMITH") == 2);
  CHECK(pLxNameCount() == 2);
  EXPECT_TEXT(pLxFirstName(2, buf), "MARY");
  EXPECT_TEXT(pLxLastName(1, buf), "SMITH");
  Fill();
  const int n = pLxCompoundSalutation(buf);
  // The compound salutation's text is not fixed here, only that it is non-empty and has no
  // terminator.
  CHECK(n > 0 && buf[n] == '#');
  CHECK(pLxSetNameOption(2, 0) == 0);

  /* Salutation settings act without a new parse. */
  CHECK(pLxParseName("MR JOHN SMITH") == 1);
  // Each setter returns the length it stored, e.g. 5 for "HELLO".
  CHECK(pLxSalutationPrefix("HELLO") == 5);
  EXPECT_TEXT(pLxGetSalutationPrefix(buf), "HELLO");
  CHECK(pLxSalutationSuffix(",") == 1);
  CHECK(pLxGetSalutationSuffix(&c) == 1 && c == ',');
  // The new prefix and suffix apply to the name parsed before they were set.
  EXPECT_TEXT(pLxSalutation(1, buf), "HELLO MR SMITH,");
  CHECK(pLxSalutationText("SIR OR MADAM") == 12);
  EXPECT_TEXT(pLxGetSalutationText(buf), "SIR OR MADAM");
  CHECK(pLxSalutationPrefix("") == 0);
  // Restores DEAR, : and FRIEND, which OutOfListOptions expects in its salutations.
  CHECK(pLxSalutationPrefix("DEAR") == 4 && pLxSalutationSuffix(":") == 1);
  CHECK(pLxSalutationText("FRIEND") == 6);
  // A NULL line is refused with its own error text.
  CHECK(pLxParseName(NULL) == -1 && ErrorIs("A required pointer argument is null"));
}

/* Option bytes outside their lists: how the parse reads them. */
static void OutOfListOptions(void) {
  char c = '#';
  /* A name order the parser does not know parses nothing: one record, unknown. */
  CHECK(pLxSetNameOption(0, 7) == 0);
  CHECK(pLxParseName("MR JOHN SMITH") == 1);
  CHECK(pLxNameResult(1) == 5);
  EXPECT_TEXT(pLxLastName(1, buf), "");
  EXPECT_TEXT(pLxFirstName(1, buf), "");
  CHECK(pLxGender(1, &c) == 1 && c == 'U');
  CHECK(pLxSetNameOption(0, 0) == 0);

  /* A primary salutation type above 3 always fails over to the secondary (first name). */
  CHECK(pLxParseName("MR JOHN SMITH") == 1);
  CHECK(pLxSetNameOption(6, 9) == 0);
  EXPECT_TEXT(pLxSalutation(1, buf), "DEAR JOHN:");
  /* Both unknown: the error option's full name. */
  CHECK(pLxSetNameOption(7, 9) == 0);
  EXPECT_TEXT(pLxSalutation(1, buf), "DEAR MR JOHN SMITH:");
  /* An error option other than 0 or 1 tries nothing: the salutation text. */
  CHECK(pLxSetNameOption(8, 2) == 0);
  EXPECT_TEXT(pLxSalutation(1, buf), "DEAR FRIEND:");
  // Options 6, 7 and 8 go back to 0, 1 and 0, and the salutation returns to DEAR MR SMITH:.
  CHECK(pLxSetNameOption(6, 0) == 0 && pLxSetNameOption(7, 1) == 0 && pLxSetNameOption(8, 0) == 0);
  EXPECT_TEXT(pLxSalutation(1, buf), "DEAR MR SMITH:");
}

static void Addresses(void) {
  char c = '#';
  // Option 9 reads 0, can be set to 1 and read back, and is then cleared.
  CHECK(pLxSetAddrOption(9, -1) == 0);
  CHECK(pLxSetAddrOption(9, 1) == 0 && pLxSetAddrOption(9, -1) == 1);
  CHECK(pLxSetAddrOption(9, 0) == 0);
  CHECK(pLxSetAddrOption(10, -1) == -1 && ErrorIs("Invalid OptionCode specified"));
  CHECK(pLxSetAddrOption(-2, 0) == -1);
  // Option 0 set to 256 reads back 0; it is then set to 1 for the parses below.
  CHECK(pLxSetAddrOption(0, 256) == 0 && pLxSetAddrOption(0, -1) == 0);
  CHECK(pLxSetAddrOption(0, 1) == 0);

  CHECK(pLxParseAddr("PO BOX 45") == 0);
  // Box and house number come right-aligned in ten characters: "45" follows eight spaces, and an
  // empty house number is ten spaces, while an empty street name is empty.
  EXPECT_TEXT(pLxBox(buf), "        45");
  EXPECT_TEXT(pLxHouseNumber(buf), "          ");
  EXPECT_TEXT(pLxStreetName(buf), "");
  // No house number gives ' ' for odd/even; house 123 below gives 'O'.
  CHECK(pLxOddEven(&c) == 1 && c == ' ');

  CHECK(pLxParseAddr("123 N MAIN ST APT 4") == 0);
  EXPECT_TEXT(pLxHouseNumber(buf), "       123");
  EXPECT_TEXT(pLxHousePrefix(buf), "");
  CHECK(pLxHouseSuffix(&c) == 1 && c == ' ');
  EXPECT_TEXT(pLxFraction(buf), "");
  EXPECT_TEXT(pLxPreDir(buf), "N");
  EXPECT_TEXT(pLxStreetName(buf), "MAIN");
  EXPECT_TEXT(pLxStreetSuffix(buf), "ST");
  EXPECT_TEXT(pLxPostDir(buf), "");
  EXPECT_TEXT(pLxUnitDesignator(buf), "APT");
  EXPECT_TEXT(pLxUnitValue(buf), "4");
  EXPECT_TEXT(pLxRoute(buf), "");
  CHECK(pLxOddEven(&c) == 1 && c == 'O');
  Fill();
  // The match code is 50 bytes here and 74 with address option 8 at 0; option 8 is then set back
  // to 1.
  CHECK(pLxMatchCode(buf) == 50 && buf[50] == '#');
  CHECK(pLxSetAddrOption(8, 0) == 0);
  Fill();
  CHECK(pLxMatchCode(buf) == 74 && buf[74] == '#');
  CHECK(pLxSetAddrOption(8, 1) == 0);
  Fill();
  // The walk key is 75 bytes in each case; byte 34 is ' ' for argument 0 and for 256, and 'O' for
  // 1.
  CHECK(pLxWalkKey(0, buf) == 75 && buf[34] == ' ' && buf[75] == '#');
  Fill();
  CHECK(pLxWalkKey(256, buf) == 75 && buf[34] == ' ');
  Fill();
  CHECK(pLxWalkKey(1, buf) == 75 && buf[34] == 'O');
}

static void Cities(void) {
  CHECK(pLxParseCity("ANYTOWN NY 12345-6789") == 0);
  EXPECT_TEXT(pLxCityName(buf), "ANYTOWN");
  EXPECT_TEXT(pLxStateAbbr(buf), "NY");
  EXPECT_TEXT(pLxStateName(buf), "NEW YORK");
  EXPECT_TEXT(pLxZip(buf), "12345");
  EXPECT_TEXT(pLxZip4(buf), "6789");
  // SCF is the first three digits of the ZIP: 123 of 12345.
  EXPECT_TEXT(pLxSCF(buf), "123");
  EXPECT_TEXT(pLxFips(buf), "36");

  /* A Canadian parse leaves the US results alone. */
  CHECK(pLxParseCanCity("OTTAWA ON K1A0B1") == 0);
  // K1A0B1 comes back as "K1A 0B1", with a space after the third character.
  EXPECT_TEXT(pLxCanZip(buf), "K1A 0B1");
  EXPECT_TEXT(pLxCanProvinceName(buf), "ONTARIO");
  EXPECT_TEXT(pLxCanProvinceAbbr(buf), "ON");
  EXPECT_TEXT(pLxCanCityName(buf), "OTTAWA");
  EXPECT_TEXT(pLxZip(buf), "12345");

  // A city alone empties the ZIP, SCF and state name that the first parse left.
  CHECK(pLxParseCity("ANYTOWN") == 0);
  EXPECT_TEXT(pLxCityName(buf), "ANYTOWN");
  EXPECT_TEXT(pLxZip(buf), "");
  EXPECT_TEXT(pLxSCF(buf), "");
  EXPECT_TEXT(pLxStateName(buf), "");
  CHECK(pLxZip(NULL) == -1);
}

int main(int argc, char** argv) {
  // Exit status 2 is for usage, loading or binding problems, kept apart from 1 for failed checks.
  if (argc != 4) {
    fprintf(stderr, "usage: %s LIBRARY DICTIONARY SCRATCH_FILE\n", argv[0]);
    return 2;
  }
  if (!Open(argv[1])) {
    fprintf(stderr, "cannot load %s\n", argv[1]);
    return 2;
  }
#define LOAD(f)                                    \
  p##f = (__typeof__(&f))Symbol(#f);               \
  if (!p##f) {                                     \
    fprintf(stderr, "export %s is missing\n", #f); \
    return 2;                                      \
  }
  // Binds each export by name; a missing one stops the run before any check.
  EXPORTS(LOAD)
#ifdef _WIN32
  /* Hosts may bind by number as well. */
  CHECK((void*)GetProcAddress(library, MAKEINTRESOURCEA(45)) == (void*)pLxParseName);
  CHECK((void*)GetProcAddress(library, MAKEINTRESOURCEA(55)) == (void*)pLxInitParsers);
#endif

  // The order matters: BeforeInit and DamagedDictionary need no parsers loaded, and each later
  // group relies on the options the one before it left.
  BeforeInit(argv[3]);
  DamagedDictionary(argv[2], argv[3]);
  CHECK(pLxInitParsers(argv[2]) == 0);
  // The last failing call was the LxParseAddr refusal in DamagedDictionary, and a successful init
  // does not clear it.
  CHECK(ErrorIs(kNoParsers));          /* the last failure stays after a success */
  CHECK(pLxInitParsers(argv[2]) == 0); /* a second set replaces the first */
  Case();
  NameOptions();
  Names();
  OutOfListOptions();
  Addresses();
  Cities();
  // Deletes the scratch file that BeforeInit and WriteCut wrote.
  remove(argv[3]);
  if (failures)
    printf("%d check(s) failed\n", failures);
  else
    printf("all checks passed\n");
  return failures ? 1 : 0;
}
