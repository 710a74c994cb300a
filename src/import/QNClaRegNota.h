#pragma once
// The invoice header shared by records 40, 41 and 42 of the movement file:
// fields 2 to 16 (month, counterpart, date, model, series, number, CFOP,
// freight, carrier, plates), their checks and the first columns of FVT.

#include "QNClaRegAtualiza.h"

#include <QList>
#include <QStringList>

#include <initializer_list>

class TClaKey;

class TClaRegNota : public TClaRegAtualiza {
public:
    // One number of a gas invoice line: its position, its FVT field and the
    // text of the message when it is missing.
    struct TNumeroGas {
        int Pos;
        const char* Campo;
        const char* Requerido;
    };
    // The layout of a gas invoice line (records 41 and 42) as a table of
    // field positions.
    struct TDefNotaGas {
        QList<int> QtdCampos;          // accepted field counts
        const char* TextoQtdCampos;
        int PosProduto;                // 0: no product field (the save fixes it)
        QStringList Produtos;          // the products accepted there
        TNumeroGas Total;              // the total quantity
        const char* TotalZero;         // message of a total of 0
        QList<TNumeroGas> Numeros;     // the other numbers, in position order
        int QtdPartes;                 // the first Numeros are the parts of the total
        const char* PosPartes;         // where the messages on the parts point
        const char* TextoSemPartes;    // no part above 0
        int PosTipoInf;
        int PosUFConsumo;
    };
    void Clear() override;

    QString FMesAnoApu, FCNPJ, FIE, FUF, FsDTEmissao, FModelo, FSerie, FNumNF, FCFOP, FTipoFrete, FCNPJFrete,
        FUFFrete, FPlaca1, FPlaca2, FPlaca3;

protected:
    using TClaRegAtualiza::TClaRegAtualiza;

    // Fields of FVT that every invoice record carries right after NUMLINHA.
    enum TCampoNota {
        CpoMesAno = 1, CpoCNPJ, CpoIE, CpoUF, CpoDT, CpoModelo, CpoSerie, CpoNumNF, CpoCFOP, CpoTipoFrete,
        CpoCNPJFrete, CpoUFFrete, CpoPlaca1, CpoPlaca2, CpoPlaca3, CpoProximo
    };

    // Defines FVT: NUMLINHA, the header fields, then the record's own.
    void CriaTabelaNota(std::initializer_list<TDefCampoImp> campos);

    // Fields 2 to 16 of the current line; the number filled with "0" on the
    // left up to 9 characters.
    void LeCamposNota();

    // The CFOP as the checks saw it.
    struct TCFOPNota {
        bool Inteiro = false;      // digits only, read as a number
        int Codigo = 0;
        bool Armazenagem = false;  // a storage CFOP
    };
    // Checks of the month, counterpart, date, model, number, CFOP, freight
    // and carrier (positions 02 to 13).
    TCFOPNota ValidaCamposNota();

    // Sets the header fields of the row being appended.
    void GravaCamposNota(TDateTime dtemissao);

    // The sum of the parts of a quantity exceeds its total by more than the
    // tolerance; the noise of binary arithmetic does not count.
    static bool SomaExcede(double soma, double total, double tolerancia);

    // Checks the current line by the layout and keeps it in FVT; the header
    // fields as every invoice record, then product, total, numbers, TIPOINF,
    // UFCONSUMO and the sum of the parts; a number too large for its column
    // of the table is reported. PreparaNotaGas (once, after CriaTabelaNota)
    // finds the layout's fields in FVT.
    void PreparaNotaGas(const TDefNotaGas& def, const char* tabela);
    void ValidaNotaGas();

    // Writes FVT into an invoice table whose lines are updated, not
    // replaced: a row whose key (model, series, number, CNPJ, date of issue)
    // the index holds is updated where the stored line also has its IE, UF
    // and product; any other row, and a row whose update found no line, is
    // inserted. def.Chave is set here.
    TFimGravacao GravaNotas(TClaKey& chaves, TDefAtualiza def);

private:
    const TDefNotaGas* FGas = nullptr;
    const char* FTabelaGas = "";
    int FCpoProduto = -1, FCpoTotal = -1, FCpoTipoInf = -1, FCpoUFConsumo = -1;
    QList<int> FCpoNumeros;
};
