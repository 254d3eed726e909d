// TfrmMain: Zeb's main window. It shows the current context of the
// dictionary being edited in the grid DataGrid, lets the user pick the
// context, and carries the program's commands (open, save, save a copy,
// print, merge, import, clear context, find, the dataset commands, the test
// bench and the about box) with their enabling rule.
//
// It creates and owns, in this order, the entry dialog frmAddChng, the data
// module dmData (which writes captions into both), the test bench frmTryIt
// and the salutation options frmSalute, and it implements the data module's
// outlets. Settings (the last dictionary, the window's placement, the
// toolbars) are kept per user with QSettings.
//
// Every modal dialog it opens (file choice, questions, errors, find, print
// preview, about, customisation) goes through RunModal, so that a test can
// answer it; the entry dialog runs its own loop.
#pragma once

#include <QMainWindow>
#include <QString>
#include <functional>
#include <memory>
#include <vector>

#include "zbCustomize.h"
#include "zbOutlets.h"
#include "zbReport.h"

class QAction;
class QActionGroup;
class QDialog;
class QLabel;
class QMenu;
class QTableView;
class QToolBar;
class TdmGridModel;
class TfrmAddChng;
class TfrmSalute;
class TfrmTryIt;

namespace zeb {
class TdmData;
}

class TfrmMain : public QMainWindow, public zeb::TdmOutlets {
  Q_OBJECT

 public:
  explicit TfrmMain(QWidget* parent = nullptr);
  ~TfrmMain() override;

  zeb::TdmData& dmData() { return *dmData_; }
  TfrmAddChng* frmAddChng() const { return frmAddChng_; }
  TfrmTryIt* frmTryIt() const { return frmTryIt_.get(); }
  TfrmSalute* frmSalute() const { return frmSalute_.get(); }
  const TdmReport& dReport() const { return dReport_; }

  // Checks the header, then loads the file, with the hourglass shown; throws
  // on error with the dictionary as it was.
  void OpenDictionaryFile(const QString& path);
  // The enabling rule; runs whenever the program's state may have changed.
  void ActionList1Update();
  // Panel texts of the status bar msg.
  QString StatusPanel(int panel) const;
  QString BandCaption() const;
  // The entry the grid's cursor is on, 0 for none.
  std::int32_t CurrentKey() const;
  void SetCurrentKey(std::int32_t key);

  // Outlets of the data module.
  void ShowFileName(std::string_view text) override;
  void ShowStatus(std::string_view text) override;
  void ShowEntryDialog(zeb::TdmData& data) override;
  void ShowCaptions(const zeb::TdmCaptions& captions) override;
  zeb::TdmAnswer AskYesNoCancel(std::string_view text) override;
  void ShowInformation(std::string_view caption, std::string_view text) override;
  void ShowWarning(std::string_view caption, std::string_view text) override;

 protected:
  // Runs a modal dialog; returns what exec() returns.
  virtual int RunModal(QDialog& dialog);

  bool event(QEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;
  void showEvent(QShowEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

 private:
  void FormCreate();
  void FormShow();
  bool FormCloseQuery();
  void AppHint(const QString& hint);
  void ContextListClick(const QString& name);
  void wwDBGrid1DblClick();
  void DataGridMouseDown(const QPoint& position);
  void Exit1Click();
  void dxBarButton11Click();
  void aOpenExecute();
  void aFindExecute();
  void aSaveChangesExecute();
  void aExportExecute();
  void actTryItExecute();
  void actPrintExecute();
  void actImportCurrentContextExecute();
  void actMergeDictionaryExecute();
  void actClearContextExecute();
  void CustomizeToolbars();

  void CreateActions();
  void CreateBars();
  void CreateGrid();
  QAction* Command(const char* name, const QString& caption, const QString& hint,
                   const QKeySequence& shortcut = {});
  // Runs a command; errors go to the error box and leave the window as it was.
  void Guard(const std::function<void()>& command);
  void ShowError(const QString& message);
  // False when the user keeps the pending entry edit (and the command stops);
  // else the edit has been stored or dropped, as the user answered.
  bool SettlePendingEdit();
  QString ChooseFile(const QString& title, const QString& filter, const QString& suffix,
                     const QString& folder, bool save);
  void MoveTo(int row);
  void FillContextList();
  void SaveToolbars(QToolBar* toolbar);
  void RestoreToolbars();

  TfrmAddChng* frmAddChng_ = nullptr;
  std::unique_ptr<zeb::TdmData> dmData_;
  std::unique_ptr<TfrmTryIt> frmTryIt_;
  std::unique_ptr<TfrmSalute> frmSalute_;
  TdmReport dReport_;
  bool shown_ = false;
  bool tryItVisible_ = false;

  QLabel* panel0_ = nullptr;
  QLabel* panel1_ = nullptr;
  QLabel* band_ = nullptr;
  QTableView* grid_ = nullptr;
  TdmGridModel* gridModel_ = nullptr;
  QMenu* contextList_ = nullptr;
  QActionGroup* contextGroup_ = nullptr;
  QMenu* popup_ = nullptr;
  QToolBar* dataBar_ = nullptr;
  QToolBar* fileBar_ = nullptr;
  std::vector<TCommandCategory> categories_;
  QObject* actionList_ = nullptr;  // the commands' owner, ActionList1

  QAction *aOpen_, *aFind_, *aSaveChanges_, *aExport_;
  QAction *DataSetFirst1_, *DataSetPrior1_, *DataSetNext1_, *DataSetLast1_;
  QAction *DataSetDelete1_, *DataSetInsert1_, *DataSetPost1_, *DataSetRefresh1_, *DataSetCancel1_;
  QAction *actTryIt_, *actPrint_, *actImportCurrentContext_, *actMergeDictionary_,
      *actClearContext_;
  QAction *aExit_, *aAbout_, *aCustomize_;
};
