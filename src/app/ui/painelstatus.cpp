#include "app/ui/painelstatus.h"

#include "app/sistema.h"
#include "base/caminhos.h"
#include "base/funcoes.h"

#include <QEvent>
#include <QIcon>
#include <QLabel>
#include <QFontInfo>
#include <QPainter>
#include <QToolButton>
#include <map>
#include <string>

namespace {
QString EstiloRotulo(quint32 texto, quint32 fundo, bool comFundo)
{
    QString s = QStringLiteral("color:%1;").arg(CorVB(texto).name());
    if (comFundo) s += QStringLiteral("background-color:%1;").arg(CorVB(fundo).name());
    return s;
}

void DefineEstilo(QWidget* w, const QString& estilo)
{
    if (w->styleSheet() != estilo) w->setStyleSheet(estilo);
}

// The four pictures, loaded once.
const QIcon& Figura(const char* nome)
{
    static std::map<std::string, QIcon> figuras;
    auto it = figuras.find(nome);
    if (it == figuras.end())
        it = figuras.emplace(nome, QIcon(PastaPrograma() + QStringLiteral("fig/") + QString::fromLatin1(nome))).first;
    return it->second;
}
// The state line: the word and its guidance, shrunk (and wrapped on two lines) until it fits,
// so no window size cuts it. The label's font is the largest size used.
class cRotuloEstado : public QLabel
{
public:
    using QLabel::QLabel;

protected:
    void paintEvent(QPaintEvent* e) override
    {
        QFrame::paintEvent(e);
        QPainter p(this);
        const QRect area = contentsRect().adjusted(4, 1, -4, -1);
        const int opcoes = Qt::AlignCenter | Qt::TextWordWrap;
        QFont f = font();
        // Shrunk in pixels down to 8 px, whatever the screen's dots per inch: a large font
        // setting (130 dpi) may take the letters as small as the normal setting does.
        const int maximo = QFontInfo(f).pixelSize() > 0 ? QFontInfo(f).pixelSize() : 13;
        bool cabe = false;
        for (int tamanho = maximo; tamanho >= 8; --tamanho) {
            f.setPixelSize(tamanho);
            const QRect precisa = QFontMetrics(f).boundingRect(area, opcoes, text());
            cabe = precisa.width() <= area.width() && precisa.height() <= area.height();
            if (cabe) break;
        }
        p.setFont(f);
        p.setPen(palette().color(foregroundRole()));
        if (cabe) {
            p.drawText(area, opcoes, text());
            return;
        }
        // Too long even small (a large font setting on the narrowest window): the lines that
        // fit, the last one ending in an ellipsis, never a line cut through; the tooltip has it all.
        const QFontMetrics fm(f);
        const int linhas = qMax(1, area.height() / fm.lineSpacing());
        QStringList saida;
        QString resto = text().simplified();
        for (int i = 0; i < linhas && !resto.isEmpty(); ++i) {
            if (i == linhas - 1) {
                saida << fm.elidedText(resto, Qt::ElideRight, area.width());
                break;
            }
            // As many whole words as the width takes.
            int corte = resto.size();
            while (corte > 0 && fm.horizontalAdvance(resto.left(corte)) > area.width()) {
                const int espaco = resto.lastIndexOf(QLatin1Char(' '), corte - 1);
                corte = espaco > 0 ? espaco : 0;
            }
            if (corte == 0) corte = resto.size();
            saida << resto.left(corte);
            resto = resto.mid(corte).trimmed();
        }
        p.drawText(area, Qt::AlignCenter, saida.join(QLatin1Char('\n')));
    }
};

} // namespace

cPainelStatus::cPainelStatus(cSistema& sistema, QWidget* centro) : QObject(centro), m_sistema(sistema)
{
    lblFlagTeste = new cRotuloEstado(centro);
    lblFlagTeste->setObjectName(QStringLiteral("lblFlagTeste"));
    lblFlagTeste->setAlignment(Qt::AlignCenter);
    lblFlagTeste->setAutoFillBackground(true);
    lblFlagTeste->setFrameShape(QFrame::Panel);
    lblFlagTeste->setFrameShadow(QFrame::Sunken);

    for (int i = 0; i < 2; ++i) {
        lblFlag[i] = new QLabel(centro);
        lblFlag[i]->setObjectName(QStringLiteral("lblFlag_%1").arg(i));
        lblFlag[i]->setAlignment(Qt::AlignCenter);
        lblFlag[i]->setCursor(Qt::PointingHandCursor);
        lblFlag[i]->installEventFilter(this);
        lblFlag[i]->resize(112, 22);
        lblFlag[i]->setFont(QFont(QStringLiteral("Arial"), 9, QFont::Bold));
        lblFlag[i]->setAutoFillBackground(true);
    }
    lblFlag[0]->setToolTip(QStringLiteral("Clique para Reiniciar a Comunicação com o Gardo."));

    for (int i = 0; i < 2; ++i) {
        tbtnAdEx[i] = new QToolButton(centro);
        tbtnAdEx[i]->setObjectName(QStringLiteral("tbtnAdEx_%1").arg(i));
        tbtnAdEx[i]->setIconSize(QSize(48, 24));
        tbtnAdEx[i]->setToolTip(i == 0 ? QStringLiteral("Admissão") : QStringLiteral("Exaustão"));
        tbtnAdEx[i]->setVisible(false);
        tbtnAdEx[i]->move(8 + i * 58, 4);
        tbtnAdEx[i]->resize(56, 30);
        connect(tbtnAdEx[i], &QToolButton::clicked, this, [this, i] {
            m_sistema.DefineTipoProximoTeste(i == 0 ? QStringLiteral("Admissão") : QStringLiteral("Exaustão"));
        });
    }

    cSistema& s = m_sistema;
    connect(&s.Conexao, &cConexao::statusConexaoMudou, this, &cPainelStatus::AtualizaRotulosConexao);
    // Red while the adapter is gone; once it is back the labels take the status's own colour
    // (still "Desconectado" until the bench answers).
    connect(&s.Enlace, &cEnlace::corLinkMudou, this, [this](quint32 cor) {
        if (cor == CorVerde) cor = m_sistema.Conexao.CorStatusConexao;
        for (QLabel* l : lblFlag) DefineEstilo(l, EstiloRotulo(cor, 0, false));
    });
    connect(&s, &cSistema::leiturasPorSegundo, this,
            [this](int n) { lblFlag[1]->setText(QStringLiteral("Leituras/s: ") + QString::number(n)); });
    connect(&s.FlagTeste, &cFlagTeste::flagTesteMudou, this, &cPainelStatus::AtualizaFlagTeste);
    connect(&s.GuiaEstado, &cGuiaEstado::guiaMudou, this, &cPainelStatus::AtualizaFlagTeste);
    connect(&s, &cSistema::tipoProximoTesteMudou, this, &cPainelStatus::AtualizaBotoesAdEx);
    connect(&s, &cSistema::conectado, this, &cPainelStatus::AtualizaBotoesAdEx);
}

void cPainelStatus::AtualizaRotulosConexao()
{
    const cConexao& c = m_sistema.Conexao;
    lblFlag[0]->setText(c.StatusExibido);
    for (QLabel* l : lblFlag) DefineEstilo(l, EstiloRotulo(c.CorStatusConexao, 0, false));
}

void cPainelStatus::AtualizaFlagTeste()
{
    const cFlagTeste& f = m_sistema.FlagTeste;
    // The state word first, as operators know it, then a passing remark or what to do about it.
    const QString guia = f.Observacao.isEmpty() ? m_sistema.GuiaEstado.Guia() : f.Observacao;
    const QString texto = cGuiaEstado::Compoe(m_sistema.GuiaEstado.Palavra(), guia);
    if (lblFlagTeste->text() != texto) {
        lblFlagTeste->setText(texto);
        lblFlagTeste->setToolTip(texto);
    }
    DefineEstilo(lblFlagTeste, EstiloRotulo(0, f.FundoFlagTeste, true));
}

void cPainelStatus::AtualizaBotoesAdEx()
{
    // Pictures show which of intake and exhaust the next test is.
    const QString& tipo = m_sistema.Registros.TipoProximoTeste();
    if (tipo != m_tipoMostrado) {
        if (tipo == QStringLiteral("Admissão")) {
            tbtnAdEx[0]->setIcon(Figura("AdDn.bmp"));
            tbtnAdEx[1]->setIcon(Figura("ExUp.bmp"));
            m_tipoMostrado = tipo;
        } else if (tipo == QStringLiteral("Exaustão")) {
            tbtnAdEx[0]->setIcon(Figura("AdUp.bmp"));
            tbtnAdEx[1]->setIcon(Figura("ExDn.bmp"));
            m_tipoMostrado = tipo;
        }
    }
    const bool visiveis = !m_sistema.Enlace.BancoDesconectado() && m_sistema.Enlace.BancoComExaustaoSeparada();
    for (QToolButton* b : tbtnAdEx) b->setVisible(visiveis || b->isVisible());
}

bool cPainelStatus::eventFilter(QObject* alvo, QEvent* e)
{
    // A click on either link label restarts the search for the bench.
    if (e->type() == QEvent::MouseButtonPress && (alvo == lblFlag[0] || alvo == lblFlag[1])) {
        m_sistema.Conexao.LocalizaBanco(true);
        return true;
    }
    return QObject::eventFilter(alvo, e);
}
