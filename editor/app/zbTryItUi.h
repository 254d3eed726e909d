// Small builders shared by the test bench's pages: named components, boxes
// that remember the texts parsed before, read-only result boxes.
#pragma once

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QString>
#include <functional>

namespace zbtryit {

template <class W>
W* Named(W* widget, const char* name) {
  widget->setObjectName(QString::fromLatin1(name));
  return widget;
}

// An editable box whose drop-down list holds the texts parsed before; Enter
// runs enter.
QComboBox* RecentBox(const char* name, const QString& hint, std::function<void()> enter);
// Puts the box's text at the top of its list, once.
void AddRecent(QComboBox* box);
// A check box for a parser setting, on or off at first, with its hint.
QCheckBox* CheckBox(const char* name, const QString& caption, bool on, const QString& hint);
// A read-only result box, added to form under caption.
QLineEdit* ResultBox(QFormLayout* form, const QString& caption, const char* name);

}  // namespace zbtryit
