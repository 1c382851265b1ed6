#include <QtTest>
class TstLink : public QObject { Q_OBJECT private slots: void vazio() {} };
QTEST_GUILESS_MAIN(TstLink)
#include "tst_link.moc"
