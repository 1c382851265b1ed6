// The controller's settings read and written by name through the PC-side copy of its block.
#pragma once

#include "vars/descritores.h"

#include <QString>
#include <functional>
#include <memory>
#include <vector>

class cAvisos;
class cEnlace;

// How hard a write is tried and who hears its outcome (ok: the bench acknowledged it).
struct cEnvioVariavel {
    int tentativas = 1;
    // Delay before the first send and between sends (the controller's pace).
    int atrasoMs = 0;
    int pausaMs = 0;
    std::function<void(bool ok)> aoConcluir;
};

class cVariaveis
{
public:
    cVariaveis(cEnlace& enlace, cAvisos& avisos);

    cListasDescritores Descritores;
    std::vector<int> ImagemInpRam = std::vector<int>(4001, 0);
    // Debug mode shows the descriptor and name messages on screen too.
    bool ModoDepuracao = false;
    // Counter of "SetPointTorque" writes shown by the engineering window.
    int ContadorEscritasTorque = 0;

    bool CarregaDescritores();
    int IndiceVariavel(const QString& nome);
    double LeVariavel(const QString& nome, int elemento);
    // Sets the value in the copy and, with enviar 1, queues its write to the bench; the copy's
    // value comes back as text at once, the write's outcome later through envio. A write that
    // is not sent (enviar 0, a value out of range) tells aoConcluir nothing.
    QString EscreveVariavel(const QString& nome, double valor, int elemento, int enviar, cEnvioVariavel envio = {});
    // Queues the write of bytes [endereco, endereco + tamanho) of the copy as they are now.
    void GravaBlocoBanco(int endereco, int tamanho, cEnvioVariavel envio = {});
    // Reads the bench's whole block into the copy, 64 bytes a command, three tries each; ok false
    // when a part did not come (what came is kept). Without a bench: ok false, told at once.
    void LeTabelaBanco(std::function<void(bool ok)> aoConcluir = {});
    // Send flag for writes: only the PC-side copy while the bench is not connected.
    int Envio() const;

private:
    struct cLeituraTabela;
    cEnlace& m_enlace;
    cAvisos& m_avisos;
    // Byte ranges whose writes are queued: a read that ends meanwhile leaves them as written.
    std::vector<std::pair<int, int>> m_escritasPendentes;
};
