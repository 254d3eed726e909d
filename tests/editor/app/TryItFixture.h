// Helpers for the test bench's tests: the bench's components by name, a
// settings store of the test's own, error boxes, and dBase tables written with
// shapelib.
#pragma once

#include <shapefil.h>

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QMessageBox>
#include <QSettings>
#include <QStandardPaths>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTest>
#include <string>
#include <vector>

#include "DictFixture.h"
#include "zbTryIt.h"

namespace tryit {

// The component named name; fails the test when there is none.
template <class T>
T* Get(const QObject& form, const char* name) {
  T* found = form.findChild<T*>(QString::fromLatin1(name));
  if (!found) qFatal("no component %s", name);
  return found;
}

inline QString Text(const QObject& form, const char* box) {
  return Get<QLineEdit>(form, box)->text();
}

inline QString Status(const QObject& form, const char* bar = "MsgBar") {
  return Get<QStatusBar>(form, bar)->currentMessage();
}

inline void Click(const QObject& form, const char* button) {
  Get<QAbstractButton>(form, button)->click();
}

// Types text into an editable box and presses Enter.
inline void Enter(const QObject& form, const char* box, const QString& text) {
  QComboBox* combo = Get<QComboBox>(form, box);
  combo->setEditText(text);
  QTest::keyClick(combo->lineEdit(), Qt::Key_Return);
}

inline void SetText(const QObject& form, const char* box, const QString& text) {
  Get<QComboBox>(form, box)->setEditText(text);
}

// The texts of the error boxes shown so far; closes them.
inline QStringList TakeErrors(const QObject& form) {
  QStringList texts;
  for (QMessageBox* box : form.findChildren<QMessageBox*>()) {
    texts << box->text();
    box->setParent(nullptr);
    delete box;
  }
  return texts;
}

// Settings in a folder of the test's own, so that no run sees another's.
class IsolatedSettings {
 public:
  IsolatedSettings() {
    QStandardPaths::setTestModeEnabled(true);
    QSettings::setDefaultFormat(QSettings::IniFormat);
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, dir_.path());
    QCoreApplication::setOrganizationName("LexorinTest");
    QCoreApplication::setApplicationName("TryItTest");
  }
  void Clear() { QSettings().clear(); }

 private:
  QTemporaryDir dir_;
};

// A dBase table with text fields of 40 characters; rows hold one text per field.
inline std::string WriteTable(const lxtest::TempDir& dir, const std::string& name,
                              const std::vector<std::string>& fields,
                              const std::vector<std::vector<std::string>>& rows) {
  const std::string path = dir.File(name);
  DBFHandle dbf = DBFCreate(path.c_str());
  if (!dbf) qFatal("cannot create %s", path.c_str());
  for (const std::string& field : fields) DBFAddField(dbf, field.c_str(), FTString, 40, 0);
  for (int r = 0; r < static_cast<int>(rows.size()); ++r)
    for (int f = 0; f < static_cast<int>(fields.size()); ++f)
      DBFWriteStringAttribute(
          dbf, r, f, rows[static_cast<std::size_t>(r)][static_cast<std::size_t>(f)].c_str());
  DBFClose(dbf);
  return path;
}

}  // namespace tryit
