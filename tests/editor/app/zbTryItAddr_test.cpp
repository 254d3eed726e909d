// The test bench's address, US city, Canadian city and case pages over the
// default dictionary.
#include <QCheckBox>
#include <QLabel>
#include <QTest>

#include "TryItFixture.h"

using namespace tryit;

// Each test builds a new bench, loads the default dictionary, types a line and reads the result
// boxes by object name. init clears the isolated settings, so what one test stores never reaches
// the next.
class TryItAddrTest : public QObject {
  Q_OBJECT

  IsolatedSettings settings;

  // Putting the path in the dictionary box loads it; no page parses without a dictionary.
  void Load(TfrmTryIt& form) { SetText(form, "edDictName", LX_DEFAULT_DICTIONARY); }

 private slots:
  void init() { settings.Clear(); }

  void AnAddressShowsEveryPart() {
    TfrmTryIt form;
    Load(form);
    Enter(form, "edInAddr", "123 1/2 N MAIN ST APT 4");
    QStringList parts;
    for (const char* box :
         {"edHouse", "edFrac", "edPreDir", "edStreet", "edStreetSuffix", "edUnitDes", "edUnit"})
      parts << Text(form, box).trimmed();
    QCOMPARE(parts, QStringList({"123", "1/2", "N", "MAIN", "ST", "APT", "4"}));
    // The walk key carries the odd/even indicator at its 35th character.
    const QString key = Text(form, "edWalkKey");
    // House 123 is odd, so the indicator is 'O'; the size check keeps the index inside the key.
    QVERIFY2(key.size() > 35 && key[34] == 'O', qPrintable(key));
    Enter(form, "edInAddr", "RR 2 BOX 15");
    QCOMPARE(Text(form, "edRoute").trimmed(), QString("2"));
    QCOMPARE(Text(form, "edBox").trimmed(), QString("15"));
    // A rural route line fills the route and box and leaves the house empty, clearing the 123 from
    // the line before.
    QCOMPARE(Text(form, "edHouse").trimmed(), QString());
  }

  // Toggling an option parses the typed address again at once.
  void AnOptionChangeParsesAgain_data() {
    QTest::addColumn<QString>("line");
    QTest::addColumn<QString>("option");
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("before");
    QTest::addColumn<QString>("after");
    // By default the house is right-justified with spaces to ten characters; leading zeros fill
    // the same seven places with zeros.
    QTest::newRow("leading zeros") << "123 MAIN ST"
                                   << "cbZero"
                                   << "edHouse"
                                   << "       123"
                                   << "0000000123";
    // Without justification the house is just its three digits.
    QTest::newRow("house not justified") << "123 MAIN ST"
                                         << "cbRight"
                                         << "edHouse"
                                         << "       123"
                                         << "123";
    // The standard suffix option shortens STREET to ST; toggling it keeps the word as typed.
    QTest::newRow("suffix as written") << "123 MAIN STREET"
                                       << "cbStdSuffix"
                                       << "edStreetSuffix"
                                       << "ST"
                                       << "STREET";
  }

  void AnOptionChangeParsesAgain() {
    QFETCH(QString, line);
    QFETCH(QString, option);
    QFETCH(QString, box);
    QFETCH(QString, before);
    QFETCH(QString, after);
    TfrmTryIt form;
    Load(form);
    Enter(form, "edInAddr", line);
    QCOMPARE(Text(form, qPrintable(box)), before);
    Get<QComboBox>(form, "edInAddr")->clear();
    Get<QComboBox>(form, "edInAddr")->setEditText(line);
    Click(form, qPrintable(option));
    QCOMPARE(Text(form, qPrintable(box)), after);
    QCOMPARE(Get<QComboBox>(form, "edInAddr")->itemText(0), line);
  }

  void CityStatus_data() {
    QTest::addColumn<QString>("line");
    QTest::addColumn<QStringList>("parts");  // city state fips name zip zip4
    QTest::addColumn<QString>("status");
    QTest::addColumn<bool>("red");
    // A missing state, a missing zip and a zip outside the state's range all give this same red
    // message.
    const QString error = "ERROR, zip is out of range for state.";
    QTest::newRow("zip in range") << "ANYTOWN NY 12345-6789"
                                  << QStringList(
                                         {"ANYTOWN", "NY", "36", "NEW YORK", "12345", "6789"})
                                  << "No Errors." << false;
    QTest::newRow("zip of another state")
        << "ANYTOWN NY 90210" << QStringList({"ANYTOWN", "NY", "36", "NEW YORK", "90210", ""})
        << error << true;
    QTest::newRow("no state") << "ANYTOWN 12345"
                              << QStringList({"ANYTOWN", "", "", "", "12345", ""}) << error << true;
    QTest::newRow("no zip") << "ANYTOWN NY"
                            << QStringList({"ANYTOWN", "NY", "36", "NEW YORK", "", ""}) << error
                            << true;
  }

  void CityStatus() {
    QFETCH(QString, line);
    QFETCH(QStringList, parts);
    QFETCH(QString, status);
    QFETCH(bool, red);
    TfrmTryIt form;
    Load(form);
    auto* label = Get<QLabel>(form, "lbStatus");
    QCOMPARE(label->text(), QString("Ready..."));
    // The label's colour is saved before parsing so a good line can be shown to keep it instead of
    // turning red.
    const QColor normal = label->palette().color(QPalette::WindowText);
    Enter(form, "edInCity", line);
    QStringList shown;
    // The FIPS box is named EdFip, with a capital E.
    for (const char* box : {"edCity", "edSt", "EdFip", "edStName", "edZip", "edZip4"})
      shown << Text(form, box);
    QCOMPARE(shown, parts);
    QCOMPARE(label->text(), status);
    QCOMPARE(label->palette().color(QPalette::WindowText), red ? QColor(Qt::red) : normal);
  }

  void CanadianLinesKeepTheirOwnRecentList() {
    TfrmTryIt form;
    Load(form);
    // A US city line is entered first to show it does not join the Canadian list.
    Enter(form, "edInCity", "ANYTOWN NY 12345");
    Enter(form, "edInCanCity", "OTTAWA ON K1A 0B1");
    QStringList parts;
    for (const char* box : {"edCanCity", "edCanProv", "edCanProvName", "edCanZip"})
      parts << Text(form, box);
    QCOMPARE(parts, QStringList({"OTTAWA", "ON", "ONTARIO", "K1A 0B1"}));
    Enter(form, "edInCanCity", "HALIFAX NS B3H 1A1");
    // Entering OTTAWA again moves it to the top instead of adding it twice, so three entries leave
    // two items.
    Enter(form, "edInCanCity", "OTTAWA ON K1A 0B1");
    auto* recent = Get<QComboBox>(form, "edInCanCity");
    QCOMPARE(recent->count(), 2);
    QCOMPARE(recent->itemText(0), QString("OTTAWA ON K1A 0B1"));
    QCOMPARE(recent->itemText(1), QString("HALIFAX NS B3H 1A1"));
  }

  void CaseConversionFollowsItsSettings_data() {
    QTest::addColumn<bool>("surnames");
    QTest::addColumn<bool>("state");
    QTest::addColumn<QString>("cased");
    // With the dictionary's surnames MACDONALD becomes MacDonald. Plain proper case gives
    // Macdonald. With the state option, the trailing NY stays in capitals.
    QTest::newRow("surnames from the dictionary") << true << false << "John MacDonald of Ny";
    QTest::newRow("surnames proper-cased") << false << false << "John Macdonald of Ny";
    QTest::newRow("with a state") << true << true << "John MacDonald of NY";
  }

  void CaseConversionFollowsItsSettings() {
    QFETCH(bool, surnames);
    QFETCH(bool, state);
    QFETCH(QString, cased);
    TfrmTryIt form;
    Load(form);
    // cbSur checked uses the dictionary's last names; unchecked falls back to proper case.
    Get<QCheckBox>(form, "cbSur")->setChecked(surnames);
    Get<QCheckBox>(form, "cbHasState")->setChecked(state);
    Enter(form, "edInCase", "JOHN MACDONALD OF NY");
    QCOMPARE(Text(form, "edOutCase"), cased);
  }
};

QTEST_MAIN(TryItAddrTest)
#include "zbTryItAddr_test.moc"
