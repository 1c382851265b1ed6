// The controller's settings read and written by name through the PC-side copy of its block.
#pragma once

#include "vars/descritores.h"

#include <QObject>
#include <QString>
#include <vector>

class cAvisos;
class cEnlace;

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
    // Result of the last write sent by EscreveVariavel: 1 acknowledged, 0 not, -3 the line was
    // busy and the write goes out as soon as it is free.
    int ResultadoEscrita = 0;

    bool CarregaDescritores();
    int IndiceVariavel(const QString& nome);
    double LeVariavel(const QString& nome, int elemento);
    QString EscreveVariavel(const QString& nome, double valor, int elemento, int enviar);
    int LeBlocoBanco(int endereco, int tamanho);
    int GravaBlocoBanco(int endereco, int tamanho);
    int LeTabelaBanco();
    // Send flag for writes: only the PC-side copy while the bench is not connected.
    int Envio() const;

private:
    cEnlace& m_enlace;
    cAvisos& m_avisos;
    int LeBlocoReservado(int endereco, int tamanho);
    void EnviaAdiadas();
    std::vector<std::pair<int, int>> m_adiadas;
    // Receiver of the link's signals (this class is not a QObject).
    QObject m_contexto;
};
