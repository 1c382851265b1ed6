// Makes the manual's pictures: builds the main window offscreen on the bench emulator and grabs
// it and some of its windows into PNG files. Whatever cannot be made is left out; the manual is
// built without that picture.
#include "app/ui/frmgauges.h"
#include "app/ui/painelstatus.h"
#include "base/avisos.h"
#include "extras/ui/frmoculto.h"
#include "extras/ui/frmversao.h"
#include "flow/ui/promptponto.h"

#include <QAction>
#include <QApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QLabel>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>

#include <cstdio>
#include <cstdlib>

namespace {

void Espera(int ms)
{
    QDeadlineTimer prazo(ms);
    while (!prazo.hasExpired()) QApplication::processEvents(QEventLoop::AllEvents, 20);
}

bool EsperaAte(const std::function<bool()>& condicao, int ms)
{
    QDeadlineTimer prazo(ms);
    while (!prazo.hasExpired()) {
        if (condicao()) return true;
        QApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    return condicao();
}

void Grava(QWidget* w, const QDir& saida, const QString& nome)
{
    if (!w) return;
    const bool ok = w->grab().save(saida.filePath(nome + QStringLiteral(".png")));
    std::printf("%s %s\n", qPrintable(nome), ok ? "ok" : "falhou");
}

// Triggers the action and grabs the top-level window of the class it opens (modal or not).
void GravaJanelaDaAcao(QWidget* principal, const QString& acao, const char* classe, const QDir& saida, const QString& nome)
{
    QAction* a = principal->findChild<QAction*>(acao);
    if (!a) return;
    bool feito = false;
    auto procura = [&] {
        for (QWidget* w : QApplication::topLevelWidgets()) {
            if (w->isVisible() && w->inherits(classe)) {
                Espera(300);
                Grava(w, saida, nome);
                w->close();
                feito = true;
                return;
            }
        }
    };
    // A modal window runs its own loop: look for it from inside that loop.
    QTimer busca;
    QObject::connect(&busca, &QTimer::timeout, [&] {
        if (!feito) procura();
    });
    busca.start(200);
    a->trigger();
    EsperaAte([&] { return feito; }, 5000);
    busca.stop();
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    const QStringList args = QApplication::arguments();
    if (args.size() < 3) {
        std::fprintf(stderr, "uso: telasmanual <pasta de saída> <bancosim>\n");
        return 2;
    }
    // A window that waits for an answer nobody gives must not hold up the build.
    QTimer::singleShot(120000, [] { std::_Exit(3); });
    QDir saida(args.at(1));
    saida.mkpath(QStringLiteral("."));
    QTemporaryDir portas, raiz;
    qputenv("TAVRINO_PORTAS", portas.path().toLocal8Bit());
    qputenv("TAVRINO_RAIZ", raiz.path().toLocal8Bit());

    // The emulator ends when its standard input closes, so it never outlives this tool.
    QProcess banco;
    banco.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    banco.start(args.at(2), {QStringLiteral("--pasta"), portas.path(), QStringLiteral("--porta"), QStringLiteral("1"),
                             QStringLiteral("--controle")});
    banco.waitForStarted(5000);
    banco.waitForReadyRead(5000);

    cOpcoesInicio opcoes;
    opcoes.mostrarAbertura = false;
    cAvisosRegistrados avisos;
    {
        frmGauges janela(opcoes);
        janela.DefineAvisos(&avisos);
        janela.FinalizaPrograma = [] {};
        janela.resize(1000, 660);
        janela.show();
        janela.Carrega();
        janela.resize(1000, 660);
        // Connected and past "Iniciando", so the pictures show the idle bench.
        EsperaAte([&] { return janela.Sistema().FlagTeste.TextoFlagTeste == QLatin1String("Aguardando Novo Teste"); }, 20000);
        Espera(500);
        Grava(&janela, saida, QStringLiteral("principal"));

        if (QAction* tela = janela.findChild<QAction*>(QStringLiteral("menu_TeladeGraficos"))) {
            tela->trigger();
            Espera(800);
            Grava(&janela, saida, QStringLiteral("visualizacao"));
            tela->trigger();
            Espera(300);
        }
        GravaJanelaDaAcao(&janela, QStringLiteral("menuPortaSerial"), "frmConfigPC", saida, QStringLiteral("porta"));
        GravaJanelaDaAcao(&janela, QStringLiteral("menu_inf"), "frmInf", saida, QStringLiteral("informacoes"));
        GravaJanelaDaAcao(&janela, QStringLiteral("menuNovoTeste"), "frmDadosCorrida", saida, QStringLiteral("dadosteste"));

        frmVersao versao(avisos, &janela);
        versao.show();
        Espera(200);
        Grava(&versao, saida, QStringLiteral("versao"));
        versao.hide();

        // A hands-free static test under way: the next-point prompt counting down.
        {
            using C = cRegistrosTeste;
            cSistema& s = janela.Sistema();
            auto& n = s.Registros.DadosTeste[C::SlotNovoTeste];
            n[C::Modo] = QStringLiteral("Estático");
            n[C::DiametroValvula] = QStringLiteral("30");
            n[C::DiametroHaste] = QStringLiteral("6");
            n[C::AreaValvula] = QStringLiteral("6,786");
            cOpcoesMaosLivres o;
            o.CapturaAutomatica = true;
            o.Sons = false;
            s.CapturaAutomatica.DefineOpcoes(o, avisos);
            cDefinicaoTeste d;
            d.NumPontos = 6;
            d.AreaValvula = 6.786;
            d.ListaLD = {0.05, 0.1, 0.15, 0.2, 0.25, 0.3};
            d.ListaLevantesMM = {1.5, 3, 4.5, 6, 7.5, 9};
            d.ListaPressoes = {10};
            banco.write("levante 1.5\n");
            s.Sequencia.ArmaTeste(d);
            s.Disco.SteperOrificio(3);
            EsperaAte([&] { return s.Medicao.Medicoes.PassosPendentes > 0; }, 2000);
            EsperaAte([&] { return s.Medicao.Medicoes.PassosPendentes == 0; }, 5000);
            s.Controle.LigaDesligaFluxo(false);
            auto* prompt = janela.findChild<cPromptPonto*>();
            EsperaAte([&] { return prompt && prompt->lblContagem->text().startsWith(QStringLiteral("Captura em")); },
                      40000);
            Grava(&janela, saida, QStringLiteral("maoslivres"));
            s.Controle.LigaDesligaFluxo(true);
            s.Sequencia.AbandonaTeste();
        }

        janela.Encerra();
    }
    banco.closeWriteChannel();
    if (!banco.waitForFinished(3000)) banco.kill();
    return 0;
}
