#pragma once
// What the monophasic invoice lines of records 45 and 47 share: the invoice
// fields of positions 2 to 18 and their checks, the origin triples that go
// into DETALHE, the duplicate scan and the save that replaces the stored
// lines of the same key (model, series, number, CNPJ, date of issue,
// product).
//
// FVT holds NUMLINHA and then the columns of the record's table, named as
// the table names them: the save inserts them all.

#include "QNClaReg.h"

#include <QList>

#include <initializer_list>
#include <memory>

class TClaKey45;

class TClaRegMonofasico : public TClaReg {
public:
    void Clear() override;
    int ChkRepetidos() override { return ChecaRepetidos(RepetidosNota()); }
    TFimGravacao GravarBco() override;

    QString FMesAnoApu, FCNPJ, FIE, FUF, FsDTEmissao, FModelo, FSerie, FNumNF, FCFOP, FTipoFrete, FCNPJFrete,
        FUFFrete, FPlaca1, FPlaca2, FPlaca3, FProduto, FsQtd, FUFConsumo;
    // The origin list: items "origin|state|percent" joined by CR LF.
    QString FTexto;
    double FQtd = 0;

protected:
    // campos: the record's columns between QTD and INFICMS.
    TClaRegMonofasico(TImpVar& imp, const QString& tipo, const QString& tabela,
                      std::initializer_list<TDefCampoImp> campos);

    // The key index of the record's table.
    virtual std::unique_ptr<TClaKey45> CriaChaves() const = 0;

    // Reads positions 2 to 18; the invoice number padded with zeros to 9
    // characters, an empty quantity "0".
    void LeNota();
    // The checks of positions 2 to 13.
    void ValidaNota();

    // The CFOP read as a whole number.
    bool CFOPInteiro() const { return FCfopInteiro; }
    bool Entrada() const;
    bool DevolucaoEntrada() const;
    bool Armazenagem() const;
    // Whether the line goes into FVT: a 4-digit CFOP that is no storage
    // CFOP, and a quantity that is a number.
    bool Guarda(bool qtdOk) const;

    struct TOrigem {
        QString Origem, UF, Percentual;
        double Valor = 0;  // the percent; 0 when empty or no number
    };
    // The origin triples from a position on, while the line holds their
    // origin and state: a missing percent ends them (reported); empty
    // members, list separators inside a member and percents that are no
    // number (read with "." or ",") are reported. Sets FTexto; a list longer
    // than DETALHE holds is reported.
    QList<TOrigem> LeOrigens(int inicio);

    // Appends the line to FVT with the shared columns and DETALHE; the
    // caller sets its own columns and posts.
    void NovaLinhaNota(TDateTime dtemissao);

    // Field index of a column of FVT.
    int Cpo(const char* nome) const { return FVT.FieldIndex(QLatin1String(nome)); }

private:
    QString FTabela;
    int FCfop = 0;
    bool FCfopInteiro = false;
};
