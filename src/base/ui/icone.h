// The application icon on a window.
#pragma once

class QWidget;

// Gives a window the application icon.
void AplicaIcone(QWidget* janela);
