/*
 * Exercises the dictionary report. Render draws onto a TdmReportCanvas, and RecordingCanvas keeps
 * every text and check box with its page and rectangle in millimetres, so columns can be picked
 * out by their left edge. The fixture holds 150 entries in each of two contexts, written in
 * reverse order, and the report must show the first hundred of the view in source order. A second
 * test prints through a QPdfWriter and checks the page count and the page size in the PDF bytes.
 */
#include "zbReport.h"

#include <QFile>
#include <QPdfWriter>
#include <QRegularExpression>
#include <QSettings>
#include <QTest>

#include "DictFixture.h"
#include "zbData.h"
#include "zbMain.h"

namespace {

// What the report draws, page by page.
class RecordingCanvas : public TdmReportCanvas {
 public:
  struct Item {
    int page;
    QRectF mm;
    QString text;  // empty for a check box
    // Only meaningful for check boxes; texts are recorded as false.
    bool checked;
  };
  std::vector<Item> items;
  // Set by BeginPage and stamped on every item drawn after it.
  int page = 0;

  void BeginPage(int p) override { page = p; }
  void Text(const QRectF& mm, const QString& text, int, bool) override {
    items.push_back({page, mm, text, false});
  }
  void CheckBox(const QRectF& mm, bool checked) override {
    items.push_back({page, mm, QString(), checked});
  }
  // Texts whose left edge is at left, below the header band.
  QStringList Column(double left) const {
    // Tolerance is 0.01 mm, and items above kHeaderHeight are skipped so the column headings are
    // not counted.
    QStringList out;
    for (const Item& i : items)
      if (!i.text.isEmpty() && std::abs(i.mm.left() - left) < 0.01 &&
          i.mm.top() >= TdmReport::kHeaderHeight)
        out << i.text;
    return out;
  }
  int Count(const QString& text) const {
    return static_cast<int>(
        std::count_if(items.begin(), items.end(), [&](const Item& i) { return i.text == text; }));
  }
  int CheckBoxesAt(double left) const {
    return static_cast<int>(std::count_if(items.begin(), items.end(), [&](const Item& i) {
      // Check boxes are the items recorded with empty text.
      return i.text.isEmpty() && std::abs(i.mm.left() - left) < 0.01;
    }));
  }
};

}  // namespace

class ReportTest : public QObject {
  Q_OBJECT

  lxtest::TempDir dir_;
  std::string dict_;

 private slots:
  void initTestCase() {
    // TfrmMain reads and writes settings, so they are kept in the temp dir.
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope,
                       QString::fromStdString(dir_.File("settings")));
    // 150 entries in a context that uses the exception flag and 150 in one
    // that does not, written in reverse so that the report must sort them.
    std::vector<lxtest::FixtureEntry> entries;
    for (int i = 149; i >= 0; --i) {
      // Three-digit zero padding makes the text order match the number order, E000 to E149.
      const std::string n = QString("E%1").arg(i, 3, 10, QChar('0')).toStdString();
      // The exception flag is set on every odd firm entry.
      entries.push_back({501, n + " FIRM", "", std::uint8_t(i % 2)});
      entries.push_back({201, n + " NAME", ""});
    }
    dict_ = lxtest::WriteFixtureDictionary(dir_, entries, "report.dct");
  }

  void TheFirstHundredOfTheViewInSourceOrder_data() {
    QTest::addColumn<QString>("context");
    QTest::addColumn<QString>("suffix");
    QTest::addColumn<bool>("exception");
    QTest::newRow("uses the exception flag") << "np.srch.firms"
                                             << " FIRM" << true;
    QTest::newRow("does not use it") << "cc.ln_full"
                                     << " NAME" << false;
  }
  void TheFirstHundredOfTheViewInSourceOrder() {
    QFETCH(QString, context);
    QFETCH(QString, suffix);
    QFETCH(bool, exception);
    TfrmMain frmMain;
    frmMain.OpenDictionaryFile(QString::fromStdString(dict_));
    frmMain.dmData().SelectContext(context.toStdString());
    RecordingCanvas canvas;
    const int pages = frmMain.dReport().Render(frmMain.dmData(), canvas);

    QStringList expected;
    for (int i = 0; i < 100; ++i) expected << QString("E%1").arg(i, 3, 10, QChar('0')) + suffix;
    QCOMPARE(canvas.Column(2.117), expected);
    // (100 + n - 1) / n rounds up for n details per page; the next check pins the result to 3, so
    // n lies between 34 and 49.
    QCOMPARE(pages, (100 + TdmReport::DetailsPerPage() - 1) / TdmReport::DetailsPerPage());
    QCOMPARE(pages, 3);
    // The header band on every page, with the context's title.
    QCOMPARE(canvas.Count("Lexorin - Dictionary Report"), pages);
    QCOMPARE(canvas.Count("Context: " + context), pages);
    QCOMPARE(canvas.Count("Source"), pages);
    // The Exception heading appears only for a context that uses the flag.
    QCOMPARE(canvas.Count("Exception"), exception ? pages : 0);
    // One Active check box per detail line in both contexts; the Spec_Case boxes appear only with
    // the flag.
    QCOMPARE(canvas.CheckBoxesAt(95.25), 100);                    // Active
    QCOMPARE(canvas.CheckBoxesAt(111.125), exception ? 100 : 0);  // Spec_Case
    // No detail line reaches into the footer band.
    for (const auto& i : canvas.items)
      QVERIFY(i.mm.bottom() <=
              TdmReport::kPageHeight - 2 * TdmReport::kMargin - TdmReport::kFooterHeight + 0.001);
  }

  void ThePdfHasTheSamePagesOnLetter() {
    TfrmMain frmMain;
    frmMain.OpenDictionaryFile(QString::fromStdString(dict_));
    const QString path = QString::fromStdString(dir_.File("report.pdf"));
    int pages = 0;
    {
      QPdfWriter pdf(path);
      pdf.setTitle(TdmReport::kDocumentName);
      // No context is selected, so the window's starting context is printed, again as 100 lines on
      // three pages.
      pages = frmMain.dReport().Print(frmMain.dmData(), pdf);
    }
    QCOMPARE(pages, 3);
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    QVERIFY(bytes.startsWith("%PDF"));
    // Page objects are counted under the three delimiters that may follow "/Type /Page", which
    // excludes "/Type /Pages".
    QCOMPARE(bytes.count(QByteArray("/Type /Page\n")) + bytes.count(QByteArray("/Type /Page ")) +
                 bytes.count(QByteArray("/Type /Page/")),
             pages);
    // Letter, in points.
    const auto box = QRegularExpression(R"(/MediaBox \[0 0 ([0-9.]+) ([0-9.]+)\])").match(bytes);
    QVERIFY2(box.hasMatch(), bytes.left(2000).constData());
    // 612 by 792 points is 8.5 by 11 inches at 72 points per inch, the US Letter size.
    QCOMPARE(qRound(box.captured(1).toDouble()), 612);
    QCOMPARE(qRound(box.captured(2).toDouble()), 792);
  }
};

QTEST_MAIN(ReportTest)
#include "zbReport_test.moc"
