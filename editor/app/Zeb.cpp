// Zeb, the dictionary editor: its windows over the dictionary model.
#include <QApplication>

#include "zbMain.h"
#include "zbVersion.h"

int main(int argc, char* argv[]) {
  QApplication app(argc, argv);
  QApplication::setApplicationName(zeb::kSettingsApplication);
  QApplication::setOrganizationName(zeb::kSettingsOrganization);
  QApplication::setApplicationDisplayName(zeb::kApplicationTitle);
  QApplication::setApplicationVersion(zeb::kZebVersion.FileVersion);
  TfrmMain frmMain;
  frmMain.show();
  return app.exec();
}
