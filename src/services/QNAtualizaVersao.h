#pragma once
// The check for a new version of the program: the servlet "ConsultaVersoes"
// tells the version offered for this program, which is compared with the
// running one. A higher version is announced in an information box; nothing
// is downloaded or run, and the program goes on.

#include <QString>
#include <optional>

// Asks the servlet, with no window shown, for the versions it offers:
// VarGlobal.VersaoWeb and ReleaseWeb hold the one of this program, empty when
// the reply names none. False only when the request failed (told by the
// transfer and the reply reader).
bool ConsultaVersoesServidor();

// VarGlobal.VersaoUser = the running program's major.minor.release,
// VarGlobal.ReleaseUser = its build.
void GetVersaoUsuario();

// The version as a number: the parts between "." fill four slots in order
// (empty parts skipped, parts past the fourth dropped), the first three
// left-padded with "0" to 3 digits and the fourth to 4, joined. "2.1.5" and
// "2.1.05" give 2001005 0000; an empty text gives 0. Nothing when a part
// holds anything but digits or the number does not fit in 64 bits.
std::optional<qint64> VersaoToNumero(const QString& texto);
// a is higher than b; false when either is not a version.
bool IsVersaoMaior(const QString& a, const QString& b);

// Asks the server and announces a higher version ("Nova versão do QUARN CTB
// disponível: ..."); a version text that is not a number is told too. True
// when a higher version was announced.
bool VerificaNovaVersao();
// The same at start-up, quiet when it cannot ask: no network, or no server
// address in the settings.
bool VerificaNovaVersaoAoIniciar();
