// The test bench's batches: a dBase table written by the test, parsed row by
// row into the name and address result tables.
#include <QHeaderView>
#include <QPushButton>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <filesystem>

#include "TryItFixture.h"

using namespace tryit;

namespace {

// Rows of a name table: a man, a woman and a name without gender, in turn.
std::vector<std::vector<std::string>> NameRows(int count) {
  // The three names repeat in turn, so among n rows the men number (n + 2) / 3 and the women (n +
  // 1) / 3; for 1000 rows that is 334 and 333.
  static const char* const names[] = {"JOHN SMITH", "MARY JONES", "J SMITH"};
  std::vector<std::vector<std::string>> rows;
  // IDs count from 1, so row i holds ID i + 1.
  for (int i = 0; i < count; ++i) rows.push_back({std::to_string(i + 1), names[i % 3]});
  return rows;
}

// Returns the first argument of each messageChanged signal the spy caught, in the order they came.
QStringList Messages(const QSignalSpy& spy) {
  QStringList texts;
  for (const auto& args : spy) texts << args.at(0).toString();
  return texts;
}

// The cells of a result table's row, by field name.
QString Cell(const QObject& form, const char* table, int row, const QString& field) {
  // Columns are found by header caption, so the result table's field order does not matter; an
  // unknown field stops the whole run through qFatal.
  const auto* model = Get<QAbstractItemModel>(form, table);
  for (int c = 0; c < model->columnCount(); ++c)
    if (model->headerData(c, Qt::Horizontal).toString() == field)
      return model->index(row, c).data().toString();
  qFatal("no field %s", qPrintable(field));
}

// Column captions in the order the grid shows them.
QStringList ShownColumns(const QObject& form, const char* grid) {
  const auto* view = Get<QTableView>(form, grid);
  QStringList names;
  // logicalIndex maps each shown position to the model column, so moved columns are listed where
  // the grid shows them.
  for (int v = 0; v < view->horizontalHeader()->count(); ++v)
    names << view->model()
                 ->headerData(view->horizontalHeader()->logicalIndex(v), Qt::Horizontal)
                 .toString();
  return names;
}

}  // namespace

class TryItBatchTest : public QObject {
  Q_OBJECT

  IsolatedSettings settings;

  void Load(TfrmTryIt& form) { SetText(form, "edDictName", LX_DEFAULT_DICTIONARY); }

 private slots:
  void init() { settings.Clear(); }

  void ANameBatchFillsTheResultTable() {
    lxtest::TempDir dir;
    const std::string table = WriteTable(dir, "names.dbf", {"ID", "FULLNAME"},
                                         {{"1", "MR JOHN A SMITH JR"}, {"2", "MARY JONES"}});
    TfrmTryIt form;
    Load(form);
    auto* tables = Get<QTabWidget>(form, "PctlNameTables");
    SetText(form, "dxNameIn", QString::fromStdString(table));
    // Once a source is chosen only the input tab is shown; the result tab appears after a run.
    QVERIFY(tables->isTabVisible(0));
    QVERIFY(!tables->isTabVisible(1));
    auto* field = Get<QComboBox>(form, "NameField");
    // The field box lists two entries with FULLNAME second, and no field is picked yet.
    QCOMPARE(field->currentText(), QString());
    QCOMPARE(field->count(), 2);
    QCOMPARE(field->itemText(1), QString("FULLNAME"));
    QCOMPARE(Get<QAbstractItemModel>(form, "NameIn")->rowCount(), 2);

    // Lowercase "fullname" still matches FULLNAME.
    field->setEditText("fullname");  // field names ignore case
    Click(form, "btnNameRun");
    QVERIFY(TakeErrors(form).isEmpty());
    QVERIFY(tables->isTabVisible(1));
    QCOMPARE(Status(form, "NameBar"), QString("Records: 2"));
    // The grid shows Salutation second, while Cell looks fields up by name wherever the model
    // holds them.
    QCOMPARE(ShownColumns(form, "grdNameOut"),
             QStringList({"Namein", "Salutation", "Prefix", "FN", "MN", "LN", "Suffix", "Job",
                          "Gender", "GenLevel"}));
    QStringList first;
    for (const char* f : {"Namein", "Prefix", "FN", "MN", "LN", "Suffix", "Job", "Gender",
                          "GenLevel", "Salutation"})
      first << Cell(form, "NameOut", 0, f);
    QCOMPARE(first, QStringList({"MR JOHN A SMITH JR", "MR", "JOHN", "A", "SMITH", "JR", "", "M",
                                 "1", "DEAR MR SMITH:"}));
    QCOMPARE(Cell(form, "NameOut", 1, "Gender"), QString("F"));

    // Sorting by a column reorders the rows.
    Get<QTableView>(form, "grdNameOut")->sortByColumn(4, Qt::AscendingOrder);  // LN
    // JONES sorts ahead of SMITH, so the second input row comes first.
    QCOMPARE(Cell(form, "NameOut", 0, "LN"), QString("JONES"));
  }

  // At most 5000 rows; the running counts every 1000 rows, then the total.
  void TheBatchStopsAt5000Rows_data() {
    QTest::addColumn<int>("rows");
    QTest::addColumn<QStringList>("messages");
    // 999 rows never reach 1000, so only the total is posted.
    QTest::newRow("999 rows: no running counts") << 999 << QStringList({"Records: 999"});
    QStringList capped;
    // Worked numbers: at 1000 rows 334 men and 333 women, up to 5000 rows with 1667 men and 1667
    // women.
    for (int n = 1000; n <= 5000; n += 1000)
      capped << QString("Records: %1, Males: %2, Females: %3")
                    .arg(n)
                    .arg((n + 2) / 3)
                    .arg((n + 1) / 3);
    // The total comes last and is capped at 5000, though the table holds 12000 rows.
    capped << "Records: 5000";
    QTest::newRow("12000 rows") << 12000 << capped;
  }

  void TheBatchStopsAt5000Rows() {
    QFETCH(int, rows);
    QFETCH(QStringList, messages);
    lxtest::TempDir dir;
    const std::string table = WriteTable(dir, "names.dbf", {"ID", "NAME"}, NameRows(rows));
    TfrmTryIt form;
    Load(form);
    SetText(form, "dxNameIn", QString::fromStdString(table));
    Get<QComboBox>(form, "NameField")->setEditText("NAME");
    // The spy is attached before the run so every status message is caught.
    QSignalSpy spy(Get<QStatusBar>(form, "NameBar"), &QStatusBar::messageChanged);
    Click(form, "btnNameRun");
    QCOMPARE(Messages(spy), messages);
    QCOMPARE(Get<QAbstractItemModel>(form, "NameOut")->rowCount(), std::min(rows, 5000));
  }

  void AnAddressBatchFillsItsColumns() {
    lxtest::TempDir dir;
    // 5001 rows, so the cap drops the last one; row 0 is the rural route line.
    std::vector<std::vector<std::string>> rows(5001, {"123 N MAIN ST APT 4"});
    rows[0] = {"RR 2 BOX 15"};
    const std::string table = WriteTable(dir, "addresses.dbf", {"ADDRESS"}, rows);
    TfrmTryIt form;
    Load(form);
    SetText(form, "dxAddrIn", QString::fromStdString(table));
    Get<QComboBox>(form, "AddrField")->setEditText("ADDRESS");
    // Button1 runs the address batch.
    Click(form, "Button1");
    QVERIFY(TakeErrors(form).isEmpty());
    QCOMPARE(Status(form, "AddrBar"), QString("Records: 5000"));
    QCOMPARE(Get<QAbstractItemModel>(form, "AddrOut")->rowCount(), 5000);
    QCOMPARE(ShownColumns(form, "grdAddrOut"),
             QStringList({"AddrIn", "HouseNbr", "HouseSuffix", "PreDir", "Street", "Strtsfx",
                          "PostDir", "UnitDes", "Unit", "RR", "BoxNbr"}));
    QStringList second;
    for (const char* f : {"AddrIn", "HouseNbr", "PreDir", "Street", "Strtsfx", "UnitDes", "Unit"})
      second << Cell(form, "AddrOut", 1, f).trimmed();
    QCOMPARE(second, QStringList({"123 N MAIN ST APT 4", "123", "N", "MAIN", "ST", "APT", "4"}));
    QCOMPARE(Cell(form, "AddrOut", 0, "RR").trimmed(), QString("2"));
    QCOMPARE(Cell(form, "AddrOut", 0, "BoxNbr").trimmed(), QString("15"));
    const auto* out = Get<QAbstractItemModel>(form, "AddrOut");
    // Column 1, HouseNbr, is right-aligned; the mask drops the vertical alignment bits before
    // comparing.
    QCOMPARE(out->index(1, 1).data(Qt::TextAlignmentRole).value<Qt::Alignment>() &
                 Qt::AlignHorizontal_Mask,
             Qt::Alignment(Qt::AlignRight));
  }

  // A run that fails says why and leaves the rows of the run before.
  void AFailedRunKeepsThePreviousResults_data() {
    QTest::addColumn<QString>("failure");
    QTest::addColumn<QString>("error");
    QTest::newRow("missing field") << "field"
                                   << "Field \"NOSUCH\" not found";
    QTest::newRow("no field chosen") << "empty field"
                                     << "Choose the field";
    QTest::newRow("table cut short") << "truncated"
                                     << "Cannot read row";
    QTest::newRow("not a dBase table") << "not dbf"
                                       << "Choose a source table first";
  }

  void AFailedRunKeepsThePreviousResults() {
    QFETCH(QString, failure);
    QFETCH(QString, error);
    lxtest::TempDir dir;
    // Larger than a read buffer, so that the rows cut off are read anew.
    const std::string table = WriteTable(dir, "names.dbf", {"ID", "NAME"}, NameRows(300));
    TfrmTryIt form;
    Load(form);
    SetText(form, "dxNameIn", QString::fromStdString(table));
    auto* field = Get<QComboBox>(form, "NameField");
    field->setEditText("NAME");
    Click(form, "btnNameRun");
    // A good run of 300 rows gives the results that every failure below must leave alone.
    QCOMPARE(Status(form, "NameBar"), QString("Records: 300"));

    if (failure == "field") {
      field->setEditText("NOSUCH");
    } else if (failure == "empty field") {
      field->setEditText("");
    } else if (failure == "truncated") {
      // Halving the file cuts off rows partway, so reading the table again fails.
      std::filesystem::resize_file(table, std::filesystem::file_size(table) / 2);
    } else {
      // Choosing a file that is not a table reports an error naming it right away; the run after
      // it then asks for a source table.
      const std::string text = lxtest::WriteBytes(dir, "text.dbf", "not a table\n");
      SetText(form, "dxNameIn", QString::fromStdString(text));
      const QStringList open = TakeErrors(form);
      QCOMPARE(open.size(), 1);
      QVERIFY2(open[0].contains("text.dbf"), qPrintable(open[0]));
    }
    Click(form, "btnNameRun");
    const QStringList errors = TakeErrors(form);
    QCOMPARE(errors.size(), 1);
    QVERIFY2(errors[0].contains(error), qPrintable(errors[0]));
    // Row 299 was written with i = 299, and 299 % 3 = 2 gives "J SMITH", so the last row of the
    // earlier run is still there.
    QCOMPARE(Get<QAbstractItemModel>(form, "NameOut")->rowCount(), 300);
    QCOMPARE(Cell(form, "NameOut", 299, "Namein"), QString("J SMITH"));
    QVERIFY(Get<QTabWidget>(form, "PctlNameTables")->isTabVisible(1));
    QCOMPARE(Status(form, "NameBar"), QString("Records: 300"));
  }
};

QTEST_MAIN(TryItBatchTest)
#include "zbTryItBatch_test.moc"
