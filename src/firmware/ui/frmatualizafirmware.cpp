/*
 * The firmware update dialog. It builds its widgets in code, drives the member Atualizacao through
 * its buttons, and follows Atualizacao's signals. Ativa runs each time the window shows. It clears
 * what the last opening left, then reads the identity through the running application with
 * LerDoBanco, or, when the bench does not answer, through Atualizacao.Identifica, which finishes
 * in AoTerminarAcao. m_ocupada, m_lendo and m_fechando together make Ocupada(), which the handlers
 * check first so that one action runs at a time. Closing goes reject, then Fecha, then Encerra,
 * and the dialog is dismissed only in ConcluiFechamento.
 */
#include "firmware/ui/frmatualizafirmware.h"

#include "base/avisos.h"
#include "base/funcoes.h"
#include "base/manual.h"
#include "base/textoarquivo.h"
#include "base/ui/icone.h"
#include "link/enlace.h"

#include <QCloseEvent>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <memory>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace {
// Shown in any identity or image box with no value; the identity handlers fall back to it when a
// field is empty.
const QString NA = QStringLiteral("N/A");
const QString SemArquivo = QStringLiteral(" Nenhum Arquivo de Atualização Selecionado!!");
// Also compared against lblFlag[1]'s text in TerminaLeitura to decide whether the identity boxes
// are enabled, so the two uses must stay the same string.
const QString ErroLeitura = QStringLiteral("Erro ao Ler Eletrônica!!!");
} // namespace

// Atualizacao is built first from the same link, connection and notices, matching its place before
// m_enlace in the class. Every widget is given a parent inside the dialog.
frmAtualizaFirmware::frmAtualizaFirmware(cEnlace& enlace, cConexao& conexao, cAvisos& avisos, bool modoDepuracao,
                                         const QString& pastaInicial, QWidget* pai)
    : QDialog(pai), Atualizacao(enlace, conexao, avisos), m_enlace(enlace), m_avisos(avisos), m_pasta(pastaInicial)
{
    setObjectName(QStringLiteral("frmAtualizaFirmware"));
    setWindowTitle(TituloPrograma + QStringLiteral(" - Atualização do Firmware (Software da Eletrônica) do Banco."));
    setModal(true);
    AplicaIcone(this);

    // Every value box in the window is display-only and centred; campo makes one under the given
    // frame with its object name.
    auto campo = [this](const char* nome, QWidget* pai) {
        auto* e = new QLineEdit(pai);
        e->setObjectName(QString::fromLatin1(nome));
        e->setReadOnly(true);
        e->setAlignment(Qt::AlignCenter);
        return e;
    };
    auto rotulo = [](const char* texto, QWidget* pai) { return new QLabel(QString::fromUtf8(texto), pai); };

    fraIdentidade = new QGroupBox(QStringLiteral("Informações Atuais da ECU"), this);
    fraIdentidade->setObjectName(QStringLiteral("fraIdentidade"));
    txtCodigo = campo("txtCodigo", fraIdentidade);
    txtRevSoft = campo("txtRevSoft", fraIdentidade);
    txtRevHard = campo("txtRevHard", fraIdentidade);
    txtSerial = campo("txtSerial", fraIdentidade);
    auto* gi = new QGridLayout(fraIdentidade);
    // This order sets both the tab order and the grid places: code and serial on the first row,
    // the two revisions on the second.
    const std::pair<const char*, QLineEdit*> identidade[] = {{"Código do Produto", txtCodigo},
                                                             {"Número de Série", txtSerial},
                                                             {"Revisão do Firmware", txtRevSoft},
                                                             {"Revisão do Hardware", txtRevHard}};
    // Tab in the order the boxes read.
    for (int i = 1; i < 4; ++i) setTabOrder(identidade[i - 1].second, identidade[i].second);
    // Pair i goes to row i/2, with its label in column (i%2)*2 and its box next to it; for example
    // i = 3 (hardware revision) lands in row 1, columns 2 and 3.
    for (int i = 0; i < 4; ++i) {
        QLabel* r = rotulo(identidade[i].first, fraIdentidade);
        // Kept so that HabilitaIdentidade can grey the labels together with their boxes.
        m_rotulosIdentidade.push_back(r);
        gi->addWidget(r, i / 2, (i % 2) * 2);
        gi->addWidget(identidade[i].second, i / 2, (i % 2) * 2 + 1);
    }
    // Only the box columns stretch; the label columns keep their natural width.
    gi->setColumnStretch(1, 1);
    gi->setColumnStretch(3, 1);
    // Room for a whole serial number and product code, however narrow the window gets.
    const int digito = fontMetrics().horizontalAdvance(QLatin1Char('0'));
    // Widths are counted in digit advances of the current font plus 16 px of frame, so they follow
    // the font size rather than fixed pixels.
    txtSerial->setMinimumWidth(17 * digito + 16);
    txtCodigo->setMinimumWidth(12 * digito + 16);
    // A click on the frame reads the identity again.
    fraIdentidade->installEventFilter(this);

    fraAtualizacao = new QGroupBox(QStringLiteral("Informações da Atualização"), this);
    fraAtualizacao->setObjectName(QStringLiteral("fraAtualizacao"));
    txtCodigoAt = campo("txtCodigoAt", fraAtualizacao);
    txtRevSoftAt = campo("txtRevSoftAt", fraAtualizacao);
    txtRevHardAt = campo("txtRevHardAt", fraAtualizacao);
    txtArquivo = campo("txtArquivo", fraAtualizacao);
    txtArquivo->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    cmdSelecionar = new QPushButton(QStringLiteral("Selecionar Arquivo de Atualização"), fraAtualizacao);
    cmdSelecionar->setObjectName(QStringLiteral("cmdSelecionar"));
    auto* ga = new QGridLayout(fraAtualizacao);
    ga->addWidget(rotulo("Código do Produto", fraAtualizacao), 0, 0);
    ga->addWidget(txtCodigoAt, 0, 1);
    ga->addWidget(rotulo("Revisão do Firmware", fraAtualizacao), 0, 2);
    ga->addWidget(txtRevSoftAt, 0, 3);
    ga->addWidget(rotulo("Hardware", fraAtualizacao), 1, 0);
    ga->addWidget(txtRevHardAt, 1, 1);
    ga->addWidget(rotulo("Arquivo", fraAtualizacao), 2, 0);
    ga->addWidget(txtArquivo, 2, 1, 1, 3);
    ga->addWidget(cmdSelecionar, 3, 1, 1, 3);
    ga->setColumnStretch(1, 1);
    ga->setColumnStretch(3, 1);
    txtCodigoAt->setMinimumWidth(12 * digito + 16);
    // Wide enough for the longer of the two words that SelecionaArquivo writes into this box.
    txtRevHardAt->setMinimumWidth(fontMetrics().horizontalAdvance(QStringLiteral("Incompatível")) + 24);

    // The status line. It receives statusMudou text and the file-load messages. Its minimum height
    // of two lines keeps a wrapped message from resizing the layout.
    emer = new QLabel(this);
    emer->setObjectName(QStringLiteral("emer"));
    emer->setAlignment(Qt::AlignCenter);
    emer->setWordWrap(true);
    emer->setFont(QFont(QStringLiteral("Arial"), 10, QFont::Bold));
    emer->setStyleSheet(QStringLiteral("color:%1;").arg(CorVB(CorVermelha).name()));
    emer->setMinimumHeight(2 * emer->fontMetrics().lineSpacing() + 6);

    // lblFlag[0] shows the link ("Conectado"/"Desconectado") and lblFlag[1] shows the read state.
    // VigiaLink and TerminaLeitura compare their texts, so the labels act as state as well as
    // display.
    for (int i = 0; i < 2; ++i) {
        lblFlag[i] = new QLabel(this);
        lblFlag[i]->setObjectName(QStringLiteral("lblFlag_%1").arg(i));
        lblFlag[i]->setFont(QFont(QStringLiteral("Arial"), 9, QFont::Bold));
    }

    auto botao = [this](const char* texto, const char* nome) {
        auto* b = new QPushButton(QString::fromUtf8(texto), this);
        b->setObjectName(QString::fromLatin1(nome));
        return b;
    };
    cmdAjuda = botao("Ajuda", "cmdAjuda");
    cmdLer = botao("Ler do Banco", "cmdLer");
    cmdLerFlash = botao("Ler Flash", "cmdLerFlash");
    cmdAtualizar = botao("Atualizar!", "cmdAtualizar");
    cmdFechar = botao("Fechar", "cmdFechar");
    cmdLerFlash->setVisible(modoDepuracao);
    // Atualizar stays off until an image loads. It is never the default button, so pressing Enter
    // in the dialog cannot start a programming.
    cmdAtualizar->setEnabled(false);
    cmdAtualizar->setDefault(false);
    cmdAtualizar->setAutoDefault(false);

    auto* flags = new QHBoxLayout;
    flags->addWidget(lblFlag[0]);
    flags->addStretch();
    flags->addWidget(lblFlag[1]);
    auto* botoes = new QHBoxLayout;
    botoes->addWidget(cmdAjuda);
    botoes->addWidget(cmdLer);
    botoes->addWidget(cmdLerFlash);
    botoes->addStretch();
    botoes->addWidget(cmdAtualizar);
    botoes->addWidget(cmdFechar);
    auto* l = new QVBoxLayout(this);
    l->addWidget(fraIdentidade);
    l->addWidget(fraAtualizacao);
    l->addWidget(emer);
    l->addLayout(flags);
    l->addLayout(botoes);
    resize(640, 400);

    ResetaCamposAtualizacao();
    // The identity starts as N/A until a read fills it.
    for (QLineEdit* c : {txtCodigo, txtRevSoft, txtRevHard, txtSerial}) c->setText(NA);

    connect(cmdLer, &QPushButton::clicked, this, &frmAtualizaFirmware::LerDoBanco);
    connect(cmdSelecionar, &QPushButton::clicked, this, &frmAtualizaFirmware::SelecionaArquivo);
    connect(cmdAtualizar, &QPushButton::clicked, this, &frmAtualizaFirmware::Atualizar);
    connect(cmdLerFlash, &QPushButton::clicked, this, &frmAtualizaFirmware::LerFlash);
    connect(cmdFechar, &QPushButton::clicked, this, &frmAtualizaFirmware::reject);
    connect(cmdAjuda, &QPushButton::clicked, this, [this] { AbreManual(SecaoManual::Firmware, m_avisos); });

    connect(&Atualizacao, &cAtualizacaoFirmware::statusMudou, emer, &QLabel::setText);
    // The monitor identification fills code, serial and hardware revision; the firmware revision
    // is not among them, and AoTerminarAcao shows it as N/A.
    connect(&Atualizacao, &cAtualizacaoFirmware::identidadeLida, this, [this] {
        txtCodigo->setText(Atualizacao.CodigoControlador.isEmpty() ? NA : Atualizacao.CodigoControlador);
        txtSerial->setText(Atualizacao.SerieControlador.isEmpty() ? NA : Atualizacao.SerieControlador);
        txtRevHard->setText(Atualizacao.RevHardControlador.isEmpty() ? NA : Atualizacao.RevHardControlador);
    });
    connect(&Atualizacao, &cAtualizacaoFirmware::atualizacaoRecusada, this, [this] { cmdAtualizar->setEnabled(false); });
    // While programming runs, every listed button is off. Re-enabling goes through HabilitaBotoes,
    // which brings Atualizar back only for a valid image.
    connect(&Atualizacao, &cAtualizacaoFirmware::gravacaoMudou, this, [this](bool gravando) { HabilitaBotoes(!gravando); });
    connect(&Atualizacao, &cAtualizacaoFirmware::acaoTerminou, this, &frmAtualizaFirmware::AoTerminarAcao);
    // Polls the link every 300 ms; VigiaLink acts only when what it would show has changed.
    m_vigiaLink = new QTimer(this);
    m_vigiaLink->setInterval(300);
    connect(m_vigiaLink, &QTimer::timeout, this, &frmAtualizaFirmware::VigiaLink);
    m_vigiaLink->start();
}

frmAtualizaFirmware::~frmAtualizaFirmware() = default;

void frmAtualizaFirmware::showEvent(QShowEvent* e)
{
    // Ativa is queued with a zero timer so it runs after the show event has returned; Ativa checks
    // isVisible again in case the window went away meanwhile.
    QDialog::showEvent(e);
    // Work once the window is on screen.
    QTimer::singleShot(0, this, &frmAtualizaFirmware::Ativa);
}

bool frmAtualizaFirmware::eventFilter(QObject* alvo, QEvent* e)
{
    // A press on the identity frame reads again. LerDoBanco ignores it when busy, and the event
    // still goes on to the base filter.
    if (alvo == fraIdentidade && e->type() == QEvent::MouseButtonPress) LerDoBanco();
    return QDialog::eventFilter(alvo, e);
}

void frmAtualizaFirmware::DefineFlag(int i, const QString& texto, quint32 cor)
{
    // i is 0 or 1; the cast indexes the std::array.
    lblFlag[size_t(i)]->setText(texto);
    lblFlag[size_t(i)]->setStyleSheet(QStringLiteral("color:%1;").arg(CorVB(cor).name()));
}

void frmAtualizaFirmware::ResetaCamposAtualizacao()
{
    txtArquivo->setText(SemArquivo);
    for (QLineEdit* c : {txtCodigoAt, txtRevSoftAt, txtRevHardAt}) c->setText(NA);
}

void frmAtualizaFirmware::HabilitaIdentidade(bool sim)
{
    for (QWidget* w : {txtCodigo, txtRevSoft, txtRevHard, txtSerial}) w->setEnabled(sim);
    for (QWidget* r : m_rotulosIdentidade) r->setEnabled(sim);
}

void frmAtualizaFirmware::HabilitaBotoes(bool sim)
{
    for (QPushButton* b : {cmdAjuda, cmdLer, cmdAtualizar, cmdFechar, cmdSelecionar}) b->setEnabled(sim);
    // "Atualizar!" comes back only with an image that may be programmed.
    if (sim) cmdAtualizar->setEnabled(Atualizacao.ImagemValida);
}

void frmAtualizaFirmware::Ativa()
{
    // Also skipped when an action or close is still running from before, so a re-show cannot reset
    // state an action is using.
    if (!isVisible() || Ocupada()) return;
    Atualizacao.CarregaFabricante();
    cmdAtualizar->setEnabled(false);
    // Everything from an earlier opening is dropped: the image, both sets of identity fields, and
    // any pending close request.
    Atualizacao.DescartaImagem();
    ResetaCamposAtualizacao();
    Atualizacao.CancelaFechamento();
    m_fecharPedido = false;
    for (QLineEdit* c : {txtCodigo, txtRevSoft, txtRevHard, txtSerial}) c->setText(NA);
    Atualizacao.CodigoControlador.clear();
    Atualizacao.SerieControlador.clear();
    Atualizacao.RevHardControlador.clear();
    Atualizacao.RevSoftControlador.clear();

    if (m_enlace.BancoDesconectado()) {
        DefineFlag(0, QStringLiteral("Desconectado"), CorVermelha);
        // The application does not answer: its identity comes from the monitor.
        // Busy before it starts: its first state is announced from inside the call.
        m_ocupada = true;
        // A false return means nothing started: the window is freed and activation completes now.
        // Otherwise AoTerminarAcao(Identificacao) does both when the monitor answers.
        if (!Atualizacao.Identifica()) {
            m_ocupada = false;
            ConcluiAtivacao();
        }
        return;
    }
    DefineFlag(0, QStringLiteral("Conectado"), CorVerde);
    ConcluiAtivacao();
}

void frmAtualizaFirmware::VigiaLink()
{
    if (!isVisible() || Ocupada()) return;
    // Example: a pulled cable closes the port, so "Desconectado" is shown in red; once it is back
    // and the bench answers, "Conectado" returns and, unless the data is already read, the
    // identity is read again.
    const bool porta = m_enlace.Serial.PortOpen();
    // While the window holds the port for the monitor, only a lost port changes what it shows.
    if (m_enlace.PortaBrutaAtiva() && porta) return;
    const bool conectado = porta && !m_enlace.BancoDesconectado();
    const QString texto = conectado ? QStringLiteral("Conectado") : QStringLiteral("Desconectado");
    if (lblFlag[0]->text() == texto) return;
    DefineFlag(0, texto, conectado ? CorVerde : CorVermelha);
    // After an update AoTerminarAcao clears lblFlag[1], so this re-read picks up the new revision.
    if (conectado && lblFlag[1]->text() != QLatin1String("Dados Lidos")) LerDoBanco();
}

// Run at the end of every activation, whether the identity came from the application or from the
// monitor.
void frmAtualizaFirmware::ConcluiAtivacao()
{
    // Whether the old firmware is known to run decides what a failure leaves behind.
    if (Atualizacao.Flash != cAtualizacaoFirmware::EstadoFlash::Apagada &&
        Atualizacao.Flash != cAtualizacaoFirmware::EstadoFlash::Atualizada)
        Atualizacao.Flash = m_enlace.BancoDesconectado() ? cAtualizacaoFirmware::EstadoFlash::Desconhecida
                                                       : cAtualizacaoFirmware::EstadoFlash::Original;
    emer->clear();
    lblFlag[1]->clear();
    // LerDoBanco below returns at once when the bench is disconnected or the window is busy.
    // FimDeAcao then honours a close asked meanwhile.
    Atualizacao.monitor_ok = 0;
    LerDoBanco();
    FimDeAcao();
}

void frmAtualizaFirmware::AoTerminarAcao(cAtualizacaoFirmware::Acao acao, bool sucesso)
{
    using A = cAtualizacaoFirmware::Acao;
    // Each case first clears m_ocupada, except Encerramento, where the close path is driven by
    // m_fechando instead.
    switch (acao) {
    case A::Identificacao:
        txtCodigo->setText(Atualizacao.CodigoControlador.isEmpty() ? NA : Atualizacao.CodigoControlador);
        txtSerial->setText(Atualizacao.SerieControlador.isEmpty() ? NA : Atualizacao.SerieControlador);
        txtRevHard->setText(Atualizacao.RevHardControlador.isEmpty() ? NA : Atualizacao.RevHardControlador);
        // The monitor path does not read the firmware revision, so an older value must not remain
        // shown.
        txtRevSoft->setText(NA);
        m_ocupada = false;
        ConcluiAtivacao();
        break;
    case A::Atualizacao:
        m_ocupada = false;
        // What was read before the update is no longer the controller's: read again once it is
        // back (a pulled cable shows as such meanwhile).
        if (sucesso || !m_enlace.Serial.PortOpen()) {
            lblFlag[1]->clear();
            for (QLineEdit* c : {txtCodigo, txtRevSoft, txtRevHard, txtSerial}) c->setText(NA);
            HabilitaIdentidade(false);
        }
        FimDeAcao();
        // Called at once so the link label reflects the port as it is after the update, without
        // waiting for the next 300 ms tick.
        VigiaLink();
        break;
    case A::LeituraFlash:
        m_ocupada = false;
        // A dump that failed part way still saves the lines it got.
        if (sucesso || !Atualizacao.LinhasFlash().isEmpty()) {
            // A dump line holds 16 bytes per text line.
            QStringList saida;
            // One entry may hold several newline-separated lines; splitting writes one per file
            // line.
            for (const QString& l : Atualizacao.LinhasFlash()) saida << l.split(QLatin1Char('\n'));
            const QString erro = GravaLinhasTexto(m_arquivoFlash, saida);
            if (!erro.isEmpty()) m_avisos.Mensagem(erro);
        }
        FimDeAcao();
        break;
    case A::Encerramento:
        if (m_fechando) ConcluiFechamento();
        break;
    default: break;
    }
}

// No N/A fallback here: this is only called after all three reads succeeded.
void frmAtualizaFirmware::MostraIdentidade()
{
    txtCodigo->setText(Atualizacao.CodigoControlador);
    txtSerial->setText(Atualizacao.SerieControlador);
    txtRevSoft->setText(Atualizacao.RevSoftControlador);
    txtRevHard->setText(Atualizacao.RevHardControlador);
}

void frmAtualizaFirmware::LerDoBanco()
{
    // The re-entry guard: clicks on the frame or the button during a read, during an action or
    // while disconnected are ignored.
    if (m_lendo || m_ocupada || m_enlace.BancoDesconectado()) return;
    m_lendo = true;
    DefineFlag(1, QStringLiteral("Lendo Dados..."), CorVerde);
    // The three reads are queued together; the last one's outcome ends the read.
    auto lidos = std::make_shared<int>(0);
    auto conta = [lidos](bool ok) {
        if (ok) ++*lidos;
    };
    m_enlace.ECU_Ler_CodigoESerial(conta);
    m_enlace.ECU_Ler_RevSoft(conta);
    // The window may be gone when the last reply arrives; only this callback touches it, so only
    // this one checks the guard.
    QPointer<frmAtualizaFirmware> janela(this);
    m_enlace.ECU_Ler_RevHard([janela, lidos](bool ok) {
        if (!janela) return;
        if (ok) ++*lidos;
        janela->TerminaLeitura(*lidos == 3);
    });
}

void frmAtualizaFirmware::TerminaLeitura(bool ok)
{
    if (ok) {
        DefineFlag(1, QStringLiteral("Dados Lidos"), CorVerde);
        // Copied into Atualizacao so that Atualizar can compare the running revision with the
        // image's.
        Atualizacao.CodigoControlador = m_enlace.CodigoProduto;
        Atualizacao.SerieControlador = m_enlace.NumeroSerie;
        Atualizacao.RevSoftControlador = m_enlace.RevisaoFirmware;
        Atualizacao.RevHardControlador = m_enlace.RevisaoHardware;
        MostraIdentidade();
    } else {
        DefineFlag(1, ErroLeitura, CorVermelha);
        m_avisos.Mensagem(QStringLiteral("ERRO AO LER DADOS DA ELETRÔNICA."));
    }
    // The boxes are enabled only when the read worked and the link is shown as connected.
    HabilitaIdentidade(lblFlag[1]->text() != ErroLeitura && lblFlag[0]->text() != QLatin1String("Desconectado"));
    m_lendo = false;
}

void frmAtualizaFirmware::SelecionaArquivo()
{
    if (Ocupada()) return;
    const QString nome = m_avisos.DialogoArquivo(QStringLiteral("ser"), ModoDialogo::Abrir, m_pasta);
    // Any path that does not end with a loaded image, including a cancelled dialog or a missing
    // file, discards the image below.
    bool carregado = false;
    if (!nome.isEmpty()) {
        if (!QFileInfo(nome).isFile()) {
            m_avisos.Mensagem(QStringLiteral("Arquivo não Encontrado!"));
        } else {
            const cCargaS19 c = Atualizacao.loadS19(nome);
            // The file's identity is shown whenever it was read, but the reset below clears it
            // again when the image is refused.
            if (c.IdentidadeLida) {
                txtCodigoAt->setText(c.Codigo);
                txtRevSoftAt->setText(c.RevisaoFirmware);
                txtRevHardAt->setText(c.HardwareCompativel ? QStringLiteral("Compatível") : QStringLiteral("Incompatível"));
            }
            if (c.Ok) {
                carregado = true;
                cmdAtualizar->setEnabled(true);
                txtArquivo->setText(nome);
                emer->setText(QStringLiteral("Arquivo Carregado com Êxito!!"));
            } else {
                QString texto = QStringLiteral("Arquivo de atualizacao invalido!");
                if (!c.Detalhe.isEmpty()) texto += QStringLiteral("\n\n") + c.Detalhe;
                m_avisos.Mensagem(texto);
            }
        }
    }
    if (!carregado) {
        Atualizacao.DescartaImagem();
        cmdAtualizar->setEnabled(false);
        ResetaCamposAtualizacao();
        // The image that loaded is gone: its success line must not stay beside the refusal.
        if (emer->text() == QStringLiteral("Arquivo Carregado com Êxito!!")) emer->clear();
    }
}

void frmAtualizaFirmware::Atualizar()
{
    // Programming the same revision again needs the operator's confirmation.
    if (Ocupada() || !Atualizacao.ImagemValida) return;
    if (Atualizacao.RevSoftControlador == Atualizacao.RevisaoImagem &&
        !m_avisos.Pergunta(QStringLiteral("A versão do Firmware é a mesma do Banco, continuar assim mesmo ?")))
        return;
    // As with Identifica, the window is marked busy before the call; a false return means nothing
    // started.
    m_ocupada = true;
    if (!Atualizacao.Atualiza()) m_ocupada = false;
}

void frmAtualizaFirmware::LerFlash()
{
    if (Ocupada()) return;
    QString nome = m_avisos.DialogoArquivo(QStringLiteral("csv"), ModoDialogo::Salvar, m_pasta);
    if (nome.isEmpty()) return;
    // The extension is added only when the name has no dot at all: "dump" becomes "dump.csv",
    // while "dump.bin" stays as it is. The overwrite check then tests the name that will be
    // written.
    if (!QFileInfo(nome).fileName().contains(QLatin1Char('.'))) nome += QStringLiteral(".csv");
    if (QFileInfo::exists(nome) && !m_avisos.Pergunta(QStringLiteral("Arquivo Já existe. Deseja substituir ?"))) return;
    m_arquivoFlash = nome;
    m_ocupada = true;
    if (!Atualizacao.LeFlash()) m_ocupada = false;
}

void frmAtualizaFirmware::FimDeAcao()
{
    // A close asked while the action ran is carried out once it has ended.
    if (m_fecharPedido) Fecha();
}

void frmAtualizaFirmware::reject()
{
    // While the monitor is being left, further close requests do nothing.
    if (m_fechando) return;
    if (!m_ocupada) {
        Fecha();
        return;
    }
    // Only a running programming asks for confirmation; other actions are just ended before the
    // window goes.
    if (Atualizacao.Gravando() &&
        !m_avisos.Pergunta(QStringLiteral("A gravação do firmware está em andamento. Se for interrompida, a eletrônica "
                                          "ficará sem firmware válido e precisará ser programada novamente.\n"
                                          "Interromper a gravação?")))
        return;
    m_fecharPedido = true;
    // The action may have ended while the question was open.
    if (!m_ocupada) {
        Fecha();
        return;
    }
    // The running action sees this, ends (locking the flash first) and then closes the window.
    Atualizacao.PedeFechamento();
}

void frmAtualizaFirmware::closeEvent(QCloseEvent* e)
{
    // Ignored here: the window is dismissed only in ConcluiFechamento, after the monitor has been
    // left.
    e->ignore();
    reject();
}

void frmAtualizaFirmware::Fecha()
{
    m_fecharPedido = false;
    // Setting m_fechando makes Ocupada() true, so buttons and VigiaLink stay idle while the leave
    // runs.
    m_fechando = true;
    // The window goes when the monitor has answered its leave (or its time ran out), and by
    // the end of a leave already running.
    if (!Atualizacao.Encerra() && Atualizacao.acao() != cAtualizacaoFirmware::Acao::Encerramento) ConcluiFechamento();
}

void frmAtualizaFirmware::ConcluiFechamento()
{
    // m_fechando is cleared before the dialog goes.
    m_fechando = false;
    // Whoever closes a window on an erased controller must know it will not run.
    if (Atualizacao.Flash == cAtualizacaoFirmware::EstadoFlash::Apagada)
        m_avisos.Mensagem(QStringLiteral("Atenção: ") + Atualizacao.TextoEstadoFlash());
    QDialog::reject();
}

// Delegates to Atualizacao; the opener calls it after the modal window has returned.
void frmAtualizaFirmware::FinalizarForm() { Atualizacao.FinalizarForm(); }
