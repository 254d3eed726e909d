/*
 * Exercises the entry dialog through the data model. Before each test a fixture dictionary is
 * written, the model loads it and a context is chosen. Insert or Edit then makes the model call
 * ShowEntryDialog, which runs the real TfrmAddChng. A callback registered with WhenModalShows
 * drives the dialog while it is modal: it reads controls, types and presses Save or cancel. The
 * assertions after the call check the model's state, view, entry count, change counter and stored
 * text. Controls are found by object name, so a renamed control stops the run through qFatal.
 */
#include "zbAddChng.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "DictFixture.h"
#include "ModalDialogs.h"
#include "zbData.h"

namespace {

// The model's outlets with the real entry dialog behind them.
class DialogOutlets : public zeb::TdmOutlets {
 public:
  // One dialog per outlets object, so each test, which builds its own outlets, gets a fresh
  // dialog.
  TfrmAddChng frmAddChng;
  void ShowFileName(std::string_view) override {}
  void ShowStatus(std::string_view) override {}
  // Execute is modal and returns only once the WhenModalShows callback has closed the dialog, so
  // the assertions after Insert or Edit see the finished result.
  void ShowEntryDialog(zeb::TdmData& data) override { frmAddChng.Execute(data); }
  // Only the SpecCase caption is forwarded; it becomes the dxSC check box text, which the insert
  // test expects to read "Exception" in np.srch.firms.
  void ShowCaptions(const zeb::TdmCaptions& c) override {
    frmAddChng.SetSpecCaseCaption(QString::fromStdString(c.SpecCase));
  }
  // Every yes/no/cancel question is answered Cancel, so no prompt can block a test.
  zeb::TdmAnswer AskYesNoCancel(std::string_view) override { return zeb::TdmAnswer::Cancel; }
  void ShowInformation(std::string_view, std::string_view) override {}
};

template <typename W>
W* Find(QWidget* dialog, const char* name) {
  // findChild searches all descendants by object name; qFatal ends the whole test run rather than
  // failing a single case.
  W* w = dialog->findChild<W*>(name);
  if (!w) qFatal("no control %s", name);
  return w;
}

}  // namespace

class AddChngTest : public QObject {
  Q_OBJECT

  lxtest::TempDir dir_;
  std::string path_;

 private slots:
  void init() {
    // init runs before every test function and every data row, so each starts from the same file:
    // ACME in context 501 with comments "old", which the cancel rows check, and MACDONALD in 201.
    path_ = lxtest::WriteFixtureDictionary(
        dir_, {{501, "ACME", "", 1, "old", 1}, {201, "MACDONALD", "MacDonald"}});
  }

  void InsertShowsTheContextTodayAndAnActiveEntry() {
    DialogOutlets outlets;
    zeb::TdmData data(outlets);
    data.LoadDictionary(path_);
    data.SelectContext("np.srch.firms");
    struct Seen {
      QString context, specCase, source;
      QDate date;
      bool active = false, saveEnabled = false, sourceFocused = false;
    } seen;
    // The dialog is gone when Insert returns, so the callback copies what it reads into seen by
    // reference for the checks below.
    zebtest::WhenModalShows([&](QWidget* dialog) {
      seen.context = Find<QLineEdit>(dialog, "dxContext")->text();
      seen.date = Find<QDateEdit>(dialog, "dxDate")->date();
      seen.active = Find<QCheckBox>(dialog, "dxActive")->isChecked();
      seen.specCase = Find<QCheckBox>(dialog, "dxSC")->text();
      seen.source = Find<QLineEdit>(dialog, "dxSource")->text();
      seen.saveEnabled = Find<QPushButton>(dialog, "btnSave")->isEnabled();
      // Focus is read before the cancel click, which closes the dialog.
      seen.sourceFocused = dialog->focusWidget() == Find<QLineEdit>(dialog, "dxSource");
      // LMDDBSpeedButton2 is the cancel button; the asserts below show it leaves no entry and no
      // change.
      Find<QPushButton>(dialog, "LMDDBSpeedButton2")->click();
    });
    data.Insert();
    QCOMPARE(seen.context, QString("501"));
    QCOMPARE(seen.date, QDate::currentDate());
    QVERIFY(seen.active);
    QCOMPARE(seen.specCase, QString("Exception"));
    QCOMPARE(seen.source, QString());
    QVERIFY(seen.saveEnabled);
    QVERIFY(seen.sourceFocused);
    // Cancel leaves no entry and no change.
    QCOMPARE(data.ViewCount(), std::size_t{1});
    QCOMPARE(data.EntryCount(), std::size_t{2});
    QCOMPARE(data.Changes(), 0);
    QVERIFY(data.State() == zeb::TdmState::Browse);
  }

  void SaveStoresStampsAndCounts_data() {
    QTest::addColumn<bool>("insert");
    QTest::addColumn<QString>("source");
    QTest::addColumn<bool>("save");
    QTest::addColumn<int>("entries");
    QTest::addColumn<int>("changes");
    // entries is compared with ViewCount: insert plus save gives ACME and the new entry (2), edit
    // replaces ACME in place (1). An empty source still saves and counts as one change.
    QTest::newRow("insert, save") << true << "WIDGETS" << true << 2 << 1;
    QTest::newRow("insert, empty source, save") << true << "" << true << 2 << 1;
    QTest::newRow("insert, cancel") << true << "WIDGETS" << false << 1 << 0;
    QTest::newRow("edit, save") << false << "ACME INC" << true << 1 << 1;
    QTest::newRow("edit, cancel") << false << "ACME INC" << false << 1 << 0;
  }
  void SaveStoresStampsAndCounts() {
    QFETCH(bool, insert);
    QFETCH(QString, source);
    QFETCH(bool, save);
    QFETCH(int, entries);
    QFETCH(int, changes);
    DialogOutlets outlets;
    zeb::TdmData data(outlets);
    data.LoadDictionary(path_);
    data.SelectContext("np.srch.firms");
    // The key of ACME, the only entry in this view, for the edit rows.
    const std::int32_t acme = data.View().front();
    zebtest::WhenModalShows([&](QWidget* dialog) {
      auto* edit = Find<QLineEdit>(dialog, "dxSource");
      // An edit starts with ACME already in the field, so it is cleared before typing.
      edit->clear();
      QTest::keyClicks(edit, source);
      QTest::keyClicks(Find<QLineEdit>(dialog, "dxTarget"), "Co");
      Find<QPushButton>(dialog, save ? "btnSave" : "LMDDBSpeedButton2")->click();
    });
    if (insert)
      data.Insert();
    else
      data.Edit(acme);
    QVERIFY(data.State() == zeb::TdmState::Browse);
    QCOMPARE(static_cast<int>(data.ViewCount()), entries);
    QCOMPARE(data.Changes(), changes);
    // A cancelled row must find ACME unchanged. A saved row must find the typed source, which may
    // be the empty string in the "empty source" row.
    const std::string wanted = save ? source.toStdString() : "ACME";
    const zeb::TdmEntry* stored = nullptr;
    for (std::int32_t key : data.View())
      if (data.Entry(key)->Source == wanted) stored = data.Entry(key);
    QVERIFY(stored);
    if (save) {
      QCOMPARE(stored->Target.str(), std::string("Co"));
      // Saving stamps the update date as the whole current day, with the fractional part dropped
      // by floor.
      QCOMPARE(stored->Date_Upd, std::floor(zeb::LocalDayCountNow()));
    } else {
      QCOMPARE(stored->Comments.str(), std::string("old"));  // untouched
    }
  }

  // A typed letter the code page lacks is transliterated as lx does it; one
  // with no spelling at all is refused in the dialog, which stays open, and
  // never stored as '?'.
  void TypedTextIsTransliteratedOrRefused_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QByteArray>("stored");
    QTest::addColumn<QString>("refused");
    // Each row gives the text set in the field, the exact bytes that must be stored and the text
    // expected in the refusal message, which is empty when none is expected.
    QTest::newRow("transliterated") << QString::fromUtf8("ŁÓDŹ WORKS")
                                    << QByteArray(
                                           "L\xD3"
                                           "DZ WORKS")
                                    << QString();
    QTest::newRow("in the code page")
        << QString::fromUtf8("CAFÉ") << QByteArray("CAF\xC9") << QString();
    QTest::newRow("no spelling") << QString::fromUtf8("中 WORKS") << QByteArray("ZHONG WORKS")
                                 << QString::fromUtf8("中");
  }
  void TypedTextIsTransliteratedOrRefused() {
    QFETCH(QString, typed);
    QFETCH(QByteArray, stored);
    QFETCH(QString, refused);
    DialogOutlets outlets;
    zeb::TdmData data(outlets);
    data.LoadDictionary(path_);
    data.SelectContext("np.srch.firms");
    QString shown;
    zebtest::WhenModalShows([&](QWidget* dialog) {
      auto* source = Find<QLineEdit>(dialog, "dxSource");
      source->setText(typed);
      Find<QPushButton>(dialog, "btnSave")->click();
      auto* refusal = Find<QLabel>(dialog, "lbRefusal");
      // A hidden refusal label means the first Save closed the dialog. Otherwise the dialog stayed
      // open, so its message is kept and a plain source is set so the second Save can close it.
      // The "no spelling" row expects exactly that replacement text to be stored.
      if (refusal->isHidden()) return;
      shown = refusal->text();
      source->setText("ZHONG WORKS");
      Find<QPushButton>(dialog, "btnSave")->click();
    });
    data.Insert();
    QVERIFY(data.State() == zeb::TdmState::Browse);
    if (refused.isEmpty())
      QVERIFY(shown.isEmpty());
    else
      QVERIFY2(shown.contains("\"" + refused + "\" has no spelling"), qPrintable(shown));
    bool found = false;
    for (std::int32_t key : data.View()) {
      const std::string& source = data.Entry(key)->Source.str();
      // Checked for every entry in the view, so no row may have stored a '?' anywhere.
      QVERIFY(source.find('?') == std::string::npos);
      found = found || source == stored.toStdString();
    }
    QVERIFY(found);
  }
};

QTEST_MAIN(AddChngTest)
#include "zbAddChng_test.moc"
