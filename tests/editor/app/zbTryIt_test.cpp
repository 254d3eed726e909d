// The test bench's frame: its pages, the choice of a dictionary, the building
// of its parsers and what it does before any dictionary is loaded.
#include <QCheckBox>
#include <QGroupBox>
#include <QLocale>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTest>
#include <filesystem>

#include "TryItFixture.h"

using namespace tryit;

namespace {

// A dictionary that knows one given name, JOHN, with a gender code (1 strong
// male, 2 strong female).
std::string GenderDictionary(const lxtest::TempDir& dir, const std::string& name,
                             const std::string& code) {
  // Writes a one-record dictionary named `name` in `dir` and returns its path: context 701 maps
  // JOHN to `code`. Writing again under the same name replaces the file, and the refresh test
  // relies on that.
  return lxtest::WriteFixtureDictionary(dir, {{701, "JOHN", code}}, name);
}

// Reads captions by index, so tabs hidden with setTabVisible still report their text. The table
// tab checks depend on that.
QStringList TabCaptions(const QTabWidget* tabs) {
  QStringList captions;
  for (int i = 0; i < tabs->count(); ++i) captions << tabs->tabText(i);
  return captions;
}

}  // namespace

// QtTest runs each private slot as one test, calling init before every one. That includes each row
// of a data-driven test.
class TryItTest : public QObject {
  Q_OBJECT

  IsolatedSettings settings;

 private slots:
  // Every form then starts with no remembered dictionary. Otherwise a path saved by one test would
  // load in the next, and CommandsBeforeADictionary would find the parser buttons already enabled.
  void init() { settings.Clear(); }

  // Checks the fixed layout: object name, title and minimum size, then the six top pages by
  // caption and object name, with Options shown first. It also checks that the name and address
  // sub-tabs open on Interactive, and that both source/target table tab pairs exist but are
  // hidden.
  void TheFrameShowsItsPagesInOrder() {
    TfrmTryIt form;
    QCOMPARE(form.objectName(), QString("frmTryIt"));
    QCOMPARE(form.windowTitle(), QString("Zeb - Tryit"));
    QCOMPARE(form.minimumSize(), QSize(500, 450));
    const auto* pctl = Get<QTabWidget>(form, "Pctl");
    QCOMPARE(TabCaptions(pctl),
             QStringList({"&Options", "&Name Parsing", "&Address Parsing", "&City - State Parsing",
                          "Canadian City Parsing", "Case Con&version"}));
    QStringList pages;
    for (int i = 0; i < pctl->count(); ++i) pages << pctl->widget(i)->objectName();
    QCOMPARE(pages,
             QStringList({"tsOptions", "tsName", "tsAddr", "tsCity", "tsCanCity", "tsCaser"}));
    QCOMPARE(pctl->currentIndex(), 0);
    for (const char* sub : {"PctlName", "PctlAddr"}) {
      const auto* tabs = Get<QTabWidget>(form, sub);
      QCOMPARE(TabCaptions(tabs), QStringList({"&Interactive", "&Batch"}));
      QCOMPARE(tabs->currentIndex(), 0);
    }
    for (const char* tables : {"PctlNameTables", "PctlAddrTables"}) {
      const auto* tabs = Get<QTabWidget>(form, tables);
      QCOMPARE(TabCaptions(tabs), QStringList({"&Source Table", "Target Table"}));
      QVERIFY(!tabs->isTabVisible(0));
      QVERIFY(!tabs->isTabVisible(1));
    }
  }

  void HidingIsReportedToTheMainWindow() {
    TfrmTryIt form;
    // The spy records the bool argument of each emission. A show followed by a close must
    // therefore give exactly two entries, true then false.
    QSignalSpy spy(&form, &TfrmTryIt::VisibilityChanged);
    form.show();
    form.close();
    QCOMPARE(spy.count(), 2);
    QCOMPARE(spy.at(0).at(0).toBool(), true);
    QCOMPARE(spy.at(1).at(0).toBool(), false);
  }

  // The expected counts follow from a 32-byte header and 138-byte records. 32 + 137 is one byte
  // short of a record, so it gives 0 records. For 1000032, the 1000000 data bytes hold 7246 whole
  // records with 52 bytes left over. Every size that leaves a remainder is reported as damaged.
  void DictionaryInfo_data() {
    QTest::addColumn<qint64>("size");
    QTest::addColumn<QString>("bytes");
    QTest::addColumn<QString>("records");
    QTest::addColumn<bool>("damaged");
    QTest::newRow("header only") << qint64(32) << "32"
                                 << "0" << false;
    QTest::newRow("a partial record is not counted") << qint64(32 + 137) << "169"
                                                     << "0" << true;
    QTest::newRow("thousands separated") << qint64(1000032) << "1,000,032"
                                         << "7,246" << true;
  }

  // The info tells what the file holds even when the bench refuses to load it.

  void DictionaryInfo() {
    QFETCH(qint64, size);
    QFETCH(QString, bytes);
    QFETCH(QString, records);
    QFETCH(bool, damaged);
    // An English/US default gives comma thousands separators and the month/day/year date that the
    // comparisons expect. The C locale is restored at the end.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    lxtest::TempDir dir;
    const std::string path = lxtest::WriteFixtureDictionary(dir, {});
    // Starts from a header-only file. resize_file cuts it or pads it with zero bytes to the row's
    // size.
    std::filesystem::resize_file(path, static_cast<std::uintmax_t>(size));
    TfrmTryIt form;
    SetText(form, "edDictName", QString::fromStdString(path));
    const QStringList errors = TakeErrors(form);
    QCOMPARE(errors.size(), damaged ? 1 : 0);
    if (damaged) QVERIFY2(errors[0].contains(" is damaged: "), qPrintable(errors[0]));
    form.ShowDictionaryInfo();
    const QStringList lines = Get<QPlainTextEdit>(form, "Memo1")->toPlainText().split('\n');
    QCOMPARE(lines.size(), 8);
    QCOMPARE(lines[0], QString(" "));
    QCOMPARE(lines[1], QString("Dictionary Version: 1.00"));
    // The fixture writer stamps day 45000.5: 15 March 2023, noon.
    QVERIFY2(lines[3].startsWith("Date Last Updated: 3/15/2023 12:00:00"), qPrintable(lines[3]));
    QCOMPARE(lines[5], "Total Bytes: " + bytes);
    QCOMPARE(lines[7], "Total Records: " + records);
    QLocale::setDefault(QLocale::c());
  }

  void LoadingBuildsEveryParserAndNamesThePath() {
    TfrmTryIt form;
    // Catches every status text in order. The last message alone would not show that all three
    // parsers were built.
    QSignalSpy messages(Get<QStatusBar>(form, "MsgBar"), &QStatusBar::messageChanged);
    SetText(form, "edDictName", LX_DEFAULT_DICTIONARY);
    QStringList shown;
    // Each spy entry is the argument list of one emission. Its first argument is the new message.
    for (const auto& args : messages) shown << args.at(0).toString();
    QCOMPARE(shown, QStringList({"Initializing Name Parser...", "Initializing CitySt Parser...",
                                 "Initializing Address Parser...",
                                 QString("Loaded: ") + LX_DEFAULT_DICTIONARY}));
    // These five buttons stay disabled until a dictionary loads (see CommandsBeforeADictionary).
    for (const char* button :
         {"btnNameParse", "BtnPrev", "BtnNext", "BtnCityParse", "btnCanCityParse"})
      QVERIFY2(Get<QPushButton>(form, button)->isEnabled(), button);
    // The bench reads a comma as reverse order, unlike the parser's default.
    Get<QComboBox>(form, "NameType")->setEditText("ntDetect");
    Enter(form, "edInName", "SMITH, JOHN");
    QCOMPARE(Text(form, "edFN"), QString("JOHN"));
    QCOMPARE(Text(form, "edLN"), QString("SMITH"));
    QVERIFY(TakeErrors(form).isEmpty());
  }

  // The bench parses with the library's strict rules unless its switch asks
  // for the extended rules lx and Python apply; the switch counts at once.
  void TheRulesAreStrictUnlessExtendedIsChecked() {
    TfrmTryIt form;
    SetText(form, "edDictName", LX_DEFAULT_DICTIONARY);
    auto* extended = Get<QCheckBox>(form, "cbExtended");
    QVERIFY(!extended->isChecked());
    // Initials with points: the strict stages join them into one first name.
    Enter(form, "edInName", "J.R. SMITH");
    QCOMPARE(Text(form, "edFN"), QString("JR"));
    extended->setChecked(true);
    // The same input after the switch. No dictionary reload happens in between, so the different
    // first name comes from the switch alone.
    Enter(form, "edInName", "J.R. SMITH");
    QCOMPARE(Text(form, "edFN"), QString("J"));
    QVERIFY(TakeErrors(form).isEmpty());
  }

  // The main window's dictionary comes first in the bench's list; a bench
  // with none chosen loads it, one with its own keeps it.
  void TheMainWindowsDictionaryIsOfferedFirst() {
    lxtest::TempDir dir;
    // Only its path is used. It gives the bench a second, different dictionary to select.
    const QString other = QString::fromStdString(GenderDictionary(dir, "other.dct", "2"));
    TfrmTryIt form;
    // The bench has nothing chosen yet, so the offer loads the dictionary. The enabled name button
    // shows that the parsers were built.
    form.OfferDictionary(LX_DEFAULT_DICTIONARY);
    auto* box = Get<QComboBox>(form, "edDictName");
    QCOMPARE(box->currentText(), QString(LX_DEFAULT_DICTIONARY));
    QVERIFY(Get<QPushButton>(form, "btnNameParse")->isEnabled());
    SetText(form, "edDictName", other);
    // Offered again while the bench has its own choice: the offer goes to the top of the list
    // without changing the current text.
    form.OfferDictionary(LX_DEFAULT_DICTIONARY);
    QCOMPARE(box->currentText(), other);
    QCOMPARE(box->itemText(0), QString(LX_DEFAULT_DICTIONARY));
    QCOMPARE(box->findText(LX_DEFAULT_DICTIONARY), 0);
    QVERIFY(TakeErrors(form).isEmpty());
  }

  void TheDictionaryIsRememberedBetweenRuns() {
    {
      TfrmTryIt form;
      QCOMPARE(Get<QComboBox>(form, "edDictName")->currentText(), QString());
      SetText(form, "edDictName", LX_DEFAULT_DICTIONARY);
    }
    TfrmTryIt form;
    QCOMPARE(Get<QComboBox>(form, "edDictName")->currentText(), QString(LX_DEFAULT_DICTIONARY));
    QCOMPARE(Status(form), QString("Loaded: ") + LX_DEFAULT_DICTIONARY);
  }

  // A dictionary that fails to load leaves every parser on the one before.
  void AFailingRebuildKeepsTheOldParsers() {
    lxtest::TempDir dir;
    const std::string male = GenderDictionary(dir, "male.dct", "1");
    // Two hundred 'x' bytes cannot pass as a dictionary. The error says "is not a valid
    // dictionary", unlike the damage message for the cut file below.
    const std::string broken = lxtest::WriteBytes(dir, "broken.dct", std::string(200, 'x'));
    TfrmTryIt form;
    SetText(form, "edDictName", QString::fromStdString(male));
    // A snapshot taken after the good load. It is compared after the refused loads to show that
    // the memo kept its text.
    const QString info = Get<QPlainTextEdit>(form, "Memo1")->toPlainText();
    Enter(form, "edInName", "JOHN SMITH");
    QCOMPARE(Text(form, "edSex"), QString("M"));

    SetText(form, "edDictName", QString::fromStdString(broken));
    const QStringList errors = TakeErrors(form);
    QCOMPARE(errors.size(), 1);
    QVERIFY2(errors[0].contains("is not a valid dictionary"), qPrintable(errors[0]));
    QCOMPARE(Status(form), "Loaded: " + QString::fromStdString(male));
    // Cut inside its last record, the file is refused with the record and the reason.
    const std::string cut = dir.File("cut.dct");
    std::filesystem::copy_file(male, cut);
    // Ten bytes off the end lands inside the last record, so loading stops with that record's
    // number.
    std::filesystem::resize_file(cut, std::filesystem::file_size(cut) - 10);
    SetText(form, "edDictName", QString::fromStdString(cut));
    const QStringList damaged = TakeErrors(form);
    QCOMPARE(damaged.size(), 1);
    QVERIFY2(damaged[0].startsWith(QString::fromStdString(cut) + " is damaged: record "),
             qPrintable(damaged[0]));
    QCOMPARE(Status(form), "Loaded: " + QString::fromStdString(male));
    QCOMPARE(Get<QPlainTextEdit>(form, "Memo1")->toPlainText(), info);

    // Stepping through the results and back must still give M. That shows the name parser is still
    // the one built from the male dictionary.
    Click(form, "BtnNext");
    Click(form, "BtnPrev");
    QCOMPARE(Text(form, "edSex"), QString("M"));
    Click(form, "Button2");  // refresh: the same broken file again
    QCOMPARE(TakeErrors(form).size(), 1);
    // Every other page still parses, with the parsers kept from the male dictionary. Only the
    // Canadian province and the case output are compared.
    Enter(form, "edInAddr", "123 MAIN ST");
    Enter(form, "edInCity", "ANYTOWN NY 12345");
    Enter(form, "edInCanCity", "OTTAWA ON K1A 0B1");
    Enter(form, "edInCase", "JOHN SMITH");
    QCOMPARE(Text(form, "edCanProv"), QString("ON"));
    QCOMPARE(Text(form, "edOutCase"), QString("John Smith"));
    QVERIFY(TakeErrors(form).isEmpty());
  }

  void ARefreshReadsTheDictionaryAgain() {
    lxtest::TempDir dir;
    const std::string path = GenderDictionary(dir, "names.dct", "1");
    TfrmTryIt form;
    SetText(form, "edDictName", QString::fromStdString(path));
    Enter(form, "edInName", "JOHN SMITH");
    QCOMPARE(Text(form, "edSex"), QString("M"));
    // Rewrites the same file, with JOHN now female. The refresh must read it from disk again
    // rather than reuse the parsers built earlier.
    GenderDictionary(dir, "names.dct", "2");
    Click(form, "Button2");
    Enter(form, "edInName", "JOHN SMITH");
    QCOMPARE(Text(form, "edSex"), QString("F"));
  }

  void AMissingOrEmptyPathChangesNothing() {
    lxtest::TempDir dir;
    TfrmTryIt form;
    SetText(form, "edDictName", LX_DEFAULT_DICTIONARY);
    const QString info = Get<QPlainTextEdit>(form, "Memo1")->toPlainText();
    // A missing file, an empty path and a directory. Each is set and then refreshed, and each must
    // leave the loaded dictionary, its status and its info alone without raising an error.
    for (const QString& path : {QString::fromStdString(dir.File("missing.dct")), QString(),
                                QString::fromStdString(dir.path().string())}) {
      SetText(form, "edDictName", path);
      Click(form, "Button2");
      QCOMPARE(Status(form), QString("Loaded: ") + LX_DEFAULT_DICTIONARY);
      QCOMPARE(Get<QPlainTextEdit>(form, "Memo1")->toPlainText(), info);
    }
    QVERIFY(TakeErrors(form).isEmpty());
  }

  // Commands that need a parser only say so until a dictionary is loaded.
  void CommandsBeforeADictionary_data() {
    QTest::addColumn<QString>("command");
    // Covers buttons, check boxes, the combo inputs, the results group box and the refresh button.
    // Each gets its own data row.
    for (const char* command :
         {"btnAddrParse", "btnCase", "btnNameRun", "Button1", "cbZero", "cbComplexAddress",
          "edInName", "edInAddr", "edInCity", "edInCanCity", "edInCase", "rgResults", "Button2"})
      QTest::newRow(command) << QString(command);
  }

  void CommandsBeforeADictionary() {
    QFETCH(QString, command);
    TfrmTryIt form;
    // Confirms that no dictionary is loaded before the command is tried.
    for (const char* button :
         {"btnNameParse", "BtnPrev", "BtnNext", "BtnCityParse", "btnCanCityParse"})
      QVERIFY2(!Get<QPushButton>(form, button)->isEnabled(), button);
    QObject* target = form.findChild<QObject*>(command);
    QVERIFY(target);
    // Combo boxes are driven by typed input and the group box by a double-click; anything else is
    // clicked. A new command must match one of these kinds.
    if (qobject_cast<QComboBox*>(target))
      Enter(form, qPrintable(command), "123 MAIN ST");
    else if (auto* group = qobject_cast<QGroupBox*>(target))
      QTest::mouseDClick(group, Qt::LeftButton);
    else
      Click(form, qPrintable(command));
    // Refresh with no dictionary leaves the status empty. Every other command shows the hint
    // instead.
    const QString expected =
        command == "Button2" ? QString() : QString("Choose a dictionary on the Options page first");
    QCOMPARE(Status(form), expected);
    QVERIFY(TakeErrors(form).isEmpty());
  }
};

// QTEST_MAIN builds the application object and runs the slots. The moc include is needed because
// the Q_OBJECT class is declared in this source file.
QTEST_MAIN(TryItTest)
#include "zbTryIt_test.moc"
