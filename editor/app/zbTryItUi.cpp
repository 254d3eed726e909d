/*
 * Builds the test bench's named widgets, and keeps each editable box's list with the latest parsed
 * text first and every text only once.
 */
#include "zbTryItUi.h"

namespace zbtryit {

QComboBox* RecentBox(const char* name, const QString& hint, std::function<void()> enter) {
  auto* box = Named(new QComboBox, name);
  box->setEditable(true);
  box->setInsertPolicy(QComboBox::NoInsert);
  box->setToolTip(hint);
  box->setMinimumContentsLength(20);
  box->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
  box->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  // Enter in the box's own line edit runs enter; an empty function connects nothing.
  if (enter) QObject::connect(box->lineEdit(), &QLineEdit::returnPressed, box, std::move(enter));
  return box;
}

void AddRecent(QComboBox* box) {
  const QString text = box->currentText();
  if (text.isEmpty()) return;
  // Silences the box while items move, so no change of current text is reported.
  const QSignalBlocker blocker(box);
  const int old = box->findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive);
  // A text already first stays put; one found at index 3 is removed there and put back at 0.
  if (old == 0) return;
  if (old > 0) box->removeItem(old);
  box->insertItem(0, text);
  box->setCurrentIndex(0);
}

QCheckBox* CheckBox(const char* name, const QString& caption, bool on, const QString& hint) {
  auto* box = Named(new QCheckBox(caption), name);
  box->setChecked(on);
  box->setToolTip(hint);
  return box;
}

QLineEdit* ResultBox(QFormLayout* form, const QString& caption, const char* name) {
  auto* edit = Named(new QLineEdit, name);
  edit->setReadOnly(true);
  form->addRow(caption, edit);
  return edit;
}

}  // namespace zbtryit
