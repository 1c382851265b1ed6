// Engineering window: the event log and the engineers' readouts (debug mode only).
#pragma once

#include <QWidget>

class QPlainTextEdit;

class frmDEBUG : public QWidget
{
    Q_OBJECT
public:
    explicit frmDEBUG(QWidget* pai = nullptr);
    QPlainTextEdit* DEBUGText;

protected:
    void showEvent(QShowEvent* e) override;
    void hideEvent(QHideEvent* e) override;
    bool eventFilter(QObject* alvo, QEvent* e) override;

private:
    void AcrescentaLinha(const QString& linha);
};
