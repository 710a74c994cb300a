#pragma once
// Shell utilities: hourglass, manuals, version, temporary files, elapsed time,
// CRC-32 of a file.

#include <QString>
#include <cstdint>

void Ampulheta(bool ligada);

// Opens a manual: its file name is looked for in Doc, then in <root>/Manual.
void AbreManual(const QString& caminho);
// Opens a file with the desktop's program for it; when nothing opens it, the
// user is told where the file is.
void AbreNoShellOuInforma(const QString& caminho);

void GetVersaoPrograma(uint16_t& major, uint16_t& minor, uint16_t& release, uint16_t& build);
// Version of a file as major.minor.release[.build]. Only the running program
// carries a version here; any other file answers empty text.
QString GetVersaoArquivo(const QString& arquivo, int partes);
// The running program's version as major.minor.release (3) or with the build (4).
QString GetVersaoTexto(int partes);
QString GetTituloSistema();

// The system's temporary folder, with its trailing separator.
QString GetDirTemp();
// A new temporary file, created empty and exclusively under the name returned.
QString GetArquivoTemp(const QString& extensao);

// "Tempo Gasto: hh:nn:ss:zzz a hh:nn:ss:zzz -> hh:nn:ss.zzz" since VarGlobal.TimeInicial.
QString GetTempoGasto();
QString GetTempoGasto(double inicio, double agora);

// CRC-32 of the whole file as 8 upper-case hex digits; EInOutError when it
// cannot be read.
QString GetCRCArquivo(const QString& arquivo);
// A CRC-32 as GetCRCArquivo writes it: eight upper-case hex digits.
QString TextoCRC(uint32_t crc);

template <typename T>
T IIf(bool condicao, const T& seVerdadeiro, const T& seFalso)
{
    return condicao ? seVerdadeiro : seFalso;
}
