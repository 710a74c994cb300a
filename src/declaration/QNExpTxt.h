#pragma once
// Text exports of the stored annexes of one month of the open informant:
// annex III as fixed-width records, annex VIII as "|"-separated records, each
// file ended by its count lines. Windows-1252 text, CR LF after every line.
//
// The file is written under a temporary name beside it and takes its name
// only when complete: a file already there stays until then, and a failed or
// cancelled export adds no file.

#include "TFBQuery.h"

#include <QHash>
#include <QSaveFile>
#include <QString>
#include <QStringList>

class TClaApiFDB;
class TDataSet;

// "N" below zero, "P" otherwise (zero included).
QString GetSinal(double valor);

enum class TResultadoExportacao {
    Gerado,       // the file holds the month's instances
    Inexistente,  // the month has no instance: the file holds the count lines only
    Cancelado,    // Cancelar in the progress window: no file
    Falhou,       // the file could not be written, or a read failed (told): no file
};

// One export, created for one run. Reads the informant database
// (ClaCon->FPri unless given) and the current annex header VarGlobal.Header,
// which it changes.
class TClaExportaTxt {
public:
    virtual ~TClaExportaTxt();
    TClaExportaTxt(const TClaExportaTxt&) = delete;
    TClaExportaTxt& operator=(const TClaExportaTxt&) = delete;

    // Writes the instances of the month (mmyyyy) and the count lines into
    // arquivo, under a progress window with Cancelar. The cancel flag is
    // cleared first. Tells the outcome: "Arquivo texto gerado com sucesso: ",
    // "Anexo inexistente para Mês/Ano: ", the error of an open, write or
    // read; a cancel says nothing.
    TResultadoExportacao Execute(const QString& mesAno, const QString& arquivo);

    // Records written of a type ("A3HD", "A8Q4D").
    int Contagem(const QString& tipo) const { return FContagem.value(tipo); }

protected:
    // tipos: the record types in the order of the count lines, the header
    // record first.
    TClaExportaTxt(const QStringList& tipos, const QString& caption, TClaApiFDB* banco);

    // Walks the month's header rows, writing their instances, until the end
    // or the cancel flag.
    virtual void ExportarMes() = 0;
    virtual QString LinhaContagem(const QString& tipo, int contagem) const = 0;

    // Writes one line and counts it under its type.
    void Grava(const QString& tipo, const QString& linha);

    TClaApiFDB* FBanco;
    QString FMesAno;
    QString FCaption;
    int FSequencia = 0;
    TConsultasPreparadas<TFBQuery> FQry;
    TConsultasPreparadas<TFBCursor> FCursor;

private:
    QStringList FTipos;
    QHash<QString, int> FContagem;
    QSaveFile FArquivo;
};

// Annex III: per instance A3HD and A3Q1 from its TBHEADER row, A3Q2 and A3Q3
// from its first TBA3Q23 row, one A3Q4 per TBA3Q4 row, A3Q5 from its first
// TBA3Q5 row; then the six count lines "C3HD0000000001".
class TClaExportaA3 : public TClaExportaTxt {
public:
    explicit TClaExportaA3(TClaApiFDB* banco = nullptr);

    // The records of the instance of VarGlobal.Header, as the seq-th of the
    // file. Without its TBHEADER row nothing; without a TBA3Q23 row only A3HD
    // and A3Q1; without TBA3Q4 rows no A3Q4 and no A3Q5.
    void GravarAnexoIIITxt(int seq);

protected:
    void ExportarMes() override;
    QString LinhaContagem(const QString& tipo, int contagem) const override;
};

// Annex VIII: per instance A8HD from its TBHEADER row, then one line per row
// of the instance in TBA8Q1, TBA8Q2, TBA8Q3, TBA8Q4H, TBA8Q4D and TBA8Q6;
// then the seven count lines "C8HD|1".
class TClaExportaA8 : public TClaExportaTxt {
public:
    explicit TClaExportaA8(TClaApiFDB* banco = nullptr);

protected:
    void ExportarMes() override;
    QString LinhaContagem(const QString& tipo, int contagem) const override;

private:
    // The instance of the header row under the cursor.
    void GravarAnexo(const TDataSet& header);
    // The rows of the instance in "TB" + secao.
    void GravarQuadro(const QString& secao);
};
