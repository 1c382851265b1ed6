#include "transmissor.h"

#include <algorithm>
#include <unistd.h>

Transmissor::Transmissor() : thread_([this] { laco(); }) {}

Transmissor::~Transmissor()
{
    {
        std::lock_guard trava(mutex_);
        sair_ = true;
    }
    sinal_.notify_all();
    thread_.join();
}

void Transmissor::conectar(int fd)
{
    {
        std::lock_guard trava(mutex_);
        fd_ = fd;
    }
    sinal_.notify_all();
}

void Transmissor::desconectar()
{
    {
        std::lock_guard trava(mutex_);
        fd_ = -1;
        ++geracao_;
        fila_.clear();
    }
    sinal_.notify_all();
}

void Transmissor::enfileirar(Envio envio)
{
    {
        std::lock_guard trava(mutex_);
        if (fd_ < 0)
            return;
        fila_.push_back(std::move(envio));
    }
    sinal_.notify_all();
}

void Transmissor::definirRitmo(bool ligado)
{
    std::lock_guard trava(mutex_);
    ritmo_ = ligado;
}

// Waits until `ate`; false when the link went away meanwhile.
bool Transmissor::esperar(std::unique_lock<std::mutex> &trava, Relogio::time_point ate,
                          unsigned geracao)
{
    return !sinal_.wait_until(trava, ate, [&] { return sair_ || geracao_ != geracao; });
}

// Called with the mutex held, so the fd cannot be closed under us. The master is
// non-blocking: bytes that nobody reads are lost, like on an open line.
void Transmissor::escrever(const char *dados, size_t n)
{
    while (n > 0) {
        const ssize_t r = ::write(fd_, dados, n);
        if (r <= 0)
            return;
        dados += r;
        n -= size_t(r);
    }
}

void Transmissor::laco()
{
    std::unique_lock trava(mutex_);
    for (;;) {
        sinal_.wait(trava, [&] { return sair_ || (fd_ >= 0 && !fila_.empty()); });
        if (sair_)
            return;
        const Envio envio = std::move(fila_.front());
        fila_.pop_front();
        const unsigned geracao = geracao_;
        const bool ritmo = ritmo_;

        // Replies never overlap: a burst starts after the previous one ended.
        Relogio::time_point inicio = std::max(envio.inicio, fimAnterior_);
        bool abortado = false;
        for (size_t p = 0; p < envio.pecas.size() && !abortado; ++p) {
            const std::string &peca = envio.pecas[p];
            if (p > 0)
                inicio += envio.intervalo;
            if (peca.empty())
                continue;
            // A byte is due when its stop bit would have left the wire. A glued
            // surplus byte is due together with the byte before it.
            const size_t ultimo = peca.size() - 1;
            const size_t ultimoReal =
                (envio.colado && p + 1 == envio.pecas.size() && ultimo > 0) ? ultimo - 1 : ultimo;
            const auto prazo = [&](size_t i) {
                return ritmo ? inicio + tempoByte * long(std::min(i, ultimoReal) + 1) : inicio;
            };
            // Write whatever is due, then sleep until about 12 more bytes are due
            // (about 1 ms), so the CPU stays idle between chunks.
            size_t enviados = 0;
            while (enviados < peca.size()) {
                const size_t alvo = enviados == 0 ? 0 : std::min(enviados + 11, ultimo);
                if (!esperar(trava, prazo(alvo), geracao)) {
                    abortado = true;
                    break;
                }
                const auto agora = Relogio::now();
                size_t fim = enviados;
                while (fim < peca.size() && prazo(fim) <= agora)
                    ++fim;
                escrever(peca.data() + enviados, fim - enviados);
                enviados = fim;
            }
            inicio = prazo(ultimo);
        }
        fimAnterior_ = abortado ? Relogio::now() : inicio;
    }
}
