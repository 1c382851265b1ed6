// The state text of the main window (lblFlagTeste) and the test state it follows.
#pragma once

#include "base/funcoes.h"

#include <QObject>
#include <QString>

class cFlagTeste : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;

    QString TextoFlagTeste = QStringLiteral("Aguardando Banco");
    quint32 FundoFlagTeste = CorFundoAguardandoBanco;
    void DefineFlagTeste(const QString& texto, quint32 fundo);

    // A passing remark shown after the state words for a minute (a test of the last session
    // that is no longer on disk); empty clears it.
    QString Observacao;
    void DefineObservacao(const QString& texto);

    bool TesteEmAndamento = false;
    // Number of samples of a capture in progress (0 when none).
    int AmostrasCaptura = 0;
    // A calibration in progress takes the tick's last step instead of the overflow check.
    int ContadorCalibracao = 0;

signals:
    void flagTesteMudou();

private:
    int m_geracaoObservacao = 0;
};
