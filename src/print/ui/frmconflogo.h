// The user logo windows: load a picture, preview it stretched as it will show, apply it, go
// back to the default picture, and save it as the user's logo for the next start.
// frmConfLogo is the screen logo window; the print logo window is the same class made with
// TipoLogo::Impressao (object name frmConfLogoPrn).
#pragma once

#include "print/logos.h"

#include <QDialog>
#include <QImage>
#include <functional>

class QLabel;
class QPushButton;
class cAvisos;

class frmConfLogo : public QDialog
{
    Q_OBJECT
public:
    frmConfLogo(TipoLogo tipo, cAvisos& avisos, QWidget* pai = nullptr);

    TipoLogo Tipo() const { return m_tipo; }
    // The target's current picture (staged when the window opens) and how a picture is applied.
    std::function<QImage()> LeAlvo;
    std::function<void(const QImage&)> AplicaAlvo;
    // The open-file dialog: a path, or empty when cancelled. Tests replace it.
    std::function<QString()> DialogoAbrir;

    QPushButton* cmdCarregar = nullptr;
    QPushButton* cmdPadrao = nullptr;
    QPushButton* cmdAplica = nullptr;
    QPushButton* cmdSalva = nullptr;
    QPushButton* cmdAjuda = nullptr;
    QPushButton* cmdFechar = nullptr;
    QLabel* picFundoPreview = nullptr;
    QLabel* lblDica = nullptr;

    // The staged picture at its own size.
    const QImage& picLoad() const { return m_picLoad; }

    // "Carregar Imagem"; false when nothing was loaded (cancelled or refused).
    bool CarregaImagem();
    void ImagemPadrao();
    void Aplica();
    // "Salva Como Padrão": applies, writes the user's file, closes. False when writing failed
    // (the window stays open then).
    bool SalvaComoPadrao();

protected:
    void showEvent(QShowEvent* e) override;

private:
    void Prepara(const QImage& imagem);
    void MostraPrevia();

    TipoLogo m_tipo;
    cAvisos& m_avisos;
    QImage m_picLoad;
};
