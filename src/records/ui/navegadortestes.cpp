/*
 * Builds the test browser: a combo of navigation roots, a list holding the chain of folders from
 * the root down to the open folder followed by its subfolders, and a list of the test files in
 * that folder. Only DefinePasta assigns the open folder, and it also moves the watcher to the new
 * folder, rebuilds both lists, stores the file dialog's starting folder, syncs the combo and emits
 * pastaMudou. Clicks are deferred: a folder click runs on the next event-loop turn, and a file
 * single click waits one double-click interval so a double click can cancel it. Creating, renaming
 * and deleting folders go through outside helpers, and each ends with DefinePasta on the folder
 * the helper returns.
 */
#include "records/ui/navegadortestes.h"

#include "base/avisos.h"
#include "base/caminhos.h"
#include "base/funcoes.h"
#include "records/corridas.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QFileSystemWatcher>
#include <QHBoxLayout>
#include <QInputDialog>
#include <QKeyEvent>
#include <QListWidget>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QSignalBlocker>
#include <QStyledItemDelegate>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>

namespace {

// Item data roles on Dir1 entries: the folder's full path, and its depth (0 for the root entry),
// which the delegate turns into indentation.
constexpr int PapelCaminho = Qt::UserRole;
constexpr int PapelNivel = Qt::UserRole + 1;

// Indents each folder entry by its depth below the root.
class cRecuoPastas : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    // Shifts the item rectangle right by 10 pixels per level before the default painting, so a
    // depth-3 entry starts 30 pixels in.
    void paint(QPainter* p, const QStyleOptionViewItem& opcao, const QModelIndex& indice) const override
    {
        QStyleOptionViewItem o = opcao;
        o.rect.adjust(indice.data(PapelNivel).toInt() * 10, 0, 0, 0);
        QStyledItemDelegate::paint(p, o, indice);
    }
    QSize sizeHint(const QStyleOptionViewItem& opcao, const QModelIndex& indice) const override
    {
        QSize s = QStyledItemDelegate::sizeHint(opcao, indice);
        // The width hint grows by the same indent so the shifted icon and text still fit; depth 2
        // adds 20 pixels.
        s.rwidth() += indice.data(PapelNivel).toInt() * 10;
        return s;
    }
};

// Normalises a path for comparison: native separators become '/', cleanPath removes '.', '..' and
// doubled separators, and SemSeparador is applied last; the watcher and the menu check compare
// against m_pasta through it, so differently spelled paths still match.
QString Limpa(const QString& pasta) { return SemSeparador(QDir::cleanPath(QDir::fromNativeSeparators(pasta))); }

// A pencil, for the rename button (the style has no such icon).
QIcon IconeLapis()
{
    // Draws a 16×16 pencil on a transparent pixmap: a yellow diagonal body and a dark triangular
    // tip at the lower left.
    QPixmap px(16, 16);
    px.fill(Qt::transparent);
    QPainter p(&px);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(60, 60, 60), 1));
    p.setBrush(QColor(240, 190, 60));
    const QPointF corpo[] = {{3, 11}, {11, 3}, {13, 5}, {5, 13}};
    p.drawPolygon(corpo, 4);
    p.setBrush(QColor(60, 60, 60));
    const QPointF ponta[] = {{3, 11}, {5, 13}, {2, 14}};
    p.drawPolygon(ponta, 3);
    return QIcon(px);
}

// Each button is a fixed 26×24 with a 16-pixel icon and is parented to pai, so Qt deletes it along
// with the browser.
QToolButton* Botao(QWidget* pai, const char* nome, const QString& dica, const QIcon& icone)
{
    auto* b = new QToolButton(pai);
    b->setObjectName(QString::fromLatin1(nome));
    b->setToolTip(dica);
    b->setIcon(icone);
    b->setIconSize(QSize(16, 16));
    b->setFixedSize(26, 24);
    b->setAutoRaise(false);
    return b;
}

} // namespace

cNavegadorTestes::cNavegadorTestes(cCorridas& corridas, cAvisos& avisos, QWidget* pai)
    : QWidget(pai), m_corridas(corridas), m_avisos(avisos)
{
    setObjectName(QStringLiteral("fraNavegador"));
    // Default name prompt: a modal text box. Cancel gives an empty string, and so does confirming
    // an empty field; the folder helpers receive that empty string through PedeNome.
    PedeNome = [this](const QString& texto, const QString& padrao) {
        bool ok = false;
        const QString nome = QInputDialog::getText(this, NomePrograma, texto, QLineEdit::Normal, padrao, &ok);
        return ok ? nome : QString();
    };

    drive1 = new QComboBox(this);
    drive1->setObjectName(QStringLiteral("drive1"));
    drive1->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    drive1->setMinimumContentsLength(8);
    // activated fires only on a user choice, so the code's own setCurrentIndex calls never run
    // EscolheRaiz.
    connect(drive1, &QComboBox::activated, this, &cNavegadorTestes::EscolheRaiz);

    Dir1 = new QListWidget(this);
    Dir1->setObjectName(QStringLiteral("Dir1"));
    Dir1->setItemDelegate(new cRecuoPastas(Dir1));
    Dir1->setTextElideMode(Qt::ElideRight);
    Dir1->installEventFilter(this);
    // Key presses reach the list, but mouse presses reach its viewport, so the filter is installed
    // on both.
    Dir1->viewport()->installEventFilter(this);
    // The list is rebuilt once the view has finished with the click, never inside it.
    connect(Dir1, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) {
        const QString pasta = item->data(PapelCaminho).toString();
        // The path is copied out of the item before the deferred call, because MontaPastas clears
        // Dir1 and deletes that item.
        QTimer::singleShot(0, this, [this, pasta] { AbrePasta(pasta); });
    });

    File1 = new QListWidget(this);
    File1->setObjectName(QStringLiteral("File1"));
    File1->setUniformItemSizes(true);
    File1->setTextElideMode(Qt::ElideRight);
    File1->installEventFilter(this);
    m_clique.setSingleShot(true);
    // The wait for a single file click lasts exactly as long as the platform's double-click
    // interval.
    m_clique.setInterval(QApplication::doubleClickInterval());
    connect(&m_clique, &QTimer::timeout, this, [this] { ClicaArquivo(m_arquivoClicado); });
    connect(File1, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) {
        m_arquivoClicado = item->text();
        // Each click restarts the timer and overwrites the name, so two quick clicks on different
        // files act only on the last one.
        m_clique.start();
    });
    connect(File1, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem* item) {
        // The pending single click is cancelled only when the double-click action reports success;
        // on false the timer still fires and the file is handled as a single click.
        if (DuploCliqueArquivo(item->text())) m_clique.stop();
    });

    QStyle* s = style();
    cmdOpen = Botao(this, "cmdOpen", QStringLiteral("Abrir Teste"), s->standardIcon(QStyle::SP_DialogOpenButton));
    cmdExplorer = Botao(this, "cmdExplorer", QStringLiteral("Abrir a pasta no gerenciador de arquivos"),
                        s->standardIcon(QStyle::SP_DirOpenIcon));
    cmdNovaPasta = Botao(this, "cmdNovaPasta", QStringLiteral("Nova Pasta"), s->standardIcon(QStyle::SP_FileDialogNewFolder));
    cmdRenomeiaPasta = Botao(this, "cmdRenomeiaPasta", QStringLiteral("Renomear Pasta"), IconeLapis());
    cmdApagaPasta = Botao(this, "cmdApagaPasta", QStringLiteral("Excluir Pasta"), s->standardIcon(QStyle::SP_TrashIcon));
    connect(cmdOpen, &QToolButton::clicked, &m_corridas, &cCorridas::Abre);
    connect(cmdExplorer, &QToolButton::clicked, this, &cNavegadorTestes::AbreExplorador);
    connect(cmdNovaPasta, &QToolButton::clicked, this, &cNavegadorTestes::MenuNovaPasta);
    connect(cmdRenomeiaPasta, &QToolButton::clicked, this, &cNavegadorTestes::MenuRenomeiaPasta);
    connect(cmdApagaPasta, &QToolButton::clicked, this, &cNavegadorTestes::MenuApagaPasta);

    popMNU = new QMenu(this);
    popMNU->setObjectName(QStringLiteral("popMNU"));
    mnuNewPasta = popMNU->addAction(QStringLiteral("&Nova Pasta"));
    mnuNewPasta->setObjectName(QStringLiteral("mnuNewPasta"));
    mnuRnmPasta = popMNU->addAction(QStringLiteral("&Renomear"));
    mnuRnmPasta->setObjectName(QStringLiteral("mnuRnmPasta"));
    mnuDelPasta = popMNU->addAction(QStringLiteral("&Excluir Pasta"));
    mnuDelPasta->setObjectName(QStringLiteral("mnuDelPasta"));
    connect(mnuNewPasta, &QAction::triggered, this, &cNavegadorTestes::MenuNovaPasta);
    connect(mnuRnmPasta, &QAction::triggered, this, &cNavegadorTestes::MenuRenomeiaPasta);
    connect(mnuDelPasta, &QAction::triggered, this, &cNavegadorTestes::MenuApagaPasta);

    auto* botoes = new QHBoxLayout;
    botoes->setSpacing(2);
    botoes->addWidget(cmdOpen);
    botoes->addWidget(cmdExplorer);
    botoes->addStretch(1);
    botoes->addWidget(cmdNovaPasta);
    botoes->addWidget(cmdRenomeiaPasta);
    botoes->addWidget(cmdApagaPasta);

    auto* coluna = new QVBoxLayout(this);
    coluna->setContentsMargins(0, 0, 0, 0);
    coluna->setSpacing(3);
    coluna->addWidget(drive1);
    // Extra height is shared 2:3 between the folder list and the file list.
    coluna->addWidget(Dir1, 2);
    coluna->addWidget(File1, 3);
    coluna->addLayout(botoes);
    Dir1->setMinimumHeight(60);
    File1->setMinimumHeight(80);

    // Tests saved, copied or removed in the folder shown appear in the list at once.
    m_vigia = new QFileSystemWatcher(this);
    connect(m_vigia, &QFileSystemWatcher::directoryChanged, this, [this](const QString& pasta) {
        // Notices for a folder other than the open one are ignored, and only the file list is read
        // again, not the folder list.
        if (Limpa(pasta) == m_pasta) AtualizaArquivos();
    });
    // A name refresh reads the file list again when it is empty.
    connect(&m_corridas, &cCorridas::nomesMudaram, this, [this] {
        if (File1->count() == 0) AtualizaArquivos();
    });

    // The roots must be loaded before DefinePasta, which looks up the root's combo entry; the
    // browser starts in the data folder when it exists, and otherwise in the home folder.
    AtualizaRaizes();
    const QString inicio = QFileInfo(RaizDados()).isDir() ? RaizDados() : QDir::homePath();
    DefinePasta(inicio);
}

void cNavegadorTestes::AtualizaRaizes()
{
    // Signals are blocked while the combo is refilled so that clearing and adding fire no
    // selection handlers; if no root matches, the first entry added stays current.
    m_raizes = RaizesNavegacao();
    const QSignalBlocker bloqueio(drive1);
    drive1->clear();
    for (const cRaizNavegacao& r : m_raizes) {
        // The root whose path equals the data folder gets the home icon, and every other root gets
        // a drive icon.
        const bool dados = r.caminho == Limpa(RaizDados());
        drive1->addItem(style()->standardIcon(dados ? QStyle::SP_DirHomeIcon : QStyle::SP_DriveHDIcon), r.nome, r.caminho);
        // The full path goes into the tooltip because the combo shows only the root's name.
        drive1->setItemData(drive1->count() - 1, r.caminho, Qt::ToolTipRole);
    }
    const int i = drive1->findData(RaizDaPasta(m_pasta, m_raizes));
    if (i >= 0) drive1->setCurrentIndex(i);
}

void cNavegadorTestes::EscolheRaiz(int indice)
{
    const QString raiz = drive1->itemData(indice).toString();
    const QFileInfo info(raiz);
    // DefinePasta runs only after the first three checks pass; any failure, including DefinePasta
    // refusing during a change already in progress, warns the user and puts the combo back on the
    // root of the folder still open.
    if (raiz.isEmpty() || !info.isDir() || !info.isReadable() || !DefinePasta(raiz)) {
        m_avisos.Mensagem(QStringLiteral("O dispositivo selecionado não está pronto"));
        const QSignalBlocker bloqueio(drive1);
        const int atual = drive1->findData(RaizDaPasta(m_pasta, m_raizes));
        if (atual >= 0) drive1->setCurrentIndex(atual);
    }
}

bool cNavegadorTestes::DefinePasta(const QString& pasta)
{
    // Nested calls made while a change is in progress are refused and return false.
    if (m_mudandoPasta) return false;
    // A relative path is resolved to an absolute one before it is normalised, so m_pasta always
    // holds an absolute path.
    const QString p = Limpa(QFileInfo(pasta).absoluteFilePath());
    if (pasta.isEmpty() || !QFileInfo(p).isDir()) return false;
    m_mudandoPasta = true;
    // Only the open folder is watched: every earlier path is removed first, and removePaths is
    // skipped when the list is empty.
    if (m_vigia && !m_vigia->directories().isEmpty()) m_vigia->removePaths(m_vigia->directories());
    m_pasta = p;
    if (m_vigia) m_vigia->addPath(m_pasta);
    MontaPastas();
    AtualizaArquivos();
    // The file dialog will start in this folder, which is stored in its ComSeparador form.
    m_corridas.Registros().PastaInicialDialogo = ComSeparador(m_pasta);
    const int i = drive1->findData(RaizDaPasta(m_pasta, m_raizes));
    // The combo is moved only when the root changed, with its signals blocked.
    if (i >= 0 && i != drive1->currentIndex()) {
        const QSignalBlocker bloqueio(drive1);
        drive1->setCurrentIndex(i);
    }
    // The flag is cleared before the signal, so a receiver of pastaMudou may call DefinePasta
    // itself.
    m_mudandoPasta = false;
    emit pastaMudou(m_pasta);
    return true;
}

bool cNavegadorTestes::MostraArquivo(const QString& caminho)
{
    const QFileInfo info(caminho);
    // Fails for an empty path, for a path that is not a file, or when its folder cannot be shown;
    // after that, a name with no match in the list still counts as success.
    if (caminho.isEmpty() || !info.isFile() || !DefinePasta(info.absolutePath())) return false;
    // MatchFixedString compares whole names without regard to case, and the first match is
    // selected.
    const QList<QListWidgetItem*> achados = File1->findItems(info.fileName(), Qt::MatchFixedString);
    if (!achados.isEmpty()) File1->setCurrentItem(achados.first());
    return true;
}

void cNavegadorTestes::AbrePasta(const QString& pasta)
{
    // Unlike DefinePasta, this also makes the folder the save folder of the prepared new-test slot
    // and retitles the window; both steps are skipped if DefinePasta refuses.
    if (!DefinePasta(pasta)) return;
    cRegistrosTeste& r = m_corridas.Registros();
    r.DadosTeste[cRegistrosTeste::SlotNovoTeste][cRegistrosTeste::Pasta] = ComSeparador(m_pasta);
    emit tituloMudou(TituloPrograma + QStringLiteral(" - Ensaios ") + ComSeparador(m_pasta));
}

void cNavegadorTestes::AbreItemPasta(QListWidgetItem* item)
{
    // With no current entry (null item) nothing happens.
    if (item) AbrePasta(item->data(PapelCaminho).toString());
}

void cNavegadorTestes::MontaPastas()
{
    QString raiz = RaizDaPasta(m_pasta, m_raizes);
    // When the folder lies under no known root, the filesystem root of that folder is used
    // instead.
    if (raiz.isEmpty()) raiz = QDir(m_pasta).rootPath();
    QStringList cadeia{raiz};
    if (m_pasta != raiz) {
        // The part below the root is split on '/' with empty parts skipped, so a trailing or
        // doubled slash adds no level; for a remainder of "a/b" the chain gains two entries, at
        // levels 1 and 2.
        const QString resto = m_pasta.mid(ComSeparador(raiz).size());
        QString caminho = raiz;
        for (const QString& parte : resto.split(QLatin1Char('/'), Qt::SkipEmptyParts)) {
            caminho = JuntaPasta(caminho, parte);
            cadeia << caminho;
        }
    }
    // clear deletes every previous item, and with them any pointer still held to one.
    Dir1->clear();
    const QIcon aberta = style()->standardIcon(QStyle::SP_DirOpenIcon);
    const QIcon fechada = style()->standardIcon(QStyle::SP_DirClosedIcon);
    auto acrescenta = [&](const QString& caminho, const QString& texto, int nivel, const QIcon& icone) {
        auto* item = new QListWidgetItem(icone, texto, Dir1);
        item->setData(PapelCaminho, caminho);
        item->setData(PapelNivel, nivel);
        item->setToolTip(caminho);
        return item;
    };
    QListWidgetItem* atual = nullptr;
    for (int n = 0; n < cadeia.size(); ++n) {
        QString texto = NomeDoCaminho(cadeia[n]);
        if (n == 0) {
            // The root entry takes the display name of the matching root, and falls back to the
            // root path when the name comes out empty.
            for (const cRaizNavegacao& r : m_raizes)
                if (r.caminho == raiz) texto = r.nome;
            if (texto.isEmpty()) texto = raiz;
        }
        // Entries of the chain use the open-folder icon, and atual ends on the last one, which is
        // the open folder itself.
        atual = acrescenta(cadeia[n], texto, n, aberta);
    }
    for (const QString& nome : SubpastasVisiveis(m_pasta))
        acrescenta(JuntaPasta(m_pasta, nome), nome, int(cadeia.size()), fechada);
    Dir1->setCurrentItem(atual);
}

void cNavegadorTestes::AtualizaPastas()
{
    if (!QFileInfo(m_pasta).isDir()) {
        // The open folder went away: show the nearest folder still there.
        QString p = m_pasta;
        // Climbs parent by parent until it reaches a folder that exists; the loop stops when the
        // parent equals the path, because no higher level exists.
        while (!p.isEmpty() && !QFileInfo(p).isDir()) {
            const QString pai = SemSeparador(PastaDoCaminho(p));
            if (pai == p) break;
            p = pai;
        }
        // DefinePasta already rebuilds both lists; if it refuses, only the folder list is rebuilt
        // for the old path.
        if (DefinePasta(p)) return;
    }
    MontaPastas();
}

void cNavegadorTestes::AtualizaArquivos()
{
    // The file under the cursor stays selected.
    const QString atual = File1->currentItem() ? File1->currentItem()->text() : QString();
    // Repainting is paused while the list is emptied and refilled, then turned back on.
    File1->setUpdatesEnabled(false);
    File1->clear();
    File1->addItems(ArquivosTeste(m_pasta));
    if (!atual.isEmpty()) {
        const QList<QListWidgetItem*> achados = File1->findItems(atual, Qt::MatchFixedString);
        if (!achados.isEmpty()) File1->setCurrentItem(achados.first());
    }
    File1->setUpdatesEnabled(true);
}

void cNavegadorTestes::ClicaArquivo(const QString& nome)
{
    // An empty name, such as the timer firing before any file was clicked, does nothing.
    if (nome.isEmpty()) return;
    // The full path of the file replaces the test in the current slot.
    m_corridas.SubstituiPorArquivo(JuntaPasta(m_pasta, nome));
}

bool cNavegadorTestes::DuploCliqueArquivo(const QString& nome)
{
    if (nome.isEmpty()) return false;
    // The return value decides whether the pending single click is cancelled.
    return m_corridas.AcrescentaArquivo(JuntaPasta(m_pasta, nome));
}

void cNavegadorTestes::MenuNovaPasta()
{
    // An empty result means the folder was not created, and nothing changes.
    const QString nova = NovaPasta(m_pasta, PedeNome, m_corridas.Registros(), m_avisos);
    if (nova.isEmpty()) return;
    DefinePasta(nova);
    // pastaCriada carries m_pasta, which is the folder actually open after DefinePasta.
    emit pastaCriada(m_pasta);
}

void cNavegadorTestes::MenuRenomeiaPasta()
{
    const QString nova = RenomeiaPasta(m_pasta, m_raizes, PedeNome, m_corridas.Registros(), m_avisos);
    if (!nova.isEmpty()) DefinePasta(nova);
}

void cNavegadorTestes::MenuApagaPasta()
{
    // ApagaPasta returns the folder to move to after deletion, and an empty result leaves the
    // browser where it is.
    const QString pai = ApagaPasta(m_pasta, m_raizes, m_corridas.Registros(), m_avisos);
    if (!pai.isEmpty()) DefinePasta(pai);
}

void cNavegadorTestes::AbreExplorador()
{
    // The folder is handed over as a file URL: nothing in its name can become a command.
    const QUrl url = QUrl::fromLocalFile(m_pasta);
    // The AbreUrl hook takes precedence when it is set; otherwise the desktop service opens the
    // URL.
    const bool ok = AbreUrl ? AbreUrl(url) : QDesktopServices::openUrl(url);
    if (!ok) m_avisos.MostraAviso(QStringLiteral("Não foi possível abrir o gerenciador de arquivos."), 2);
}

bool cNavegadorTestes::eventFilter(QObject* alvo, QEvent* e)
{
    if (alvo == Dir1 && e->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(e);
        // Compared by the typed text, so both 'N' and 'n' create a folder; the key is consumed.
        if (k->text() == QLatin1String("N") || k->text() == QLatin1String("n")) {
            MenuNovaPasta();
            return true;
        }
        // Enter on the folder list opens the current entry at once, without the deferral a mouse
        // click gets.
        if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) {
            AbreItemPasta(Dir1->currentItem());
            return true;
        }
    }
    if (alvo == File1 && e->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(e);
        // Enter on a file acts as a single click straight away, skipping the double-click wait.
        if ((k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) && File1->currentItem()) {
            ClicaArquivo(File1->currentItem()->text());
            return true;
        }
    }
    if (alvo == Dir1->viewport() && (e->type() == QEvent::MouseButtonPress || e->type() == QEvent::MouseButtonRelease)) {
        auto* m = static_cast<QMouseEvent*>(e);
        // Left and middle buttons pass through, so normal selection and the click signal still
        // work.
        if (m->button() != Qt::RightButton) return QWidget::eventFilter(alvo, e);
        // The menu belongs to the open folder: only its entry opens it, and a right press
        // never moves the selection.
        if (e->type() == QEvent::MouseButtonRelease) {
            QListWidgetItem* item = Dir1->itemAt(m->position().toPoint());
            if (item && Limpa(item->data(PapelCaminho).toString()) == m_pasta)
                popMNU->popup(m->globalPosition().toPoint());
        }
        // Right press and release are both consumed wherever they land, so the view never acts on
        // them.
        return true;
    }
    return QWidget::eventFilter(alvo, e);
}
