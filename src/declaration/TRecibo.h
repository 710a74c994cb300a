#pragma once
// The receipt of a generated month: the record, its local file in Temp
// (written by the generation run, read back by the transmission) and the
// stored receipts of TBRECIBO in the informant's database.
//
// Receipt file: 76 lines, Windows-1252, each ended by CR LF: TOTALANEXO,
// the 15 texts MESANO .. HORATRANS, DTTRANS as dd/mm/yyyy, then DADOS 0 to
// 58, one per receiver of ArrayOfUFDest (empty for receivers without
// identifiers). A DADOS line is 31 fields each followed by ",": the name of
// the enciphered file, the size and CRC-32 of the declared file, the
// receiver's identifier count and its count per annex code (CodigosRecibo).

#include "QNCatalogoAnexos.h"
#include "QNVar.h"

#include <QString>

#include <array>
#include <cstdint>

class TClaApiFDB;
class TPacoteMes;

struct TRecibo {
    int32_t TOTALANEXO = 0;
    QString MESANO, CNPJ, IE, RAZSOCIAL, ENDERECO, BAIRRO, MUNICIPIO, UF, CEP, FONE, CATEGORIA, CONTATO, PROTOCOLO,
        VERSAO, HORATRANS;
    TDateTime DTTRANS = 0;
    std::array<QString, QtdDestinos> DADOS;
};

// The texts of the record in file order (lines 2 to 16), with their column
// names in TBRECIBO.
struct TTextoRecibo {
    const char* Nome;
    QString TRecibo::*Campo;
};
extern const std::array<TTextoRecibo, 15> TextosRecibo;

// The 27 annex codes counted per receiver (the rows of the catalogue with a
// counter), in the order of the DADOS fields 5 to 31.
constexpr int QtdCodigosRecibo = int(QtdAnexos<&TAnexoCatalogo::Contador>());
extern const std::array<const char*, QtdCodigosRecibo> CodigosRecibo;
// The counter of a receiver for each of those codes, in the same order.
extern const std::array<int32_t TRecUFDest::*, QtdCodigosRecibo> ContadoresRecibo;

// The DADOS line of a receiver whose size, CRC-32 and counters are set.
QString LinhaDadosRecibo(const TRecUFDest& destino);

// A DADOS line read back: the fields of a receiver with identifiers.
struct TDadosRecibo {
    QString Arquivo;  // name of the enciphered file, without folder
    QString Tamanho;  // size in bytes, as written
    QString CRC32;
    int TotalAnexo = 0;
    std::array<int, QtdCodigosRecibo> Qtd {};
};
// False (and an empty result) for an empty line or one whose fourth field
// is not a number above 0. A count that is not a number raises EConvertError.
bool LeDadosRecibo(const QString& linha, TDadosRecibo& dados);

// Writes the receipt file, replacing it. EInOutError when it cannot be written.
void SalvarReciboDat(const TRecibo& recibo, const QString& arquivo);
// Reads it back. A missing file gives an empty record. Line 1 must be an
// integer and line 17 a date dd/mm/yyyy, else EConvertError (a file cut
// before its 17th line fails there); lines missing after it stay empty.
void LerReciboDat(TRecibo& recibo, const QString& arquivo);

// Inserts the receipt into TBRECIBO of the informant's database
// (ClaCon->FPri unless given) under the next identifier: the greatest ID
// read as a number, plus one, as four digits ("0001"; after 9999, "0000").
// Database errors raise.
void GravarRecibo(const TRecibo& recibo, QString& ID, TClaApiFDB* banco = nullptr);

// The receipt of the month (mmyyyy) into its file in Temp (GetNomeArquivoRecibo):
// for each receiver of ArrayOfUFDest with identifiers, the size and CRC-32 of
// its declared file (ArquivoDeclarado: taken from the deflate the month's
// package keeps for it, else read) and its instances per annex code, read
// from the month's TBHEADER rows of the informant's database; TOTALANEXO is
// the number of those rows. Sets nSize, SCRC32 and the counters of each such
// receiver. File and database errors raise. Always true.
bool GerarRecibo(TClaApiFDB& banco, const QString& mesAno, const TRecInformante& informante,
                 const TPacoteMes* pacote = nullptr);
