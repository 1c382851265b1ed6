// What the state line says besides its state word: what the program waits for and why, and
// what the operator does next. The state word (cFlagTeste::TextoFlagTeste) stays bare because
// code compares it; the line shown is "<word> — <guidance>".
#pragma once

#include <QObject>
#include <functional>
#include <QString>

class cConexao;
class cControlePressao;
class cEnlace;
class cFlagTeste;
class cMedicao;
class cRegistrosTeste;
class cSequenciaTeste;
struct cConfig;

// Neutral background of "Iniciando": the normal start-up is no alarm.
inline constexpr quint32 CorFundoIniciando = 0x00E0E0E0;

class cGuiaEstado : public QObject
{
    Q_OBJECT
public:
    cGuiaEstado(const cFlagTeste& flag, const cSequenciaTeste& sequencia, const cControlePressao& controle,
                const cMedicao& medicao, const cEnlace& enlace, const cConexao& conexao, const cRegistrosTeste& registros,
                const cConfig& config, QObject* pai = nullptr);

    // The guidance alone (empty when there is nothing to add to the word).
    QString Guia() const { return m_guia; }
    // The whole line: the state word, then the guidance.
    QString TextoEstado() const;
    static QString Compoe(const QString& palavra, const QString& guia);

    // Recomputes the guidance from the components' state; emits guiaMudou when the line changed.
    void Atualiza();
    // The end of a test: the file it went to is named until the next step begins.
    void TesteTerminado(bool salvo);
    // A stored test given on the command line is browsed: the port stays closed on purpose.
    bool ModoNavegacao = false;
    // What hands-free waits for, at length (set by the owner): the state line and the banner
    // say the same thing.
    std::function<QString()> OrientacaoMaosLivres;
    // The state word as shown: a test armed or under way is never "Aguardando Novo Teste".
    QString Palavra() const;
    // The calibration's target, live flow and progress (set by the owner).
    std::function<QString()> ProgressoCalibracao;

signals:
    void guiaMudou();

private:
    QString Calcula();
    QString GuiaAguardandoBanco() const;
    QString GuiaSemTeste() const;
    QString GuiaAguarde() const;
    QString GuiaCaptura() const;
    QString TextoPonto(int ponto) const;

    const cFlagTeste& m_flag;
    const cSequenciaTeste& m_sequencia;
    const cControlePressao& m_controle;
    const cMedicao& m_medicao;
    const cEnlace& m_enlace;
    const cConexao& m_conexao;
    const cRegistrosTeste& m_registros;
    const cConfig& m_config;
    QString m_guia;
    QString m_palavra;
    // The file the last test went to, or the failure to write it; shown while idle.
    QString m_fimTeste;
};
