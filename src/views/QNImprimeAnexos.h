#pragma once
// What the annex consult and print forms share below their windows: the
// in-memory table of TBHEADER rows they list, the copy of a listed row into
// the current annex header, and the batch that writes marked rows to PDF.

#include "TDataSetMem.h"
#include "TParametro.h"
#include "TRegStructDBFTitle.h"

#include <QString>
#include <QStringList>

#include <array>
#include <functional>

// The 30 fields of a listed TBHEADER row (name, type, size, grid width and
// title). The grid shows the first eight.
constexpr int QtdCamposAnexo = 30;
constexpr int QtdCamposVisiveisAnexo = 8;
const std::array<TRegStructDBFTitle, QtdCamposAnexo>& CamposAnexo();
// Names of the fields the grid hides (9 to 30).
QStringList CamposOcultosAnexo();

// Empties vt and fills it with the rows of the query on TBHEADER (values
// bound): every field of the table copied by name, ID and ANEXO trimmed,
// DATA as a date; extra fields of vt (the print form's mark) take
// valoresExtra by name.
void CarregaListaAnexos(TDataSetMem& vt, const QString& sql, const TListaParams& params,
                        const TListaParams& valoresExtra = {});

// Copies the current listed row into VarGlobal.Header, cleared first: the
// keys and codes (MESANO, ID, ANEXO, PRODUTO, UFORIGEM, UFDESTINO, UFOUTRAS,
// CNPJ, IE, UF) trimmed, a destination of one or two double quotes empty,
// the identification fields as they are.
void CarregaHeaderAnexo(const TDataSet& linha);

// The PDF batch. Walks vt from its first row while no cancel is confirmed;
// for every row whose USAR is "S": the header copy, the PDF of the annex
// view written to GetNomeArquivoPDFAnexo without a window (the file name
// first goes to status), then USAR := "N", unless a cancel was confirmed
// meanwhile. A view that fails or writes no file does not stop the batch:
// its row keeps the mark and goes into Falhas. vt ends on its first row.
struct TResultadoLotePDF {
    int Gravados = 0;
    QStringList Falhas;   // "file name: reason"
    bool Cancelado = false;
};
TResultadoLotePDF GravaAnexosPDF(TDataSetMem& vt, const std::function<void(const QString&)>& status = {});
// The end of a batch: the files it could not write in an error box, then
// always "Arquivos PDF foram gravados em: " + the folder.
void AvisaLoteAnexosPDF(const TResultadoLotePDF& r);
