/*
 * Exercises the main window with its modal dialogs intercepted. ScriptedMain overrides RunModal:
 * each dialog's title, plus the text of a message box, is logged in seen and answered by the next
 * function queued in answers, or rejected when the queue is empty. Choose, Press and Type build
 * answers for file, message and input dialogs. Each test clears QSettings, which initTestCase
 * redirects into the temp dir, writes a fresh fixture and triggers actions by object name. Checks
 * then cover the grid, status panels, enabling, settings and the file on disk. Answers must be
 * queued in the order the window opens its dialogs.
 */
#include "zbMain.h"

#include <QAction>
#include <QComboBox>
#include <QFileDialog>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QSettings>
#include <QSignalSpy>
#include <QStatusTipEvent>
#include <QTableView>
#include <QTest>
#include <QToolBar>
#include <deque>
#include <functional>

#include "DictFixture.h"
#include "ModalDialogs.h"
#include "zbCustomize.h"
#include "zbData.h"
#include "zbGrid.h"
#include "zbTryIt.h"
#include "zbVersion.h"

namespace {

// The main window with the user's answers to its dialogs scripted in order.
class ScriptedMain : public TfrmMain {
 public:
  using Answer = std::function<int(QDialog&)>;
  std::deque<Answer> answers;
  QStringList seen;  // title, and text for message boxes, of every dialog run

  int RunModal(QDialog& dialog) override {
    QString what = dialog.windowTitle();
    if (auto* box = qobject_cast<QMessageBox*>(&dialog)) what += "|" + box->text();
    seen << what;
    // An unscripted dialog is rejected rather than left waiting, and its title still appears in
    // seen for the checks.
    if (answers.empty()) return QDialog::Rejected;
    Answer a = std::move(answers.front());
    answers.pop_front();
    // The answer may first change the dialog, such as selecting a file or setting text, which the
    // window then reads as the user's input.
    return a(dialog);
  }

  QAction* Action(const char* name) const {
    auto* a = findChild<QAction*>(name);
    if (!a) qFatal("no command %s", name);
    return a;
  }
  bool Enabled(const char* name) const { return Action(name)->isEnabled(); }
  QTableView* Grid() const { return findChild<QTableView*>("DataGrid"); }
  // Rows are read in model order; the tests expect sources sorted, for example DEWITT before
  // MACDONALD.
  QStringList GridSources() const {
    QStringList out;
    auto* m = Grid()->model();
    for (int r = 0; r < m->rowCount(); ++r)
      out << m->index(r, TdmGridModel::SOURCE).data().toString();
    return out;
  }
  QString CurrentSource() const {
    return Grid()->currentIndex().siblingAtColumn(TdmGridModel::SOURCE).data().toString();
  }
};

ScriptedMain::Answer Choose(const QString& path) {
  return [path](QDialog& d) {
    // The reference dynamic_cast throws std::bad_cast when the next dialog is not a file dialog,
    // so a queue out of step with the window fails loudly.
    auto& files = dynamic_cast<QFileDialog&>(d);
    files.selectFile(path);
    return static_cast<int>(QDialog::Accepted);
  };
}
ScriptedMain::Answer Press(QMessageBox::StandardButton button) {
  // The button value is returned as the dialog result, as QMessageBox::exec returns the pressed
  // standard button.
  return [button](QDialog&) { return static_cast<int>(button); };
}
ScriptedMain::Answer Type(const QString& text) {
  return [text](QDialog& d) {
    dynamic_cast<QInputDialog&>(d).setTextValue(text);
    return static_cast<int>(QDialog::Accepted);
  };
}

QString Q(const std::string& s) {
  return QString::fromStdString(s);
}

// Three entries in 201, which the cc.ln_full view shows, two in 501 (np.srch.firms: ACME, WIDGETS)
// and one in 1101.
const std::vector<lxtest::FixtureEntry> kEntries = {
    {201, "MACDONALD", "MacDonald"}, {201, "DEWITT", "DeWitt"},
    {201, "OBRIEN", "O'Brien"},      {501, "ACME", "", 1},
    {501, "WIDGETS", "", 0},         {1101, "JR", "Jr"},
};

// Reads the written file back through the lx reader, unscrambling each record, so the checks
// concern what is on disk and not the in-memory model.
bool FileHoldsSource(const std::string& path, const std::string& source) {
  lx::TLxDictReader reader(path);
  lx::TLxDictRecord r;
  while (reader.Next(r)) {
    lx::UnscrambleRecord(r);
    if (r.SourceText() == source) return true;
  }
  return false;
}

}  // namespace

class MainTest : public QObject {
  Q_OBJECT

  lxtest::TempDir dir_;
  std::string dict_;

  QSettings Settings() const {
    return QSettings(QSettings::UserScope, zeb::kSettingsOrganization, zeb::kSettingsApplication);
  }

  // A window with the fixture dictionary open, as after the start.
  void Open(ScriptedMain& w) {
    w.show();
    w.OpenDictionaryFile(Q(dict_));
  }

 private slots:
  void initTestCase() {
    // Runs once; native user-scope settings then live in the temp dir, not the user's real
    // settings.
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, Q(dir_.File("settings")));
  }
  void init() {
    // Cleared per test so that a dictionary remembered by an earlier test is not reopened at
    // start.
    Settings().clear();
    dict_ = lxtest::WriteFixtureDictionary(dir_, kEntries, "main.dct");
  }

  void StartsWithTheFirstContextAndItsCaptions() {
    ScriptedMain w;
    w.show();
    QCOMPARE(w.windowTitle(), QString("Zeb - Dictionary Maintenance"));
    QCOMPARE(w.BandCaption(), QString("Current Context: cc.ln_full"));
    QCOMPARE(w.StatusPanel(0), QString());
    auto* list = w.findChild<QMenu*>("ContextList");
    // Seventeen contexts in the menu, with the first one checked before any dictionary is open.
    QCOMPARE(list->actions().size(), 17);
    QVERIFY(list->actions().front()->isChecked());
    QVERIFY(w.seen.isEmpty());

    w.OpenDictionaryFile(Q(dict_));
    QCOMPARE(w.GridSources(), QStringList({"DEWITT", "MACDONALD", "OBRIEN"}));
    QCOMPARE(w.StatusPanel(1), QString("Records: 3, Changes: 0"));
    // After loading, the first row in source order is current.
    QCOMPARE(w.CurrentSource(), QString("DEWITT"));
    // The context list and the captions follow the choice.
    list->actions()[2]->trigger();  // np.srch.firms
    QCOMPARE(w.BandCaption(), QString("Current Context: np.srch.firms"));
    QCOMPARE(w.GridSources(), QStringList({"ACME", "WIDGETS"}));
    QCOMPARE(w.Grid()->model()->headerData(TdmGridModel::SPEC_CASE, Qt::Horizontal).toString(),
             QString("Exception"));
    // The context id column stays hidden in every context.
    QVERIFY(w.Grid()->isColumnHidden(TdmGridModel::CONTEXTID));
    QCOMPARE(w.StatusPanel(1), QString("Records: 2, Changes: 0"));
  }

  void EnablingRule_data() {
    QTest::addColumn<QString>("state");
    QTest::addColumn<bool>("tryIt");
    QTest::addColumn<bool>("saveCopy");
    QTest::addColumn<bool>("save");
    QTest::addColumn<bool>("find");
    // Saving a copy and Find need a loaded dictionary, Save needs a change, and Try it is disabled
    // only while its window is visible.
    QTest::newRow("before a load") << "none" << true << false << false << false;
    QTest::newRow("after a load") << "loaded" << true << true << false << true;
    QTest::newRow("with changes") << "changed" << true << true << true << true;
    QTest::newRow("test bench visible") << "tryit" << false << false << false << false;
    QTest::newRow("test bench hidden again") << "tryit hidden" << true << false << false << false;
  }
  void EnablingRule() {
    QFETCH(QString, state);
    QFETCH(bool, tryIt);
    QFETCH(bool, saveCopy);
    QFETCH(bool, save);
    QFETCH(bool, find);
    ScriptedMain w;
    w.show();
    if (state != "none" && !state.startsWith("tryit")) w.OpenDictionaryFile(Q(dict_));
    // The delete command removes the current row without asking, leaving one unsaved change.
    if (state == "changed") w.Action("DataSetDelete1")->trigger();
    if (state.startsWith("tryit")) w.Action("actTryIt")->trigger();
    if (state == "tryit hidden") w.frmTryIt()->close();
    QCOMPARE(w.Enabled("actTryIt"), tryIt);
    QCOMPARE(w.Enabled("aExport"), saveCopy);
    QCOMPARE(w.Enabled("aSaveChanges"), save);
    QCOMPARE(w.Enabled("aFind"), find);
    for (const char* always :
         {"aOpen", "actPrint", "actMergeDictionary", "actClearContext", "actImportCurrentContext"})
      QVERIFY2(w.Enabled(always), always);
  }

  // The header check's own error for what is no dictionary file at all; the
  // window's error for a dictionary of another format.
  void OpeningWhatIsNoDictionaryKeepsTheCurrentOne_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("error");  // after the path
    // The first two rows expect the header check's message with no full stop; the format-flag rows
    // expect the window's own message, which ends with one.
    QTest::newRow("wrong magic") << QByteArray(32 + 138, 'x') << " is not a valid dictionary";
    QTest::newRow("too short") << QByteArray("LX") << " is not a valid dictionary";
    QTest::newRow("format flag 7")
        << QByteArray("LXC\x07", 4) + QByteArray(28 + 138, '\0') << " is not a valid dictionary.";
    QTest::newRow("format flag 0")
        << QByteArray("LXC\x00", 4) + QByteArray(28, '\0') << " is not a valid dictionary.";
    const std::string whole =
        lxtest::ReadBytes(lxtest::WriteFixtureDictionary(dir_, kEntries, "whole.dct"));
    // Index of the record the appended 10 bytes begin: for example an 860-byte file gives (860 -
    // 32) / 138 + 1 = 7.
    const std::size_t next = (whole.size() - 32) / 138 + 1;
    QTest::newRow("cut inside a record")
        << QByteArray::fromStdString(whole + std::string(10, 'x'))
        << QString(" is damaged: record %1: the file ends inside it (10 of 138 bytes)").arg(next);
  }
  void OpeningWhatIsNoDictionaryKeepsTheCurrentOne() {
    QFETCH(QByteArray, bytes);
    QFETCH(QString, error);
    const std::string bad = lxtest::WriteBytes(dir_, "bad.dct", bytes.toStdString());
    ScriptedMain w;
    Open(w);
    // The pending change makes opening ask about unsaved changes before anything is read.
    w.Action("DataSetDelete1")->trigger();
    // Queue order is the file dialog, then the unsaved-changes question answered No, then the
    // error box.
    w.answers = {Choose(Q(bad)), Press(QMessageBox::No), Press(QMessageBox::Ok)};
    w.Action("aOpen")->trigger();
    QCOMPARE(w.seen.size(), 3);
    QCOMPARE(w.seen[0], QString("Load Dictionary"));
    QCOMPARE(w.seen[2], "Zeb Dictionary Manager|" + Q(bad) + error);
    // Even after answering No, the failed open keeps the old dictionary with its deleted DEWITT
    // and its one change.
    QCOMPARE(w.dmData().FileName(), dict_);
    QCOMPARE(w.dmData().Changes(), 1);
    QCOMPARE(w.GridSources(), QStringList({"MACDONALD", "OBRIEN"}));
    QVERIFY(w.Enabled("aSaveChanges"));
  }

  void UnsavedChangesQuestion_data() {
    QTest::addColumn<QString>("action");
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("goesOn");  // the other dictionary opened, the window closed
    QTest::addColumn<bool>("saved");
    QTest::newRow("open, yes") << "open" << int(QMessageBox::Yes) << true << true;
    QTest::newRow("open, no") << "open" << int(QMessageBox::No) << true << false;
    QTest::newRow("open, cancel") << "open" << int(QMessageBox::Cancel) << false << false;
    QTest::newRow("close, yes") << "close" << int(QMessageBox::Yes) << true << true;
    QTest::newRow("close, no") << "close" << int(QMessageBox::No) << true << false;
    QTest::newRow("close, cancel") << "close" << int(QMessageBox::Cancel) << false << false;
  }
  void UnsavedChangesQuestion() {
    QFETCH(QString, action);
    QFETCH(int, answer);
    QFETCH(bool, goesOn);
    QFETCH(bool, saved);
    const std::string other = lxtest::WriteFixtureDictionary(dir_, {{201, "SMITH", ""}}, "o.dct");
    ScriptedMain w;
    Open(w);
    // OBRIEN is made current so that the delete removes it, and the file check at the end can tell
    // whether the deletion was written.
    w.SetCurrentKey(w.dmData().FindInView("OBRIEN"));
    w.Action("DataSetDelete1")->trigger();
    if (action == "open") {
      w.answers = {Choose(Q(other)), Press(QMessageBox::StandardButton(answer))};
      w.Action("aOpen")->trigger();
      QCOMPARE(w.dmData().FileName(), goesOn ? other : dict_);
      QCOMPARE(w.dmData().Changes(), goesOn ? 0 : 1);
    } else {
      w.answers = {Press(QMessageBox::StandardButton(answer))};
      // close() returns false when the question is cancelled, and the window then stays visible.
      QCOMPARE(w.close(), goesOn);
      QCOMPARE(w.isVisible(), !goesOn);
    }
    // Opening shows the file dialog first, so the question is seen[1]; closing asks at once, so it
    // is seen[0].
    QCOMPARE(w.seen.value(1 - (action == "close")),
             "Zeb Dictionary Manager|" + Q(std::string(zeb::kMsgUnsavedQuestion)));
    // Only Yes writes the file, removing OBRIEN from it; No and Cancel leave the disk file as
    // loaded.
    QCOMPARE(FileHoldsSource(dict_, "OBRIEN"), !saved);
  }

  void Find_data() {
    QTest::addColumn<QString>("context");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("current");
    // Rows show that Find matches the whole source, case-sensitively, within the current context
    // only. A miss leaves the current row on DEWITT, the first row.
    QTest::newRow("exact") << "cc.ln_full"
                           << "OBRIEN"
                           << "OBRIEN";
    QTest::newRow("case counts") << "cc.ln_full"
                                 << "obrien"
                                 << "DEWITT";
    QTest::newRow("whole text") << "cc.ln_full"
                                << "OBRI"
                                << "DEWITT";
    QTest::newRow("only the current context") << "cc.ln_full"
                                              << "ACME"
                                              << "DEWITT";
    QTest::newRow("in another context") << "np.srch.firms"
                                        << "WIDGETS"
                                        << "WIDGETS";
  }
  void Find() {
    QFETCH(QString, context);
    QFETCH(QString, text);
    QFETCH(QString, current);
    ScriptedMain w;
    Open(w);
    // The context is switched through the model, not the menu; the grid follows.
    w.dmData().SelectContext(context.toStdString());
    w.answers = {Type(text)};
    w.activateWindow();
    // The key click reaches the Ctrl+F shortcut only once the window is active.
    QVERIFY(QTest::qWaitForWindowActive(&w));
    QTest::keyClick(w.Grid(), Qt::Key_F, Qt::ControlModifier);  // its shortcut
    QCOMPARE(w.seen, QStringList({"Find Entry"}));
    QCOMPARE(w.CurrentSource(), current);
  }

  void SettingsRoundTrip() {
    {
      ScriptedMain w;
      Open(w);
      QVERIFY(w.close());
    }
    // Closing stores the file name and its folder, in native separators with a trailing separator.
    QCOMPARE(Settings().value("Dictionaries/name").toString(), QString("main.dct"));
    QCOMPARE(Settings().value("Dictionaries/path").toString(),
             QDir::toNativeSeparators(Q(dir_.path().string()) + "/"));
    ScriptedMain again;
    again.show();
    QCOMPARE(again.dmData().FileName(), (dir_.path() / "main.dct").string());
    // A new window reopens the remembered dictionary without any dialog.
    QCOMPARE(again.StatusPanel(0), QString());  // cleared once the start is done
    QVERIFY(again.seen.isEmpty());
  }

  void NoDictionaryMeansNoDictionarySettings() {
    ScriptedMain w;
    w.show();
    QVERIFY(w.close());
    QVERIFY(!Settings().contains("Dictionaries/name"));
    QVERIFY(!Settings().contains("Dictionaries/path"));
    // Window geometry is saved even when no dictionary was open.
    QVERIFY(Settings().contains("frmMain/geometry"));
  }

  void AVanishedDictionaryIsSkippedSilently() {
    // The remembered file does not exist, so the start must open nothing and show no error.
    Settings().setValue("Dictionaries/name", "gone.dct");
    Settings().setValue("Dictionaries/path", Q(dir_.path().string()) + "/");
    ScriptedMain w;
    w.show();
    QVERIFY(w.seen.isEmpty());
    QVERIFY(!w.dmData().IsOpen());
  }

  // An edit still pending in the entry dialog when a command saves, copies or
  // closes: the user is asked, and what was typed is stored or dropped as
  // answered, never lost without a word.
  void APendingEditIsStoredOrDroppedAsAnswered_data() {
    QTest::addColumn<QString>("command");
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("stored");
    QTest::addColumn<bool>("done");  // the command went on
    // With the entry dialog still open: Yes stores the typed entry and the command goes on, No
    // drops it and goes on, and Cancel stops the command and leaves the dialog open.
    QTest::newRow("save a copy, yes") << "aExport" << int(QMessageBox::Yes) << true << true;
    QTest::newRow("save a copy, no") << "aExport" << int(QMessageBox::No) << false << true;
    QTest::newRow("save a copy, cancel") << "aExport" << int(QMessageBox::Cancel) << false << false;
    QTest::newRow("close, yes") << "close" << int(QMessageBox::Yes) << true << true;
    QTest::newRow("close, cancel") << "close" << int(QMessageBox::Cancel) << false << false;
  }
  void APendingEditIsStoredOrDroppedAsAnswered() {
    QFETCH(QString, command);
    QFETCH(int, answer);
    QFETCH(bool, stored);
    QFETCH(bool, done);
    const std::string copy = dir_.File("copy.dct");
    // dir_ persists across data rows, so a copy left by an earlier row is removed first.
    std::filesystem::remove(copy);
    ScriptedMain w;
    Open(w);
    if (command == "aExport") w.answers.push_back(Choose(Q(copy)));
    w.answers.push_back(Press(QMessageBox::StandardButton(answer)));
    // Closing with the entry counted asks about the unsaved dictionary: save.
    if (command == "close") w.answers.push_back(Press(QMessageBox::Yes));
    bool dialogOpenAfter = false;
    // The callback runs inside the entry dialog's modal loop, so the command fires while the edit
    // is pending. The dialog is still visible only if the command was cancelled; it is then
    // cancelled so Insert can return.
    zebtest::WhenModalShows([&](QWidget* dialog) {
      QTest::keyClicks(dialog->findChild<QLineEdit*>("dxSource"), "TYPED");
      if (command == "close")
        w.close();
      else
        w.Action(qPrintable(command))->trigger();
      dialogOpenAfter = dialog->isVisible();
      if (dialogOpenAfter) dialog->findChild<QPushButton*>("LMDDBSpeedButton2")->click();
    });
    w.Action("DataSetInsert1")->trigger();
    QVERIFY(w.dmData().State() == zeb::TdmState::Browse);
    QCOMPARE(dialogOpenAfter, !done);
    // FindInView returns 0 when no entry in the view has that source.
    QCOMPARE(w.dmData().FindInView("TYPED") != 0, stored);
    const std::string written = command == "aExport" ? copy : dict_;
    QCOMPARE(std::filesystem::exists(written) && FileHoldsSource(written, "TYPED"), stored);
    if (command == "aExport") QCOMPARE(std::filesystem::exists(copy), done);
  }

  void GridDeleteAsksTheCommandDoesNot() {
    ScriptedMain w;
    Open(w);
    w.Grid()->setFocus();
    w.answers = {Press(QMessageBox::Cancel)};
    // Ctrl+Delete in the grid asks first: Cancel keeps all three rows, and Ok deletes the current
    // row, DEWITT.
    QTest::keyClick(w.Grid(), Qt::Key_Delete, Qt::ControlModifier);
    QCOMPARE(w.seen, QStringList({"Zeb Dictionary Manager|Delete record?"}));
    QCOMPARE(w.GridSources().size(), 3);
    w.answers = {Press(QMessageBox::Ok)};
    QTest::keyClick(w.Grid(), Qt::Key_Delete, Qt::ControlModifier);
    QCOMPARE(w.GridSources(), QStringList({"MACDONALD", "OBRIEN"}));
    w.seen.clear();
    // The delete command does not ask, and both deletions count, giving two changes.
    w.Action("DataSetDelete1")->trigger();
    QCOMPARE(w.GridSources(), QStringList({"OBRIEN"}));
    QVERIFY(w.seen.isEmpty());
    QCOMPARE(w.dmData().Changes(), 2);
  }

  void ClearContextAsksFirst_data() {
    QTest::addColumn<int>("answer");
    QTest::addColumn<int>("left");
    QTest::newRow("yes") << int(QMessageBox::Yes) << 0;
    QTest::newRow("no") << int(QMessageBox::No) << 3;
  }
  void ClearContextAsksFirst() {
    QFETCH(int, answer);
    QFETCH(int, left);
    ScriptedMain w;
    Open(w);
    w.answers = {Press(QMessageBox::StandardButton(answer))};
    w.Action("actClearContext")->trigger();
    QCOMPARE(w.seen, QStringList({"Remove all entries in current context|Are you sure you want "
                                  "to remove all entries from this context?"}));
    QCOMPARE(w.GridSources().size(), left);
    // Clearing removes only the three entries of the current context; the other three remain in
    // EntryCount.
    QCOMPARE(w.dmData().EntryCount(), std::size_t(3 + left));
  }

  void MergeRefusesWhatIsNoDictionary() {
    const std::string bad =
        lxtest::WriteBytes(dir_, "bad.dct", std::string("LXC\x02", 4) + std::string(28, '\0'));
    const std::string more = lxtest::WriteFixtureDictionary(dir_, {{201, "SMITH", ""}}, "m.dct");
    ScriptedMain w;
    Open(w);
    w.answers = {Choose(Q(bad)), Press(QMessageBox::Ok)};
    w.Action("actMergeDictionary")->trigger();
    // seen[0] is the merge file dialog and seen[1] the error, so nothing is merged and no change
    // is counted.
    QCOMPARE(w.seen.value(1), "Zeb Dictionary Manager|" + Q(bad) + " is not a valid dictionary.");
    QCOMPARE(w.dmData().Changes(), 0);
    w.seen.clear();
    w.answers = {Choose(Q(more)), Press(QMessageBox::Ok)};
    w.Action("actMergeDictionary")->trigger();
    QCOMPARE(w.seen, QStringList({"Select dictionary to merge",
                                  "Merge was successful|1 of 1 entries have been added to "
                                  "current dictionary"}));
    QVERIFY(w.GridSources().contains("SMITH"));
  }

  void TheImportIsReachedThroughTheToolbarCustomisation() {
    {
      ScriptedMain w;
      w.show();
      QVERIFY(w.menuBar()->findChildren<QMenu*>().size() > 0);
      // The import command is in no menu, so customising a toolbar is its only route.
      for (QMenu* menu : w.findChildren<QMenu*>())
        QVERIFY(!menu->actions().contains(w.Action("actImportCurrentContext")));
      // The answer returns 0, a rejection, if the categories or the command are not as expected,
      // so the toolbar check below then fails.
      w.answers = {[](QDialog& d) {
        auto* categories = d.findChild<QListWidget*>("lbCategories");
        QStringList names;
        for (int i = 0; i < categories->count(); ++i) names << categories->item(i)->text();
        if (names != QStringList({"Default", "File", "Database", "Menus", "View"})) return 0;
        categories->setCurrentRow(0);
        auto* commands = d.findChild<QListWidget*>("lbCommands");
        const auto found = commands->findItems("Import into current context...", Qt::MatchExactly);
        if (found.isEmpty()) return 0;
        commands->setCurrentItem(found.front());
        d.findChild<QComboBox*>("cbToolbar")->setCurrentText("Data");
        d.findChild<QPushButton*>("btnAdd")->click();
        return 1;
      }};
      w.findChild<QAction*>("aCustomize")->trigger();
      QVERIFY(w.findChild<QToolBar*>("tbData")->actions().contains(
          w.Action("actImportCurrentContext")));
      QVERIFY(w.close());
    }
    // The toolbar layout is saved on close and restored by a new window; settings are only cleared
    // between tests.
    ScriptedMain again;  // the toolbar keeps it
    QVERIFY(again.findChild<QToolBar*>("tbData")->actions().contains(
        again.Action("actImportCurrentContext")));
  }

  void HintsShowInTheFirstPanel() {
    ScriptedMain w;
    Open(w);
    QStatusTipEvent hint("Open a dictionary.");
    // A status tip shows in panel 0, and an empty tip puts the dictionary path back.
    QApplication::sendEvent(&w, &hint);
    QCOMPARE(w.StatusPanel(0), QString("Open a dictionary."));
    QStatusTipEvent none{QString()};
    QApplication::sendEvent(&w, &none);
    QCOMPARE(w.StatusPanel(0), Q(dict_));
  }

  void AboutShowsTheVersion() {
    ScriptedMain w;
    QStringList texts;
    // The labels are read while the About dialog is still running, before it is accepted.
    w.answers = {[&](QDialog& d) {
      for (QLabel* l : d.findChildren<QLabel*>()) texts << l->text();
      return 1;
    }};
    w.Action("dxBarButton11")->trigger();
    QCOMPARE(w.seen, QStringList({"About"}));
    QVERIFY(texts.contains("Lexorin Zeb"));
    QVERIFY(texts.contains("Lexorin Dictionary Manager"));
    QVERIFY(texts.contains("Version 1.5.0.100"));
  }
};

QTEST_MAIN(MainTest)
#include "zbMain_test.moc"
