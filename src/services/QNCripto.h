#pragma once
// The program's 64-bit block cipher (Blowfish key schedule, keyed by an MD5
// digest) and its stream, file and Base64 string forms: the saved login is
// kept as enciphered Base64 text, and each destination's zipped declaration
// file is enciphered into its ".pgp" file, which the tax administration's
// server reads. The block function takes every round value from the block
// as it was at entry, so the rounds cancel: enciphering and deciphering a
// block both XOR it with the XOR of the even and of the odd P words.

#include "QNSysUtils.h"

#include <QString>

#include <array>
#include <cstdint>

class QIODevice;

QUARN_DECLARA_EXCECAO(ECipherException, Exception)

using TChaveBF = std::array<uint8_t, 16>;  // an MD5 digest
using TBlocoBF = std::array<uint8_t, 8>;   // L = bytes 0-3, R = bytes 4-7, little-endian

struct TContextoBF {
    uint32_t P[18];
    uint32_t S[4][256];
};

// chave := MD5 of the text's ANSI bytes.
void GeraChaveMD5(TChaveBF& chave, const QString& texto);
void CalculaMD5(TChaveBF& digest, const void* buffer, qsizetype tamanho);

// The key schedule: 521 block encipherments.
void IniciaContextoBF(const TChaveBF& chave, TContextoBF& ctx);
// One block in place.
void CifraBlocoBF(const TContextoBF& ctx, TBlocoBF& bloco, bool cifra);

// The whole source, from its start, appended to the target. Enciphered: whole
// blocks, the last one holding the count (0 to 7) of its data bytes in its
// last byte, so n bytes give (n div 8 + 1) * 8. Deciphering a source shorter
// than one block, or whose last block counts more than 7 bytes, raises
// ECipherException "Invalid file format"; a failed write raises EInOutError.
void CifraStreamBF(QIODevice& origem, QIODevice& destino, const TChaveBF& chave, bool cifra);
// The same from a file into a new file (replaced). Every error reaches the
// caller; a target left half written is deleted.
void CifraArquivoBF(const QString& origem, const QString& destino, const TChaveBF& chave, bool cifra);

// Standard Base64 without line breaks. Decoding raises EConvertError
// "Invalid Base64 Character" on a character outside the alphabet, padding out
// of place or a last group of fewer than four characters.
void CodificaBase64(QIODevice& origem, QIODevice& destino);
void DecodificaBase64(QIODevice& origem, QIODevice& destino);

// ANSI text in, ANSI text out: enciphered stream as Base64, and back.
void CifraStringBF(const QString& texto, const TChaveBF& chave, bool cifra, QString& resultado);
QString CifraTextoBF(const QString& texto, const TChaveBF& chave, bool cifra);

// The saved login (key text of the settings file); an empty text gives an
// empty result. Deciphering a damaged text raises as above.
void CriptografaLogin(const QString& texto, QString& resultado);
void DescriptografaLogin(const QString& texto, QString& resultado);

// Enciphers the zipped file of every destination of ArrayOfUFDest holding
// annexes into its FileNamePGP, several at once. The first failure in table
// order shows its error box and answers false; no file after it is kept.
bool CriptografaAnexos();
