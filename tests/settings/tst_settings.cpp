#include <QtTest>
class Tstsettings : public QObject { Q_OBJECT private slots: void vazio() {} };
QTEST_GUILESS_MAIN(Tstsettings)
#include "tst_settings.moc"
