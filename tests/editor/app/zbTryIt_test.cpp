#include <QSignalSpy>
#include <QTest>

#include "zbTryIt.h"

class TryItTest : public QObject {
  Q_OBJECT

 private slots:
  void HidingIsReportedToTheMainWindow() {
    TfrmTryIt form;
    QSignalSpy spy(&form, &TfrmTryIt::VisibilityChanged);
    form.show();
    form.close();
    QCOMPARE(spy.count(), 2);
    QCOMPARE(spy.at(0).at(0).toBool(), true);
    QCOMPARE(spy.at(1).at(0).toBool(), false);
  }
};

QTEST_MAIN(TryItTest)
#include "zbTryIt_test.moc"
