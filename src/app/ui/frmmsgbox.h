// The program's own notice window: closes by itself and keeps events running while it waits.
#pragma once

#include "base/avisos.h"

#include <QDialog>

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
    void MostraTexto(const QString& texto) override;
    void AtualizaTexto(const QString& texto) override;
    void FechaAviso() override;
    void MostraAvisoPermanente(const QString& texto) override;
    void FechaAvisoPermanente() override;
    void Mensagem(const QString& texto) override;
    bool Pergunta(const QString& texto) override;
    bool PerguntaPadraoNao(const QString& texto) override;
    QString DialogoArquivo(const QString& extensao, ModoDialogo modo, const QString& pasta) override;
    int Escolha(const QString& texto, const QStringList& opcoes) override;
    frmMsgbox* Janela();

    // Height correction of the window caption, in twips.
    int AjusteTitulo = 0;

private:
    bool JanelaModalAberta() const;
    void ModoDireto(const QString& texto);

    QWidget* m_dono;
    frmMsgbox* m_janela = nullptr;
    // Its own window: other notices come and go while it stays.
    frmMsgbox* m_permanente = nullptr;
};
