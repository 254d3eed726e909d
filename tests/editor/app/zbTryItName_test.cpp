// The test bench's name page, one typed line at a time, over the default
// dictionary.
#include <QButtonGroup>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QRadioButton>
#include <QTest>
#include <QTimer>

#include "TryItFixture.h"
#include "zbSalute.h"

using namespace tryit;

namespace {

// The marked choice of a read-only choice group, -1 for none.
int Marked(const QObject& form, const char* group) {
  // checkedId is the index of the checked choice in the group's button group, -1 when none is
  // checked.
  return Get<QGroupBox>(form, group)->findChild<QButtonGroup*>()->checkedId();
}

QString MarkedText(const QObject& form, const char* group) {
  const QAbstractButton* button =
      Get<QGroupBox>(form, group)->findChild<QButtonGroup*>()->checkedButton();
  // With nothing checked the text is empty, which is what the rows with no gender or result
  // expect.
  return button ? button->text() : QString();
}

}  // namespace

class TryItNameTest : public QObject {
  Q_OBJECT

  IsolatedSettings settings;

  // Load also checks the status line, so a dictionary that fails to load stops the test here.
  void Load(TfrmTryIt& form) {
    SetText(form, "edDictName", LX_DEFAULT_DICTIONARY);
    QCOMPARE(Status(form), QString("Loaded: ") + LX_DEFAULT_DICTIONARY);
  }

 private slots:
  void init() { settings.Clear(); }
  void cleanup() {}

  void ResultsOfOneName_data() {
    QTest::addColumn<QString>("line");
    QTest::addColumn<bool>("firms");
    QTest::addColumn<QStringList>("parts");  // prefix first middle last suffix sex
    QTest::addColumn<QString>("fullName");
    QTest::addColumn<QString>("salutation");
    QTest::addColumn<QString>("result");
    QTest::addColumn<QString>("gender");
    // The full name puts a comma before the suffix: "SMITH, JR".
    QTest::newRow("a man with every part")
        << "MR JOHN A SMITH JR" << false << QStringList({"MR", "JOHN", "A", "SMITH", "JR", "M"})
        << "MR JOHN A SMITH, JR"
        << "DEAR MR SMITH:"
        << "nrName"
        << "1 - Strong Male";
    // With no prefix the salutation comes out by the given name, "DEAR MARY:", not by prefix and
    // last name.
    QTest::newRow("a woman by her given name")
        << "MARY JONES" << false << QStringList({"", "MARY", "", "JONES", "", "F"}) << "MARY JONES"
        << "DEAR MARY:"
        << "nrName"
        << "2 - Strong Female";
    // An initial gives gender U, and at that level no gender choice is checked, so MarkedText
    // returns "".
    QTest::newRow("an initial has no gender: level 9 marks nothing")
        << "J SMITH" << false << QStringList({"", "J", "", "SMITH", "", "U"}) << "J SMITH"
        << "DEAR J SMITH:"
        << "nrName"
        << "";
    // With the firm check on, the whole line becomes the last name and the result type is nrFirm.
    QTest::newRow("a firm is one last name")
        << "ACME WIDGETS INC" << true << QStringList({"", "", "", "ACME WIDGETS INC", "", "U"})
        << "ACME WIDGETS INC"
        << "DEAR ACME WIDGETS INC:"
        << "nrFirm"
        << "";
  }

  void ResultsOfOneName() {
    QFETCH(QString, line);
    QFETCH(bool, firms);
    QFETCH(QStringList, parts);
    QFETCH(QString, fullName);
    QFETCH(QString, salutation);
    QFETCH(QString, result);
    QFETCH(QString, gender);
    TfrmTryIt form;
    Load(form);
    // The check box is set before Enter because the parse reads the controls when it runs.
    Get<QCheckBox>(form, "cbFirms")->setChecked(firms);
    Enter(form, "edInName", line);
    QStringList shown;
    for (const char* box : {"edPrefix", "edFN", "edMN", "edLN", "edSuffix", "edSex"})
      shown << Text(form, box);
    QCOMPARE(shown, parts);
    QCOMPARE(Text(form, "edFullname"), fullName);
    QCOMPARE(Text(form, "edSal"), salutation);
    QCOMPARE(MarkedText(form, "rgNameType"), result);
    QCOMPARE(MarkedText(form, "rgGender"), gender);
    QCOMPARE(Get<QLabel>(form, "lblStatus")->text(), QString("Names Parsed: 1"));
    // Each parsed line becomes the first item of the recent list.
    QCOMPARE(Get<QComboBox>(form, "edInName")->itemText(0), line);
  }

  // ">" walks the five name records and wraps; "<" stops at the first.
  void TheArrowsWalkTheNameRecords() {
    TfrmTryIt form;
    Load(form);
    // Compound names must be on for "JOHN AND MARY" to give two name records.
    Get<QCheckBox>(form, "cbCompoundNames")->setChecked(true);
    Enter(form, "edInName", "JOHN AND MARY SMITH");
    auto* results = Get<QGroupBox>(form, "rgResults");
    QCOMPARE(results->title(), QString("Results for name #1"));
    QCOMPARE(Get<QLabel>(form, "lblStatus")->text(), QString("Names Parsed: 2"));
    QCOMPARE(Text(form, "edFN"), QString("JOHN"));
    QCOMPARE(Text(form, "edSalCompound"), QString("DEAR JOHN AND MARY:"));
    QStringList walked, firsts;
    for (int i = 0; i < 5; ++i) {
      Click(form, "BtnNext");
      // The title ends in the record number; right(1) works because the numbers stay below 10.
      walked << results->title().right(1);
      firsts << Text(form, "edFN");
    }
    QCOMPARE(walked, QStringList({"2", "3", "4", "5", "1"}));
    // Only records 1 and 2 hold names, so 3 to 5 show an empty first name before wrapping to 1.
    QCOMPARE(firsts, QStringList({"MARY", "", "", "", "JOHN"}));
    // Two clicks from #1 reach record 3, which is empty: result choice 5 and no gender.
    Click(form, "BtnNext");
    Click(form, "BtnNext");
    QCOMPARE(Marked(form, "rgNameType"), 5);  // record 3 is empty: nrUnknown
    QCOMPARE(Marked(form, "rgGender"), -1);
    // Three steps back from #3 would pass #1, so "<" stops there.
    for (int i = 0; i < 3; ++i) Click(form, "BtnPrev");
    QCOMPARE(results->title(), QString("Results for name #1"));
    // A double click on the results parses again for the record shown.
    Click(form, "BtnNext");
    // A new parse always shows record 1, even when #2 was shown before.
    Enter(form, "edInName", "PAT AND MARY JONES");
    QCOMPARE(results->title(), QString("Results for name #1"));
    Click(form, "BtnNext");
    Get<QComboBox>(form, "edInName")->setEditText("JOHN AND MARY SMITH");
    // The edit text is changed without parsing; the double click parses it again and keeps record
    // #2 shown. The recent list then holds the two different lines once each.
    QTest::mouseDClick(results, Qt::LeftButton);
    QCOMPARE(results->title(), QString("Results for name #2"));
    QCOMPARE(Text(form, "edLN"), QString("SMITH"));
    QCOMPARE(Get<QComboBox>(form, "edInName")->count(), 2);
  }

  // The salutation dialog's values are read before every parse.
  void TheSalutationSettingsReachTheParse_data() {
    QTest::addColumn<QString>("line");
    QTest::addColumn<QStringList>("settings");  // primary, error, text, prefix, suffix
    QTest::addColumn<QString>("salutation");
    QTest::newRow("the defaults") << "MR JOHN A SMITH JR"
                                  << QStringList({"0", "0", "FRIEND", "DEAR", ":"})
                                  << "DEAR MR SMITH:";
    QTest::newRow("first name first")
        << "MR JOHN A SMITH JR" << QStringList({"1", "0", "FRIEND", "DEAR", ":"}) << "DEAR JOHN:";
    QTest::newRow("text, prefix and suffix")
        << "MR JOHN A SMITH JR" << QStringList({"3", "0", "CUSTOMER", "HELLO", ","})
        << "HELLO CUSTOMER,";
    QTest::newRow("an empty suffix is none, as in lx and Python")
        << "MR JOHN A SMITH JR" << QStringList({"0", "0", "FRIEND", "DEAR", ""}) << "DEAR MR SMITH";
    // A lone SMITH triggers the salutation error option, and option 1 uses the text.
    QTest::newRow("the error option's text")
        << "SMITH" << QStringList({"0", "1", "NEIGHBOUR", "DEAR", ":"}) << "DEAR NEIGHBOUR:";
  }

  void TheSalutationSettingsReachTheParse() {
    QFETCH(QString, line);
    QFETCH(QStringList, settings);
    QFETCH(QString, salutation);
    // The dialog is built before the bench and its controls are set directly; the parse reads them
    // without the dialog being shown.
    TfrmSalute salute;
    TfrmTryIt form;
    Load(form);
    // The first two settings are choice positions, matching the gbPrime<n> and gbSalErr<n> names.
    Get<QRadioButton>(salute, qPrintable("gbPrime" + settings[0]))->setChecked(true);
    Get<QRadioButton>(salute, qPrintable("gbSalErr" + settings[1]))->setChecked(true);
    Get<QLineEdit>(salute, "eText")->setText(settings[2]);
    Get<QLineEdit>(salute, "ePref")->setText(settings[3]);
    Get<QLineEdit>(salute, "eSuf")->setText(settings[4]);
    Enter(form, "edInName", line);
    QCOMPARE(Text(form, "edSal"), salutation);
  }

  void TheSalutationButtonShowsTheDialog() {
    TfrmSalute salute;
    TfrmTryIt form;
    bool shown = false;
    // A zero timer runs inside the modal loop the click opens; reject ends that loop so Click
    // returns and the check can run.
    QTimer::singleShot(0, &salute, [&] {
      shown = salute.isVisible() && salute.isModal();
      salute.reject();
    });
    Click(form, "btnSalOpt");
    QVERIFY(shown);
  }

  // Typed text reaches the parser as lx's: letters the code page lacks are
  // written with its own, and under the extended rules an emoji is no name.
  void TypedTextIsReadAsLxReadsIt() {
    TfrmTryIt form;
    Load(form);
    Enter(form, "edInName", QString::fromUtf8("MR \xC5\x81UKASZ NOWAK"));
    QCOMPARE(Text(form, "edFN"), QString("LUKASZ"));
    // Under the default rules the emoji comes out as "?" in the last name.
    Enter(form, "edInName", QString::fromUtf8("\xF0\x9F\x98\x80"));
    QCOMPARE(Text(form, "edLN"), QString("?"));
    // With extended rules on the emoji is dropped: alone it leaves no last name, and between names
    // SMITH is still the last name.
    Get<QCheckBox>(form, "cbExtended")->setChecked(true);
    Enter(form, "edInName", QString::fromUtf8("\xF0\x9F\x98\x80"));
    QCOMPARE(Text(form, "edLN"), QString());
    Enter(form, "edInName", QString::fromUtf8("JOHN \xF0\x9F\x98\x80 SMITH"));
    QCOMPARE(Text(form, "edLN"), QString("SMITH"));
  }

  // A name type that is none of the three reaches the parser as 255.
  void AnUnknownNameTypeParsesNothing() {
    TfrmTryIt form;
    Load(form);
    // Text that matches none of the three types gives a type that parses nothing and marks
    // nrUnknown.
    Get<QComboBox>(form, "NameType")->setEditText("ntSideways");
    Enter(form, "edInName", "JOHN SMITH");
    QCOMPARE(Text(form, "edFN"), QString());
    QCOMPARE(Text(form, "edLN"), QString());
    QCOMPARE(MarkedText(form, "rgNameType"), QString("nrUnknown"));
    // The pick list is compared without regard to case.
    Get<QComboBox>(form, "NameType")->setEditText("NTREVERSE");
    Enter(form, "edInName", "SMITH JOHN");
    // Reverse order reads SMITH JOHN with JOHN as the first name, showing that the uppercase text
    // matched.
    QCOMPARE(Text(form, "edFN"), QString("JOHN"));
  }
};

QTEST_MAIN(TryItNameTest)
#include "zbTryItName_test.moc"
