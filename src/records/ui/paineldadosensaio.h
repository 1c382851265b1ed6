// The summary panel "Dados do Ensaio" (fraDadosEnsaio): the header of the slot in use or of
// the test being prepared. A click on the notes asks for the notes editor.
#pragma once

#include <QGroupBox>
#include <array>

class QFrame;
class QLabel;
class cCorridas;
class cRotuloElidido;

class cPainelDadosEnsaio : public QGroupBox
{
    Q_OBJECT
public:
    explicit cPainelDadosEnsaio(cCorridas& corridas, QWidget* pai = nullptr);

    // Captions and values; caption 7 and value 6 are kept empty and hidden (the diameters
    // caption is 6, their value 5; the notes caption is 5, their value 7).
    std::array<QLabel*, 10> lblDadosNome{};
    std::array<cRotuloElidido*, 10> lblDados{};
    QFrame* Line2 = nullptr;

    // Slot CorridaAtual / the prepared test (slot 7).
    void AtualizaResumo();
    void AtualizaDados();

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

signals:
    // The notes were clicked and the slot in use may have its notes edited.
    void notasPedidas();

protected:
    bool eventFilter(QObject* alvo, QEvent* e) override;

private:
    void Mostra(const std::array<QString, 10>& textos);

    cCorridas& m_corridas;
};
