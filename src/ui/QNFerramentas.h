#pragma once
// The two small tools of the main popup menu.

class QWidget;

// "Calculadora": a modal calculator; its value is not used.
void MostraCalculadora(QWidget* pai = nullptr);
// "Calendário": a modal calendar opened on today; the date chosen is not used.
void MostraCalendario(QWidget* pai = nullptr);
