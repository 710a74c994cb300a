#pragma once
// Helpers of the archive tests: the command-line archivers, file contents and
// a look into an archive through libzip.

#include "QuarnTeste.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <vector>

// Text of n lines that compresses well, different for each seed.
QByteArray Texto(int linhas, int semente);
// Creates the file (and its folders) with the content.
void Cria(const QString& arquivo, const QByteArray& conteudo);
// Every file under the folder, relative and sorted ("sub/b.txt").
QStringList ArquivosEm(const QString& pasta);

struct TEntradaZip {
    QString Nome;
    uint16_t Criptografia = 0;  // ZIP_EM_*
    int32_t Compressao = 0;     // ZIP_CM_*
};
// The entries of an archive, in archive order; empty when it does not open.
std::vector<TEntradaZip> EntradasZip(const QString& arquivo);
QStringList NomesZip(const QString& arquivo);

// Writes an archive through libzip with the named entries holding the texts;
// an entry named in `links` is stored as a symbolic link to its text.
void CriaZipBruto(const QString& arquivo, const QList<QPair<QString, QByteArray>>& entradas,
                  const QStringList& links = {});
