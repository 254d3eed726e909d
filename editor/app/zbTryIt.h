// TfrmTryIt: the test bench. It builds five parsers of its own over a
// dictionary of its own choice and runs them over typed lines or dBase tables.
//
// The window is not modal and closing it only hides it; the main window
// follows its visibility through VisibilityChanged to enable its commands.
#pragma once

#include <QMainWindow>

class TfrmTryIt : public QMainWindow {
  Q_OBJECT

 public:
  explicit TfrmTryIt(QWidget* parent = nullptr);
  ~TfrmTryIt() override;

 signals:
  void VisibilityChanged(bool visible);

 protected:
  void showEvent(QShowEvent* event) override;
  void hideEvent(QHideEvent* event) override;
};
