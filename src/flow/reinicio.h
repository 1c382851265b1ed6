// Notices a controller that restarted under the program (a key switch turned, a brown-out):
// the bench stops its fan and forgets what it was told, while the link never drops.
#pragma once

#include <QElapsedTimer>
#include <QObject>

class cControlePressao;
class cMedicao;

class cVigiaReinicio : public QObject
{
    Q_OBJECT
public:
    cVigiaReinicio(const cMedicao& medicao, const cControlePressao& controle, QObject* pai = nullptr);

    // A fan on for this long may still be starting; a stopped one must stay stopped this long.
    static constexpr int PartidaMs = 2000;
    static constexpr int ParadaMs = 1000;

    // One fresh block was decoded.
    void BlocoNovo();
    // A bench (re)identified: nothing learned of the last one holds.
    void Esquece();

signals:
    // The fan the program runs is not running in the bench any more.
    void bancoReiniciou();

private:
    const cMedicao& m_medicao;
    const cControlePressao& m_controle;
    bool m_ligado = false;
    QElapsedTimer m_ligadoDesde;
    // Air was seen passing since the fan went on.
    bool m_viuAr = false;
    bool m_parado = false;
    int m_blocosParado = 0;
    QElapsedTimer m_paradoDesde;
};
