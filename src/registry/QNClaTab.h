#pragma once
// Dated lookups in the reference tables (PMPF prices, internal rates, base
// reductions, anhydrous-ethanol and biodiesel shares) for one product, state
// and date, and the pure part of a blended fuel quantity.
//
// A row is valid on a date when DTINICIO <= date <= DTFIM; when several are,
// the one with the latest DTINICIO answers. The rows of a table, product and
// state are read once (one SELECT prepared once with bound values) and every
// date is answered from them in memory, for the life of the connection:
// closing or reconnecting the reference-table database drops the prepared
// statements and the remembered rows; Reinicia does it on demand. Without
// memory (memoriza false) each lookup is a SELECT of its own for the date.

#include "QNVar.h"
#include "TFBConexao.h"

#include <QString>

#include <array>
#include <map>
#include <memory>
#include <tuple>
#include <vector>

class TClaApiFDB;
class TFBQuery;

class TClaTab : private TFBVinculado {
public:
    // banco: the database to read; nullptr = ClaCon->FGST at each call.
    explicit TClaTab(TClaApiFDB* banco = nullptr, bool memoriza = true);
    ~TClaTab() override;

    // VALOR of TBPMPF for a product group, UF and date; 0 when none.
    double GetPMPF(const QString& produto, const QString& uf, TDateTime dtemissao);
    // "PMPF" when TBPMPF holds a price for the group of the invoice product
    // (BD2 and B00 count as DSL), the UF and the date; else "MVA".
    QString GetTipoVlrPartida(TDateTime dtemissao, const QString& prodnf, const QString& uf);
    // ALIQUOTA of TBALIQUOTA (percent); 0 when none.
    double GetAliquotaInterna(const QString& uf, const QString& produto, TDateTime dtemissao);
    // PERCAEAC of TBPAEAC (percent); 0 when none.
    double GetPercAEAC(const QString& produto, TDateTime dtemissao);
    // PERCBX of TBPBX (percent); 0 when none.
    double GetPercBX(const QString& produto, TDateTime dtemissao);
    // REDUCAO of TBREDUCAOBC (percent); 0 when none.
    double GetRedBC(const QString& produto, const QString& uf, TDateTime dtemissao);
    // Gasoline A part of a gasoline C quantity (62154, 62155: GSL; 62456:
    // GSP); any other code gives qtd unchanged.
    double GetQtdGasA(const QString& prodnf, double qtd, TDateTime dtemissao);
    // Diesel A part of a diesel B quantity (64475, 64440: DSL; 64491, 64483:
    // S10); any other code gives qtd unchanged.
    double GetQtdDiesel(const QString& prodnf, double qtd, TDateTime dtemissao);

    // Drops the prepared statements and the remembered answers. Closing or
    // reconnecting the database does it by itself; call it after changing
    // the reference tables through a connection that stays open, and before
    // DDL on them through the same connection.
    void Reinicia();

private:
    enum TTabela { tPMPF, tAliquota, tPAEAC, tPBX, tRedBC, QtdTabelas };
    struct TResposta {
        bool Achou = false;
        double Valor = 0;
    };
    // A row as read: days of its bounds (Julian), its value.
    struct TPeriodo {
        qint64 Inicio = 0;
        qint64 Fim = 0;
        double Valor = 0;
    };
    using TChave = std::tuple<int, QString, QString>;

    TResposta Consulta(TTabela tabela, const QString& produto, const QString& uf, TDateTime data);
    // The rows of the key, latest DTINICIO first.
    const std::vector<TPeriodo>& Periodos(TTabela tabela, const QString& produto, const QString& uf);
    // The SELECT of the key for one date (no memory).
    TResposta ConsultaData(TTabela tabela, const QString& produto, const QString& uf, const QDate& dia);
    TFBQuery& Prepara(std::unique_ptr<TFBQuery>& q, const QString& sql);
    TClaApiFDB* Banco() const;
    void AoDesconectar() override;

    TClaApiFDB* FBanco;
    bool FMemoriza;
    std::array<std::unique_ptr<TFBQuery>, QtdTabelas> FConsultas;  // one date
    std::array<std::unique_ptr<TFBQuery>, QtdTabelas> FLeituras;   // every row of a key
    std::map<TChave, std::vector<TPeriodo>> FMemoria;
};

extern TClaTab* ClaTab;

// Initialization and finalization of the unit: create and free ClaTab.
void InicializaQNClaTab();
void FinalizaQNClaTab();
