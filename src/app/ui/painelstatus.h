// The main window's status region: the two link labels, the state text and the intake/exhaust
// buttons of the next test.
#pragma once

#include <QObject>
#include <QString>
#include <array>

class QLabel;
class QToolButton;
class QWidget;
class cSistema;

class cPainelStatus : public QObject
{
    Q_OBJECT
public:
    cPainelStatus(cSistema& sistema, QWidget* centro);

    std::array<QLabel*, 2> lblFlag{};
    QLabel* lblFlagTeste = nullptr;
    std::array<QToolButton*, 2> tbtnAdEx{};

    void AtualizaRotulosConexao();
    void AtualizaFlagTeste();
    void AtualizaBotoesAdEx();

protected:
    bool eventFilter(QObject* alvo, QEvent* e) override;

private:
    cSistema& m_sistema;
    QString m_tipoMostrado;
};
