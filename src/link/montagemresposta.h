// Assembles one reply from the bytes as they arrive. Pure: a test can feed it byte by byte.
#pragma once

#include <QByteArray>

class cMontagemResposta
{
public:
    enum class Estado {
        Incompleta, // bytes are still expected
        Completa,   // Resposta() holds the whole reply
        Truncada,   // the count ran out but the bytes held do not make a whole reply
        Sobra       // more bytes came than expected: all dropped, Excesso() says how many
    };

    // Expects a reply of tamanho bytes and drops what was held.
    void Inicia(int tamanho);
    Estado Acrescenta(const QByteArray& bytes);

    const QByteArray& Resposta() const { return m_buffer; }
    int Tamanho() const { return m_tamanho; }
    // Bytes still expected.
    int Faltando() const { return m_faltando; }
    // Nothing more is expected (the reply cannot come any more).
    void Abandona() { m_faltando = 0; }
    int Excesso() const { return m_excesso; }
    // Drops the held bytes; what is still expected stays.
    void Descarta() { m_buffer.clear(); }

private:
    QByteArray m_buffer;
    int m_tamanho = 0;
    int m_faltando = 0;
    int m_excesso = 0;
};
