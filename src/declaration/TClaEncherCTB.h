#pragma once
// The receivers of a generated month (ArrayOfUFDest: the 27 states, EX, the
// client-operations list OC and the 30 refinery codes) and which annex
// instances each one gets, read from the month's TBHEADER rows and the
// section rows their annex code names; the refinery rules that the annex
// generators use for their counterparts.

#include "QNVar.h"
#include "TFBConexao.h"
#include "TFBQuery.h"

#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>

#include <array>
#include <memory>

class TClaApiFDB;

class TClaEncherCTB {
public:
    // Reads the informant's database (ClaCon->FPri unless given).
    explicit TClaEncherCTB(TClaApiFDB* banco = nullptr);
    ~TClaEncherCTB();
    TClaEncherCTB(const TClaEncherCTB&) = delete;
    TClaEncherCTB& operator=(const TClaEncherCTB&) = delete;

    // Rebuilds ArrayOfUFDest for the period (mmyyyy): every entry emptied and
    // given its file names, then the identifiers of the period's instances,
    // by annex code and then identifier. Database errors raise.
    void Execute(const QString& aMesAno);

private:
    // Rows of the current instance in a section table (those of its MESANO
    // and ID), the named columns of each, in the order the table gives them.
    const QList<QStringList>& Instancia(const char* tabela, const char* colunas);
    // The month's codes of a table: its UF column or the third field of the
    // items of its DETALHE lists. Read once per run.
    const QStringList& DoMes(const char* tabela, bool detalhe);
    // AddAnexoDestino with the identifiers of each receiver kept in a set.
    void Add(const QString& codigo, const QString& ID);

    TClaApiFDB* FBanco;
    TFBTransacao FLeitura;                              // every read of a run
    std::unique_ptr<TFBQuery> FQuery;                   // the month's TBHEADER rows
    TConsultasPreparadas<TFBCursor> FCursor;            // section queries
    QHash<QString, QStringList> FMes;
    // rows of the month by table and columns, then by identifier
    QHash<QString, QHash<QString, QList<QStringList>>> FPorID;
    std::array<QSet<QString>, QtdDestinos> FVistos;
    QString FMesAno;
    QString FIDGSL;  // last annex I or I-M instance of GSL
    QString FID, FAnexo, FUFDestino, FUFOrigem, FProduto;
};

// Appends ID to the receiver whose code is codigo, unless it holds it
// already; a code no receiver has is ignored. The annex is not used.
void AddAnexoDestino(const QString& codigo, const QString& ID, const QString& anexo = QString());

// The refinery receiver code of a counterpart CNPJ (by its 8-character root,
// then by the whole CNPJ); empty when none.
QString GetCodRefinaria(const QString& cnpj);

// The built-in refinery establishment serving a state (EX: the informant's
// own) on the first day of the period (mmyyyy). CNPJ, IE, UF, RazSocial,
// Endereco, Bairro, Municipio and Cep are emptied, then filled from the first
// matching row; Categoria is left alone. False when no row applies.
bool GetRefinariaUF(const QString& uf, TSelRegForCli& dados, const QString& mesAno);

// The refinery of a counterpart: the counterpart itself for the roots
// 33000167, 42150391 and 41777706, else the first TBREFBASE row of the same
// 8-character CNPJ root in the reference-table database (ClaCon->FGST unless
// given). Every field of dados is emptied first; false when none.
bool GetDadosRefinaria(TSelRegForCli& dados, const TSelRegForCli& origem, TClaApiFDB* banco = nullptr);
// Whether a CNPJ root is one of those that are their own refinery.
bool RaizRefinariaPropria(const QString& raiz);
