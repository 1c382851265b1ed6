// The notes editor of a stored test (slot CorridaAtual): Enter or OK saves and rewrites the
// file, Esc or "x" closes without saving.
#pragma once

#include "records/arquivoteste.h"

#include <QDialog>
#include <array>

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class cAvisos;
class cRegistrosTeste;
class cPaginaMotor;

class frmNotas : public QDialog
{
    Q_OBJECT
public:
    // Open it only when PodeEditarNotas(registros) holds.
    frmNotas(cRegistrosTeste& registros, const EntradasArquivoTeste& entradas, cAvisos& avisos, QWidget* pai = nullptr);

    QLabel* lblTitulo = nullptr;
    QPlainTextEdit* txtN = nullptr;
    // The job the test was run for (customer, head, port, operator).
    std::array<QLineEdit*, 4> txtTrabalho{};
    // The engine the port is for, shown on demand.
    QPushButton* cmdMotor = nullptr;
    cPaginaMotor* pagMotor = nullptr;
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdFechar = nullptr;

signals:
    // The notes were saved (the summary panel shows them).
    void notasGravadas(const QString& notas);

protected:
    bool eventFilter(QObject* alvo, QEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;

private:
    void Grava();

    cRegistrosTeste& m_registros;
    EntradasArquivoTeste m_entradas;
    cAvisos& m_avisos;
    QPoint m_arrasto;
};
