#pragma once
// Start and end of the program's units, in their fixed order.

// Runs the initializations: regional formats, the exception handler and the
// engine-wide objects. Called once before the application object exists.
void InicializaUnidades();
// Runs the finalizations in the reverse order.
void FinalizaUnidades();
