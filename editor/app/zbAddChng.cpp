/*
 * Builds the fixed-size modal dialog that edits one pending dictionary entry, and moves that entry
 * between its controls and the model's buffer. Execute binds the dialog to a TdmData only while
 * exec() runs. ShowEntry fills the controls from Buffer(), and StoreEntry copies them back once
 * every text has passed the code-page check. Save stores and posts, and Cancel drops the edit. Any
 * other way the dialog ends passes through done(), which cancels an edit that is still pending, so
 * the model is back in Browse once the dialog has gone.
 */
#include "zbAddChng.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "zbData.h"
#include "zbText.h"

namespace {

// Uses the hint as both tooltip and status tip, and returns the same pointer so that creating and
// setting up a control fit in one expression.
template <typename W>
W* Control(W* widget, const char* name, const QString& hint) {
  widget->setObjectName(name);
  widget->setToolTip(hint);
  widget->setStatusTip(hint);
  return widget;
}

QLineEdit* TextField(QWidget* parent, const char* name, const QString& hint) {
  auto* edit = Control(new QLineEdit(parent), name, hint);
  edit->setMaxLength(40);  // the table keeps 40 characters
  return edit;
}

}  // namespace

// With CustomizeWindowHint only the listed hints apply, so the title bar gets a title but no close
// button.
TfrmAddChng::TfrmAddChng(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::MSWindowsFixedSizeDialogHint) {
  setObjectName("frmAddChng");
  setWindowTitle("Add/Modify Entry");
  setModal(true);

  auto* group = new QGroupBox("Entry Details", this);
  group->setObjectName("gbEntryDetails");
  // Context and date only show the entry's identity and stamp; StoreEntry never copies them back.
  dxContext_ = Control(new QLineEdit(group), "dxContext", "Context ID");
  dxContext_->setReadOnly(true);
  dxContext_->setMaximumWidth(80);
  dxDate_ = Control(new QDateEdit(group), "dxDate", "Date of last update");
  dxDate_->setReadOnly(true);
  dxDate_->setButtonSymbols(QAbstractSpinBox::NoButtons);
  dxDate_->setMaximumWidth(120);
  dxSource_ = TextField(group, "dxSource", "Source text");
  dxTarget_ = TextField(group, "dxTarget", "Target text");
  dxSC_ = Control(new QCheckBox("Special Case", group), "dxSC", "Indicate an exception");
  dxActive_ =
      Control(new QCheckBox("Active Entry", group), "dxActive", "Activate or de-activate entry");
  dxComments_ = TextField(group, "dxComments", "Comments for entry");

  auto* form = new QFormLayout(group);
  form->addRow("Context:", dxContext_);
  form->addRow("Date Last Updated:", dxDate_);
  form->addRow("Source:", dxSource_);
  form->addRow("Target:", dxTarget_);
  form->addRow(QString(), dxSC_);
  form->addRow(QString(), dxActive_);
  form->addRow("Comments:", dxComments_);
  // Hidden until StoreEntry refuses a field, and hidden again by the next store that succeeds.
  lbRefusal_ = new QLabel(group);
  lbRefusal_->setObjectName("lbRefusal");
  lbRefusal_->setWordWrap(true);
  lbRefusal_->hide();
  form->addRow(lbRefusal_);

  btnSave_ = new QPushButton("Save", this);
  btnSave_->setObjectName("btnSave");
  btnCancel_ = new QPushButton("Cancel", this);
  btnCancel_->setObjectName("LMDDBSpeedButton2");
  // Enter in a field must not store the entry behind the user's back.
  btnSave_->setAutoDefault(false);
  btnCancel_->setAutoDefault(false);
  connect(btnSave_, &QPushButton::clicked, this, &TfrmAddChng::btnSaveClick);
  connect(btnCancel_, &QPushButton::clicked, this, &TfrmAddChng::LMDDBSpeedButton2Click);

  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(btnSave_);
  buttons->addWidget(btnCancel_);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(group);
  layout->addStretch();
  layout->addLayout(buttons);

  // The size is fixed, so the wrapped refusal text has to fit in the space the layout leaves.
  setFixedSize(437, 361);
}

TfrmAddChng::~TfrmAddChng() = default;

void TfrmAddChng::SetSpecCaseCaption(const QString& caption) {
  dxSC_->setText(caption);
}

// data_ is set only while exec() runs; every handler tests it for null, so a call outside Execute
// changes nothing in the model.
void TfrmAddChng::Execute(zeb::TdmData& data) {
  data_ = &data;
  ShowEntry();
  exec();
  data_ = nullptr;
}

void TfrmAddChng::ShowEntry() {
  // Browse means no insert or edit is pending; then both buttons are disabled and the controls
  // keep whatever they showed last.
  const bool editing = data_ && data_->State() != zeb::TdmState::Browse;
  btnSave_->setEnabled(editing);
  btnCancel_->setEnabled(editing);
  if (!editing) return;
  const zeb::TdmEntry& e = data_->Buffer();
  dxContext_->setText(QString::number(e.ContextId));
  // Date_Upd holds a day count, which is turned into a date for the editor.
  dxDate_->setDate(zeb::DateOfDayCount(e.Date_Upd));
  dxSource_->setText(zeb::FromAnsi(e.Source.view()));
  dxTarget_->setText(zeb::FromAnsi(e.Target.view()));
  dxSC_->setChecked(e.Spec_Case);
  dxActive_->setChecked(e.Active);
  dxComments_->setText(zeb::FromAnsi(e.Comments.view()));
}

void TfrmAddChng::CommitEdits() {
  if (data_ && data_->State() != zeb::TdmState::Browse) StoreEntry();
}

bool TfrmAddChng::StoreEntry() {
  // Source, Target and Comments are checked in that order. The first one holding a character
  // outside the code page gets the message and the focus, and nothing at all is written, so the
  // buffer is never half updated.
  for (QLineEdit* field : {dxSource_, dxTarget_, dxComments_}) {
    const QString c = zeb::Unspellable(field->text());
    // An empty result means every character of the field has a spelling.
    if (c.isEmpty()) continue;
    lbRefusal_->setText(QString("\"%1\" has no spelling in the dictionary's code page; write it "
                                "with the letters it has")
                            .arg(c));
    lbRefusal_->show();
    field->setFocus();
    return false;
  }
  lbRefusal_->hide();
  zeb::TdmEntry& e = data_->Buffer();
  e.Source = zeb::ToAnsi(dxSource_->text());
  e.Target = zeb::ToAnsi(dxTarget_->text());
  e.Spec_Case = dxSC_->isChecked();
  e.Active = dxActive_->isChecked();
  e.Comments = zeb::ToAnsi(dxComments_->text());
  return true;
}

void TfrmAddChng::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  FormShow();
}

void TfrmAddChng::FormShow() {
  // The Source field gets the focus only when a dictionary is open.
  if (data_ && data_->IsOpen()) dxSource_->setFocus();
}

void TfrmAddChng::btnSaveClick() {
  // If the edit was already settled elsewhere, Save simply closes the dialog.
  if (data_ && data_->State() != zeb::TdmState::Browse) {
    if (!StoreEntry()) return;  // the dialog stays open with the reason
    data_->Post();
  }
  accept();
}

void TfrmAddChng::LMDDBSpeedButton2Click() {
  // Cancelling here first means done() then finds Browse and has nothing left to drop.
  if (data_ && data_->State() != zeb::TdmState::Browse) data_->Cancel();
  reject();
}

// The dialog closes only through its buttons.
void TfrmAddChng::keyPressEvent(QKeyEvent* event) {
  // Escape is consumed instead of reaching QDialog, whose handler would reject the dialog.
  if (event->key() == Qt::Key_Escape) {
    event->accept();
    return;
  }
  QDialog::keyPressEvent(event);
}

// However the dialog ends, the edit must not stay pending behind it: a later
// save would silently miss it, or a later command post it unseen.
void TfrmAddChng::done(int result) {
  // After Save has posted, or Cancel or the main window has settled the edit, the state is already
  // Browse and this does nothing.
  if (data_ && data_->State() != zeb::TdmState::Browse) data_->Cancel();
  QDialog::done(result);
}
