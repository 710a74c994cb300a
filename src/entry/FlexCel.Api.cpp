#include "FlexCel.Api.h"

#include "QNClaGauge.h"
#include "QNInteracao.h"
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
#include <QTemporaryFile>

#include <charconv>
#include <cstring>
#include <utility>
#include <vector>

#include <xlsxwriter.h>
#include <zip.h>

namespace {

lxw_row_t Linha(int linha) { return lxw_row_t(linha - 1); }
lxw_col_t Coluna(int coluna) { return lxw_col_t(coluna - 1); }

// Excel's day 1 is 01/01/1900 and it counts a 29/02/1900 that never was, so
// from 01/03/1900 on its day number equals the date-time's (days since
// 30/12/1899); before that it is one less.
double SerialExcel(TDateTime valor) { return valor < 61 ? valor - 1 : valor; }

// The shortest text that reads back as the same double, for a number written
// as "%.16G" in fixed notation; any other text as it is.
QByteArray NumeroCurto(const char* texto, qsizetype n)
{
    const char* fim = texto + n;
    if (!std::memchr(texto, '.', size_t(n)) || std::memchr(texto, 'E', size_t(n)))
        return QByteArray(texto, n);
    double valor = 0;
    const auto lido = std::from_chars(texto, fim, valor);
    char curto[64];
    const auto escrito = std::to_chars(curto, curto + sizeof curto, valor, std::chars_format::fixed);
    if (lido.ec != std::errc() || lido.ptr != fim || escrito.ec != std::errc() || escrito.ptr - curto >= n)
        return QByteArray(texto, n);
    return QByteArray(curto, escrito.ptr - curto);
}

// The sheet's text read so far with the numbers of its <v> elements made
// short; an element not closed yet (or a "<v" cut at the end) stays in resto
// for the next part, unless this is the last.
QByteArray EncurtaValores(QByteArray& resto, bool fim)
{
    QByteArray saida;
    saida.reserve(resto.size());
    qsizetype de = 0;
    for (;;) {
        const qsizetype v = resto.indexOf("<v>", de);
        const qsizetype f = v < 0 ? -1 : resto.indexOf("</v>", v + 3);
        if (f < 0) {
            const qsizetype corte = fim ? resto.size() : v >= 0 ? v : std::max(de, resto.size() - 2);
            saida.append(resto.constData() + de, corte - de);
            de = corte;
            break;
        }
        saida.append(resto.constData() + de, v + 3 - de);
        saida.append(NumeroCurto(resto.constData() + v + 3, f - v - 3));
        de = f;
    }
    resto.remove(0, de);
    return saida;
}

enum class TGravacao { Gravada, Falhou, Cancelada };

// Deflate level of the sheet written again: zlib's default, as the workbook
// writer's own (libzip's default, 9, takes four times as long for a few
// percent less).
constexpr zip_uint32_t NivelCompressao = 6;

// libxlsxwriter writes every number with 16 significant digits, so the
// double nearest 9777.78 reaches the sheet as 9777.780000000001. The saved
// workbook's sheet is written again with each number as the shortest text of
// the same double (the cells keep their values). The progress window goes
// from 0 to 100: the first half as the sheet is read, the second as it is
// compressed; its Cancelar stops either, leaving the file as it was.
TGravacao EncurtaNumeros(const QString& arquivo, TClaGauge& gauge)
{
    zip_t* za = zip_open(QFile::encodeName(arquivo).constData(), 0, nullptr);
    if (!za)
        return TGravacao::Falhou;
    const auto descarta = qScopeGuard([&za] {
        if (za)
            zip_discard(za);
    });
    const char* const nome = "xl/worksheets/sheet1.xml";
    const zip_int64_t indice = zip_name_locate(za, nome, 0);
    zip_stat_t st;
    zip_stat_init(&st);
    QTemporaryFile folha(QFileInfo(arquivo).absolutePath() + QStringLiteral("/planilhaXXXXXX.xml"));
    zip_file_t* f = indice < 0 || zip_stat_index(za, zip_uint64_t(indice), 0, &st) != 0
                        ? nullptr
                        : zip_fopen_index(za, zip_uint64_t(indice), 0);
    if (!f || !folha.open()) {
        if (f)
            zip_fclose(f);
        return TGravacao::Falhou;
    }
    struct TAvanco {
        TClaGauge& Gauge;
        int Feito = 0;
        void Ate(int percentual)
        {
            if (percentual > Feito) {
                Gauge.Atualiza(percentual - Feito);
                Feito = percentual;
            }
        }
    } avanco {gauge};
    const double tamanho = (st.valid & ZIP_STAT_SIZE) && st.size > 0 ? double(st.size) : 1;
    std::vector<char> bloco(1 << 16);
    QByteArray resto;
    zip_int64_t lidos = 0;
    double total = 0;
    bool gravou = true;
    while (gravou && !VarGlobal.IsCancelado && (lidos = zip_fread(f, bloco.data(), bloco.size())) > 0) {
        resto.append(bloco.data(), qsizetype(lidos));
        const QByteArray pronto = EncurtaValores(resto, false);
        gravou = folha.write(pronto) == pronto.size();
        total += double(lidos);
        avanco.Ate(int(50 * total / tamanho));
    }
    zip_fclose(f);
    if (VarGlobal.IsCancelado)
        return TGravacao::Cancelada;
    const QByteArray ultimo = EncurtaValores(resto, true);
    if (!gravou || lidos < 0 || folha.write(ultimo) != ultimo.size() || !folha.flush())
        return TGravacao::Falhou;
    zip_source_t* fonte = zip_source_file(za, QFile::encodeName(folha.fileName()).constData(), 0, -1);
    if (!fonte)
        return TGravacao::Falhou;
    // in place of the old entry: a replaced entry keeps the old entry's level
    zip_int64_t nova = -1;
    if (zip_delete(za, zip_uint64_t(indice)) != 0 || (nova = zip_file_add(za, nome, fonte, 0)) < 0) {
        zip_source_free(fonte);
        return TGravacao::Falhou;
    }
    if (zip_set_file_compression(za, zip_uint64_t(nova), ZIP_CM_DEFLATE, NivelCompressao) != 0)
        return TGravacao::Falhou;
    zip_register_progress_callback_with_state(
        za, 0.01, [](zip_t*, double feito, void* estado) { static_cast<TAvanco*>(estado)->Ate(50 + int(50 * feito)); },
        nullptr, &avanco);
    zip_register_cancel_callback_with_state(za, [](zip_t*, void*) { return VarGlobal.IsCancelado ? 1 : 0; }, nullptr,
                                            nullptr);
    if (zip_close(za) != 0)
        return VarGlobal.IsCancelado ? TGravacao::Cancelada : TGravacao::Falhou;
    za = nullptr;
    return TGravacao::Gravada;
}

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

bool TClaXlsApi::ExportarDataSet(TDataSetMem& ds, int linhaInicial)
{
    const int total = ds.Total();
    if (total == 0)
        return true;
    if (total > FUtil->MaxLinha()) {
        MsgInformacao(QStringLiteral("Quantidade de Linhas não suportado pelo Excel: ") + QString::number(total));
        return true;
    }

    struct TColuna {
        const TCampo* Campo;
        lxw_format* Formato;
        QString Mascara;  // of a number: its cells hold the value as shown
    };
    QList<TColuna> colunas;
    for (int i = 0; i < ds.FieldCount(); ++i) {
        const TCampo& campo = ds.Fields(i);
        if (!campo.Visible)
            continue;
        lxw_format* formato = nullptr;
        QString mascara;
        switch (campo.DataType()) {
        case TTipoCampo::Inteiro:
            formato = Formato(QStringLiteral("###,###,##0"));
            break;
        case TTipoCampo::Numero:
            mascara = campo.DisplayFormat.isEmpty() ? QStringLiteral("###,##0.00") : campo.DisplayFormat;
            formato = Formato(mascara);
            break;
        case TTipoCampo::Data:
        case TTipoCampo::DataHora:
            formato = Formato(QStringLiteral("dd/mm/yyyy"));
            break;
        case TTipoCampo::Texto:
        case TTipoCampo::Blob:
            break;
        }
        colunas.append({&campo, formato, mascara});
    }
    for (int c = 0; c < colunas.size(); ++c) {
        const TCampo& campo = *colunas[c].Campo;
        const QString rotulo = campo.DisplayLabel.isEmpty() ? campo.FieldName() : campo.DisplayLabel;
        worksheet_write_string(FSheet, Linha(linhaInicial), lxw_col_t(c), rotulo.toUtf8().constData(), nullptr);
    }

    TClaGauge gauge(total, QStringLiteral("Exportar para Excel"), EncurtaCaminho(FFileNameToExcel, 70));
    const auto volta = qScopeGuard([&ds] { ds.First(); });
    lxw_row_t linha = Linha(linhaInicial + 1);
    bool inteira = true;
    ds.PercorreTodas([&](const TDataSetMem::TLinha& registro) {
        if (VarGlobal.IsCancelado) {
            inteira = false;
            return false;
        }
        gauge.Atualiza(1);
        for (int c = 0; c < colunas.size(); ++c) {
            const TCampo& campo = *colunas[c].Campo;
            const TValor& valor = registro.Valor(campo.Index());
            const lxw_col_t col = lxw_col_t(c);
            switch (campo.DataType()) {
            case TTipoCampo::Texto:
                worksheet_write_string(FSheet, linha, col, TrimRight(valor.AsString()).toUtf8().constData(), nullptr);
                break;
            case TTipoCampo::Inteiro:
                worksheet_write_number(FSheet, linha, col, double(valor.AsLargeInt()), colunas[c].Formato);
                break;
            case TTipoCampo::Numero:
                worksheet_write_number(FSheet, linha, col, ValorFormatado(colunas[c].Mascara, valor.AsFloat()),
                                       colunas[c].Formato);
                break;
            case TTipoCampo::Data:
            case TTipoCampo::DataHora: {
                const TDateTime data = valor.AsDateTime();
                if (data > 0)
                    worksheet_write_number(FSheet, linha, col, SerialExcel(data), colunas[c].Formato);
                break;
            }
            case TTipoCampo::Blob:
                break;
            }
        }
        ++linha;
        return true;
    });
    // a cancel confirmed as the last records went counts too
    return inteira && !VarGlobal.IsCancelado;
}

void TClaXlsApi::Show()
{
    TGravacao gravacao = TGravacao::Falhou;
    {
        TClaGauge gauge(100, QStringLiteral("Exportar para Excel"),
                        QStringLiteral("Gravando ") + EncurtaCaminho(FFileNameToExcel, 70));
        gauge.SetSoPercentual(true);
        Ampulheta(true);
        const auto volta = qScopeGuard([] { Ampulheta(false); });
        // the writer tells no progress while it saves: off the interface
        // thread, so that the window stays drawn and its Cancelar answers
        bool fechou = false;
        ChamaForaDaInterface([this, &fechou] { fechou = workbook_close(std::exchange(FXLS, nullptr)) == LXW_NO_ERROR; });
        if (fechou)
            gravacao = EncurtaNumeros(FFileNameToExcel, gauge);
    }
    if (gravacao == TGravacao::Cancelada) {
        QFile::remove(FFileNameToExcel);
        return;
    }
    if (gravacao == TGravacao::Falhou)
        throw EInOutError(0, QStringLiteral("Não foi possível gravar a planilha: ") + FFileNameToExcel);
    if (FUtil->TipoCalc() == cOpenOffice && TClaXlsUtil::AbreNaPlanilha(FFileNameToExcel))
        return;
    MsgInformacao(QStringLiteral("Arquivo gerado com sucesso: ") + FFileNameToExcel);
}
