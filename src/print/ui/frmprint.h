// The print window: a preview of the report page as it will print, portrait or landscape,
// printing through the desktop's print dialog, saving the page as PDF or as a picture, and the
// print logo window.
#pragma once

#include "print/pagina.h"

#include <QImage>
#include <QMainWindow>
#include <functional>
#include <memory>

class QAction;
class QLabel;
class QPrinter;
class QScrollArea;
class cAvisos;
class cConfig;
class cRegistrosTeste;
class frmConfLogo;

class frmPrint : public QMainWindow
{
    Q_OBJECT
public:
    frmPrint(cRegistrosTeste& registros, cConfig& config, cAvisos& avisos, QWidget* pai = nullptr);
    ~frmPrint() override;

    // What the main window shows now (slots, colours, axes); the page follows it on every
    // activation.
    std::function<cEntradaPagina()> EntradaAtual;
    // Save-file dialog: title, proposed path, filter; the chosen path or empty. Tests replace it.
    std::function<QString(const QString& titulo, const QString& proposto, const QString& filtro)> DialogoSalvar;
    // "Deseja imprimir apenas o último ensaio.": true for Yes; No is the default button.
    // Tests replace it.
    std::function<bool()> PerguntaApenasUltimo;
    // The print dialog; true when the user confirmed. Tests replace it.
    std::function<bool(QPrinter& impressora)> DialogoImprimir;

    // Opening: the print logo loaded once; whether only the last test prints is asked every
    // time the window opens (not when it is merely raised again), then it shows.
    void Abre();
    // Only the last test (slot 0) or every visible test; the menu mark and the page follow.
    void DefineApenasUltimo(bool apenas);

    // Page orientation: 1 portrait, 2 landscape.
    int DocLayOut = 1;
    bool ApenasUltimo = false;
    QImage Header;
    QImage HeaderUsuario;

    QAction* menuSair = nullptr;
    QAction* menuImprimir = nullptr;
    QAction* menuLogo = nullptr;
    QAction* menuImpressora = nullptr;
    QAction* menuRetrato = nullptr;
    QAction* menuPaisagem = nullptr;
    QAction* menuSalvarImagem = nullptr;
    QAction* menuSalvarPdf = nullptr;
    QAction* menuZoom = nullptr;
    QAction* menuColunas = nullptr;
    // The report's table columns (as the screen table numbers them), kept between sessions.
    QVector<int> ColunasTabela;
    // The column choice, applied and kept; the preview follows.
    void DefineColunas(const QVector<int>& colunas);
    // The dialog of the column choice (Colunas da Tabela...).
    void EscolheColunas();
    // Checked: only the last test is printed.
    QAction* menuApenasUltimo = nullptr;
    QLabel* Document = nullptr;
    QScrollArea* Container = nullptr;
    QLabel* lblImpressoras = nullptr;

    // The page as composed now, and its layout.
    cEntradaPagina Entrada() const;
    QPageLayout LayoutPagina() const;
    // The first page as composed for the preview, and every page.
    const cGeometriaPagina& Geometria() const { return m_geometria; }
    const QVector<cGeometriaPagina>& Geometrias() const { return m_geometrias; }
    bool TamanhoReal() const { return m_tamanhoReal; }

    // Composes the page again and redraws the preview.
    void AtualizaGrafico();
    void DefineOrientacao(int layout);
    // Zoom: the page at its natural size with scroll bars, or fitted to the window.
    void AlternaZoom();
    // "Imprimir": the print dialog, then the page to the chosen printer (or PDF file). With no
    // printer installed only PDF and picture are offered.
    bool Imprime();
    // Saves the page as a PDF; the path asked with DialogoSalvar when empty.
    bool SalvaPdf(QString caminho = {});
    // Saves the page as a picture (BMP, or PNG by the name's suffix).
    bool SalvaImagem(QString caminho = {});
    void ConfiguraImpressora();
    frmConfLogo* JanelaLogo();

protected:
    void changeEvent(QEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;

private:
    void CriaMenus();
    // Window size for the page's orientation.
    void AjustaJanela();
    void MostraPrevia();
    QString PastaProposta() const;
    QString NomeProposto(const QString& extensao) const;

    cRegistrosTeste& m_registros;
    cConfig& m_config;
    cAvisos& m_avisos;
    std::unique_ptr<QPrinter> m_impressora;
    frmConfLogo* m_logo = nullptr;
    bool m_aberta = false;
    bool m_haImpressoras = false;
    bool m_tamanhoReal = false;
    QImage m_pagina; // the preview's image: every page, one under the other
    cGeometriaPagina m_geometria;
    QVector<cGeometriaPagina> m_geometrias;
};

// True when the desktop knows at least one printer.
bool HaImpressoras();
