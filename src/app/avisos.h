// How the non-widget core shows messages: the main window plugs in real windows, tests and
// headless runs plug in a recorder.
#pragma once

#include <QString>
#include <QStringList>

class cAvisos
{
public:
    virtual ~cAvisos() = default;
    // Timed notice with a counting-down OK button; returns when the time is up or OK was clicked.
    virtual void MostraAviso(const QString& texto, double tempo) = 0;
    // Notice without a button; returns at once and stays until FechaAviso.
    virtual void MostraTexto(const QString& texto) = 0;
    // Replaces the text of the notice on screen (the port scan's spinner).
    virtual void AtualizaTexto(const QString& texto) = 0;
    virtual void FechaAviso() = 0;
    // Standard message box captioned with the program name; waits for OK.
    virtual void Mensagem(const QString& texto) = 0;
    // Yes/No box; true for Yes.
    virtual bool Pergunta(const QString& texto) = 0;
};

// Records every message and answers questions with a preset reply; used without a screen.
class cAvisosRegistrados : public cAvisos
{
public:
    void MostraAviso(const QString& texto, double) override { avisos << texto; }
    void MostraTexto(const QString& texto) override { textos << texto; }
    void AtualizaTexto(const QString& texto) override { ultimoTexto = texto; }
    void FechaAviso() override { ++fechamentos; }
    void Mensagem(const QString& texto) override { mensagens << texto; }
    bool Pergunta(const QString& texto) override
    {
        perguntas << texto;
        return resposta;
    }
    void Limpa()
    {
        avisos.clear();
        textos.clear();
        mensagens.clear();
        perguntas.clear();
        fechamentos = 0;
    }

    QStringList avisos, textos, mensagens, perguntas;
    QString ultimoTexto;
    int fechamentos = 0;
    bool resposta = false;
};
