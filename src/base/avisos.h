// How the non-widget core shows messages, asks questions and picks files: the main window plugs
// in real windows, tests and headless runs plug in a recorder.
#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QTimer>

#include <functional>

// Modes of the open/save dialog.
enum class ModoDialogo { Salvar = 0, Abrir = 1, AbrirSemValidar = 2 };

class cAvisos
{
public:
    virtual ~cAvisos() = default;
    // Timed notice with a counting-down OK button; returns at once. It closes by itself when its
    // time is up or on OK; notices given meanwhile follow it, each for its own time.
    virtual void MostraAviso(const QString& texto, double tempo) = 0;
    // A timed notice is on screen or waiting for its turn.
    virtual bool AvisoNaTela() const { return false; }
    // A short notice that covers nothing and needs no answer (a test saved); it goes by itself.
    virtual void Notifica(const QString& texto) { MostraAviso(texto, 4); }
    // Notice without a button; returns at once and stays until FechaAviso.
    virtual void MostraTexto(const QString& texto) = 0;
    // Replaces the text of the notice on screen (the port scan's spinner).
    virtual void AtualizaTexto(const QString& texto) = 0;
    virtual void FechaAviso() = 0;
    // Notice with an OK button that stays, without blocking, until OK or FechaAvisoPermanente
    // (a condition that lasts, such as an unplugged adapter).
    virtual void MostraAvisoPermanente(const QString& texto) = 0;
    virtual void FechaAvisoPermanente() = 0;
    // Standard message box captioned with the program name; waits for OK.
    virtual void Mensagem(const QString& texto) = 0;
    // Yes/No box; true for Yes.
    virtual bool Pergunta(const QString& texto) = 0;
    // Yes/No box whose default button (Enter) is No.
    virtual bool PerguntaPadraoNao(const QString& texto) { return Pergunta(texto); }
    // Yes/No asked from inside the program's own flow: the call returns at once and the answer
    // (true for Yes) reaches resposta later, while contexto lives. The caller's flow, the live
    // tick and the bench go on meanwhile.
    virtual void PerguntaSemEsperar(const QString& texto, bool padraoNao, QObject* contexto,
                                    std::function<void(bool)> resposta)
    {
        QTimer::singleShot(0, contexto, [this, texto, padraoNao, resposta = std::move(resposta)] {
            const bool sim = padraoNao ? PerguntaPadraoNao(texto) : Pergunta(texto);
            if (resposta) resposta(sim);
        });
    }
    // File dialog for files ending in extensao (no dot), opened at pasta; the chosen path, or
    // empty when cancelled.
    virtual QString DialogoArquivo(const QString& extensao, ModoDialogo modo, const QString& pasta) = 0;
    // File dialog that opens one or more existing files at once; empty when cancelled.
    virtual QStringList DialogoArquivos(const QString& extensao, const QString& pasta)
    {
        const QString um = DialogoArquivo(extensao, ModoDialogo::Abrir, pasta);
        return um.isEmpty() ? QStringList() : QStringList{um};
    }
    // Asks to pick one of opcoes; its index, or -1 when cancelled.
    virtual int Escolha(const QString& texto, const QStringList& opcoes)
    {
        Q_UNUSED(texto);
        Q_UNUSED(opcoes);
        return -1;
    }
};

// Passes everything on to a target that can be replaced while the program runs (the
// components keep one reference for their whole life).
class cAvisosEncaminhados : public cAvisos
{
public:
    explicit cAvisosEncaminhados(cAvisos* destino = nullptr) : m_destino(destino) {}
    void DefineDestino(cAvisos* destino) { m_destino = destino; }
    cAvisos* Destino() const { return m_destino; }
    // True while a notice, message, question or file dialog is on screen (a timed notice, or a
    // call below that returns only when it closes).
    bool AvisoAberto() const { return m_abertos > 0 || m_perguntasAbertas > 0 || (m_destino && m_destino->AvisoNaTela()); }
    bool AvisoNaTela() const override { return m_destino && m_destino->AvisoNaTela(); }

    void MostraAviso(const QString& texto, double tempo) override
    {
        if (m_destino) m_destino->MostraAviso(texto, tempo);
    }
    void Notifica(const QString& texto) override { if (m_destino) m_destino->Notifica(texto); }
    void MostraTexto(const QString& texto) override { if (m_destino) m_destino->MostraTexto(texto); }
    void AtualizaTexto(const QString& texto) override { if (m_destino) m_destino->AtualizaTexto(texto); }
    void FechaAviso() override { if (m_destino) m_destino->FechaAviso(); }
    void MostraAvisoPermanente(const QString& texto) override { if (m_destino) m_destino->MostraAvisoPermanente(texto); }
    void FechaAvisoPermanente() override { if (m_destino) m_destino->FechaAvisoPermanente(); }
    void Mensagem(const QString& texto) override
    {
        Aberto a(m_abertos);
        if (m_destino) m_destino->Mensagem(texto);
    }
    bool Pergunta(const QString& texto) override
    {
        Aberto a(m_abertos);
        return m_destino && m_destino->Pergunta(texto);
    }
    bool PerguntaPadraoNao(const QString& texto) override
    {
        Aberto a(m_abertos);
        return m_destino && m_destino->PerguntaPadraoNao(texto);
    }
    void PerguntaSemEsperar(const QString& texto, bool padraoNao, QObject* contexto,
                            std::function<void(bool)> resposta) override
    {
        if (!m_destino) {
            QTimer::singleShot(0, contexto, [resposta = std::move(resposta)] {
                if (resposta) resposta(false);
            });
            return;
        }
        ++m_perguntasAbertas;
        m_destino->PerguntaSemEsperar(texto, padraoNao, contexto, [this, resposta = std::move(resposta)](bool sim) {
            --m_perguntasAbertas;
            if (resposta) resposta(sim);
        });
    }
    QString DialogoArquivo(const QString& extensao, ModoDialogo modo, const QString& pasta) override
    {
        Aberto a(m_abertos);
        return m_destino ? m_destino->DialogoArquivo(extensao, modo, pasta) : QString();
    }
    QStringList DialogoArquivos(const QString& extensao, const QString& pasta) override
    {
        Aberto a(m_abertos);
        return m_destino ? m_destino->DialogoArquivos(extensao, pasta) : QStringList();
    }
    int Escolha(const QString& texto, const QStringList& opcoes) override
    {
        Aberto a(m_abertos);
        return m_destino ? m_destino->Escolha(texto, opcoes) : -1;
    }

private:
    // Counts a waiting call for as long as it lasts.
    struct Aberto {
        int& n;
        explicit Aberto(int& c) : n(c) { ++n; }
        ~Aberto() { --n; }
    };
    cAvisos* m_destino;
    int m_abertos = 0;
    int m_perguntasAbertas = 0;
};

// Records every message and answers questions with a preset reply; used without a screen.
class cAvisosRegistrados : public cAvisos
{
public:
    void MostraAviso(const QString& texto, double) override { avisos << texto; }
    void Notifica(const QString& texto) override { notificacoes << texto; }
    void MostraTexto(const QString& texto) override { textos << texto; }
    void AtualizaTexto(const QString& texto) override { ultimoTexto = texto; }
    void FechaAviso() override { ++fechamentos; }
    void MostraAvisoPermanente(const QString& texto) override
    {
        permanentes << texto;
        permanenteAberto = true;
    }
    void FechaAvisoPermanente() override { permanenteAberto = false; }
    void Mensagem(const QString& texto) override { mensagens << texto; }
    bool Pergunta(const QString& texto) override
    {
        perguntas << texto;
        return resposta;
    }
    // Answered from the event loop, as a window would be.
    void PerguntaSemEsperar(const QString& texto, bool padraoNao, QObject* contexto,
                            std::function<void(bool)> r) override
    {
        Q_UNUSED(padraoNao);
        perguntas << texto;
        const bool sim = resposta;
        QTimer::singleShot(0, contexto, [sim, r = std::move(r)] {
            if (r) r(sim);
        });
    }
    QString DialogoArquivo(const QString& extensao, ModoDialogo modo, const QString& pasta) override
    {
        dialogos << extensao;
        return respostaDialogo ? respostaDialogo(extensao, modo, pasta) : QString();
    }
    QStringList DialogoArquivos(const QString& extensao, const QString& pasta) override
    {
        if (!respostaDialogoVarios) return cAvisos::DialogoArquivos(extensao, pasta);
        dialogos << extensao;
        return respostaDialogoVarios(extensao, pasta);
    }
    int Escolha(const QString& texto, const QStringList& opcoes) override
    {
        escolhas << texto;
        opcoesEscolha = opcoes;
        return respostaEscolha;
    }
    void Limpa()
    {
        escolhas.clear();
        avisos.clear();
        notificacoes.clear();
        textos.clear();
        mensagens.clear();
        perguntas.clear();
        dialogos.clear();
        permanentes.clear();
        permanenteAberto = false;
        fechamentos = 0;
    }

    QStringList avisos, textos, mensagens, perguntas;
    QStringList notificacoes;
    QStringList permanentes;
    bool permanenteAberto = false;
    // Extensions the file dialog was opened for.
    QStringList dialogos;
    // What the file dialog answers; unset answers "cancelled".
    std::function<QString(const QString& extensao, ModoDialogo modo, const QString& pasta)> respostaDialogo;
    std::function<QStringList(const QString& extensao, const QString& pasta)> respostaDialogoVarios;
    // Questions with a choice, the options of the last one, and the index it answers.
    QStringList escolhas;
    QStringList opcoesEscolha;
    int respostaEscolha = -1;
    QString ultimoTexto;
    int fechamentos = 0;
    bool resposta = false;
};
