/*
 * Builds the engine data page and converts between the base units stored in cDadosMotor (fields
 * named MM, Cm2 and MS) and the units shown on screen. A grid holds ten caption rows, each with a
 * line edit, except the duration-reference row, where the combo stands instead. Preenche writes
 * the values into the boxes and leaves blank any value that is zero, negative or not finite. Le
 * checks every non-empty box against a range in displayed units and rebuilds the structure only
 * after all boxes pass. AtualizaUnidades sets the captions, and Le takes the field names for its
 * error text from them.
 */
#include "records/ui/paginamotor.h"

#include "base/funcoes.h"
#include "settings/unidades.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>

#include <cmath>

namespace {

// Velocity in the length unit's system: m/s with mm and cm, ft/s with inches.
bool EmPes() { return UnidadeComprimento == QLatin1String("Pol"); }
// 1 ft/s equals 0.3048 m/s.
constexpr double MsPorPeS = 0.3048;

// Zero, negative, NaN and infinite values show as an empty box, which matches Le reading an empty
// box as "not given"; a cylinder count of 0 shows blank.
QString Texto(double v, int casas) { return v > 0 && std::isfinite(v) ? FormataNumero(v, casas) : QString(); }

} // namespace

cPaginaMotor::cPaginaMotor(QWidget* pai) : QFrame(pai)
{
    setObjectName(QStringLiteral("fraMotor"));
    auto* g = new QGridLayout(this);
    // Each box accepts at most 12 characters and is at most 120 pixels wide.
    auto caixa = [this](QLineEdit*& c, const char* nome) {
        c = new QLineEdit(this);
        c->setObjectName(QLatin1String(nome));
        c->setMaxLength(12);
        c->setMaximumWidth(120);
    };
    caixa(txtCilindros, "txtCilindros");
    caixa(txtDiametroCilindro, "txtDiametroCilindro");
    caixa(txtCurso, "txtCurso");
    caixa(txtValvulasPorCilindro, "txtValvulasPorCilindro");
    caixa(txtRotacaoPotencia, "txtRotacaoPotencia");
    caixa(txtLevanteCame, "txtLevanteCame");
    caixa(txtDuracaoCame, "txtDuracaoCame");
    caixa(txtAreaPorta, "txtAreaPorta");
    caixa(txtLimiteVelocidade, "txtLimiteVelocidade");
    cmbReferenciaDuracao = new QComboBox(this);
    cmbReferenciaDuracao->setObjectName(QStringLiteral("cmbReferenciaDuracao"));
    cmbReferenciaDuracao->addItems({QStringLiteral("anunciada (levante 0)"), QStringLiteral("a 0,050 pol (1,27 mm)"),
                                    QStringLiteral("a 1 mm")});
    // The nullptr at index 7 marks the duration-reference row, which gets a caption but no line
    // edit.
    QLineEdit* const caixas[] = {txtCilindros,       txtDiametroCilindro, txtCurso,     txtValvulasPorCilindro,
                                 txtRotacaoPotencia, txtLevanteCame,      txtDuracaoCame, nullptr,
                                 txtAreaPorta,       txtLimiteVelocidade};
    auto* titulo = new QLabel(QStringLiteral("Dados do motor a que a porta se destina (opcionais). Com eles a tela "
                                             "de comparação e o relatório mostram a análise do motor."),
                              this);
    titulo->setWordWrap(true);
    g->addWidget(titulo, 0, 0, 1, 3);
    // Captions fill grid rows 1 to 10 in column 0, below the title in row 0; the list index
    // matches the caption index used by Le.
    for (int i = 0; i < 10; ++i) {
        m_rotulos[size_t(i)] = new QLabel(this);
        g->addWidget(m_rotulos[size_t(i)], i + 1, 0);
        if (caixas[i]) {
            g->addWidget(caixas[i], i + 1, 1);
            m_rotulos[size_t(i)]->setBuddy(caixas[i]);
        }
    }
    // The combo goes into grid row 8, the row left without a box, and spans columns 1 and 2.
    g->addWidget(cmbReferenciaDuracao, 8, 1, 1, 2);
    // Tab in reading order: the duration's reference right after the duration.
    QWidget* ordem[] = {txtCilindros,   txtDiametroCilindro,  txtCurso,     txtValvulasPorCilindro, txtRotacaoPotencia,
                        txtLevanteCame, txtDuracaoCame, cmbReferenciaDuracao, txtAreaPorta, txtLimiteVelocidade};
    // Tab order is chained pair by pair through the list.
    for (size_t i = 0; i + 1 < std::size(ordem); ++i) setTabOrder(ordem[i], ordem[i + 1]);
    g->setColumnStretch(2, 1);
    // The stretch on column 2 and on row 11 keeps the boxes narrow and pushes the rows to the top.
    g->setRowStretch(11, 1);
    txtValvulasPorCilindro->setToolTip(QStringLiteral("Válvulas de admissão (ou de escape, num teste de escape) por cilindro"));
    txtAreaPorta->setToolTip(QStringLiteral("Menor seção transversal da porta ensaiada"));
    txtLimiteVelocidade->setToolTip(QStringLiteral("Velocidade média na porta tida como limite (padrão 240 pés/s, 73 m/s)"));
    AtualizaUnidades();
}

void cPaginaMotor::AtualizaUnidades()
{
    const QString c = UnidadeComprimento, a = UnidadeArea, v = EmPes() ? QStringLiteral("pés/s") : QStringLiteral("m/s");
    const QString textos[] = {QStringLiteral("Número de cilindros:"),
                              QStringLiteral("Diâmetro do cilindro (%1):").arg(c),
                              QStringLiteral("Curso (%1):").arg(c),
                              QStringLiteral("Válvulas por cilindro:"),
                              QStringLiteral("Rotação de potência máxima (rpm):"),
                              QStringLiteral("Levante máximo do comando (%1):").arg(c),
                              QStringLiteral("Duração do comando (graus):"),
                              QStringLiteral("Duração medida:"),
                              QStringLiteral("Área mínima da porta (%1):").arg(a),
                              QStringLiteral("Limite de velocidade na porta (%1):").arg(v)};
    for (int i = 0; i < 10; ++i) m_rotulos[size_t(i)]->setText(textos[i]);
}

void cPaginaMotor::Preenche(const cDadosMotor& m, double limiteMS)
{
    AtualizaUnidades();
    // Two decimals when lengths are in mm, four in any other length unit.
    const int casas = UnidadeComprimento == QLatin1String("mm") ? 2 : 4;
    txtCilindros->setText(Texto(m.Cilindros, 0));
    txtDiametroCilindro->setText(Texto(ConverteComprimento(m.DiametroCilindroMM), casas));
    txtCurso->setText(Texto(ConverteComprimento(m.CursoMM), casas));
    txtValvulasPorCilindro->setText(Texto(m.ValvulasPorCilindro, 0));
    txtRotacaoPotencia->setText(Texto(m.RotacaoPotencia, 0));
    txtLevanteCame->setText(Texto(ConverteComprimento(m.LevanteCameMM), casas));
    txtDuracaoCame->setText(Texto(m.DuracaoCameGraus, 1));
    // The stored reference is clamped to 0..2, the three combo entries.
    cmbReferenciaDuracao->setCurrentIndex(qBound(0, m.ReferenciaDuracao, 2));
    txtAreaPorta->setText(Texto(ConverteArea(m.AreaPortaCm2), casas));
    // The limit is always written, even when zero; 73.152 m/s shows as 240 with feet, since 73.152
    // / 0.3048 = 240.
    txtLimiteVelocidade->setText(FormataNumero(EmPes() ? limiteMS / MsPorPeS : limiteMS, 0));
}

bool cPaginaMotor::Le(cDadosMotor& m, double& limiteMS, QString& erro) const
{
    struct cLeitura {
        QLineEdit* caixa;
        int rotulo;
        double minimo, maximo;
        bool inteiro;
    };
    // Ranges in the units shown; an empty box is "not given".
    const double c1 = ConverteComprimento(1), a1 = ConverteArea(1);
    // Caption index 7 is skipped because that row holds the combo; entry i fills v[i], so v[7] is
    // the port area and v[8] the velocity limit, with bounds already in ft/s or m/s.
    const cLeitura leituras[] = {{txtCilindros, 0, 1, 24, true},
                                 {txtDiametroCilindro, 1, 20 * c1, 400 * c1, false},
                                 {txtCurso, 2, 20 * c1, 400 * c1, false},
                                 {txtValvulasPorCilindro, 3, 1, 6, true},
                                 {txtRotacaoPotencia, 4, 500, 30000, false},
                                 {txtLevanteCame, 5, 0.5 * c1, 50 * c1, false},
                                 {txtDuracaoCame, 6, 60, 400, false},
                                 {txtAreaPorta, 8, 0.5 * a1, 200 * a1, false},
                                 {txtLimiteVelocidade, 9, EmPes() ? 50 : 15, EmPes() ? 1000 : 300, false}};
    double v[9]{};
    for (int i = 0; i < 9; ++i) {
        const cLeitura& l = leituras[i];
        const QString t = l.caixa->text().trimmed();
        if (t.isEmpty()) continue;
        const double x = LeNumero(t);
        // Rejects text that does not parse, values out of range, and fractions in integer fields,
        // such as a fractional cylinder count.
        if (x == NaoNumero || x < l.minimo || x > l.maximo || (l.inteiro && x != std::floor(x))) {
            QString nome = m_rotulos[size_t(l.rotulo)]->text();
            // chop removes the caption's trailing colon before the caption is quoted in the
            // message.
            nome.chop(1);
            erro = QStringLiteral("Valor inválido em \"%1\": use %2 de %3 a %4, ou deixe vazio.")
                       .arg(nome, l.inteiro ? QStringLiteral("um número inteiro") : QStringLiteral("um número"),
                            FormataNumero(l.minimo, l.inteiro ? 0 : -1), FormataNumero(l.maximo, l.inteiro ? 0 : -1));
            l.caixa->setFocus();
            // Returns at the first bad box with the focus on it, leaving m and limiteMS untouched.
            return false;
        }
        v[i] = x;
    }
    // m is reset first, so boxes left empty read back as zero.
    m = cDadosMotor{};
    m.Cilindros = int(v[0]);
    m.DiametroCilindroMM = ComprimentoParaMM(v[1]);
    m.CursoMM = ComprimentoParaMM(v[2]);
    m.ValvulasPorCilindro = int(v[3]);
    m.RotacaoPotencia = v[4];
    m.LevanteCameMM = ComprimentoParaMM(v[5]);
    m.DuracaoCameGraus = v[6];
    m.ReferenciaDuracao = cmbReferenciaDuracao->currentIndex();
    m.AreaPortaCm2 = AreaParaCm2(v[7]);
    // An empty limit box leaves limiteMS as the caller passed it.
    if (v[8] > 0) limiteMS = EmPes() ? v[8] * MsPorPeS : v[8];
    return true;
}
