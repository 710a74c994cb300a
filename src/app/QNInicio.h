#pragma once
// Start and end of the program's units, in their fixed order.

// Runs the initializations: regional formats, the exception handler and the
// engine-wide objects. Called once before the application object exists.
void InicializaUnidades();
// Takes the program tree for this process: a second copy of the program on
// the same tree is refused with a box (and so is a tree whose lock file
// cannot be made). False: the program ends before it opens anything.
class TTravaPrograma;
bool TravaArvoreDoPrograma(TTravaPrograma& trava);
// Runs the finalizations in the reverse order.
void FinalizaUnidades();
// Qt's own texts (file, folder and print dialogs, standard buttons) in
// Portuguese, from the translations installed with Qt. False when they are
// not installed. Called once the application object exists.
bool InstalaTraducaoQt();
