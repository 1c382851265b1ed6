#include <QtTest>
class Tstrecords : public QObject { Q_OBJECT private slots: void vazio() {} };
QTEST_GUILESS_MAIN(Tstrecords)
#include "tst_records.moc"
