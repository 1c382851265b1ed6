// The program's own notice window: counts down and closes by itself; the program goes on
// while it is shown.
#pragma once

#include "base/avisos.h"

#include <QDialog>
#include <QElapsedTimer>
#include <QTimer>
#include <deque>
#include <utility>

class QLabel;
class QPushButton;

class frmMsgbox : public QDialog
{
    Q_OBJECT
public:
    explicit frmMsgbox(QWidget* dono = nullptr);

    QLabel* MsgTexto;
    QPushButton* OKButton;
    bool Clicado = false;

    // Places label and button and sizes the window (twips rules at 15 twips per pixel).
    void Dispoe(const QString& texto, bool comBotao);
};

// Shows notices through frmMsgbox, falling back to the standard box while a modal window is open.
class cAvisosJanela : public cAvisos
{
public:
    explicit cAvisosJanela(QWidget* dono) : m_dono(dono) {}
    ~cAvisosJanela() override;
    void MostraAviso(const QString& texto, double tempo) override;
    void Notifica(const QString& texto) override;
    bool AvisoNaTela() const override;
    void PerguntaSemEsperar(const QString& texto, bool padraoNao, QObject* contexto,
                            std::function<void(bool)> resposta) override;
    void MostraTexto(const QString& texto) override;
    void AtualizaTexto(const QString& texto) override;
    void FechaAviso() override;
    void MostraAvisoPermanente(const QString& texto) override;
    void FechaAvisoPermanente() override;
    void Mensagem(const QString& texto) override;
    bool Pergunta(const QString& texto) override;
    bool PerguntaPadraoNao(const QString& texto) override;
    QString DialogoArquivo(const QString& extensao, ModoDialogo modo, const QString& pasta) override;
    // Several test files at once, in a dialog large enough to read, with the header of the file
    // under the cursor shown beside the list.
    QStringList DialogoArquivos(const QString& extensao, const QString& pasta) override;
    int Escolha(const QString& texto, const QStringList& opcoes) override;
    frmMsgbox* Janela();

    // Height correction of the window caption, in twips.
    int AjusteTitulo = 0;

private:
    bool JanelaModalAberta() const;
    void ModoDireto(const QString& texto);
    // The next timed notice in line, if the window is free.
    void MostraProximo();
    void ContaRegressiva();
    void TerminaAviso();

    QWidget* m_dono;
    frmMsgbox* m_janela = nullptr;
    // The short notice at the foot of the main window, and its time.
    class QLabel* m_notificacao = nullptr;
    QTimer m_fimNotificacao;
    // Timed notices waiting for the window, with their times in seconds.
    std::deque<std::pair<QString, double>> m_fila;
    // The timed notice on screen: its countdown and when it ends.
    bool m_contando = false;
    QString m_textoAtual;
    qint64 m_limiteMs = 0;
    int m_ultimoSegundo = -1;
    QElapsedTimer m_relogio;
    QTimer m_contagem;
    bool m_contagemLigada = false;
    // A notice without a button (the port scan) holds the window until FechaAviso.
    bool m_textoFixo = false;
    // Its own window: other notices come and go while it stays.
    frmMsgbox* m_permanente = nullptr;
};
