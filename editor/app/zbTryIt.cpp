#include "zbTryIt.h"

TfrmTryIt::TfrmTryIt(QWidget* parent) : QMainWindow(parent) {
  setObjectName("frmTryIt");
}

TfrmTryIt::~TfrmTryIt() = default;

void TfrmTryIt::showEvent(QShowEvent* event) {
  QMainWindow::showEvent(event);
  emit VisibilityChanged(true);
}

void TfrmTryIt::hideEvent(QHideEvent* event) {
  QMainWindow::hideEvent(event);
  emit VisibilityChanged(false);
}
