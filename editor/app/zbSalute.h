// TfrmSalute: the salutation options the test bench copies onto its name
// parser before each parse. The dialog has no OK or Cancel: what its controls
// hold are the settings, kept until the program ends and never stored.
//
// Keys: the dialog sees every key before its controls. Escape twice in a row
// closes it, once does not; the count of Escapes lives as long as the program
// (closing and reopening the dialog keeps it), and any other key resets it.
#pragma once

#include <QDialog>
#include <QString>

class QButtonGroup;
class QKeyEvent;
class QLineEdit;

class TfrmSalute : public QDialog {
  Q_OBJECT

 public:
  explicit TfrmSalute(QWidget* parent = nullptr);
  ~TfrmSalute() override;

  // The program's dialog (the first one created and still alive), or nullptr.
  static TfrmSalute* Instance();

  // 0-based positions of the choices: the salutation types "stPrefixLast",
  // "stFirst", "stFullname", "stText"; the error options "seFullname", "seText".
  int PrimaryType() const;
  int SecondaryType() const;
  int ErrorOption() const;
  QString SalutationText() const;  // eText, used by stText
  QString Prefix() const;          // ePref
  QString Suffix() const;          // eSuf, at most one character

  // Escapes pressed in a row so far, shared by every dialog of the program.
  static int EscapeCount();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  // True when the key is swallowed (the dialog then closes).
  bool FormKeyDown(QKeyEvent* event);
  void WatchKeysOf(QObject* object);

  QButtonGroup* prime_;
  QButtonGroup* sec_;
  QButtonGroup* salErr_;
  QLineEdit* eText_;
  QLineEdit* ePref_;
  QLineEdit* eSuf_;
};
