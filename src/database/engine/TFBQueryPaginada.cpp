#include "TFBQueryPaginada.h"

#include "QNSysUtils.h"

#include <QScopeGuard>

#include <algorithm>

TFBQueryPaginada::TFBQueryPaginada(TFBConexao* conexao, QObject* parent) : TDataSetMem(parent), FCursor(conexao) {}

TFBQueryPaginada::~TFBQueryPaginada()
{
    try {
        FCursor.Close();
    } catch (...) {
    }
}

// The ORDER BY of an IndexFieldNames text over the fields of the statement.
// A text compares as its bytes (the database's character set is one byte a
// character): shorter before longer on a common beginning, letter case
// counting, as TValor::Compara compares texts in memory. The one difference:
// the Windows-1252 signs stored in 0x80-0x9F (€, –, “ ...) come before the
// accented letters here, after them in memory.
QString TFBQueryPaginada::ComOrdem(const QString& indice) const
{
    QStringList partes;
    for (const auto& [nome, desc] : PartesIndice(indice)) {
        const auto def = std::find_if(FDefs.begin(), FDefs.end(),
                                      [&](const TDefCampo& d) { return d.Nome.compare(nome, Qt::CaseInsensitive) == 0; });
        if (def == FDefs.end())
            throw EDatabaseError(QStringLiteral("Campo não encontrado: ") + nome);
        QString coluna = u'"' + QString(def->Nome).replace(u'"', QStringLiteral("\"\"")) + u'"';
        if (def->Tipo == TTipoCampo::Blob)
            throw EDatabaseError(QStringLiteral("Campo não pode ordenar: ") + def->Nome);
        if (def->Tipo == TTipoCampo::Texto)
            coluna = QStringLiteral("CAST(%1 AS VARCHAR(%2) CHARACTER SET OCTETS)").arg(coluna).arg(std::max(def->Tamanho, 1));
        partes << coluna + (desc ? QStringLiteral(" DESC NULLS LAST") : QStringLiteral(" ASC NULLS FIRST"));
    }
    if (!FOrdem.trimmed().isEmpty())
        partes << FOrdem;
    return partes.isEmpty() ? FSelect : FSelect + QStringLiteral(" ORDER BY ") + partes.join(QStringLiteral(", "));
}

void TFBQueryPaginada::AbreCursor(const QString& sql)
{
    FCursor.Close();
    FCursor.FetchRows = std::max(1, FetchRows);
    FCursor.Open(sql, FValores);
    FSQL = sql;
}

void TFBQueryPaginada::Open(const QString& select, const TListaParams& valores, const QString& ordem)
{
    Close();
    FSelect = select;
    FValores = valores;
    FOrdem = ordem;
    FTotal = -1;
    // The order asked for, as far as the fields of the last statement tell;
    // checked again against the fields of this one.
    QString sql;
    try {
        sql = ComOrdem(FIndice);
    } catch (const EDatabaseError&) {
        sql = ComOrdem(QString());
    }
    AbreCursor(sql);
    auto falha = qScopeGuard([this] { Close(); });
    FDefs.clear();
    for (int i = 0; i < FCursor.FieldCount(); ++i)
        FDefs.append(FCursor.Fields(i).Definicao());
    AbreComCampos(FDefs);
    QString certa;
    try {
        certa = ComOrdem(FIndice);
    } catch (const EDatabaseError&) {
        FIndice.clear();
        certa = ComOrdem(QString());
    }
    if (certa != sql)
        AbreCursor(certa);
    LePagina();
    falha.dismiss();
    First();
    AvisaReinicio();
}

void TFBQueryPaginada::Close()
{
    FCursor.Close();
    TDataSetMem::Close();
}

bool TFBQueryPaginada::CanFetchMore() const { return Active() && FCursor.Active() && !FCursor.Eof(); }

void TFBQueryPaginada::FetchMore()
{
    if (CanFetchMore())
        LePagina();
}

void TFBQueryPaginada::LePagina()
{
    const int primeira = RecordCount();
    const int largura = FieldCount();
    for (int n = 0; n < std::max(1, FetchRows) && FCursor.Active() && !FCursor.Eof(); ++n) {
        std::vector<TValor> linha(static_cast<size_t>(largura));
        for (int i = 0; i < largura; ++i)
            linha[size_t(i)] = FCursor.Fields(i).Value();
        AcrescentaLinha(std::move(linha));
        FCursor.Next();
    }
    // The reading's transaction ended with the last row: the statement goes too.
    if (FCursor.Active() && FCursor.Eof())
        FCursor.Close();
    if (RecordCount() > primeira && !ControlsDisabled())
        emit LinhasAcrescentadas(primeira, RecordCount() - 1);
}

void TFBQueryPaginada::SetIndexFieldNames(const QString& campos)
{
    if (!Active()) {
        FIndice = campos;
        return;
    }
    VerificaNavegacao();
    const QString sql = ComOrdem(campos);
    FIndice = campos;
    DisableControls();
    const auto religa = qScopeGuard([this] { EnableControls(); });
    EmptyTable();
    AbreCursor(sql);
    LePagina();
    First();
}

void TFBQueryPaginada::Refresh()
{
    VerificaAtivo();
    const int recNo = RecNo();
    DisableControls();
    const auto religa = qScopeGuard([this] { EnableControls(); });
    EmptyTable();
    FTotal = -1;
    AbreCursor(FSQL);
    LePagina();
    First();
    if (recNo > 0)
        SetRecNo(recNo);
}

int TFBQueryPaginada::Total()
{
    VerificaAtivo();
    if (FTotal < 0) {
        TFBQuery q(FCursor.Connection());
        q.Open(QStringLiteral("SELECT COUNT(*) FROM (") + FSelect + u')', FValores);
        FTotal = q.Fields(0).AsInteger();
    }
    return FTotal;
}

void TFBQueryPaginada::PercorreTodas(const std::function<bool(const TLinha& linha)>& f)
{
    VerificaAtivo();
    if (!CanFetchMore()) {
        TDataSetMem::PercorreTodas(f);
        return;
    }
    struct TDoCursor : TLinha {
        TFBCursor Cursor;
        explicit TDoCursor(TFBConexao* conexao) : Cursor(conexao) {}
        const TValor& Valor(int campo) const override { return Cursor.Fields(campo).Value(); }
    } linha(FCursor.Connection());
    // values built only as they are asked for, where no blob forbids it
    linha.Cursor.Bruto = std::none_of(FDefs.begin(), FDefs.end(), [](const TDefCampo& d) { return d.Tipo == TTipoCampo::Blob; });
    linha.Cursor.FetchRows = 1000;
    linha.Cursor.Open(FSQL, FValores);
    for (linha.Cursor.First(); !linha.Cursor.Eof(); linha.Cursor.Next())
        if (!f(linha))
            break;
    linha.Cursor.Close();
}
