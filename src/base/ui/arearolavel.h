// A window's body that scrolls when the screen is smaller than the body (large font settings,
// small screens), and a window kept within the screen it opens on.
#pragma once

#include <QScrollArea>

class cAreaRolavel : public QScrollArea
{
    Q_OBJECT
public:
    explicit cAreaRolavel(QWidget* pai);
    // The widget the window's controls are laid out on.
    QWidget* Corpo() const { return widget(); }
    // The whole body: the window opens at its full size wherever the screen allows.
    QSize sizeHint() const override;
    // Small: the window may be made smaller than its body, which then scrolls.
    QSize minimumSizeHint() const override;
};

// Sizes a window to its whole body, or to the free part of its screen where that is smaller
// (title bar and frame allowed for), and keeps it on that screen.
void LimitaATela(QWidget* janela);
