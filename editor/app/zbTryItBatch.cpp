// The batch sub-pages of the test bench: a dBase table parsed row by row into
// an in-memory result table.
#include <QFileDialog>
#include <QFileInfo>
#include <QFontMetrics>
#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QStatusBar>
#include <QTabWidget>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>
#include <tuple>

#include "zbTryIt.h"
#include "zbTryItTables.h"
#include "zbTryItUi.h"

using zbtryit::Named;

namespace {

// A batch handles at most this many rows of its table.
constexpr int kBatchRows = 5000;
// The running counts are shown every so many rows.
constexpr int kProgressRows = 1000;

// Shared by the source and target grids of a batch: cells cannot be edited, a click selects the
// whole row, and each row is one font line plus four pixels high.
QTableView* Grid(const char* name, QAbstractItemModel* model) {
  auto* grid = Named(new QTableView, name);
  grid->setModel(model);
  grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
  grid->setSelectionBehavior(QAbstractItemView::SelectRows);
  grid->verticalHeader()->setDefaultSectionSize(grid->fontMetrics().height() + 4);
  return grid;
}

}  // namespace

// Fills batch with the widgets it creates and returns the page that holds them. The lambdas keep a
// reference to batch, so the Batch must outlive the page. out becomes the target model as given,
// while the source model is created here with this form as its parent.
QWidget* TfrmTryIt::BuildBatchPage(Batch& batch, const BatchNames& names, TzbResultTable* out) {
  auto* page = new QWidget;
  auto* layout = new QVBoxLayout(page);
  auto* top = new QGridLayout;

  batch.Input = zbtryit::RecentBox(names.Input, "dBase file to parse.", nullptr);
  auto* browse = Named(new QToolButton, (std::string(names.Input) + "Button").c_str());
  browse->setText("...");
  browse->setToolTip("Select Database");
  connect(browse, &QToolButton::clicked, this,
          [this, &batch] { dxNameInButtonClick(batch.Input); });
  auto* inputLabel = new QLabel("Source Table:");
  inputLabel->setBuddy(batch.Input);
  top->addWidget(inputLabel, 0, 0);
  top->addWidget(batch.Input, 0, 1);
  top->addWidget(browse, 0, 2);

  batch.Field = Named(new QComboBox, names.Field);
  batch.Field->setEditable(true);
  batch.Field->setInsertPolicy(QComboBox::NoInsert);
  batch.Field->setToolTip("Field that contains the address.");
  batch.Run = Named(new QPushButton("&Run"), names.Run);
  batch.Run->setToolTip("Process the file.");
  auto* fieldLabel = new QLabel("Field:");
  fieldLabel->setBuddy(batch.Field);
  top->addWidget(fieldLabel, 1, 0);
  top->addWidget(batch.Field, 1, 1);
  top->addWidget(batch.Run, 1, 2);
  layout->addLayout(top);

  batch.In = new TzbDbfModel(this);
  batch.In->setObjectName(names.In);
  batch.Out = out;
  batch.SourceGrid = Grid(names.SourceGrid, batch.In);
  batch.TargetGrid = Grid(names.TargetGrid, out);
  batch.TargetGrid->setSortingEnabled(true);
  // No sort indicator at first, so the results show in the order they were parsed.
  batch.TargetGrid->horizontalHeader()->setSortIndicator(-1, Qt::AscendingOrder);
  const int charWidth = batch.TargetGrid->fontMetrics().averageCharWidth();
  for (std::size_t f = 0; f < out->Fields().size(); ++f) {
    const TzbResultField& field = out->Fields()[f];
    // Each column gets room for its field size or for its name plus two, whichever is larger,
    // capped at 30 characters. Namein of size 40 gets 30, and Gender of size 1 gets 8 from its
    // six-letter name. Each count is then multiplied by the average character width, plus 12
    // pixels.
    const int chars = std::max(field.Size, static_cast<int>(field.Name.size()) + 2);
    batch.TargetGrid->setColumnWidth(static_cast<int>(f), std::min(chars, 30) * charWidth + 12);
  }

  batch.Tables = Named(new QTabWidget, names.Tables);
  for (auto [grid, tab, caption] :
       {std::tuple(batch.SourceGrid, names.SourceTab, "&Source Table"),
        std::tuple(batch.TargetGrid, names.TargetTab, "Target Table")}) {
    auto* sheet = Named(new QWidget, tab);
    auto* sheetLayout = new QVBoxLayout(sheet);
    sheetLayout->setContentsMargins(0, 0, 0, 0);
    sheetLayout->addWidget(grid);
    batch.Tables->addTab(sheet, caption);
  }
  // Both tabs stay hidden until there is something to show: the source tab once a table opens, the
  // target tab once a run succeeds.
  batch.Tables->setTabVisible(0, false);
  batch.Tables->setTabVisible(1, false);
  layout->addWidget(batch.Tables, 1);

  batch.Bar = Named(new QStatusBar, names.Bar);
  batch.Bar->setSizeGripEnabled(false);
  layout->addWidget(batch.Bar);

  FocusOnShow(page, batch.Input);
  // Each edit of the path tries to open it; text that is not yet an existing file is ignored
  // there.
  connect(batch.Input, &QComboBox::currentTextChanged, this,
          [this, &batch] { SourceTableChange(batch); });
  return page;
}

void TfrmTryIt::dxNameInButtonClick(QComboBox* box) {
  // The dialog starts in the folder of the path already in the box. A cancelled dialog gives an
  // empty path and changes nothing.
  const QString path = QFileDialog::getOpenFileName(
      this, "Select Database", QFileInfo(box->currentText()).path(), "dBase IV(*.dbf)");
  if (path.isEmpty()) return;
  box->setEditText(path);
  zbtryit::AddRecent(box);
}

void TfrmTryIt::SourceTableChange(Batch& batch) {
  const QString name = batch.Input->currentText();
  if (name.isEmpty() || !QFileInfo(name).isFile()) return;
  // The field list is emptied before the open, so a table that fails to open leaves no fields of
  // the previous table to pick.
  batch.Field->clear();
  batch.Field->clearEditText();
  try {
    batch.In->Open(QFile::encodeName(name).toStdString());
  } catch (const std::exception& e) {
    // Open has already dropped the previous table, so its tab is hidden as well.
    batch.Tables->setTabVisible(0, false);
    ReportError(QString::fromLocal8Bit(e.what()));
    return;
  }
  batch.Field->addItems(batch.In->FieldNames());
  // None of the new fields is preselected, so the user must choose one.
  batch.Field->setCurrentIndex(-1);
  batch.Field->clearEditText();
  batch.Tables->setTabVisible(0, true);
}

void TfrmTryIt::RunBatch(Batch& batch, const ParseRow& parse,
                         const std::function<QString(int)>& progress) {
  if (!batch.In->IsOpen()) {
    ReportError("Choose a source table first.");
    return;
  }
  const QString field = batch.Field->currentText();
  if (field.isEmpty()) {
    ReportError("Choose the field of the source table to parse.");
    return;
  }
  // The status message and the target tab's visibility are kept so that a failed run can put them
  // back.
  const QString before = batch.Bar->currentMessage();
  const bool shown = batch.Tables->isTabVisible(1);
  batch.Tables->setTabVisible(1, false);
  try {
    const zeb::TdmDbfReader& reader = batch.In->Reader();
    const int index = reader.FieldIndex(ToAnsi(field));
    // The rows are built aside, so the grid stays still during the run and
    // a run that fails leaves the rows of the run before.
    std::vector<TzbResultTable::Row> rows;
    int count = 0;
    for (int row : batch.In->Rows()) {
      // Only the first kBatchRows undeleted records, in file order, are parsed; count then equals
      // the number of result rows.
      if (count == kBatchRows) break;
      ++count;
      rows.push_back(parse(reader.Text(row, index)));
      // At every 1000 rows, for example at 1000 and 2000, the caller's text is shown. repaint is
      // needed because the loop holds the event loop, and a queued update would not be painted
      // before the run ends.
      if (count % kProgressRows == 0) {
        batch.Bar->showMessage(progress(count));
        batch.Bar->repaint();
      }
    }
    batch.Out->SetRows(std::move(rows));
    // The new rows are in parse order, so any old sort indicator is cleared to match.
    batch.TargetGrid->horizontalHeader()->setSortIndicator(-1, Qt::AscendingOrder);
    batch.Tables->setTabVisible(1, true);
    batch.Tables->setCurrentIndex(1);
    batch.Bar->showMessage(QString("Records: %1").arg(count));
  } catch (const std::exception& e) {
    batch.Tables->setTabVisible(1, shown);
    batch.Bar->showMessage(before);
    ReportError(QString::fromLocal8Bit(e.what()));
  }
}
