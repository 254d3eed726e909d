/*
 * The editor's main window. It owns the data module (TdmData), the grid model and the secondary
 * windows, and it is passed to the data module at construction; the Show... and Ask... methods at
 * the end put on screen what the module reports. Every command is a QAction under one parent
 * object. Each is wired so that its handler runs and ActionList1Update then enables or disables
 * the commands from the model's state and the grid's current row. Work that can throw runs through
 * Guard, which shows the exception text in a box. Commands that leave or replace the current data
 * first call SettlePendingEdit. Settings keep the last dictionary, the window geometry and each
 * toolbar's commands.
 */
#include "zbMain.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QCloseEvent>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QHeaderView>
#include <QInputDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QSettings>
#include <QStatusBar>
#include <QStatusTipEvent>
#include <QStyle>
#include <QTableView>
#include <QToolBar>
#include <QVBoxLayout>
#include <exception>

#include "LxDict.h"
#include "LxTypes.h"
#include "zbAddChng.h"
#include "zbData.h"
#include "zbGrid.h"
#include "zbSalute.h"
#include "zbText.h"
#include "zbTryIt.h"
#include "zbVersion.h"

namespace {

// For UTF-8 text from the model, such as status lines, questions and the Spec_Case caption;
// dictionary text in the code page goes through FromAnsi instead.
QString Q(std::string_view text) {
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// The two PathOf overloads convert between Qt paths and the local 8-bit file-name encoding that
// the model and the dictionary library take.
std::string PathOf(const QString& path) {
  return QFile::encodeName(path).toStdString();
}

QString PathOf(const std::string& path) {
  return QFile::decodeName(QByteArray::fromStdString(path));
}

// Every Settings object opens the same user-scope store, so the short-lived instances below all
// read and write the same values.
class Settings : public QSettings {
 public:
  Settings()
      : QSettings(QSettings::UserScope, zeb::kSettingsOrganization, zeb::kSettingsApplication) {}
};

// The hourglass, restored however the work ends.
class WaitCursor {
 public:
  WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
  ~WaitCursor() { QApplication::restoreOverrideCursor(); }
  WaitCursor(const WaitCursor&) = delete;
  WaitCursor& operator=(const WaitCursor&) = delete;
};

const char* const kPendingEditQuestion =
    "The entry being edited has not been stored. Would you like to store it?\n"
    "Click YES to store it, click NO to drop its changes.\n"
    "If you click cancel the entry will remain in edit.";

}  // namespace

// The values are minimum sizes that the saved geometry restored in FormCreate may override.
TfrmMain::TfrmMain(QWidget* parent) : QMainWindow(parent) {
  setObjectName("frmMain");
  setWindowTitle("Zeb - Dictionary Maintenance");
  resize(613, 459);
  setMinimumSize(400, 300);

  // The data module writes captions into the window and the entry dialog
  // while it is created, so both come first; the test bench comes after it.
  frmAddChng_ = new TfrmAddChng(this);
  CreateGrid();
  dmData_ = std::make_unique<zeb::TdmData>(*this);
  // The grid model registers with dmData_, so it must be created after it and deleted before it.
  gridModel_ = new TdmGridModel(*dmData_, this);
  grid_->setModel(gridModel_);
  frmTryIt_ = std::make_unique<TfrmTryIt>();
  frmSalute_ = std::make_unique<TfrmSalute>();

  CreateActions();
  CreateBars();
  FormCreate();
  dmData_->ShowContextCaptions();

  QHeaderView* header = grid_->horizontalHeader();
  grid_->setColumnHidden(TdmGridModel::CONTEXTID, true);
  // Indexed by column. CONTEXTID is hidden, so its 0 is never used.
  const int widths[] = {0, 127, 102, 70, 92, 56, 78};
  for (int c = 1; c < TdmGridModel::ColumnCount; ++c) header->resizeSection(c, widths[c]);

  connect(frmTryIt_.get(), &TfrmTryIt::VisibilityChanged, this, [this](bool visible) {
    tryItVisible_ = visible;
    ActionList1Update();
  });
  // The enabled commands depend on the current row, so they are recomputed each time it moves.
  connect(grid_->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
          [this] { ActionList1Update(); });
  // A new entry becomes the current one, as after an insert in a table.
  connect(gridModel_, &QAbstractItemModel::rowsInserted, this,
          [this](const QModelIndex&, int first, int) { MoveTo(first); });
  // After a reset, such as a new dictionary, another context or a refresh, the first row becomes
  // current.
  connect(gridModel_, &QAbstractItemModel::modelReset, this, [this] { MoveTo(0); });
  // Sets the initial enabled state before any dictionary is open.
  ActionList1Update();
}

TfrmMain::~TfrmMain() {
  // The test bench and the dialogs go before the data module they may use.
  frmSalute_.reset();
  frmTryIt_.reset();
  // The view lets go of the model first. The model's destructor unregisters from dmData_, which is
  // still alive because members are destroyed only after this body.
  grid_->setModel(nullptr);
  delete gridModel_;
  gridModel_ = nullptr;
}

void TfrmMain::CreateGrid() {
  auto* central = new QWidget(this);
  auto* layout = new QVBoxLayout(central);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  band_ = new QLabel("Dictionary Data", central);
  band_->setObjectName("DataGridBand");
  band_->setFrameShape(QFrame::StyledPanel);
  band_->setAlignment(Qt::AlignCenter);
  band_->setMargin(2);
  grid_ = new QTableView(central);
  grid_->setObjectName("DataGrid");
  grid_->setSelectionBehavior(QAbstractItemView::SelectRows);
  grid_->setSelectionMode(QAbstractItemView::SingleSelection);
  grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  grid_->setShowGrid(false);
  grid_->setAlternatingRowColors(true);
  grid_->setContextMenuPolicy(Qt::CustomContextMenu);
  grid_->horizontalHeader()->setSectionsMovable(true);
  grid_->horizontalHeader()->setHighlightSections(false);
  // Rows are sized from the font, with a few pixels of room.
  grid_->verticalHeader()->setDefaultSectionSize(grid_->fontMetrics().height() + 6);
  grid_->verticalHeader()->setFixedWidth(14);  // the row indicator
  // The filter lets eventFilter catch Insert and Ctrl+Delete before the grid handles them.
  grid_->installEventFilter(this);
  connect(grid_, &QTableView::doubleClicked, this, [this] { wwDBGrid1DblClick(); });
  connect(grid_, &QTableView::customContextMenuRequested, this,
          [this](const QPoint& p) { DataGridMouseDown(p); });
  layout->addWidget(band_);
  layout->addWidget(grid_);
  setCentralWidget(central);

  auto* msg = new QStatusBar(this);
  msg->setObjectName("msg");
  panel0_ = new QLabel(msg);
  panel0_->setObjectName("msgPanel0");
  panel0_->setFixedWidth(300);
  panel1_ = new QLabel(msg);
  panel1_->setObjectName("msgPanel1");
  panel1_->setMinimumWidth(50);
  msg->addWidget(panel0_);
  msg->addWidget(panel1_, 1);
  setStatusBar(msg);
}

QAction* TfrmMain::Command(const char* name, const QString& caption, const QString& hint,
                           const QKeySequence& shortcut) {
  // Every command is a child of actionList_, so findChildren can collect them all for the window's
  // shortcuts.
  auto* a = new QAction(caption, actionList_);
  a->setObjectName(name);
  a->setStatusTip(hint);
  // Without a hint the tooltip is the caption without its mnemonic: "E&xit" becomes "Exit".
  a->setToolTip(hint.isEmpty() ? QString(caption).remove('&') : hint);
  if (!shortcut.isEmpty()) a->setShortcut(shortcut);
  return a;
}

void TfrmMain::CreateActions() {
  actionList_ = new QObject(this);
  actionList_->setObjectName("ActionList1");
  QStyle* s = style();
  aOpen_ = Command("aOpen", "&Open dictionary...", "Open a dictionary.", QKeySequence("Ctrl+O"));
  aOpen_->setIcon(s->standardIcon(QStyle::SP_DialogOpenButton));
  aFind_ =
      Command("aFind", "Find entry...", "Find entry in current context.", QKeySequence("Ctrl+F"));
  aFind_->setIcon(s->standardIcon(QStyle::SP_FileDialogContentsView));
  aFind_->setEnabled(false);
  aSaveChanges_ = Command("aSaveChanges", "&Save changes", "Save changes", QKeySequence("Ctrl+S"));
  aSaveChanges_->setIcon(s->standardIcon(QStyle::SP_DialogSaveButton));
  aExport_ = Command("aExport", "Save a copy...", "Save a copy of the current dictionary");
  aExport_->setIcon(s->standardIcon(QStyle::SP_DriveFDIcon));
  DataSetFirst1_ = Command("DataSetFirst1", "&First", "First");
  DataSetFirst1_->setIcon(s->standardIcon(QStyle::SP_MediaSkipBackward));
  DataSetPrior1_ = Command("DataSetPrior1", "&Prior", "Prior");
  DataSetPrior1_->setIcon(s->standardIcon(QStyle::SP_MediaSeekBackward));
  DataSetNext1_ = Command("DataSetNext1", "&Next", "Next");
  DataSetNext1_->setIcon(s->standardIcon(QStyle::SP_MediaSeekForward));
  DataSetLast1_ = Command("DataSetLast1", "&Last", "Last");
  DataSetLast1_->setIcon(s->standardIcon(QStyle::SP_MediaSkipForward));
  DataSetDelete1_ = Command("DataSetDelete1", "&Delete", "Delete");
  DataSetDelete1_->setIcon(s->standardIcon(QStyle::SP_TrashIcon));
  DataSetInsert1_ = Command("DataSetInsert1", "&Insert", "Insert");
  DataSetInsert1_->setIcon(s->standardIcon(QStyle::SP_FileIcon));
  DataSetPost1_ = Command("DataSetPost1", "P&ost", "Post");
  DataSetPost1_->setIcon(s->standardIcon(QStyle::SP_DialogApplyButton));
  DataSetRefresh1_ = Command("DataSetRefresh1", "&Refresh", "Refresh");
  DataSetRefresh1_->setIcon(s->standardIcon(QStyle::SP_BrowserReload));
  DataSetCancel1_ = Command("DataSetCancel1", "&Cancel", "Cancel");
  DataSetCancel1_->setIcon(s->standardIcon(QStyle::SP_DialogCancelButton));
  actTryIt_ = Command("actTryIt", "&TryIt form", "View TryIt form");
  actTryIt_->setIcon(s->standardIcon(QStyle::SP_ComputerIcon));
  actPrint_ = Command("actPrint", "&Print...", "Print dictionary sample.");
  actImportCurrentContext_ = Command("actImportCurrentContext", "&Import into current context...",
                                     "Import data into current context");
  actImportCurrentContext_->setIcon(s->standardIcon(QStyle::SP_ArrowDown));
  actMergeDictionary_ = Command("actMergeDictionary", "&Merge dictionary...",
                                "Merge an existing dictionary into the current one");
  actMergeDictionary_->setIcon(s->standardIcon(QStyle::SP_FileDialogDetailedView));
  actClearContext_ = Command("actClearContext", "Clear Context", QString());
  aExit_ = Command("Exit1", "E&xit", QString());
  aAbout_ = Command("dxBarButton11", "&About", QString());
  aCustomize_ = Command("aCustomize", "Customize toolbars...", "Put commands on the toolbars");

  // Plain commands: the handler runs, and the enabled states are recomputed afterwards, whatever
  // the handler changed.
  const auto on = [this](QAction* a, void (TfrmMain::*handler)()) {
    connect(a, &QAction::triggered, this, [this, handler] {
      (this->*handler)();
      ActionList1Update();
    });
  };
  on(aOpen_, &TfrmMain::aOpenExecute);
  on(aFind_, &TfrmMain::aFindExecute);
  on(aSaveChanges_, &TfrmMain::aSaveChangesExecute);
  on(aExport_, &TfrmMain::aExportExecute);
  on(actTryIt_, &TfrmMain::actTryItExecute);
  on(actPrint_, &TfrmMain::actPrintExecute);
  on(actImportCurrentContext_, &TfrmMain::actImportCurrentContextExecute);
  on(actMergeDictionary_, &TfrmMain::actMergeDictionaryExecute);
  on(actClearContext_, &TfrmMain::actClearContextExecute);
  on(aExit_, &TfrmMain::Exit1Click);
  on(aAbout_, &TfrmMain::dxBarButton11Click);
  on(aCustomize_, &TfrmMain::CustomizeToolbars);

  // Dataset commands run under Guard, so an exception from the model shows as an error box rather
  // than ending the slot.
  const auto dataset = [this](QAction* a, std::function<void()> command) {
    connect(a, &QAction::triggered, this, [this, command] {
      Guard(command);
      ActionList1Update();
    });
  };
  dataset(DataSetFirst1_, [this] { MoveTo(0); });
  // From row 0 this asks for row -1, which MoveTo ignores; Next past the last row is ignored in
  // the same way.
  dataset(DataSetPrior1_, [this] { MoveTo(grid_->currentIndex().row() - 1); });
  dataset(DataSetNext1_, [this] { MoveTo(grid_->currentIndex().row() + 1); });
  dataset(DataSetLast1_, [this] { MoveTo(gridModel_->rowCount() - 1); });
  dataset(DataSetDelete1_, [this] {
    // A key of 0 means no current row, and then nothing is deleted.
    if (const std::int32_t key = CurrentKey()) {
      const int row = grid_->currentIndex().row();
      dmData_->Delete(key);
      // The cursor stays on the same row number, or falls back to the new last row: with 5 rows,
      // deleting row 4 leaves 4 rows and moves to min(4, 3) = 3.
      MoveTo(std::min(row, gridModel_->rowCount() - 1));
    }
  });
  dataset(DataSetInsert1_, [this] { dmData_->Insert(); });
  dataset(DataSetPost1_, [this] {
    if (dmData_->State() != zeb::TdmState::Browse) {
      // The dialog's fields are copied into the buffer first; posting alone would store the buffer
      // as it was when the dialog opened.
      frmAddChng_->CommitEdits();
      dmData_->Post();
    }
  });
  dataset(DataSetCancel1_, [this] {
    if (dmData_->State() != zeb::TdmState::Browse) dmData_->Cancel();
  });
  dataset(DataSetRefresh1_, [this] { gridModel_->ViewReset(); });
  // Shortcuts work wherever the focus is in the window, bars shown or not.
  addActions(actionList_->findChildren<QAction*>());
}

void TfrmMain::CreateBars() {
  dataBar_ = new QToolBar("Data", this);
  dataBar_->setObjectName("tbData");
  fileBar_ = new QToolBar("File", this);
  fileBar_->setObjectName("tbFile");
  addToolBar(Qt::TopToolBarArea, fileBar_);
  addToolBar(Qt::TopToolBarArea, dataBar_);
  // Icons are 16 by 16 pixels on both bars.
  for (QToolBar* bar : {dataBar_, fileBar_}) bar->setIconSize(QSize(16, 16));

  dataBar_->addActions({DataSetFirst1_, DataSetPrior1_, DataSetNext1_, DataSetLast1_});
  dataBar_->addSeparator();
  dataBar_->addAction(DataSetDelete1_);
  dataBar_->addSeparator();
  dataBar_->addActions({DataSetInsert1_, DataSetPost1_});
  dataBar_->addSeparator();
  dataBar_->addAction(aFind_);
  fileBar_->addActions({aOpen_, aSaveChanges_, aExport_, actMergeDictionary_, actTryIt_});

  QMenuBar* bar = menuBar();
  bar->setObjectName("BarMan");
  QMenu* file = bar->addMenu("&File");
  file->setObjectName("mnuFile");
  file->addActions({aOpen_, actMergeDictionary_, aSaveChanges_, aExport_});
  file->addSeparator();
  file->addAction(actPrint_);
  file->addSeparator();
  file->addAction(aExit_);

  // The toolbar list: each toolbar shown or hidden, and their customisation.
  const auto toolbarList = [this](QMenu* menu) {
    menu->addAction(dataBar_->toggleViewAction());
    menu->addAction(fileBar_->toggleViewAction());
    menu->addAction(aCustomize_);
  };
  QMenu* view = bar->addMenu("&View");
  view->setObjectName("mnuView");
  toolbarList(view);
  view->addAction(actTryIt_);

  QMenu* context = bar->addMenu("&Context");
  context->setObjectName("mnuContext");
  context->addAction(actClearContext_);
  contextList_ = context->addMenu("Contexts");
  contextList_->setObjectName("ContextList");
  contextGroup_ = new QActionGroup(this);
  // Exclusive, so only one context is checked at a time.
  contextGroup_->setExclusive(true);

  QMenu* database = bar->addMenu("&Database");
  database->setObjectName("mnuDatabase");
  database->addActions({DataSetFirst1_, DataSetPrior1_, DataSetNext1_, DataSetLast1_});
  database->addSeparator();
  database->addActions({DataSetDelete1_, DataSetInsert1_, DataSetPost1_, DataSetCancel1_});
  database->addSeparator();
  database->addAction(aFind_);

  QMenu* help = bar->addMenu("&Help");
  help->setObjectName("mnuHelp");
  help->addAction(aAbout_);

  popup_ = new QMenu(this);
  popup_->setObjectName("dxBarPopupMenu1");
  toolbarList(popup_);
  popup_->addSeparator();
  popup_->addAction(aFind_);
  popup_->addSeparator();
  popup_->addActions({DataSetFirst1_, DataSetPrior1_, DataSetNext1_, DataSetLast1_});
  popup_->addSeparator();
  popup_->addAction(DataSetDelete1_);
  popup_->addSeparator();
  popup_->addActions({DataSetInsert1_, DataSetPost1_, DataSetCancel1_});

  // The commands by category, for the customisation; the import is on no
  // menu or toolbar and is offered here under "Default".
  categories_ = {
      {"Default", {actImportCurrentContext_, actClearContext_, actPrint_, aExit_, aAbout_}},
      {"File", {aOpen_, actMergeDictionary_, aSaveChanges_, aExport_}},
      {"Database",
       {DataSetFirst1_, DataSetPrior1_, DataSetNext1_, DataSetLast1_, DataSetDelete1_,
        DataSetInsert1_, DataSetPost1_, DataSetCancel1_, DataSetRefresh1_, aFind_}},
      {"Menus",
       {file->menuAction(), view->menuAction(), context->menuAction(), database->menuAction(),
        help->menuAction()}},
      {"View", {dataBar_->toggleViewAction(), fileBar_->toggleViewAction(), actTryIt_}},
  };
}

void TfrmMain::FormCreate() {
  const zeb::TZebVersionInfo& v = zeb::kZebVersion;
  statusBar()->setToolTip(QString("%1 - Build %2").arg(v.ProductName, v.FileVersion));
  // The bars get their saved commands before restoreState places them.
  RestoreToolbars();
  Settings settings;
  settings.beginGroup("frmMain");
  if (settings.contains("geometry")) restoreGeometry(settings.value("geometry").toByteArray());
  settings.endGroup();
  // Kept outside the "frmMain" group, under the same key that FormCloseQuery writes.
  restoreState(settings.value("BarMan/State").toByteArray());
}

// Which commands each toolbar carries is kept beside the toolbar layout, so
// that a command put on a bar through the customisation stays there.
void TfrmMain::SaveToolbars(QToolBar* toolbar) {
  QStringList names;
  // Separators are saved as "|" and commands by object name, so the default data bar starts
  // "DataSetFirst1", "DataSetPrior1", "DataSetNext1", "DataSetLast1", "|", "DataSetDelete1".
  for (QAction* a : toolbar->actions()) names << (a->isSeparator() ? "|" : a->objectName());
  Settings settings;
  settings.setValue("BarMan/" + toolbar->objectName(), names);
}

void TfrmMain::RestoreToolbars() {
  Settings settings;
  for (QToolBar* toolbar : {dataBar_, fileBar_}) {
    const QVariant saved = settings.value("BarMan/" + toolbar->objectName());
    // A bar with nothing saved keeps the commands CreateBars gave it.
    if (!saved.isValid()) continue;
    toolbar->clear();
    for (const QString& name : saved.toStringList()) {
      if (name == "|") {
        toolbar->addSeparator();
        continue;
      }
      // Names are matched against every category. Unknown names are skipped, and an action already
      // on the bar is not added twice.
      for (const TCommandCategory& c : categories_)
        for (QAction* a : c.Commands)
          if (a->objectName() == name && !toolbar->actions().contains(a)) toolbar->addAction(a);
    }
  }
}

void TfrmMain::showEvent(QShowEvent* event) {
  QMainWindow::showEvent(event);
  // showEvent fires on every show, including after a minimise; shown_ lets the loading run only
  // the first time.
  if (shown_) return;
  shown_ = true;
  FormShow();
}

void TfrmMain::FormShow() {
  panel0_->setText("Loading...");
  // Repainted at once, so the text appears before the load, which blocks the event loop.
  panel0_->repaint();
  Settings settings;
  // The path was saved with a trailing separator, so joining the two values gives the full file
  // name.
  const QString last = settings.value("Dictionaries/path").toString() +
                       settings.value("Dictionaries/name").toString();
  // A dictionary that has gone since the last run is skipped without a word.
  if (!last.isEmpty() && QFileInfo(last).isFile()) Guard([&] { OpenDictionaryFile(last); });
  // Filled after the load attempt, even a failed one, so the list matches whatever dictionary is
  // open.
  FillContextList();
  Guard([&] { dmData_->SetCurrentContext(0); });
  panel0_->clear();
  ActionList1Update();
}

void TfrmMain::FillContextList() {
  contextList_->clear();
  for (QAction* a : contextGroup_->actions()) contextGroup_->removeAction(a);
  for (const zeb::TdmContextRow& row : dmData_->Contexts()) {
    const QString name = zeb::FromAnsi(row.Context.view());
    QAction* a = contextList_->addAction(name);
    a->setCheckable(true);
    contextGroup_->addAction(a);
    connect(a, &QAction::triggered, this, [this, name] {
      ContextListClick(name);
      ActionList1Update();
    });
  }
  // The first context starts checked; ShowCaptions later moves the check to the current context.
  if (!contextGroup_->actions().isEmpty()) contextGroup_->actions().front()->setChecked(true);
}

void TfrmMain::ContextListClick(const QString& name) {
  Guard([&] { dmData_->SelectContext(zeb::ToAnsi(name)); });
}

bool TfrmMain::event(QEvent* event) {
  if (event->type() == QEvent::StatusTip) {
    // Status tips from actions and controls go to the first panel instead of the status bar's own
    // message; an empty tip brings back the file name.
    AppHint(static_cast<QStatusTipEvent*>(event)->tip());
    return true;
  }
  return QMainWindow::event(event);
}

void TfrmMain::AppHint(const QString& hint) {
  panel0_->setText(hint.isEmpty() ? PathOf(dmData_->FileName()) : hint);
}

bool TfrmMain::eventFilter(QObject* watched, QEvent* event) {
  if (watched == grid_ && event->type() == QEvent::KeyPress) {
    const auto* key = static_cast<QKeyEvent*>(event);
    // A plain Insert in the grid goes through the insert command, with its enabled state and its
    // update.
    if (key->key() == Qt::Key_Insert && key->modifiers() == Qt::NoModifier) {
      DataSetInsert1_->trigger();
      return true;
    }
    if (key->key() == Qt::Key_Delete && key->modifiers() == Qt::ControlModifier) {
      // The grid asks before it deletes; the Delete command does not.
      if (DataSetDelete1_->isEnabled()) {
        QMessageBox box(QMessageBox::Question, QString(zeb::kApplicationTitle), "Delete record?",
                        QMessageBox::Ok | QMessageBox::Cancel, this);
        if (RunModal(box) == QMessageBox::Ok) DataSetDelete1_->trigger();
      }
      // The key is consumed even when deleting is disabled, so the grid never acts on it itself.
      return true;
    }
  }
  return QMainWindow::eventFilter(watched, event);
}

// Every modal box and dialog of the window runs through this one method.
int TfrmMain::RunModal(QDialog& dialog) {
  return dialog.exec();
}

void TfrmMain::Guard(const std::function<void()>& command) {
  try {
    command();
  } catch (const std::exception& e) {
    ShowError(QString::fromLocal8Bit(e.what()));
  }
}

void TfrmMain::ShowError(const QString& message) {
  QMessageBox box(QMessageBox::Critical, QString(zeb::kApplicationTitle), message, QMessageBox::Ok,
                  this);
  box.setObjectName("ErrorBox");
  RunModal(box);
}

bool TfrmMain::SettlePendingEdit() {
  // With nothing pending, callers go on without a question.
  if (dmData_->State() == zeb::TdmState::Browse) return true;
  QMessageBox box(QMessageBox::Warning, QString(zeb::kApplicationTitle), kPendingEditQuestion,
                  QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, this);
  const int answer = RunModal(box);
  if (answer == QMessageBox::Yes) {
    // Yes copies the open dialog's fields into the buffer before posting, as the Post command
    // does.
    frmAddChng_->CommitEdits();
    dmData_->Post();
  } else if (answer == QMessageBox::No) {
    dmData_->Cancel();
  } else {
    // Cancel leaves the entry in edit, and every caller then stops what it was about to do.
    return false;
  }
  // The entry dialog that held the edit has nothing left to do.
  if (frmAddChng_->isVisible()) frmAddChng_->reject();
  return true;
}

QString TfrmMain::ChooseFile(const QString& title, const QString& filter, const QString& suffix,
                             const QString& folder, bool save) {
  QFileDialog dialog(this, title, folder, filter);
  dialog.setDefaultSuffix(suffix);
  if (save) {
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
  } else {
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
  }
  if (title == "Load Dictionary")
    dialog.setObjectName("Connect");
  else if (title == "Export Dictionary")
    dialog.setObjectName("exp");
  if (RunModal(dialog) != QDialog::Accepted) return {};
  // An accepted dialog with no selection gives an empty string, which callers treat as a cancel.
  return dialog.selectedFiles().value(0);
}

void TfrmMain::OpenDictionaryFile(const QString& path) {
  WaitCursor hourglass;
  const std::string file = PathOf(path);
  // Any result other than 1 is refused, and the exception carries the path to the caller's Guard,
  // which shows it.
  if (lx::CheckDictionary(file) != 1)
    throw lx::LxError(PathOf(path).append(" is not a valid dictionary."));
  dmData_->LoadDictionary(file);
}

void TfrmMain::aOpenExecute() {
  // The chooser starts in the current dictionary's folder, or in the default folder when none is
  // open.
  const QString folder = dmData_->FileName().empty()
                             ? QString()
                             : QFileInfo(PathOf(dmData_->FileName())).absolutePath();
  const QString path = ChooseFile("Load Dictionary", "Dictionaries (*.dct)", "dct", folder, false);
  if (path.isEmpty()) return;
  Guard([&] {
    // The pending edit is settled first, then the model is asked whether the current dictionary
    // may close; a refusal at either step keeps the current dictionary.
    if (SettlePendingEdit() && dmData_->CanCloseDictionary()) OpenDictionaryFile(path);
  });
}

void TfrmMain::aFindExecute() {
  QInputDialog dialog(this);
  dialog.setObjectName("dlgFind");
  dialog.setWindowTitle("Find Entry");
  dialog.setLabelText("Enter the source value to find");
  dialog.setTextValue(QString());
  if (RunModal(dialog) != QDialog::Accepted) return;
  if (const std::int32_t key = dmData_->FindInView(zeb::ToAnsi(dialog.textValue())))
    SetCurrentKey(key);
}

void TfrmMain::aSaveChangesExecute() {
  Guard([&] {
    if (!SettlePendingEdit()) return;
    // Saves over the open file, and only then resets the change count, which disables Save
    // changes.
    dmData_->SaveDictionary(dmData_->FileName());
    dmData_->ResetChanges();
  });
}

void TfrmMain::aExportExecute() {
  const QString path =
      ChooseFile("Export Dictionary", "Dictionaries (*.dct)", "dct", QString(), true);
  if (path.isEmpty()) return;
  Guard([&] {
    // The change count is left as it is, because the open file itself has still not been saved.
    if (SettlePendingEdit()) dmData_->SaveDictionary(PathOf(path));
  });
}

void TfrmMain::actTryItExecute() {
  if (!dmData_->FileName().empty())
    frmTryIt_->OfferDictionary(QFile::decodeName(QByteArray::fromStdString(dmData_->FileName())));
  frmTryIt_->show();
  frmTryIt_->raise();
  frmTryIt_->activateWindow();
}

void TfrmMain::actPrintExecute() {
  QPrinter printer(QPrinter::HighResolution);
  printer.setDocName(TdmReport::kDocumentName);
  // TdmReport::kMargin is given in millimetres and applied to all four sides of a Letter portrait
  // page.
  printer.setPageLayout(QPageLayout(
      QPageSize(QPageSize::Letter), QPageLayout::Portrait,
      QMarginsF(TdmReport::kMargin, TdmReport::kMargin, TdmReport::kMargin, TdmReport::kMargin),
      QPageLayout::Millimeter));
  QPrintPreviewDialog preview(&printer, this);
  preview.setObjectName("dReport");
  preview.setWindowTitle(TdmReport::kDocumentName);
  connect(&preview, &QPrintPreviewDialog::paintRequested, this,
          [this](QPrinter* p) { Guard([&] { dReport_.Print(*dmData_, *p); }); });
  RunModal(preview);
}

void TfrmMain::actImportCurrentContextExecute() {
  const QString path =
      ChooseFile("Select Source Database", "dBase IV(*.dbf)", "dbf", QString(), false);
  if (path.isEmpty()) return;
  Guard([&] {
    if (SettlePendingEdit()) dmData_->ImportContext(PathOf(path));
  });
}

void TfrmMain::actMergeDictionaryExecute() {
  const QString path =
      ChooseFile("Select dictionary to merge", "Dictionaries(*.dct)", "dct", QString(), false);
  if (path.isEmpty()) return;
  Guard([&] {
    if (!SettlePendingEdit()) return;
    // A merge source is checked in the same way as a dictionary that is opened.
    if (lx::CheckDictionary(PathOf(path)) != 1)
      throw lx::LxError(PathOf(path).append(" is not a valid dictionary."));
    dmData_->MergeDictionary(PathOf(path));
  });
}

void TfrmMain::actClearContextExecute() {
  Guard([&] {
    // Nothing is asked when the pending edit stays open or no dictionary is loaded.
    if (!SettlePendingEdit() || !dmData_->IsOpen()) return;
    QMessageBox box(QMessageBox::Warning, "Remove all entries in current context",
                    "Are you sure you want to remove all entries from this context?",
                    QMessageBox::Yes | QMessageBox::No);
    if (RunModal(box) == QMessageBox::Yes) dmData_->ClearContext();
  });
}

void TfrmMain::Exit1Click() {
  close();
}

void TfrmMain::dxBarButton11Click() {
  const zeb::TZebVersionInfo& v = zeb::kZebVersion;
  QDialog about(this);
  about.setObjectName("Abt");
  about.setWindowTitle("About");
  auto* layout = new QVBoxLayout(&about);
  const auto line = [&](const char* name, const QString& text, bool bold = false) {
    auto* label = new QLabel(text, &about);
    label->setObjectName(name);
    label->setAlignment(Qt::AlignCenter);
    if (bold) {
      QFont f = label->font();
      f.setBold(true);
      f.setPointSizeF(f.pointSizeF() * 1.4);
      label->setFont(f);
    }
    layout->addWidget(label);
    return label;
  };
  line("lbAppName", v.ProductName, true);
  line("lbDescription", "Lexorin Dictionary Manager");
  line("lbVersion", QString("Version %1").arg(v.FileVersion));
  line("lbCopyright", v.LegalCopyright);
  line("lbMail", QString("<a href=\"mailto:%1\">%1</a>").arg(v.SupportMail))
      ->setOpenExternalLinks(true);
  line("lbWeb", QString("<a href=\"%1\">%1</a>").arg(v.WebLink))->setOpenExternalLinks(true);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, &about);
  connect(buttons, &QDialogButtonBox::accepted, &about, &QDialog::accept);
  layout->addWidget(buttons);
  RunModal(about);
}

void TfrmMain::CustomizeToolbars() {
  TfrmCustomize dialog(categories_, {dataBar_, fileBar_}, this);
  // Each change to a bar is saved at once, so there is nothing to save when the dialog closes.
  connect(&dialog, &TfrmCustomize::ToolbarChanged, this, &TfrmMain::SaveToolbars);
  RunModal(dialog);
}

void TfrmMain::wwDBGrid1DblClick() {
  // Double-clicking a row puts its entry into edit mode.
  if (const std::int32_t key = CurrentKey()) Guard([&] { dmData_->Edit(key); });
  ActionList1Update();
}

void TfrmMain::DataGridMouseDown(const QPoint& position) {
  // The popup's position comes in viewport coordinates and is mapped to the screen.
  popup_->popup(grid_->viewport()->mapToGlobal(position));
}

std::int32_t TfrmMain::CurrentKey() const {
  return gridModel_ ? gridModel_->KeyAt(grid_->currentIndex().row()) : 0;
}

void TfrmMain::SetCurrentKey(std::int32_t key) {
  MoveTo(gridModel_->RowOf(key));
}

void TfrmMain::MoveTo(int row) {
  // Rows out of range are ignored: -1 from RowOf, Prior on the first row, Next on the last, or an
  // empty grid.
  if (!gridModel_ || row < 0 || row >= gridModel_->rowCount()) return;
  // The current index is set on SOURCE because the CONTEXTID column is hidden.
  grid_->setCurrentIndex(gridModel_->index(row, TdmGridModel::SOURCE));
  grid_->selectRow(row);
}

void TfrmMain::ActionList1Update() {
  // During construction, dmData_ is still null while the data module is being built, and aOpen_ is
  // null until CreateActions has run; either way nothing is updated.
  if (!dmData_ || !aOpen_) return;
  const bool open = dmData_->IsOpen();
  actTryIt_->setEnabled(!tryItVisible_);
  aExport_->setEnabled(open);
  aSaveChanges_->setEnabled(open && dmData_->Changes() > 0);
  // Find is available exactly when Export is, that is, whenever a dictionary is open.
  aFind_->setEnabled(aExport_->isEnabled());

  // The dataset commands, each where it applies.
  const bool browse = open && dmData_->State() == zeb::TdmState::Browse;
  const int rows = gridModel_ ? gridModel_->rowCount() : 0;
  const int row = grid_->currentIndex().row();
  // First and Prior need a row above the current one, and Next and Last need one below: with 10
  // rows and row 9 current, 9 < 9 fails, so both stay disabled.
  DataSetFirst1_->setEnabled(browse && row > 0);
  DataSetPrior1_->setEnabled(browse && row > 0);
  DataSetNext1_->setEnabled(browse && row >= 0 && row < rows - 1);
  DataSetLast1_->setEnabled(browse && row >= 0 && row < rows - 1);
  DataSetDelete1_->setEnabled(browse && row >= 0);
  DataSetInsert1_->setEnabled(browse);
  DataSetRefresh1_->setEnabled(browse);
  // Post and Cancel apply only while an insert or edit is pending.
  DataSetPost1_->setEnabled(open && !browse);
  DataSetCancel1_->setEnabled(open && !browse);
}

QString TfrmMain::StatusPanel(int panel) const {
  return panel == 0 ? panel0_->text() : panel1_->text();
}

QString TfrmMain::BandCaption() const {
  return band_->text();
}

bool TfrmMain::FormCloseQuery() {
  bool may = false;
  // may becomes true only if no exception is thrown, so an error keeps the window open.
  Guard([&] { may = SettlePendingEdit() && dmData_->CanCloseDictionary(); });
  if (!may) return false;
  Settings settings;
  if (dmData_->IsOpen()) {
    const QFileInfo file(PathOf(dmData_->FileName()));
    settings.setValue("Dictionaries/name", file.fileName());
    // The trailing separator lets FormShow join path and name directly.
    settings.setValue("Dictionaries/path", QDir::toNativeSeparators(file.absolutePath() + "/"));
  }
  settings.setValue("frmMain/geometry", saveGeometry());
  settings.setValue("BarMan/State", saveState());
  return true;
}

void TfrmMain::closeEvent(QCloseEvent* event) {
  if (!FormCloseQuery()) {
    event->ignore();
    return;
  }
  // The program ends with its main window, test bench or not.
  frmTryIt_->close();
  frmSalute_->close();
  event->accept();
}

void TfrmMain::ShowFileName(std::string_view text) {
  panel0_->setText(PathOf(std::string(text)));
}

void TfrmMain::ShowStatus(std::string_view text) {
  panel1_->setText(Q(text));
  ActionList1Update();
}

void TfrmMain::ShowEntryDialog(zeb::TdmData& data) {
  frmAddChng_->Execute(data);
}

void TfrmMain::ShowCaptions(const zeb::TdmCaptions& captions) {
  band_->setText(zeb::FromAnsi(captions.Band));
  const QString specCase = Q(captions.SpecCase);
  if (gridModel_) gridModel_->SetSpecCaseCaption(specCase);
  frmAddChng_->SetSpecCaseCaption(specCase);
  // The report keeps its current title unless the captions give one.
  if (!captions.ReportTitle.empty()) dReport_.Title = zeb::FromAnsi(captions.ReportTitle);
  dReport_.SpecCaseCaption = specCase;
  dReport_.SpecCaseVisible = captions.SpecCaseVisible;
  // The context list follows the current context, however it was chosen.
  if (dmData_ && contextGroup_) {
    const QList<QAction*> items = contextGroup_->actions();
    // The context index counts positions in Contexts(), the order in which FillContextList added
    // the menu items.
    const auto current = static_cast<qsizetype>(dmData_->CurrentContextIndex());
    if (current < items.size()) items[current]->setChecked(true);
  }
}

zeb::TdmAnswer TfrmMain::AskYesNoCancel(std::string_view text) {
  QMessageBox box(QMessageBox::Warning, QString(zeb::kApplicationTitle), Q(text),
                  QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, this);
  switch (RunModal(box)) {
    case QMessageBox::Yes:
      return zeb::TdmAnswer::Yes;
    case QMessageBox::No:
      return zeb::TdmAnswer::No;
    default:
      // Closing the box any other way counts as Cancel.
      return zeb::TdmAnswer::Cancel;
  }
}

void TfrmMain::ShowInformation(std::string_view caption, std::string_view text) {
  QMessageBox box(QMessageBox::Information, Q(caption), Q(text), QMessageBox::Ok);
  RunModal(box);
}

void TfrmMain::ShowWarning(std::string_view caption, std::string_view text) {
  QMessageBox box(QMessageBox::Warning, Q(caption), Q(text), QMessageBox::Ok, this);
  RunModal(box);
}
