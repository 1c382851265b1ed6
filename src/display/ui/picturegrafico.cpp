/*
 * Implements the graph surface and its axis captions. cRotuloEixo draws one caption, level or
 * turned, and emits Clicado on a left press. cPictureGrafico owns three captions and two menus;
 * choosing an entry sets one of Grafico's axis variables, redraws the whole graph into the
 * persistent image through PlotaMatriz and emits VariaveisMudaram. The cursor line is never drawn
 * into the image: Exibe_dados_Cursor stores its x and repaints only the old and new cursor
 * regions, and paintEvent draws it over the copied picture. Mouse presses and drags place it
 * freely and clear ValorCursorFixo, while the arrow keys snap it to measured points and set
 * ValorCursorFixo.
 */
#include "display/ui/picturegrafico.h"

#include "records/derivadas.h"

#include "records/registros.h"

#include <QAction>
#include <QKeyEvent>
#include <limits>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>

namespace {

QFont FonteTitulo()
{
    QFont f;
    f.setFamilies({QStringLiteral("Arial")});
    f.setPixelSize(12);
    f.setBold(true);
    return f;
}

} // namespace

cRotuloEixo::cRotuloEixo(int angulo, QWidget* pai) : QWidget(pai), m_angulo(angulo)
{
    setFont(FonteTitulo());
    setCursor(Qt::PointingHandCursor);
}

void cRotuloEixo::DefineTexto(const QString& texto)
{
    // The same text changes nothing, so there is no resize and no repaint.
    if (texto == m_texto) return;
    m_texto = texto;
    setToolTip(texto);
    // The widget takes its natural size for the new text; PosicionaTitulos may then cut a vertical
    // caption's height.
    resize(sizeHint());
    update();
}

QSize cRotuloEixo::sizeHint() const
{
    const QFontMetrics fm(font());
    // The margin is 4 px across and 2 px down. Example: text 100 px wide in a font 14 px high
    // gives 104x16 level, or 16x104 for 90 and 270, where the transposed size makes the widget
    // tall and narrow.
    const QSize s(fm.horizontalAdvance(m_texto) + 4, fm.height() + 2);
    return m_angulo == 0 ? s : s.transposed();
}

void cRotuloEixo::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setPen(Qt::black);
    // s is the text box in the turned frame, so for a vertical caption the text's length runs
    // along the widget's height.
    const QSize s = m_angulo == 0 ? size() : size().transposed();
    // At 90 the origin moves to the bottom-left corner and the drawing turns -90 degrees, so the
    // text reads upwards. At 270 it moves to the top-right corner and turns +90, so the text reads
    // downwards. Any other angle draws level.
    if (m_angulo == 90) {
        p.translate(0, height());
        p.rotate(-90);
    } else if (m_angulo == 270) {
        p.translate(width(), 0);
        p.rotate(90);
    }
    // A title is never cut: smaller letters first, then an ellipsis (the whole title is in the
    // tool tip).
    QFont f = font();
    // The font may be sized in pixels, as FonteTitulo does, or in points. Each unit has its own
    // step and floor: 1 px down to 8 px, or 0.5 pt down to 6 pt. A font with neither size starts
    // from 9 pt.
    const bool porPixel = f.pixelSize() > 0;
    qreal tamanho = porPixel ? f.pixelSize() : (f.pointSizeF() > 0 ? f.pointSizeF() : 9);
    const qreal minimo = porPixel ? 8 : 6;
    // Example: a 12 px title 150 px wide in a 120 px box drops to 11, then 10, and so on, until it
    // fits or reaches 8 px.
    while (tamanho > minimo && QFontMetrics(f).horizontalAdvance(m_texto) > s.width()) {
        tamanho -= porPixel ? 1 : 0.5;
        if (porPixel) f.setPixelSize(int(tamanho));
        else f.setPointSizeF(tamanho);
    }
    p.setFont(f);
    // elidedText adds the ellipsis only when the text is still wider than s after the shrinking.
    p.drawText(QRect(QPoint(0, 0), s), Qt::AlignCenter, QFontMetrics(f).elidedText(m_texto, Qt::ElideRight, s.width()));
}

void cRotuloEixo::mousePressEvent(QMouseEvent* e)
{
    if (e->button() == Qt::LeftButton) emit Clicado();
}

cPictureGrafico::cPictureGrafico(const cRegistrosTeste& registros, QWidget* pai)
    : cPictureBox(pai), Grafico(registros), m_registros(registros)
{
    setObjectName(QStringLiteral("picGrafico1"));
    // Clicked, the graph takes the arrow keys for its cursor.
    setFocusPolicy(Qt::ClickFocus);
    setProperty("setasHorizontais", true);
    // The captions are children of the surface, so they sit over the drawn picture and move with
    // it.
    rlblYE = new cRotuloEixo(90, this);
    rlblYE->setObjectName(QStringLiteral("rlblYE"));
    rlblYD = new cRotuloEixo(270, this);
    rlblYD->setObjectName(QStringLiteral("rlblYD"));
    lblX = new cRotuloEixo(0, this);
    lblX->setObjectName(QStringLiteral("lblX"));

    popMNUY = new QMenu(this);
    popMNUY->setObjectName(QStringLiteral("popMNUY"));
    for (int i = 0; i < int(mnuV.size()); ++i) {
        // The vertical menu gets entry 0, codes 21..35 and the codes above 35 that EhDerivada
        // accepts; codes 1..20 are skipped. AtualizaMenus writes text to 0, 21..35 and
        // PrimeiraDerivada..UltimaDerivada, so each of those must be created here, because every
        // other slot of mnuV stays null.
        if ((i != 0 && i < 21) || (i > 35 && !EhDerivada(i))) continue;
        if (i == PrimeiraDerivada) popMNUY->addSeparator();
        mnuV[size_t(i)] = popMNUY->addAction(QString());
        mnuV[size_t(i)]->setObjectName(QStringLiteral("mnuV_%1").arg(i));
        // Each action captures its own index, which EscolheVertical turns into a variable code.
        connect(mnuV[size_t(i)], &QAction::triggered, this, [this, i] { EscolheVertical(i); });
    }
    popMNUX = new QMenu(this);
    popMNUX->setObjectName(QStringLiteral("popMNUX"));
    // The horizontal menu offers only codes 27..31.
    for (int i = 27; i <= 31; ++i) {
        mnuvX[size_t(i)] = popMNUX->addAction(QString());
        mnuvX[size_t(i)]->setObjectName(QStringLiteral("mnuvX_%1").arg(i));
        connect(mnuvX[size_t(i)], &QAction::triggered, this, [this, i] { EscolheHorizontal(i); });
    }
    // The texts are set once here. The X menu is filled again before each showing (aboutToShow),
    // because its notes depend on which slots are open.
    AtualizaMenus();

    connect(rlblYE, &cRotuloEixo::Clicado, this, [this] {
        // One menu serves both vertical captions; m_menuEsquerdo records which caption opened it,
        // so EscolheVertical knows which axis to set.
        m_menuEsquerdo = true;
        popMNUY->popup(rlblYE->mapToGlobal(QPoint(0, 0)));
    });
    connect(rlblYD, &cRotuloEixo::Clicado, this, [this] {
        m_menuEsquerdo = false;
        popMNUY->popup(rlblYD->mapToGlobal(QPoint(0, 0)));
    });
    connect(lblX, &cRotuloEixo::Clicado, this, [this] { popMNUX->popup(lblX->mapToGlobal(QPoint(0, 0))); });
    connect(popMNUX, &QMenu::aboutToShow, this, &cPictureGrafico::AtualizaMenus);
    AtualizaTitulos();
}

void cPictureGrafico::AtualizaMenus()
{
    mnuV[0]->setText(QStringLiteral("Nenhum"));
    for (int i = 21; i <= 35; ++i) mnuV[size_t(i)]->setText(m_registros.NomesVariaveis[size_t(i)]);
    for (int i = PrimeiraDerivada; i <= UltimaDerivada; ++i) mnuV[size_t(i)]->setText(NomeDerivada(i));
    // With tests of both kinds open, each horizontal choice says which of them it draws.
    int abertos = 0;
    // Counts slots that are both checked and have points; each bool adds 0 or 1.
    for (int s = 0; s < NumCurvas; ++s) abertos += Grafico.Aparencia.CheckCurva[size_t(s)] && m_registros.Pontos(s) > 0;
    for (int i = 27; i <= 31; ++i) {
        const QStringList tracados = TestesTracados(m_registros, Grafico.Aparencia.CheckCurva, i);
        QString texto = m_registros.NomesVariaveis[size_t(i)];
        // Example: three tests open, and TestesTracados lists two of them for this variable. The
        // entry then ends with "(desenha A, B)". If it lists none, the entry gets the "não
        // desenha" note; if it lists all three, only the name is shown.
        if (tracados.size() < abertos)
            texto += tracados.isEmpty() ? QStringLiteral("   (não desenha os testes abertos)")
                                        : QStringLiteral("   (desenha ") + tracados.join(QStringLiteral(", ")) + QLatin1Char(')');
        mnuvX[size_t(i)]->setText(texto);
    }
}

void cPictureGrafico::AtualizaTitulos()
{
    rlblYE->DefineTexto(TituloEixo(m_registros, Grafico.VariavelYE));
    rlblYD->DefineTexto(TituloEixo(m_registros, Grafico.VariavelYD));
    // The X caption also gets what EixoAberturaEmGraus reports for the checked slots and the X
    // variable.
    lblX->DefineTexto(TituloEixo(m_registros, Grafico.VariavelX,
                                 EixoAberturaEmGraus(m_registros, Grafico.Aparencia.CheckCurva, Grafico.VariavelX)));
    // New texts can change the captions' sizes, so they are placed again.
    PosicionaTitulos();
}

// Only the left caption is checked; its text being exactly " ()" counts as no variable.
bool cPictureGrafico::EixosIdentificados() const { return rlblYE->Texto() != QStringLiteral(" ()"); }

void cPictureGrafico::PosicionaTitulos()
{
    const int w = width();
    const int h = height();
    // A title longer than its side gets the whole side (and smaller letters); otherwise it
    // keeps its place.
    const int lado = qMax(20, h - 24);
    for (cRotuloEixo* r : {rlblYE, rlblYD}) {
        const QSize natural = r->sizeHint();
        r->resize(natural.width(), qMin(natural.height(), lado));
    }
    // The top sits at 24% of the height, pulled up so the caption ends by lado, and never above 0.
    // Example: h = 300 and caption height 100 give min(72, 176) = 72; caption height 276 gives 0.
    auto topo = [&](const cRotuloEixo* r) { return qMax(0, qMin(int(h * 0.24), lado - r->height())); };
    rlblYE->move(0, topo(rlblYE));
    rlblYD->move(w - rlblYD->width(), topo(rlblYD));
    // The X caption is no wider than the surface, is centred, and sits 20 px above the bottom
    // edge.
    lblX->resize(qMin(lblX->sizeHint().width(), w), lblX->sizeHint().height());
    lblX->move(w / 2 - lblX->width() / 2, h - 20);
}

void cPictureGrafico::PlotaMatriz()
{
    AtualizaTitulos();
    QImage& imagem = Imagem();
    // A zero-sized surface has a null image. Drawing is skipped, but the repaint is still
    // requested.
    if (!imagem.isNull()) {
        QPainter p(&imagem);
        Grafico.PlotaMatriz(p, QRect(QPoint(0, 0), imagem.size()), 0);
    }
    update();
}

void cPictureGrafico::Exibe_dados_Cursor(int, int x, Qt::MouseButton botao)
{
    // Only the left button moves the cursor. The same x returns early, so nothing is repainted.
    if (botao != Qt::LeftButton) return;
    if (x == m_xCursor) return;
    const QRect area = rect();
    QRegion sujo;
    // The old region is added only when a cursor was shown. The new x is clamped at 0, so a drag
    // past the left edge leaves the cursor on the edge.
    if (m_xCursor >= 0) sujo += Grafico.RegiaoCursor(area, m_xCursor, this);
    m_xCursor = std::max(0, x);
    sujo += Grafico.RegiaoCursor(area, m_xCursor, this);
    update(sujo);
}

void cPictureGrafico::paintEvent(QPaintEvent* e)
{
    cPictureBox::paintEvent(e);
    // The cursor is painted after the image copy and clipped to the repainted region, so moving it
    // never redraws the graph itself.
    if (m_xCursor < 0) return;
    QPainter p(this);
    p.setClipRegion(e->region());
    Grafico.DesenhaCursor(p, rect(), m_xCursor);
}

void cPictureGrafico::resizeEvent(QResizeEvent* e)
{
    cPictureBox::resizeEvent(e);
    // The base handler first brings the image to the new size, filled with the background;
    // PlotaMatriz then draws into it.
    PlotaMatriz();
}

void cPictureGrafico::mousePressEvent(QMouseEvent* e)
{
    cPictureBox::mousePressEvent(e);
    // Taking focus here lets later arrow keys reach keyPressEvent.
    setFocus(Qt::MouseFocusReason);
    // A cursor placed by mouse has no fixed value, so NaN clears the value an arrow key may have
    // set.
    Grafico.ValorCursorFixo = std::numeric_limits<double>::quiet_NaN();
    const QPoint pos = e->position().toPoint();
    Exibe_dados_Cursor(pos.y(), pos.x(), e->button());
}

void cPictureGrafico::keyPressEvent(QKeyEvent* e)
{
    // Left and right step the cursor from measured point to measured point.
    if ((e->key() != Qt::Key_Left && e->key() != Qt::Key_Right) || (e->modifiers() & ~Qt::KeypadModifier)) {
        cPictureBox::keyPressEvent(e);
        return;
    }
    // The searches take the first point to the right of the cursor and the last one to its left;
    // these are the neighbours when pontos run by ascending x.
    const QVector<cPontoCursor> pontos = Grafico.PontosMedidos();
    if (pontos.isEmpty()) return;
    qsizetype alvo = 0;
    // Right: the first point past the cursor, the first point when no cursor is shown, or the last
    // point when none lies further right. Left: the last point before the cursor, the last point
    // when no cursor is shown, or the first point when none lies further left. Example: xs 10, 20,
    // 30 with the cursor at 20 give 30 and 10; with the cursor at 35, both keys give 30.
    if (e->key() == Qt::Key_Right) {
        alvo = pontos.size() - 1;
        for (qsizetype i = 0; i < pontos.size(); ++i)
            if (m_xCursor < 0 || pontos[i].x > m_xCursor) {
                alvo = i;
                break;
            }
    } else {
        alvo = m_xCursor < 0 ? pontos.size() - 1 : 0;
        for (qsizetype i = pontos.size() - 1; m_xCursor >= 0 && i >= 0; --i)
            if (pontos[i].x < m_xCursor) {
                alvo = i;
                break;
            }
    }
    const QRect area = rect();
    // The old region is taken before ValorCursorFixo changes and repainted in both branches. When
    // the target x equals the cursor's, Exibe_dados_Cursor would return early, yet the fixed value
    // has still changed.
    const QRegion antes = m_xCursor >= 0 ? Grafico.RegiaoCursor(area, m_xCursor, this) : QRegion();
    Grafico.ValorCursorFixo = pontos[alvo].valor;
    const int alvoX = pontos[alvo].x;
    if (alvoX == m_xCursor) {
        update(antes);
        return;
    }
    // Exibe_dados_Cursor repaints the old and new regions itself.
    Exibe_dados_Cursor(0, alvoX, Qt::LeftButton);
    update(antes);
}

void cPictureGrafico::mouseMoveEvent(QMouseEvent* e)
{
    if (!(e->buttons() & Qt::LeftButton)) return;
    Grafico.ValorCursorFixo = std::numeric_limits<double>::quiet_NaN();
    const QPoint pos = e->position().toPoint();
    Exibe_dados_Cursor(pos.y(), pos.x(), Qt::LeftButton);
}

void cPictureGrafico::EscolheVertical(int indice)
{
    // Index 0 ("Nenhum") maps to VariavelNenhum; any other index is itself the variable code.
    const quint8 codigo = quint8(indice == 0 ? VariavelNenhum : indice);
    if (m_menuEsquerdo)
        Grafico.VariavelYE = codigo;
    else
        Grafico.VariavelYD = codigo;
    PlotaMatriz();
    emit VariaveisMudaram(Grafico.VariavelX, Grafico.VariavelYE, Grafico.VariavelYD);
}

void cPictureGrafico::EscolheHorizontal(int indice)
{
    // A horizontal menu index is itself the variable code.
    Grafico.VariavelX = quint8(indice);
    PlotaMatriz();
    emit VariaveisMudaram(Grafico.VariavelX, Grafico.VariavelYE, Grafico.VariavelYD);
}
