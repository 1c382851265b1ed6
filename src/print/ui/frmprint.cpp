/*
 * The report window shows a preview of every page of the report and has menus that print it, save
 * it as a PDF or as one picture, and set the orientation, the logo, the table's columns and
 * whether only slot 0 gets a block. Entrada takes the main window's choices through EntradaAtual
 * and adds this window's own state, so the preview, the printer, the PDF and the picture are all
 * drawn from one input. Each change of state calls AtualizaGrafico, which recomposes the preview
 * and the status line. The orientation is kept in DocLayOut and copied to the configuration and
 * the QPrinter. Dialogs run through replaceable callbacks.
 */
#include "print/ui/frmprint.h"
#include "display/tabelaresultados.h"
#include "settings/notificadorconfig.h"

#include "base/avisos.h"
#include "base/caminhos.h"
#include "base/funcoes.h"
#include "base/ui/icone.h"
#include "print/logos.h"
#include "print/ui/frmconflogo.h"
#include "records/registros.h"
#include "settings/config.h"

#include <QActionGroup>
#include <QPushButton>
#include <QVBoxLayout>
#include <QGridLayout>
#include <QDialogButtonBox>
#include <QCheckBox>
#include <QDir>
#include <QElapsedTimer>
#include <QEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QMenuBar>
#include <QMessageBox>
#include <QPageSetupDialog>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QSaveFile>
#include <QScrollArea>
#include <QScreen>
#include <QScrollBar>
#include <QStatusBar>

namespace {
// Saved pictures get twice the page's pixels, so their text stays readable when printed.
constexpr double EscalaImagem = 2.0;
// Page pixels between two pages of the preview and of the saved picture.
constexpr int EspacoEntrePaginas = 16;
} // namespace

// Asks the print system on every call; callers keep the answer in m_haImpressoras.
bool HaImpressoras() { return !QPrinterInfo::availablePrinters().isEmpty(); }

frmPrint::frmPrint(cRegistrosTeste& registros, cConfig& config, cAvisos& avisos, QWidget* pai)
    : QMainWindow(pai, Qt::Window), m_registros(registros), m_config(config), m_avisos(avisos),
      m_impressora(std::make_unique<QPrinter>(QPrinter::HighResolution))
{
    setObjectName(QStringLiteral("frmPrint"));
    setWindowTitle(TituloPrograma + QStringLiteral(" - Impressão - Exportar Imagem"));
    AplicaIcone(this);
    // Full page makes the printer's coordinates start at the paper's corner, the same origin the
    // page composition uses.
    m_impressora->setFullPage(true);
    // Without a printer the page is A4, the paper used here.
    m_haImpressoras = HaImpressoras();
    // When printers exist, the QPrinter keeps its own default paper.
    if (!m_haImpressoras) m_impressora->setPageSize(QPageSize(QPageSize::A4));
    Header = HeaderRelatorio();
    HeaderUsuario = HeaderUsuarioPadrao();
    // The stored column choice, or the default columns when none was stored.
    ColunasTabela = LeColunasRelatorio();

    Container = new QScrollArea(this);
    Container->setObjectName(QStringLiteral("Container"));
    Container->setAlignment(Qt::AlignCenter);
    Container->setBackgroundRole(QPalette::Dark);
    Document = new QLabel;
    Document->setObjectName(QStringLiteral("Document"));
    Document->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    Container->setWidget(Document);
    setCentralWidget(Container);

    lblImpressoras = new QLabel(this);
    lblImpressoras->setObjectName(QStringLiteral("lblImpressoras"));
    lblImpressoras->setStyleSheet(QStringLiteral("color:#a00000"));
    statusBar()->addWidget(lblImpressoras, 1);
    statusBar()->setSizeGripEnabled(true);

    DialogoSalvar = [this](const QString& titulo, const QString& proposto, const QString& filtro) {
        return QFileDialog::getSaveFileName(this, titulo, proposto, filtro);
    };
    // "Sim" prints only slot 0; the default button "Não" keeps every marked test. The question
    // opens over the parent window when there is one.
    PerguntaApenasUltimo = [this] {
        // The question says what each button does.
        const QString pergunta = QStringLiteral("Deseja imprimir apenas o último ensaio.\n\n\"Sim\" imprime só o teste da "
                                                "primeira posição; \"Não\" imprime todos os testes marcados.");
        QMessageBox caixa(QMessageBox::Question, NomePrograma, pergunta, QMessageBox::Yes | QMessageBox::No,
                          parentWidget() ? parentWidget() : this);
        caixa.setDefaultButton(QMessageBox::No);
        return caixa.exec() == QMessageBox::Yes;
    };
    DialogoImprimir = [this](QPrinter& impressora) {
        QPrintDialog dialogo(&impressora, this);
        dialogo.setWindowTitle(TituloPrograma + QStringLiteral(" - Imprimir"));
        return dialogo.exec() == QDialog::Accepted;
    };
    CriaMenus();
    AjustaJanela();
}

void frmPrint::AjustaJanela()
{
    // The whole page fits the normal window, as large as the screen allows.
    const QScreen* tela = screen();
    // Without a screen, a free area of 1280x800 is assumed.
    const QSize livre = tela ? tela->availableSize() : QSize(1280, 800);
    const QSize pagina = TamanhoPagina(LayoutPagina());
    // Room for the menu bar, the status bar and 70 pixels of frame and margins.
    const int extraAltura = menuBar()->sizeHint().height() + statusBar()->sizeHint().height() + 70;
    // The page is fitted to the free area less the margins, and the scale is bounded to 0.3..1, so
    // the page is never shown larger than its own size. Example: free 1920x1040, page 800x1100,
    // extraAltura 120 gives min(1840/800, 920/1100) = 0.836, a 669x920 preview and a 699x1010
    // window.
    const double escala = qMin(double(livre.width() - 80) / pagina.width(), double(livre.height() - extraAltura) / pagina.height());
    const QSize previa = (QSizeF(pagina) * qBound(0.3, escala, 1.0)).toSize();
    // The window stays wide enough for the menu bar's items even when the page is narrow.
    resize(qMax(previa.width() + 30, menuBar()->sizeHint().width() + 10), previa.height() + extraAltura - 30);
}

frmPrint::~frmPrint() = default;

void frmPrint::CriaMenus()
{
    QMenuBar* barra = menuBar();
    menuSair = barra->addAction(QStringLiteral("&Sair"));
    menuSair->setObjectName(QStringLiteral("menuSair"));
    connect(menuSair, &QAction::triggered, this, [this] {
        close();
        // Back to the main window.
        if (parentWidget()) parentWidget()->window()->activateWindow();
    });
    menuImprimir = barra->addAction(QStringLiteral("&Imprimir"));
    menuImprimir->setObjectName(QStringLiteral("menuImprimir"));
    menuImprimir->setShortcut(QKeySequence::Print);
    connect(menuImprimir, &QAction::triggered, this, [this] { Imprime(); });

    QMenu* configurar = barra->addMenu(QStringLiteral("&Configurar Impressão"));
    menuLogo = configurar->addAction(QStringLiteral("Carregar &Logotipo do Usuário para Impressão..."));
    menuLogo->setObjectName(QStringLiteral("menuLogo"));
    // The logo window is made on first use and reused afterwards.
    connect(menuLogo, &QAction::triggered, this, [this] {
        frmConfLogo* j = JanelaLogo();
        j->show();
        j->raise();
        j->activateWindow();
    });
    menuColunas = configurar->addAction(QStringLiteral("&Colunas da Tabela..."));
    menuColunas->setObjectName(QStringLiteral("menuColunas"));
    connect(menuColunas, &QAction::triggered, this, &frmPrint::EscolheColunas);
    menuImpressora = configurar->addAction(QStringLiteral("I&mpressora..."));
    menuImpressora->setObjectName(QStringLiteral("menuImpressora"));
    connect(menuImpressora, &QAction::triggered, this, &frmPrint::ConfiguraImpressora);
    menuApenasUltimo = configurar->addAction(QStringLiteral("Imprimir &Somente o Último Teste"));
    menuApenasUltimo->setObjectName(QStringLiteral("menuApenasUltimo"));
    menuApenasUltimo->setCheckable(true);
    connect(menuApenasUltimo, &QAction::triggered, this, &frmPrint::DefineApenasUltimo);
    QMenu* layout = configurar->addMenu(QStringLiteral("Layout de &Impressão"));
    auto* grupo = new QActionGroup(this);
    menuRetrato = layout->addAction(QStringLiteral("&Retrato"));
    menuRetrato->setObjectName(QStringLiteral("menuRetrato"));
    menuPaisagem = layout->addAction(QStringLiteral("&Paisagem"));
    menuPaisagem->setObjectName(QStringLiteral("menuPaisagem"));
    for (QAction* a : {menuRetrato, menuPaisagem}) {
        a->setCheckable(true);
        grupo->addAction(a);
    }
    // 1 is portrait and 2 is landscape, the same codes kept in the configuration.
    connect(menuRetrato, &QAction::triggered, this, [this] { DefineOrientacao(1); });
    connect(menuPaisagem, &QAction::triggered, this, [this] { DefineOrientacao(2); });

    menuSalvarImagem = barra->addAction(QStringLiteral("Salvar como I&magem"));
    menuSalvarImagem->setObjectName(QStringLiteral("menuSalvarImagem"));
    connect(menuSalvarImagem, &QAction::triggered, this, [this] { SalvaImagem(); });
    menuSalvarPdf = barra->addAction(QStringLiteral("Salvar como &PDF"));
    menuSalvarPdf->setObjectName(QStringLiteral("menuSalvarPdf"));
    connect(menuSalvarPdf, &QAction::triggered, this, [this] { SalvaPdf(); });
    menuZoom = barra->addAction(QStringLiteral("&Ampliar"));
    menuZoom->setObjectName(QStringLiteral("menuZoom"));
    connect(menuZoom, &QAction::triggered, this, &frmPrint::AlternaZoom);
}

void frmPrint::Abre()
{
    // Asking the print system can take a moment: once per opening, and again before printing.
    m_haImpressoras = HaImpressoras();
    // Only on the first opening is the user's print logo loaded and the orientation restored from
    // the configuration; later openings keep what the window already holds.
    if (!m_aberta) {
        m_aberta = true;
        HeaderUsuario = CarregaLogoUsuario(TipoLogo::Impressao);
        DefineOrientacao(m_config.OrientacaoImpressao == 2 ? 2 : 1);
    }
    // Each opening is a new report: the choice of the last one does not carry over unseen.
    if (!isVisible()) {
        const bool apenas = PerguntaApenasUltimo && PerguntaApenasUltimo();
        ApenasUltimo = apenas;
        menuApenasUltimo->setChecked(apenas);
    }
    show();
    raise();
    activateWindow();
    AtualizaGrafico();
}

void frmPrint::DefineColunas(const QVector<int>& colunas)
{
    ColunasTabela = colunas;
    // Stored at once, so the choice also holds at the next start.
    GravaColunasRelatorio(colunas);
    AtualizaGrafico();
}

void frmPrint::EscolheColunas()
{
    QDialog d(this);
    d.setObjectName(QStringLiteral("dlgColunas"));
    d.setWindowTitle(QStringLiteral("Colunas da tabela do relatório"));
    auto* coluna = new QVBoxLayout(&d);
    coluna->addWidget(new QLabel(QStringLiteral("Colunas impressas depois de \"Nº\", na ordem da tabela da tela:"), &d));
    auto* grade = new QGridLayout;
    // The empty test set is used only to read the columns' titles and units.
    cRegistrosTeste vazio;
    cTabelaResultados tabela(vazio);
    QVector<QCheckBox*> caixas;
    // Boxes for columns 1 to NumColunasTabela-1, nine to a grid column: column 10 goes to row 0 of
    // the second grid column.
    for (int c = 1; c < NumColunasTabela; ++c) {
        const QString unidade = tabela.Unidade(c);
        auto* caixa = new QCheckBox(tabela.Titulo(c) + (unidade.isEmpty() || unidade == QLatin1String("-")
                                                              ? QString()
                                                              : QStringLiteral("  [") + unidade + QLatin1Char(']')),
                                    &d);
        caixa->setObjectName(QStringLiteral("chkColuna_%1").arg(c));
        caixa->setChecked(ColunasTabela.contains(c));
        grade->addWidget(caixa, (c - 1) % 9, (c - 1) / 9);
        caixas << caixa;
    }
    coluna->addLayout(grade);
    auto* nota = new QLabel(QStringLiteral("\"Variação (%)\" só é impressa quando há um teste de referência."), &d);
    nota->setWordWrap(true);
    coluna->addWidget(nota);
    auto* botoes = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel | QDialogButtonBox::RestoreDefaults, &d);
    botoes->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("Cancelar"));
    botoes->button(QDialogButtonBox::RestoreDefaults)->setText(QStringLiteral("Padrão"));
    connect(botoes, &QDialogButtonBox::accepted, &d, &QDialog::accept);
    connect(botoes, &QDialogButtonBox::rejected, &d, &QDialog::reject);
    // Restoring only ticks boxes; nothing is stored until OK is pressed.
    connect(botoes->button(QDialogButtonBox::RestoreDefaults), &QPushButton::clicked, &d, [&] {
        for (int c = 1; c < NumColunasTabela; ++c) caixas[c - 1]->setChecked(ColunasRelatorioPadrao().contains(c));
    });
    coluna->addWidget(botoes);
    if (d.exec() != QDialog::Accepted) return;
    // The order stays the operator's for the columns kept, new ones after them.
    QVector<int> escolhidas;
    // Kept columns come first in their stored order, then newly ticked ones in table order: stored
    // [5,2] with boxes 2, 5 and 7 ticked gives [5,2,7]. Stored values outside the range are
    // dropped.
    for (int c : ColunasTabela)
        if (c >= 1 && c < NumColunasTabela && caixas[c - 1]->isChecked()) escolhidas << c;
    for (int c = 1; c < NumColunasTabela; ++c)
        if (caixas[c - 1]->isChecked() && !escolhidas.contains(c)) escolhidas << c;
    DefineColunas(escolhidas);
}

void frmPrint::DefineApenasUltimo(bool apenas)
{
    ApenasUltimo = apenas;
    menuApenasUltimo->setChecked(apenas);
    AtualizaGrafico();
}

cEntradaPagina frmPrint::Entrada() const
{
    // Without EntradaAtual, the defaults of cEntradaPagina apply, which show only slot 0.
    cEntradaPagina e = EntradaAtual ? EntradaAtual() : cEntradaPagina{};
    e.ApenasUltimo = ApenasUltimo;
    e.Header = Header;
    // The built-in placeholder is for the screen only: without a logo of their own nothing prints there.
    e.HeaderUsuario = HeaderUsuario == HeaderUsuarioPadrao() ? QImage() : HeaderUsuario;
    e.ImprimirTabela = m_config.ImprimirTabela;
    e.ColunasTabela = ColunasTabela;
    e.PressaoTesteAlvo = m_config.PressaoTesteAlvo;
    // The page never prints an empty graph: the horizontal quantity that draws its tests.
    e.VariavelX = EixoXQueTraca(m_registros, e.Visivel, e.VariavelX);
    return e;
}

QPageLayout frmPrint::LayoutPagina() const
{
    // Paper and margins come from the printer; only the orientation is taken from DocLayOut.
    QPageLayout l = m_impressora->pageLayout();
    l.setOrientation(DocLayOut == 2 ? QPageLayout::Landscape : QPageLayout::Portrait);
    return l;
}

void frmPrint::DefineOrientacao(int layout)
{
    // Any value other than 2 means portrait.
    DocLayOut = layout == 2 ? 2 : 1;
    menuRetrato->setChecked(DocLayOut == 1);
    menuPaisagem->setChecked(DocLayOut == 2);
    // A change is announced only when the stored value differs, so choosing the current
    // orientation again notifies nobody.
    const bool mudou = m_config.OrientacaoImpressao != DocLayOut;
    m_config.OrientacaoImpressao = DocLayOut;
    if (mudou) cNotificadorConfig::instancia().AnunciaMudanca();
    m_impressora->setPageOrientation(DocLayOut == 2 ? QPageLayout::Landscape : QPageLayout::Portrait);
    // The window is refitted to the new page shape unless it is maximised or showing the page at
    // its own size.
    if (!isMaximized() && !m_tamanhoReal) AjustaJanela();
    AtualizaGrafico();
}

void frmPrint::AtualizaGrafico()
{
    MostraPrevia();
    QStringList avisos;
    if (!m_haImpressoras) avisos << QStringLiteral("Nenhuma impressora instalada: somente PDF e imagem.");
    // The page count comes from m_geometria, which MostraPrevia has just set, so the preview must
    // be composed before this line.
    if (m_geometria.paginas > 1)
        avisos << QStringLiteral("O relatório tem %1 páginas.").arg(m_geometria.paginas);
    lblImpressoras->setText(avisos.join(QStringLiteral("   ")));
}

void frmPrint::MostraPrevia()
{
    const QSize pagina = TamanhoPagina(LayoutPagina());
    double escala = 1.0;
    // In fit mode the whole first page fits the viewport less 8 pixels, with a scale of at least
    // 0.05; at its own size the scale stays 1.
    if (!m_tamanhoReal) {
        const QSize vista = Container->viewport()->size() - QSize(8, 8);
        escala = qMax(0.05, qMin(double(vista.width()) / pagina.width(), double(vista.height()) / pagina.height()));
    }
    // The image is composed in device pixels and tagged with the ratio, so it stays sharp on dense
    // screens while the label is sized in logical pixels.
    const qreal dpr = devicePixelRatioF();
    // Every page of the report, one under the other; the first fits the window.
    QVector<cGeometriaPagina> geometrias;
    m_pagina = ImagemPaginas(pagina, m_registros, Entrada(), escala * dpr, EspacoEntrePaginas,
                             Container->palette().color(QPalette::Dark), &geometrias);
    // The first page's geometry is kept apart, because its page count drives the status line.
    m_geometria = geometrias.isEmpty() ? cGeometriaPagina{} : geometrias.front();
    m_geometrias = geometrias;
    m_pagina.setDevicePixelRatio(dpr);
    Document->setPixmap(QPixmap::fromImage(m_pagina));
    Document->resize(m_pagina.size() / dpr);
}

void frmPrint::AlternaZoom()
{
    // Switched from the menu, and also by maximising or restoring the window in changeEvent.
    m_tamanhoReal = !m_tamanhoReal;
    menuZoom->setText(m_tamanhoReal ? QStringLiteral("&Reduzir") : QStringLiteral("&Ampliar"));
    MostraPrevia();
}

QString frmPrint::PastaProposta() const
{
    const QString pasta = m_registros.PastaInicialDialogo;
    // Falls back to the data root when the test's folder is unset or no longer exists.
    return !pasta.isEmpty() && QDir(pasta).exists() ? pasta : RaizDados();
}

QString frmPrint::NomeProposto(const QString& extensao) const
{
    // The newest printed test names the report.
    const QVector<int> impressos = SlotsImpressos(m_registros, Entrada());
    // SlotsImpressos lists slots from the bottom of the page up, so the last one is the top block:
    // [4,2,0] gives 0. With no printed slots, the current run names the report.
    const int slot = impressos.isEmpty() ? m_registros.CorridaAtual : impressos.last();
    return QDir(PastaProposta()).filePath(NomeRelatorio(m_registros, slot, extensao));
}

bool frmPrint::Imprime()
{
    // Asked again here, so a printer added since the window opened is found.
    m_haImpressoras = HaImpressoras();
    if (!m_haImpressoras) {
        m_avisos.MostraAviso(QStringLiteral("Nenhuma impressora instalada, ou não localizada!\r\n"
                                            "O relatório pode ser salvo como PDF ou como imagem."),
                             6);
        // Without printers, printing becomes saving a PDF, with its own save dialog.
        return SalvaPdf();
    }
    // The print dialog opens with the window's orientation.
    m_impressora->setPageOrientation(DocLayOut == 2 ? QPageLayout::Landscape : QPageLayout::Portrait);
    if (!DialogoImprimir || !DialogoImprimir(*m_impressora)) return false;
    // The dialog may have turned the page.
    const int escolhida = m_impressora->pageLayout().orientation() == QPageLayout::Landscape ? 2 : 1;
    if (escolhida != DocLayOut) DefineOrientacao(escolhida);
    // Full page is set again just before painting, so the device's coordinates start at the
    // paper's corner.
    m_impressora->setFullPage(true);
    QPainter p;
    bool ok = p.begin(m_impressora.get());
    if (ok) {
        const QPageLayout layout = m_impressora->pageLayout();
        // The paper's rectangle at the printer's resolution; only its size is used, as the target
        // from 0,0.
        const QRect papel = layout.fullRectPixels(m_impressora->resolution());
        const cEntradaPagina entrada = Entrada();
        const QSize pagina = TamanhoPagina(layout);
        // Counting and drawing use the same input and page size, so the loop draws every page
        // ComporPagina would lay out.
        const int n = ContaPaginas(pagina, m_registros, entrada);
        for (int i = 0; i < n && ok; ++i) {
            // A new sheet is started before each page after the first; a failure stops the loop
            // and reports the error.
            if (i > 0) ok = m_impressora->newPage();
            if (ok) ComporNoDispositivo(p, QRect(QPoint(0, 0), papel.size()), pagina, m_registros, entrada, i);
        }
        // end() still runs after a failed page; success needs both the pages and end().
        ok = p.end() && ok;
    }
    if (!ok) {
        m_avisos.MostraAviso(QStringLiteral("Erro na impressão!"), 4);
        return false;
    }
    // When the print dialog sent the output to a PDF file, the message names that file.
    if (m_impressora->outputFormat() == QPrinter::PdfFormat)
        m_avisos.MostraAviso(QStringLiteral("Relatório gravado em ") + m_impressora->outputFileName(), 4);
    else
        m_avisos.MostraAviso(QStringLiteral("A impressão foi enviada ao Spool!"), 4);
    return true;
}

bool frmPrint::SalvaPdf(QString caminho)
{
    if (caminho.isEmpty()) {
        caminho = DialogoSalvar ? DialogoSalvar(QStringLiteral("Salvar como PDF"), NomeProposto(QStringLiteral("pdf")),
                                                QStringLiteral("Documento PDF (*.pdf)"))
                                : QString();
        if (caminho.isEmpty()) return false;
    }
    // A name without a suffix gets ".pdf"; any suffix typed by the user is kept.
    if (QFileInfo(caminho).suffix().isEmpty()) caminho += QStringLiteral(".pdf");
    QString erro;
    if (!GravaPdf(caminho, LayoutPagina(), m_registros, Entrada(), erro)) {
        m_avisos.Mensagem(erro);
        return false;
    }
    m_avisos.MostraAviso(QStringLiteral("Relatório gravado em ") + QDir::toNativeSeparators(caminho), 4);
    return true;
}

bool frmPrint::SalvaImagem(QString caminho)
{
    if (caminho.isEmpty()) {
        caminho = DialogoSalvar ? DialogoSalvar(QStringLiteral("Salvar como Imagem"), NomeProposto(QStringLiteral("bmp")),
                                                QStringLiteral("Arquivos bitmap (*.bmp);;Imagem PNG (*.png);;Todos os arquivos (*.*)"))
                                : QString();
        if (caminho.isEmpty()) return false;
    }
    if (QFileInfo(caminho).suffix().isEmpty()) caminho += QStringLiteral(".bmp");
    // PNG data is written only for a "png" suffix, in any case; every other suffix gets BMP data.
    const bool png = QFileInfo(caminho).suffix().compare(QStringLiteral("png"), Qt::CaseInsensitive) == 0;
    // A report of several pages is saved as one picture, the pages one under the other.
    const QImage img =
        ImagemPaginas(TamanhoPagina(LayoutPagina()), m_registros, Entrada(), EscalaImagem, EspacoEntrePaginas, Qt::gray);
    // QSaveFile writes to a temporary file and replaces the target only on commit, so a failed
    // save leaves an existing file as it was.
    QSaveFile arquivo(caminho);
    const bool ok = arquivo.open(QIODevice::WriteOnly) && img.save(&arquivo, png ? "PNG" : "BMP") && arquivo.commit();
    if (!ok) {
        m_avisos.Mensagem(QStringLiteral("Não foi possível gravar a imagem em ") + QDir::toNativeSeparators(caminho) +
                          QStringLiteral("."));
        return false;
    }
    return true;
}

void frmPrint::ConfiguraImpressora()
{
    m_impressora->setPageOrientation(DocLayOut == 2 ? QPageLayout::Landscape : QPageLayout::Portrait);
    QPageSetupDialog dialogo(m_impressora.get(), this);
    dialogo.setWindowTitle(TituloPrograma + QStringLiteral(" - Impressora"));
    if (dialogo.exec() != QDialog::Accepted) return;
    // Once the dialog is accepted, the printer's orientation becomes the window's, and the menus,
    // the configuration and the preview follow it.
    DefineOrientacao(m_impressora->pageLayout().orientation() == QPageLayout::Landscape ? 2 : 1);
}

frmConfLogo* frmPrint::JanelaLogo()
{
    if (!m_logo) {
        m_logo = new frmConfLogo(TipoLogo::Impressao, m_avisos, this);
        // The logo window opens on the header in use here. Applying replaces it and redraws;
        // writing the user's file is the logo window's own save step.
        m_logo->LeAlvo = [this] { return HeaderUsuario; };
        m_logo->AplicaAlvo = [this](const QImage& img) {
            HeaderUsuario = img;
            AtualizaGrafico();
        };
    }
    return m_logo;
}

void frmPrint::changeEvent(QEvent* e)
{
    QMainWindow::changeEvent(e);
    // Each activation recomposes the preview, so changes made in the main window show when the
    // operator comes back.
    if (e->type() == QEvent::ActivationChange && isActiveWindow()) {
        AtualizaGrafico();
    } else if (e->type() == QEvent::WindowStateChange) {
        // Maximised shows the page at its own size; restored fits it to the window again.
        if (isMaximized() != m_tamanhoReal) AlternaZoom();
    }
}

void frmPrint::resizeEvent(QResizeEvent* e)
{
    QMainWindow::resizeEvent(e);
    // Only in fit mode, and only after the first opening, because the preview at its own size does
    // not depend on the window's size.
    if (!m_tamanhoReal && m_aberta) MostraPrevia();
}
