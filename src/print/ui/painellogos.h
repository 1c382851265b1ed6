// The main window's logos (the maker's strip picLogos and the user's logo picLogoCliente), the
// user logo window, and the menu items "Imprimir Gráfico" and "Carregar Logotipo do Usuário"
// with the print window they open.
#pragma once

#include <QImage>
#include <QObject>
#include <QRect>
#include <QWidget>

class QAction;
class QMenu;
class cAvisos;
class cConfig;
class cCorridas;
class cGrafico;
class frmConfLogo;
class frmPrint;

// A picture stretched to the widget; tells of clicks and double clicks.
class cFiguraLogo : public QWidget
{
    Q_OBJECT
public:
    explicit cFiguraLogo(QWidget* pai = nullptr);
    void DefineImagem(const QImage& imagem);
    const QImage& Imagem() const { return m_imagem; }

signals:
    void clicado();
    void duploClique();

protected:
    void paintEvent(QPaintEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;

private:
    QImage m_imagem;
};

class cPainelLogos : public QObject
{
    Q_OBJECT
public:
    // grafico: the main window's graph, whose axis choices the printed page copies.
    cPainelLogos(cCorridas& corridas, cConfig& config, const cGrafico& grafico, cAvisos& avisos, QWidget* centro);

    cFiguraLogo* picLogos = nullptr;
    cFiguraLogo* picLogoCliente = nullptr;
    // The current screen logo (280 x 65) and the maker's logo.
    QImage picFundoUsuario;
    QImage picFundoFabrica;
    QAction* menu_Imprimir = nullptr;
    QAction* menuLoadLogo = nullptr;

    // Start-up: the user's saved screen logo (or the built-in one) and the maker's logo.
    void CarregaLogotipos();
    // Band width the logos take from a band with livre pixels to spare: all they need, what
    // there is when that shows them at the smallest size or more, else nothing.
    int Reserva(int livre) const;
    // The narrowest band that still shows them.
    int ReservaMinima() const;
    // Places the logos in the band between esquerda and direita: the maker's strip above the
    // user's logo (when one was set), centred, reduced to fit; hidden when too small.
    void Dispoe(int esquerda, int direita, int topo, int altura);
    // A user logo was loaded or applied (the built-in placeholder is not shown).
    bool TemLogoUsuario() const { return m_logoUsuario; }
    // The screen logo window (modal).
    void AbreLogoTela();
    // The print window, created on first use.
    frmPrint* JanelaImpressao();
    void AbreImpressao();
    frmConfLogo* JanelaLogoTela();

signals:
    // The logos need a different band (a user logo came or went): the window places them again.
    void espacoMudou();
    // The maker's strip was clicked (the maker's home page opens elsewhere).
    void logoFabricaClicado();

private:
    QSize TamanhoConjunto() const;
    void Redispoe();

    bool m_logoUsuario = false;
    QRect m_faixa;
    cCorridas& m_corridas;
    cConfig& m_config;
    const cGrafico& m_grafico;
    cAvisos& m_avisos;
    QWidget* m_centro;
    frmPrint* m_print = nullptr;
    frmConfLogo* m_logoTela = nullptr;
};
