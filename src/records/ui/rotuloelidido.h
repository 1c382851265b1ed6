// A label that keeps its whole text but draws what fits, ending in "…", and shows the whole
// text as its tool tip; it never forces its layout wider than the window allows.
#pragma once

#include <QLabel>

class cRotuloElidido : public QLabel
{
    Q_OBJECT
public:
    explicit cRotuloElidido(QWidget* pai = nullptr);
    // The text as drawn at the current width (line breaks shown as spaces).
    QString TextoVisivel() const;
    QSize minimumSizeHint() const override;
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* e) override;
    bool event(QEvent* e) override;
};

// A small filled square showing a curve colour.
class cMarcaCor : public QWidget
{
    Q_OBJECT
public:
    explicit cMarcaCor(const QColor& cor, QWidget* pai = nullptr);
    QColor Cor() const { return m_cor; }
    void DefineCor(const QColor& cor);
    QSize sizeHint() const override { return {12, 12}; }
    QSize minimumSizeHint() const override { return {12, 12}; }

protected:
    void paintEvent(QPaintEvent* e) override;

private:
    QColor m_cor;
};
