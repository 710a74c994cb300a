/*
 * Holds the per-phase state shared by every record class of the movement import, plus lookups
 * cached for the import's lifetime. IniciaImportacao must run before a phase uses the report,
 * parser or CFOP table, and TerminaImportacao frees them; the destructor calls it as well. The tab
 * connection and ad-rem periods survive both calls, while the CFOP answers and the TBFORCLI set
 * are rebuilt each phase.
 */
#include "QNImpVar.h"

#include "QNCarregaContribuinte.h"
#include "QNClaCFOP.h"
#include "QNClaParser.h"
#include "QNClaTab.h"
#include "QNClaVal.h"
#include "QNReportBase.h"
#include "QNSysUtils.h"
#include "TClaApiFDB.h"
#include "TFBQuery.h"

// Only a reference is kept, so the ambiente must outlive this object.
TImpVar::TImpVar(const TAmbienteImp& ambiente) : Ambiente(ambiente) {}

TImpVar::~TImpVar() { TerminaImportacao(); }

void TImpVar::IniciaImportacao()
{
    // An empty ArquivoCFOP selects the table's default source.
    ClaCFOP = Ambiente.ArquivoCFOP.isEmpty() ? std::make_unique<TClaCFOP>()
                                             : std::make_unique<TClaCFOP>(Ambiente.ArquivoCFOP);
    FCFOP.clear();
    FQtdCFOPRecentes = 0;
    FForCli.reset();
    ReportImp = std::make_unique<TMyReport>(nullptr);
    ClaParser = std::make_unique<TClaParser>();
    QtdIrregularidades = 0;
    NumLinha = 0;
    TipoRegistro.clear();
    Cancelado = false;
    // Zero makes AnoAtual read the clock again in the new phase.
    FAnoAtual = 0;
}

void TImpVar::TerminaImportacao()
{
    ClaCFOP.reset();
    ReportImp.reset();
    ClaParser.reset();
    FCFOP.clear();
    FQtdCFOPRecentes = 0;
    FForCli.reset();
}

TDateTime TImpVar::Agora() const { return Ambiente.Relogio ? Ambiente.Relogio() : Now(); }

int TImpVar::AnoAtual() const
{
    if (FAnoAtual == 0) {
        int mes = 0, dia = 0;
        DecodeDate(Agora(), FAnoAtual, mes, dia);
    }
    return FAnoAtual;
}

TClaTab& TImpVar::Tab()
{
    if (!FTab)
        FTab = std::make_unique<TClaTab>(Ambiente.BancoTab);
    return *FTab;
}

bool TImpVar::ExisteCFOP(const QString& cfop)
{
    // the few codes of a file answer from the last ones asked
    for (int i = 0; i < FQtdCFOPRecentes; ++i)
        if (FCFOPRecentes[size_t(i)].first == cfop)
            return FCFOPRecentes[size_t(i)].second;
    const bool existe = ExisteCFOPIndice(cfop);
    // Shifts the four recent entries back one, dropping the oldest; after asking A, B, C, D then E
    // the array holds E, D, C, B.
    std::move_backward(FCFOPRecentes.begin(), FCFOPRecentes.end() - 1, FCFOPRecentes.end());
    FCFOPRecentes.front() = {cfop, existe};
    FQtdCFOPRecentes = std::min(FQtdCFOPRecentes + 1, int(FCFOPRecentes.size()));
    return existe;
}

bool TImpVar::ExisteCFOPIndice(const QString& cfop)
{
    const auto it = FCFOP.constFind(cfop);
    if (it != FCFOP.constEnd())
        return *it;
    // With no CFOP table every code is absent, and that answer is cached too.
    const bool existe = ClaCFOP && ClaCFOP->ExisteCFOP(cfop);
    FCFOP.insert(cfop, existe);
    return existe;
}

bool TImpVar::ExisteForCli(const QString& cnpj, const QString& ie, const QString& uf)
{
    // The unit separator cannot occur in these fields, so ("AB","C") and ("A","BC") give different
    // keys.
    const QChar sep(0x1F);
    if (!FForCli) {
        auto conjunto = std::make_unique<QSet<QString>>();
        TFBCursor cursor(Ambiente.Banco->GetConnection());
        cursor.Open(QStringLiteral("SELECT CNPJ, IE, UF FROM TBFORCLI"));
        for (cursor.First(); !cursor.Eof(); cursor.Next())
            conjunto->insert(ChaveColacao(cursor.Fields(0).AsString()) + sep + ChaveColacao(cursor.Fields(1).AsString())
                             + sep + ChaveColacao(cursor.Fields(2).AsString()));
        cursor.Close();
        FForCli = std::move(conjunto);
    }
    return FForCli->contains(ChaveColacao(cnpj) + sep + ChaveColacao(ie) + sep + ChaveColacao(uf));
}

void TImpVar::GetAliqAdRem(const QString& produto, TDateTime data, double& menor, double& maior)
{
    auto it = FAliqAdRem.constFind(produto);
    if (it == FAliqAdRem.constEnd())
        it = FAliqAdRem.insert(produto, LePeriodosAliqAdRem(*Ambiente.BancoTab, produto));
    ::GetAliqAdRem(*it, menor, maior, data);
}

QString ChaveColacao(const QString& texto)
{
    // NFD splits "é" into "e" plus a combining accent; the accent is a non-spacing mark and is
    // dropped, giving "E".
    const QString t = Trim(texto).normalized(QString::NormalizationForm_D);
    QString r;
    r.reserve(t.size());
    for (const QChar c : t)
        if (c.category() != QChar::Mark_NonSpacing)
            r += c.toUpper();
    return r;
}
