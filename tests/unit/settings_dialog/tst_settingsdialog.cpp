#include <QTest>
class TestSettingsDialog : public QObject { Q_OBJECT };
QTEST_MAIN(TestSettingsDialog)
#include "tst_settingsdialog.moc"
