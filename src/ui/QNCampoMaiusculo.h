#pragma once
// Text fields of the registry windows: what is typed or pasted is turned
// into upper case at once.

class QLineEdit;

// Sets the field's maximum length and turns what the user types into upper case.
void CampoMaiusculo(QLineEdit* edit, int tamanho);
