// TfrmAddChng: the entry dialog. The data module shows it, modally, whenever
// an entry is inserted or put into edit mode; it edits that pending entry
// (TdmData::Buffer) and ends the edit either way: "Save" posts it, which
// stamps its date and counts a change, "Cancel" drops it. The model is never
// left with an edit pending once the dialog is gone.
#pragma once

#include <QDialog>
#include <QString>

class QCheckBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPushButton;

namespace zeb {
class TdmData;
}

class TfrmAddChng : public QDialog {
  Q_OBJECT

 public:
  explicit TfrmAddChng(QWidget* parent = nullptr);
  ~TfrmAddChng() override;

  // Shows the entry data is inserting or editing and returns when the user
  // has saved or cancelled it.
  void Execute(zeb::TdmData& data);
  // "Exception" or "N/A", as the current context gives it.
  void SetSpecCaseCaption(const QString& caption);
  // Copies what the controls hold into the pending entry, for a caller that
  // stores the entry while the dialog is still open.
  void CommitEdits();

 protected:
  void showEvent(QShowEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void done(int result) override;

 private slots:
  void btnSaveClick();
  void LMDDBSpeedButton2Click();

 private:
  void FormShow();
  void ShowEntry();
  // Stores the fields into the entry being edited; false, with the reason in
  // the dialog and nothing stored, when a field holds a character the code
  // page cannot spell.
  bool StoreEntry();

  zeb::TdmData* data_ = nullptr;
  QLineEdit* dxContext_;
  QDateEdit* dxDate_;
  QLineEdit* dxSource_;
  QLineEdit* dxTarget_;
  QCheckBox* dxSC_;
  QCheckBox* dxActive_;
  QLineEdit* dxComments_;
  QLabel* lbRefusal_;
  QPushButton* btnSave_;
  QPushButton* btnCancel_;
};
