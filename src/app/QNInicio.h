#pragma once
// Start and end of the program's units, in their fixed order.

// Runs the initializations: regional formats, the exception handler and the
// engine-wide objects. Called once before the application object exists.
void InicializaUnidades();
// Runs the finalizations in the reverse order.
void FinalizaUnidades();
// Qt's own texts (file, folder and print dialogs, standard buttons) in
// Portuguese, from the translations installed with Qt. False when they are
// not installed. Called once the application object exists.
bool InstalaTraducaoQt();
