#include "FlexCel.Api.h"

#include "QNClaGauge.h"
#include "QNClaPath.h"
#include "QNMsg.h"
#include "QNString.h"
#include "QNSysUtils.h"
#include "QNUtil.h"
#include "QNVar.h"
#include "TDataSetMem.h"

#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>

#include <utility>

#include <xlsxwriter.h>

namespace {

lxw_row_t Linha(int linha) { return lxw_row_t(linha - 1); }
lxw_col_t Coluna(int coluna) { return lxw_col_t(coluna - 1); }

// Excel's day 1 is 01/01/1900 and it counts a 29/02/1900 that never was, so
// from 01/03/1900 on its day number equals the date-time's (days since
// 30/12/1899); before that it is one less.
double SerialExcel(TDateTime valor) { return valor < 61 ? valor - 1 : valor; }

} // namespace

TClaXlsApi::TClaXlsApi() : FUtil(std::make_unique<TClaXlsUtil>())
{
    FFileNameToExcel = FUtil->FileNameToExcel();
    FNomeArquivo = QFile::encodeName(FFileNameToExcel);
    FPastaTemp = QFile::encodeName(TClaPath::GetTemp());
    lxw_workbook_options opcoes {};
    opcoes.constant_memory = LXW_TRUE;
    opcoes.tmpdir = FPastaTemp.data();
    FXLS = workbook_new_opt(FNomeArquivo.constData(), &opcoes);
    if (FXLS)
        FSheet = workbook_add_worksheet(FXLS, nullptr);
    if (!FSheet) {
        if (FXLS)
            lxw_workbook_free(std::exchange(FXLS, nullptr));
        throw EInOutError(0, QStringLiteral("Não foi possível criar o arquivo temporário da planilha em: ") +
                                 TClaPath::GetTemp());
    }
    FFormatBold = workbook_add_format(FXLS);
    format_set_bold(FFormatBold);
}

TClaXlsApi::~TClaXlsApi()
{
    if (FXLS)
        lxw_workbook_free(FXLS);
}

lxw_format* TClaXlsApi::Formato(const QString& numFormat)
{
    lxw_format*& f = FFormatos[numFormat];
    if (!f) {
        f = workbook_add_format(FXLS);
        format_set_num_format(f, numFormat.toUtf8().constData());
    }
    return f;
}

bool TClaXlsApi::FileExcelEmUso(const QString& filename)
{
    const QFileInfo info(filename);
    if (!info.exists())
        return false;
    // LibreOffice keeps a lock file beside a document it has open.
    const bool aberto = QFileInfo::exists(info.absolutePath() + QStringLiteral("/.~lock.") + info.fileName() + u'#');
    if (!aberto && QFile::remove(filename))
        return false;
    MsgInformacao(QStringLiteral("O arquivo : ") + filename + QStringLiteral("\r\r") +
                  QStringLiteral("Está sendo usado por outra aplicação. "));
    return true;
}

void TClaXlsApi::PrintTitle(int linha, int coluna, const QString& s)
{
    worksheet_write_string(FSheet, Linha(linha), Coluna(coluna), s.toUtf8().constData(), FFormatBold);
}

void TClaXlsApi::Write2String(int row, const QList<TRecFX>& pares)
{
    for (int linha : {row, row + 1}) {
        int col = 1;
        for (const TRecFX& r : pares) {
            if (r.sValue.isEmpty())
                continue;
            const QString& texto = linha == row ? r.Caption : r.sValue;
            worksheet_write_string(FSheet, Linha(linha), Coluna(col), texto.toUtf8().constData(), nullptr);
            col += 2;
        }
    }
}

void TClaXlsApi::ExportarDataSet(TDataSetMem& ds, int linhaInicial)
{
    const int total = ds.RecordCount();
    if (total == 0)
        return;
    if (total > FUtil->MaxLinha()) {
        MsgInformacao(QStringLiteral("Quantidade de Linhas não suportado pelo Excel: ") + QString::number(total));
        return;
    }

    struct TColuna {
        const TCampo* Campo;
        lxw_format* Formato;
    };
    QList<TColuna> colunas;
    for (int i = 0; i < ds.FieldCount(); ++i) {
        const TCampo& campo = ds.Fields(i);
        if (!campo.Visible)
            continue;
        lxw_format* formato = nullptr;
        switch (campo.DataType()) {
        case TTipoCampo::Inteiro:
            formato = Formato(QStringLiteral("###,###,##0"));
            break;
        case TTipoCampo::Numero:
            formato = Formato(campo.DisplayFormat.isEmpty() ? QStringLiteral("###,##0.00") : campo.DisplayFormat);
            break;
        case TTipoCampo::Data:
        case TTipoCampo::DataHora:
            formato = Formato(QStringLiteral("dd/mm/yyyy"));
            break;
        case TTipoCampo::Texto:
        case TTipoCampo::Blob:
            break;
        }
        colunas.append({&campo, formato});
    }
    for (int c = 0; c < colunas.size(); ++c) {
        const TCampo& campo = *colunas[c].Campo;
        const QString rotulo = campo.DisplayLabel.isEmpty() ? campo.FieldName() : campo.DisplayLabel;
        worksheet_write_string(FSheet, Linha(linhaInicial), lxw_col_t(c), rotulo.toUtf8().constData(), nullptr);
    }

    TClaGauge gauge(total, QStringLiteral("Exportar para Excel"), EncurtaCaminho(FFileNameToExcel, 70));
    ds.DisableControls();
    const auto volta = qScopeGuard([&ds] {
        ds.First();
        ds.EnableControls();
    });
    lxw_row_t linha = Linha(linhaInicial + 1);
    for (ds.First(); !ds.Eof() && !VarGlobal.IsCancelado; ds.Next()) {
        gauge.Atualiza(1);
        for (int c = 0; c < colunas.size(); ++c) {
            const TCampo& campo = *colunas[c].Campo;
            const lxw_col_t col = lxw_col_t(c);
            switch (campo.DataType()) {
            case TTipoCampo::Texto:
                worksheet_write_string(FSheet, linha, col, TrimRight(campo.AsString()).toUtf8().constData(), nullptr);
                break;
            case TTipoCampo::Inteiro:
                worksheet_write_number(FSheet, linha, col, double(campo.AsLargeInt()), colunas[c].Formato);
                break;
            case TTipoCampo::Numero:
                worksheet_write_number(FSheet, linha, col, campo.AsFloat(), colunas[c].Formato);
                break;
            case TTipoCampo::Data:
            case TTipoCampo::DataHora: {
                const TDateTime valor = campo.AsDateTime();
                if (valor > 0)
                    worksheet_write_number(FSheet, linha, col, SerialExcel(valor), colunas[c].Formato);
                break;
            }
            case TTipoCampo::Blob:
                break;
            }
        }
        ++linha;
    }
}

void TClaXlsApi::Show()
{
    Ampulheta(true);
    const lxw_error erro = workbook_close(std::exchange(FXLS, nullptr));
    Ampulheta(false);
    if (erro != LXW_NO_ERROR)
        throw EInOutError(0, QStringLiteral("Não foi possível gravar a planilha: ") + FFileNameToExcel);
    if (FUtil->TipoCalc() == cOpenOffice && TClaXlsUtil::AbreNaPlanilha(FFileNameToExcel))
        return;
    MsgInformacao(QStringLiteral("Arquivo gerado com sucesso: ") + FFileNameToExcel);
}
