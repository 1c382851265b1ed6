#include "flow/ui/painelaovivo.h"

#include "base/funcoes.h"
#include "flow/controle.h"
#include "flow/disco.h"
#include "flow/medicao.h"
#include "settings/config.h"
#include "settings/unidades.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace {
const char* const TitulosVar[] = {"Pressão Atmosférica", "Temperatura", "Pressão Auxiliar", "Pressão de Fluxo",
                                  "Pressão do Teste", "Analógico 0", "Analógico 1", "Analógico 2"};
}

void DefineTexto(QLabel* rotulo, const QString& texto)
{
    if (rotulo->text() != texto) rotulo->setText(texto);
}

cPainelAoVivo::cPainelAoVivo(const cMedicao& medicao, const cControlePressao& controle, const cDiscoOrificios& disco,
                             const cConfig& config, QWidget* centro)
    : QObject(centro), m_medicao(medicao), m_config(config)
{
    m_relogio.start();
    fraRT = new QFrame(centro);
    fraRT->setObjectName(QStringLiteral("fraRT_0"));
    fraRT->setFrameShape(QFrame::StyledPanel);
    auto* coluna = new QVBoxLayout(fraRT);
    coluna->setContentsMargins(4, 4, 4, 4);
    coluna->setSpacing(3);
    const QFont numero(QStringLiteral("Arial"), 15, QFont::Bold);
    for (int i = 0; i < 8; ++i) {
        fraVar[i] = new QGroupBox(QString::fromUtf8(TitulosVar[i]), fraRT);
        fraVar[i]->setObjectName(QStringLiteral("fraVar_%1").arg(i));
        auto* linha = new QHBoxLayout(fraVar[i]);
        linha->setContentsMargins(6, 2, 6, 2);
        lblNum[i] = new QLabel(QStringLiteral("0"), fraVar[i]);
        lblNum[i]->setObjectName(QStringLiteral("lblNum_%1").arg(i));
        lblNum[i]->setFont(numero);
        lblNum[i]->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        lblEsc[i] = new QLabel(fraVar[i]);
        lblEsc[i]->setObjectName(QStringLiteral("lblEsc_%1").arg(i));
        lblEsc[i]->setMinimumWidth(46);
        // Opaque labels repaint alone, without the group box's frame and title behind them, and
        // a fixed size spares the panel a new layout at every reading.
        for (QLabel* l : {lblNum[i], lblEsc[i]}) l->setAutoFillBackground(true);
        lblNum[i]->setFixedSize(92, 26);
        lblEsc[i]->setFixedSize(52, 26);
        linha->addWidget(lblNum[i], 1);
        linha->addWidget(lblEsc[i]);
        coluna->addWidget(fraVar[i]);
    }
    auto* fator = new QGroupBox(QStringLiteral("Fator de Correção:"), fraRT);
    auto* lf = new QHBoxLayout(fator);
    lf->setContentsMargins(6, 2, 6, 2);
    lblNum[8] = new QLabel(FormataNumero(1, 3), fator);
    lblNum[8]->setObjectName(QStringLiteral("lblNum_8"));
    lblNum[8]->setToolTip(QStringLiteral("Calibrar para ajustar!"));
    lblNum[8]->setFont(numero);
    lblEstabiliz = new QLabel(QStringLiteral("0"), fator);
    lblEstabiliz->setObjectName(QStringLiteral("lblEstabiliz"));
    lblEstabiliz->setToolTip(QStringLiteral("Estabilização"));
    for (QLabel* l : {lblNum[8], lblEstabiliz}) l->setAutoFillBackground(true);
    lblNum[8]->setFixedSize(92, 26);
    lblEstabiliz->setFixedSize(40, 26);
    lf->addWidget(lblNum[8], 1);
    lf->addWidget(lblEstabiliz);
    coluna->addWidget(fator);
    coluna->addStretch();

    connect(&controle, &cControlePressao::estabilizacaoMudou, this,
            [this](int v) { DefineTexto(lblEstabiliz, QString::number(v)); });
    connect(&disco, &cDiscoOrificios::orificioSelecionado, this,
            [this](int n) { DefineTexto(lblNum[8], FormataNumero(m_config.FatorOrificio[size_t(n)], 3)); });
}

void cPainelAoVivo::AtualizaMostradores()
{
    const cMedicoes& m = m_medicao.Medicoes;
    const cConfig& c = m_config;
    DefineTexto(lblNum[4], FormataNumero(ConvertePressao(m.Calibrado[0]), 2));
    DefineTexto(lblNum[3], FormataNumero(ConvertePressao(m.Calibrado[1]), 2));
    DefineTexto(lblEsc[4], UnidadePressaoTeste);
    DefineTexto(lblEsc[3], UnidadePressaoTeste);
    if (c.EntradaHabilitada[2]) {
        DefineTexto(lblNum[2], FormataNumero(ConvertePressao(m.Calibrado[2]), 2));
        DefineTexto(lblEsc[2], UnidadePressaoTeste);
    }
    for (int i = 0; i < 3; ++i)
        if (c.EntradaHabilitada[size_t(i + 3)]) {
            DefineTexto(lblNum[i + 5], FormataNumero(m.Calibrado[size_t(i + 3)], 2));
            DefineTexto(lblEsc[i + 5], UnidadeEntrada[size_t(i + 3)]);
        }
    const qint64 agora = m_relogio.elapsed();
    if (agora - m_ultimoLento >= 250) {
        m_ultimoLento = agora;
        DefineTexto(lblNum[0], FormataNumero(ConvertePressaoAtm(m.PressaoAtm), 1));
        DefineTexto(lblEsc[0], UnidadePressaoAtm);
        DefineTexto(lblNum[1], FormataNumero(ConverteTemperatura(m.TemperaturaAmbiente), 1));
        DefineTexto(lblEsc[1], UnidadeTemperatura);
    }
}

void cPainelAoVivo::CoresAlarmes()
{
    const int alarmes = m_medicao.Medicoes.Alarmes;
    for (int i = 0; i < 8; ++i) {
        const QString estilo = QStringLiteral("color:%1;").arg(CorVB((alarmes >> i) & 1 ? CorVermelha : 0x0000C000).name());
        if (lblNum[i]->styleSheet() != estilo) lblNum[i]->setStyleSheet(estilo);
        if (!lblEsc[i]->styleSheet().isEmpty()) lblEsc[i]->setStyleSheet(QString());
    }
}
