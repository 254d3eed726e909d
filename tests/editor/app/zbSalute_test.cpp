/*
 * Tests the salutation options dialog: the values it starts with, how checked choices and typed
 * text are read back, and a rule that hides it after two Escape presses in a row. A newly built
 * dialog is the one `TfrmSalute::Instance()` returns. The Escape count is read through a static
 * accessor and survives closing and reopening, so each Escape test first sends another key to
 * clear any leftover count.
 */
#include "zbSalute.h"

#include <QLineEdit>
#include <QTest>

class SaluteTest : public QObject {
  Q_OBJECT

 private slots:
  void StartsWithTheDefaultSettings() {
    TfrmSalute frmSalute;
    QCOMPARE(frmSalute.objectName(), QString("frmSalute"));
    QCOMPARE(frmSalute.windowTitle(), QString("Salutation Options"));
    QCOMPARE(frmSalute.PrimaryType(), 0);    // stPrefixLast
    QCOMPARE(frmSalute.SecondaryType(), 1);  // stFirst
    QCOMPARE(frmSalute.ErrorOption(), 0);    // seFullname
    QCOMPARE(frmSalute.SalutationText(), QString("FRIEND"));
    QCOMPARE(frmSalute.Prefix(), QString("DEAR"));
    QCOMPARE(frmSalute.Suffix(), QString(":"));
    // Building the dialog is enough to make it the instance; nothing has to be shown or registered
    // by hand.
    QVERIFY(TfrmSalute::Instance() == &frmSalute);
  }

  void ChoicesAreReadAsTheirPositions() {
    TfrmSalute frmSalute;
    // Choice groups are named by position, so checking gbPrime3 reads back as 3, gbSec2 as 2 and
    // gbSalErr1 as 1.
    frmSalute.findChild<QWidget*>("gbPrime3")->setProperty("checked", true);
    frmSalute.findChild<QWidget*>("gbSec2")->setProperty("checked", true);
    frmSalute.findChild<QWidget*>("gbSalErr1")->setProperty("checked", true);
    QCOMPARE(frmSalute.PrimaryType(), 3);
    QCOMPARE(frmSalute.SecondaryType(), 2);
    QCOMPARE(frmSalute.ErrorOption(), 1);
    auto* suffix = frmSalute.findChild<QLineEdit*>("eSuf");
    suffix->clear();
    // The suffix box keeps a single character, so typing ",;" leaves only the comma.
    QTest::keyClicks(suffix, ",;");
    QCOMPARE(frmSalute.Suffix(), QString(","));
  }

  // Keys go to the dialog itself or to a control that has the focus; both
  // must see the same rule.
  void EscapeTwiceInARowCloses_data() {
    QTest::addColumn<QString>("keys");  // E = Escape, any letter = that key
    QTest::addColumn<QString>("target");
    QTest::addColumn<bool>("open");
    // A letter between two Escapes breaks the run, so "EAE" stays open while "EAEE" ends with two
    // Escapes in a row and closes.
    QTest::newRow("one Escape") << "E"
                                << "" << true;
    QTest::newRow("two Escapes") << "EE"
                                 << "" << false;
    QTest::newRow("a letter between") << "EAE"
                                      << "" << true;
    QTest::newRow("a letter between, then one more") << "EAEE"
                                                     << "" << false;
    // Rows with a target send the keys to that child control, so the rule must hold when a text
    // box or a choice holds the keys.
    QTest::newRow("in a text box: one Escape") << "E"
                                               << "eText" << true;
    QTest::newRow("in a text box: a letter between") << "EXE"
                                                     << "eText" << true;
    QTest::newRow("in a text box: two Escapes") << "XEE"
                                                << "eText" << false;
    QTest::newRow("on a choice: two Escapes") << "EE"
                                              << "gbSec1" << false;
  }
  void EscapeTwiceInARowCloses() {
    QFETCH(QString, keys);
    QFETCH(QString, target);
    QFETCH(bool, open);
    TfrmSalute frmSalute;
    frmSalute.show();
    // An empty target means the keys go straight to the dialog.
    QWidget* to = target.isEmpty() ? &frmSalute : frmSalute.findChild<QWidget*>(target);
    QVERIFY(to);
    // The Escape count outlives each dialog, so this key clears any Escape an earlier row left
    // behind and the first Escape in the keys is never paired with an old one.
    QTest::keyClick(to, Qt::Key_Z);  // whatever came before
    for (const QChar k : keys) {
      if (k == 'E')
        QTest::keyClick(to, Qt::Key_Escape);
      else
        QTest::keyClick(to, static_cast<char>(k.toLower().toLatin1()));
    }
    QCOMPARE(frmSalute.isVisible(), open);
  }

  void KeysStillReachTheControls() {
    TfrmSalute frmSalute;
    frmSalute.show();
    auto* text = frmSalute.findChild<QLineEdit*>("eText");
    text->clear();
    // The first Escape must not swallow the letters typed after it, and the letters break the run,
    // so the second Escape leaves the dialog open.
    QTest::keyClick(text, Qt::Key_Escape);
    QTest::keyClicks(text, "pal");
    QTest::keyClick(text, Qt::Key_Escape);
    QCOMPARE(text->text(), QString("pal"));
    QVERIFY(frmSalute.isVisible());
  }

  void TheCountOutlivesClosingAndReopening() {
    TfrmSalute frmSalute;
    frmSalute.show();
    QTest::keyClick(&frmSalute, Qt::Key_Z);
    QTest::keyClick(&frmSalute, Qt::Key_Escape);
    // Closing by the title bar leaves the count at 1 instead of clearing it.
    frmSalute.close();  // the title bar's close button
    QCOMPARE(TfrmSalute::EscapeCount(), 1);
    frmSalute.show();
    // After reopening, this Escape is the second in a row: it hides the dialog and puts the count
    // back to 0.
    QTest::keyClick(&frmSalute, Qt::Key_Escape);
    QVERIFY(!frmSalute.isVisible());
    QCOMPARE(TfrmSalute::EscapeCount(), 0);
  }
};

QTEST_MAIN(SaluteTest)
#include "zbSalute_test.moc"
