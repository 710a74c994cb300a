/*
 * Runs the movement-file import in two phases over one set of record objects, one per record type,
 * built from the Registros table. CriticaArquivo checks the file as a whole (existence,
 * readability, encoding, informant), passes every line through ValidaLinha to the object of its
 * type, then compares the counts with the type 90 trailer. Only a Limpo result lets Executa go on
 * to GravaImportacao. Each phase starts its own TImpVar state with IniciaImportacao and a scope
 * guard ends it on any exit, so the phase's report has to be shown before the phase returns.
 */
#include "QNImpCTB.h"

#include "QNAnsi.h"
#include "QNClaGauge.h"
#include "QNClaParser.h"
#include "QNClaReg10.h"
#include "QNClaReg20.h"
#include "QNClaReg40.h"
#include "QNClaReg41.h"
#include "QNClaReg42.h"
#include "QNClaReg60.h"
#include "QNClaReg62.h"
#include "QNClaReg70.h"
#include "QNClaReg80.h"
#include "QNClaReg45.h"
#include "QNClaReg47.h"
#include "QNClaReg90.h"
#include "QNClaVal.h"
#include "QNMaskUtils.h"
#include "QNMsg.h"
#include "QNNumeric.h"
#include "QNReportBase.h"
#include "QNUtil.h"
#include "TClaApiFDB.h"

#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>

#include <set>

namespace {

// A record type this build does not import yet: its lines are counted and
// refused, so that nothing of them is lost silently.
class TClaRegPendente : public TClaReg {
public:
    using TClaReg::TClaReg;
    // Counting the line in FQtdReg keeps the trailer comparison of ChecaTotais90 honest, and the
    // printed error alone is enough to make the critique fail.
    void Valida() override
    {
        ++FQtdReg;
        Val().PrintErro(QStringLiteral("--"), QStringLiteral("Registro"),
                        QStringLiteral("Tipo de Registro não importado por esta versão"));
    }
};

using TFabricaReg = std::unique_ptr<TClaReg> (*)(TImpVar&);

// One instantiation per record class, so the table below can hold plain function pointers of a
// single signature.
template <class TReg>
std::unique_ptr<TClaReg> Cria(TImpVar& imp)
{
    return std::make_unique<TReg>(imp);
}

// The record types, in the order a file carries them and the save writes
// them. A record class joins the import by taking its place here.
struct TDefRegistro {
    // Two-character record code, compared with the trimmed first field of each line.
    const char* Tipo;
    TFabricaReg Cria;      // nullptr: not imported by this build
    bool MesesDaExclusao;  // its MESANOAPU months are purged on request
};

// The order here drives the order check in ValidaLinha only indirectly (by numeric code), but it
// is exactly the order of the summary rows, the consistency checks and the per-type saves;
// MesesDaExclusao is set only for 40, 45 and 47.
const TDefRegistro Registros[] = {
    {"10", Cria<TClaReg10>, false}, {"20", Cria<TClaReg20>, false}, {"40", Cria<TClaReg40>, true},
    {"41", Cria<TClaReg41>, false}, {"42", Cria<TClaReg42>, false}, {"45", Cria<TClaReg45>, true},
    {"47", Cria<TClaReg47>, true},  {"60", Cria<TClaReg60>, false}, {"62", Cria<TClaReg62>, false},
    {"70", Cria<TClaReg70>, false}, {"80", Cria<TClaReg80>, false}, {"90", Cria<TclaReg90>, false},
};

// Tables purged for each month: invoices by MESANOAPU, GNRE by MESANOREF.
const char* const TabelasNotas[] = {"TBNF", "TB45", "TB47", "TBNFGLN", "TBNFGLPGLN"};

// Two carriage returns, used as the paragraph break inside the message boxes.
const QString Quebra2 = QStringLiteral("\r\r");

// A plain file that opens for reading (not a folder, nor a file without
// the right to read it).
bool ArquivoLegivel(const QString& arquivo)
{
    // QFileInfo::exists is true for a folder too, so the isFile test is what rejects one here.
    if (!QFileInfo(arquivo).isFile())
        return false;
    QFile f(arquivo);
    // The QFile closes when it goes out of scope; only the success of the open is kept.
    return f.open(QIODevice::ReadOnly);
}

// The first line of a file, as read; empty when it cannot be read.
QString PrimeiraLinha(const QString& arquivo)
{
    QFile f(arquivo);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    QByteArray b = f.readLine();
    // Strips any run of trailing CR and LF, so a line ending in "\r\n" or "\r\r\n" comes back
    // bare.
    while (b.endsWith('\n') || b.endsWith('\r'))
        b.chop(1);
    return AnsiToStr(b);
}

// Groups the digits with the thousands separator of the mask, e.g. 1234567 becomes "1.234.567"
// under a Brazilian locale.
QString FormataQtd(qint64 valor) { return FormataValor(QStringLiteral("###,###,###,###"), double(valor)); }

} // namespace

// Pairs the static table entry, which outlives every import, with the record object it owns.
struct TImportacaoCTB::TSlot {
    const TDefRegistro* Def;
    std::unique_ptr<TClaReg> Reg;
};

// FParam is declared before FImp, so it is fully built when FImp stores its reference to it as its
// TAmbienteImp; swapping the members would hand FImp an unbuilt object.
TImportacaoCTB::TImportacaoCTB(const TParamImportacao& param) : FParam(param), FImp(FParam) {}

TImportacaoCTB::~TImportacaoCTB() = default;

// True exactly for the results GravaImportacao can return, i.e. when the save phase was entered.
bool TImportacaoCTB::PassouDaCritica(TResultadoImp r)
{
    switch (r) {
    case TResultadoImp::Inconsistente:
    case TResultadoImp::Cancelado:
    case TResultadoImp::ErroGravacao:
    case TResultadoImp::Gravado: return true;
    default: return false;
    }
}

void TImportacaoCTB::CriaRegistros()
{
    FRegistros.clear();
    for (const TDefRegistro& d : Registros) {
        const QString tipo = QLatin1String(d.Tipo);
        // An entry without a factory gets a TClaRegPendente under its code, so every table entry
        // always has an object and Registro never needs a null check per slot.
        FRegistros.push_back({&d, d.Cria ? d.Cria(FImp) : std::make_unique<TClaRegPendente>(FImp, tipo)});
    }
}

void TImportacaoCTB::LiberaRegistros() { FRegistros.clear(); }

// Linear search over the dozen slots; after LiberaRegistros the list is empty and every code
// answers nullptr.
TClaReg* TImportacaoCTB::Registro(const QString& tipo) const
{
    for (const TSlot& s : FRegistros)
        if (tipo == QLatin1String(s.Def->Tipo))
            return s.Reg.get();
    return nullptr;
}

// Dereferences without a check, so it may only be called while the objects live (inside Executa or
// after CriaRegistros).
TclaReg90& TImportacaoCTB::Reg90() const { return static_cast<TclaReg90&>(*Registro(QStringLiteral("90"))); }

void TImportacaoCTB::MostraRelatorio()
{
    // A caller-supplied sink wins; the built-in preview is the fallback.
    if (FParam.MostraRelatorio)
        FParam.MostraRelatorio(*FImp.ReportImp);
    else
        FImp.ReportImp->ExecutePreview();
}

TResultadoImp TImportacaoCTB::Executa()
{
    // The guard frees the record objects on every exit, including an exception thrown from either
    // phase.
    const auto libera = qScopeGuard([this] { LiberaRegistros(); });
    CriaRegistros();
    const TResultadoImp r = CriticaArquivo();
    // Any result other than Limpo, irregularities and cancellation included, ends the run before
    // anything is written.
    if (r != TResultadoImp::Limpo)
        return r;
    return GravaImportacao();
}

bool TImportacaoCTB::ChecaContribuinte()
{
    // the first line that holds anything
    TClaParser p;
    p.ResetFile(FParam.Arquivo, u',');
    p.GetNextLine();
    p.CloseFile();
    // Fields 1 and 2 of the header line are CNPJ and IE; both sides are trimmed so padding in the
    // file does not cause a mismatch.
    return Trim(p.GetString(1)) == Trim(FParam.Informante.CNPJ) && Trim(p.GetString(2)) == Trim(FParam.Informante.IE);
}

TResultadoImp TImportacaoCTB::CriticaArquivo()
{
    // The checks run cheapest first and each returns before the report state is created, so an
    // early refusal leaves nothing to clean up.
    if (!QFileInfo::exists(FParam.Arquivo)) {
        MsgInformacao(QStringLiteral("Arquivo não encontrado."));
        return TResultadoImp::ArquivoInexistente;
    }
    if (!ArquivoLegivel(FParam.Arquivo)) {
        MsgInformacao(QStringLiteral("Não foi possível ler o arquivo ") + FParam.Arquivo + Quebra2
                      + QStringLiteral("Escolha um arquivo texto que possa ser lido."));
        return TResultadoImp::ArquivoInexistente;
    }
    {
        // Its accented letters would be read as two characters each.
        QFile f(FParam.Arquivo);
        if (f.open(QIODevice::ReadOnly) && EhTextoUTF8(f)) {
            MsgInformacao(QStringLiteral("O arquivo está gravado com a codificação UTF-8.") + Quebra2
                          + QStringLiteral("O arquivo de importação deve ser texto de 8 bits (Windows-1252, também "
                                           "chamado ANSI ou ISO-8859-1): grave-o nessa codificação e importe de novo.")
                          + Quebra2 + QStringLiteral("Nada foi importado."));
            return TResultadoImp::ArquivoUTF8;
        }
    }
    if (!ChecaContribuinte()) {
        MsgInformacao(QStringLiteral("CNPJ or IE diferente do contribuinte selecionado."));
        return TResultadoImp::ContribuinteDiferente;
    }
    // Lets CriticaArquivo be called on its own without Executa having built the objects.
    if (FRegistros.empty())
        CriaRegistros();

    // Resets the counters and creates the report and parser; the guard below frees them again,
    // which is why MostraRelatorio is called before each return.
    FImp.IniciaImportacao();
    FImp.ClaVal = std::make_unique<TClaVal>(FImp);
    const auto termina = qScopeGuard([this] {
        FImp.TerminaImportacao();
        FImp.ClaVal.reset();
    });
    const TDateTime inicio = FImp.Agora();

    TMyReport& r = *FImp.ReportImp;
    const QString regra97(97, u'-');
    r.SetTitle(QStringLiteral("Irregularidades"));
    r.HeaderAdd(regra97);
    r.HeaderAdd(QStringLiteral("Nro.Linha Tipo Pos Conteúdo             Descrição"));
    r.HeaderAdd(regra97);
    r.SetOrientation(poRetrato);

    // Starting from "00" lets the first line, normally type 10, pass the numeric order check.
    FTipoAnterior = QStringLiteral("00");
    bool cancelada = false;
    QString ultima;
    {
        QFile f(FParam.Arquivo);
        if (!f.open(QIODevice::ReadOnly))
            throw EInOutError(5, QStringLiteral("Não foi possível abrir o arquivo ") + FParam.Arquivo
                                     + QStringLiteral(": ") + f.errorString());
        TClaGauge gauge(f.size(), QStringLiteral("Validando ..."), QString());
        // Reading goes by raw bytes so each line can be decoded as 8-bit text; only one LF and
        // then one CR are removed, so a "\r\n" line ends bare.
        while (!f.atEnd()) {
            QByteArray bruta = f.readLine();
            if (f.error() != QFileDevice::NoError)
                throw EInOutError(100, QStringLiteral("Erro de leitura do arquivo ") + FParam.Arquivo
                                           + QStringLiteral(": ") + f.errorString());
            if (bruta.endsWith('\n'))
                bruta.chop(1);
            if (bruta.endsWith('\r'))
                bruta.chop(1);
            const QString linha = AnsiToStr(bruta);
            // NumLinha counts every line, blank ones included, and is what ChecaTotais90 compares
            // with the trailer's total.
            ++FImp.NumLinha;
            // The gauge advances by the decoded character count, which equals the byte count for
            // 8-bit text.
            gauge.Atualiza(int(linha.size()));
            ValidaLinha(linha);
            ultima = linha;
            // Cancellation is checked after the line has been validated, so the last line read is
            // always fully counted.
            if (Cancelou(gauge)) {
                cancelada = true;
                break;
            }
        }
    }

    TClaVal& v = *FImp.ClaVal;
    // A trailing blank line or a last record of type 90 both count as a proper end; an empty file
    // also takes this branch, so every count is then compared with the trailer.
    if (Trim(ultima).isEmpty() || FImp.TipoRegistro == QLatin1String("90"))
        ChecaTotais90();
    else
        v.PrintErro(QString(), QStringLiteral("REGISTRO"), QStringLiteral("Último registro não é do tipo 90"));

    PrintResumo();
    r.LinePrint(QString());
    // The elapsed time is printed only when the report will actually be shown.
    if (FImp.QtdIrregularidades > 0)
        r.LinePrint(GetTempoGasto(inicio, FImp.Agora()));
    if (cancelada) {
        r.LinePrint(QString(80, u'-'));
        r.LinePrint(QString());
        r.LinePrint(QStringLiteral("ATENÇÃO: Crítica cancelada pelo Usuário."));
        r.LinePrint(QString());
    }

    // Irregularities take precedence over cancellation: a cancelled critique that already found
    // faults returns Irregular.
    if (FImp.QtdIrregularidades != 0) {
        MostraRelatorio();
        MsgInformacao(QStringLiteral("ATENÇÃO: Importação não realizada.") + Quebra2
                      + QStringLiteral("Favor corrigir as irregularidades encontradas e tente novamente."));
        return TResultadoImp::Irregular;
    }
    // A file not read to its end is never saved.
    return cancelada ? TResultadoImp::CriticaCancelada : TResultadoImp::Limpo;
}

void TImportacaoCTB::ValidaLinha(const QString& linha)
{
    TClaVal& v = *FImp.ClaVal;
    // A blank line is reported but leaves TipoRegistro and FTipoAnterior unchanged, so it does not
    // disturb the order check.
    if (Trim(linha).isEmpty()) {
        v.PrintErro(QStringLiteral("--"), QStringLiteral("Registro"), QStringLiteral("Registro em Branco"));
        return;
    }
    TClaParser& p = *FImp.ClaParser;
    p.ParseString(linha, u',');
    const QString tipo = p.Count() > 0 ? Trim(p.Parte(0)).toString() : QString();
    FImp.TipoRegistro = tipo;

    // The loop keeps the last match; codes in the table are distinct, so this is the only match.
    TSlot* slot = nullptr;
    for (TSlot& s : FRegistros)
        if (tipo == QLatin1String(s.Def->Tipo))
            slot = &s;
    // Codes outside the table are rejected before the order check, so toInt below only ever sees
    // numeric codes.
    if (!slot) {
        v.PrintErro(QStringLiteral("--"), tipo, QStringLiteral("Tipo de Registro Inválido"));
        return;
    }
    if (tipo == QLatin1String("10") && FImp.NumLinha > 1)
        v.PrintErro(QStringLiteral("--"), QStringLiteral("Registro"), QStringLiteral("Registro fora de posição"));
    // Numeric comparison: after a 60 line, a 40 line gives 40 < 60 and is flagged. FTipoAnterior
    // is then set to 40, so a following 41 passes and each step backwards is reported once.
    if (tipo.toInt() < FTipoAnterior.toInt())
        v.PrintErro(QStringLiteral("--"), QStringLiteral("Registro"), QStringLiteral("Tipo de Registro fora de Ordem"));
    FTipoAnterior = tipo;
    // The record object parses its own fields and counts the line; the type and order faults above
    // do not stop it.
    slot->Reg->Valida();
}

void TImportacaoCTB::PrintDifTotal(const QString& tipo, qint64 lidos, qint64 declarados)
{
    FImp.ClaVal->PrintErro(QString(), QString(),
                           QStringLiteral("Total %1 (%2) <> Tipo 90 (%3)").arg(tipo).arg(lidos).arg(declarados));
}

void TImportacaoCTB::ChecaTotais90()
{
    // Declarado is looked up per code, so a type missing from the trailer is compared with
    // whatever the type 90 object returns for it.
    const TclaReg90& r90 = Reg90();
    for (const TSlot& s : FRegistros) {
        const QString tipo = QLatin1String(s.Def->Tipo);
        // E.g. 120 lines of type 40 read against 118 declared prints "Total 40 (120) <> Tipo 90
        // (118)".
        if (s.Reg->FQtdReg != r90.Declarado(tipo))
            PrintDifTotal(tipo, s.Reg->FQtdReg, r90.Declarado(tipo));
    }
    if (FImp.NumLinha != r90.FTotal)
        PrintDifTotal(QStringLiteral("lido"), FImp.NumLinha, r90.FTotal);
}

void TImportacaoCTB::PrintResumo()
{
    TMyReport& r = *FImp.ReportImp;
    const QString regra(42, u'-');
    const QString blocos(5, u' ');
    // One row per table entry, pending types included, so the rows line up with the checks of
    // ChecaTotais90.
    const TclaReg90& r90 = Reg90();
    r.LinePrint(QString());
    r.LinePrint(QStringLiteral("Tipo        Qtd. Lidos        Qtd. Tipo 90"));
    r.LinePrint(regra);
    for (const TSlot& s : FRegistros) {
        const QString tipo = QLatin1String(s.Def->Tipo);
        r.LinePrint(tipo + blocos + FormataQtd(s.Reg->FQtdReg) + blocos + FormataQtd(r90.Declarado(tipo)));
    }
    r.LinePrint(regra);
    r.LinePrint(QStringLiteral("Total  ") + FormataQtd(FImp.NumLinha) + blocos + FormataQtd(r90.FTotal));
    r.LinePrint(regra);
    r.LinePrint(QString());
    r.LinePrint(QString());
    r.LinePrint(QStringLiteral("Total de Irregularidades: ") + QString::number(FImp.QtdIrregularidades));
}

TResultadoImp TImportacaoCTB::GravaImportacao()
{
    // The save phase gets a fresh report and counters; QtdIrregularidades is reset here and
    // refilled by ChecaConsistencia.
    FImp.IniciaImportacao();
    FImp.ClaVal = std::make_unique<TClaVal>(FImp);
    const auto termina = qScopeGuard([this] {
        FImp.TerminaImportacao();
        FImp.ClaVal.reset();
    });
    TMyReport& r = *FImp.ReportImp;
    r.SetTitle(QStringLiteral("Irregularidades"));
    r.SetOrientation(poPaisagem);

    ChecaConsistencia();
    if (FImp.QtdIrregularidades != 0) {
        MostraRelatorio();
        MsgInformacao(QStringLiteral("ATENÇÃO: Importação não realizada.") + Quebra2
                      + QStringLiteral("Favor corrigir as irregularidades encontradas e tente novamente."));
        return TResultadoImp::Inconsistente;
    }
    // Cancelado is set by the record objects' progress windows during ChecaConsistencia; a
    // consistency failure is reported first.
    if (FImp.Cancelado)
        return TResultadoImp::Cancelado;

    // The purge runs before any type is written and is not undone if a later type's save fails.
    if (FParam.ExcluirMeses)
        ExcluirMovimentosDosMeses();
    for (const TSlot& s : FRegistros) {
        // Whatever stops a record type's save has rolled its transaction
        // back: the type stays as it was, the types before it are saved.
        TFimGravacao fim = TFimGravacao::Erro;
        // fim starts as Erro, so any caught exception ends the loop with ErroGravacao and the
        // remaining types are not written.
        try {
            fim = s.Reg->GravarBco();
        } catch (const EErroGravacao& e) {
            MsgErroDSQL(e.Erro, e.SQL);
        } catch (const EDatabaseError& e) {
            MsgErroDSQL(e, QString());
        } catch (const std::exception& e) {
            // Exceptions of the framework's Exception hierarchy carry a message string; any other
            // std::exception falls back to what() in the local 8-bit encoding.
            const QString texto = dynamic_cast<const Exception*>(&e) ? static_cast<const Exception&>(e).Message()
                                                                      : QString::fromLocal8Bit(e.what());
            MsgErro(QStringLiteral("Erro na gravação do Registro Tipo ") + QLatin1String(s.Def->Tipo)
                    + QStringLiteral(":") + Quebra2 + texto + Quebra2
                    + QStringLiteral("As linhas deste tipo de registro ficaram como estavam no banco de dados."));
        }
        if (fim == TFimGravacao::Cancelado)
            return TResultadoImp::Cancelado;
        if (fim == TFimGravacao::Erro)
            return TResultadoImp::ErroGravacao;
    }
    MsgInformacao(QStringLiteral("Importação realizada com sucesso!"));
    return TResultadoImp::Gravado;
}

void TImportacaoCTB::ChecaConsistencia()
{
    // The sum of both passes becomes the phase's irregularity count, which GravaImportacao tests
    // right after.
    int soma = 0;
    for (const TSlot& s : FRegistros) {
        if (FImp.Cancelado)
            break;
        // The duplicate check of every type runs before any counterpart check, each stopping early
        // on cancellation.
        soma += s.Reg->ChkRepetidos();
    }
    // Type 20 is in the table, so this is non-null while the objects live; every ChkCom20 checks
    // against its rows.
    const TClaReg* reg20 = Registro(QStringLiteral("20"));
    for (const TSlot& s : FRegistros) {
        if (FImp.Cancelado)
            break;
        // Types with no rows are skipped, so an absent record type costs no counterpart check.
        if (s.Reg->TemChkCom20() && !s.Reg->FVT.IsEmpty())
            soma += s.Reg->ChkCom20(*reg20);
    }
    FImp.QtdIrregularidades = soma;
}

void TImportacaoCTB::ExcluirMovimentosDosMeses()
{
    // A std::set keeps each month once and in order, so a month carried by many rows is purged
    // once.
    std::set<QString> meses;
    for (const TSlot& s : FRegistros) {
        if (!s.Def->MesesDaExclusao)
            continue;
        const int campo = s.Reg->FVT.FindField(QStringLiteral("MESANOAPU"));
        // A record type without a MESANOAPU column contributes no months.
        if (campo < 0)
            continue;
        for (int pos = 0; pos < s.Reg->FVT.RecordCount(); ++pos)
            meses.insert(s.Reg->FVT.AsString(pos, campo));
    }
    TClaApiFDB& banco = *FParam.Banco;
    for (const QString& mes : meses) {
        const TListaParams p {{QStringLiteral("MES"), mes}};
        for (const char* tabela : TabelasNotas)
            banco.RunSql(QStringLiteral("DELETE FROM ") + QLatin1String(tabela) + QStringLiteral(" WHERE MESANOAPU = :MES"), p);
        banco.RunSql(QStringLiteral("DELETE FROM TBGNRE WHERE MESANOREF = :MES"), p);
    }
}

bool ValidaArquivoImportacao(const QString& arquivo)
{
    const QString inicio = QStringLiteral("Arquivo ") + arquivo + Quebra2;
    if (!QFileInfo::exists(arquivo)) {
        MsgInformacao(inicio + QStringLiteral("Arquivo Inexistente."));
        return false;
    }
    if (!ArquivoLegivel(arquivo)) {
        MsgInformacao(inicio + QStringLiteral("Não foi possível ler o arquivo."));
        return false;
    }
    const QString linha = PrimeiraLinha(arquivo);
    TClaParser p;
    p.ParseString(linha, u',');
    bool ok = true;
    // Both checks below run and each shows its own box, so a bad file may produce two messages.
    if (Trim(p.Fields().value(0)) != QLatin1String("10")) {
        MsgInformacao(inicio + QStringLiteral("Provavelmente não é do tipo QUARN.") + Quebra2
                      + QStringLiteral("Primeiro registro diferente do tipo 10."));
        ok = false;
    }
    // A bare first line must look like "10,…" (comma at index 2) and a quoted one like "\"10\",…"
    // (comma at index 4); "10;123" fails because index 2 is ';'. Lines starting with anything else
    // are judged only by the test above.
    const bool semDelimitador = (linha.startsWith(u'1') && (linha.size() < 3 || linha[2] != u','))
                                || (linha.startsWith(u'"') && (linha.size() < 5 || linha[4] != u','));
    if (semDelimitador) {
        MsgInformacao(inicio + QStringLiteral("Provavelmente não é do tipo QUARN") + Quebra2
                      + QStringLiteral("Primeiro registro sem delimitador."));
        ok = false;
    }
    return ok;
}

bool LeCabecalhoArquivo(const QString& arquivo, QString& texto)
{
    TClaParser p;
    p.ParseString(PrimeiraLinha(arquivo), u',');
    // Fields 1 to 4 of the header line are CNPJ, IE, UF and company name; only the CNPJ goes
    // through the display mask, and the function returns true whatever it reads.
    texto = QStringLiteral("CNPJ: ") + FormatMaskText(QStringLiteral("99.999.999/9999-99;0"), p.GetString(1))
            + QStringLiteral("  Inscrição Estadual: ") + p.GetString(2) + QStringLiteral("  UF: ") + p.GetString(3)
            + Quebra2 + QStringLiteral("Razão Social: ") + p.GetString(4);
    return true;
}
