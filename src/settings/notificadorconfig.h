// Tells the owner that a setting kept in Config.ini changed (a settings screen saved, the next
// test was prepared), so the file is written at once instead of only at a clean exit.
#pragma once

#include <QObject>

class cNotificadorConfig : public QObject
{
    Q_OBJECT
public:
    static cNotificadorConfig& instancia();

    void AnunciaMudanca() { emit configuracaoMudou(); }

signals:
    void configuracaoMudou();
};
