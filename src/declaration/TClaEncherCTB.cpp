/*
 * Decides which receivers get each annex instance of a month. Execute resets every entry of
 * ArrayOfUFDest with its file names, then reads the month's TBHEADER rows inside one read
 * transaction and, for each row, runs the steps of its annex code's rule from the catalog,
 * appending the row's identifier to receivers chosen by state, refinery code, OC or codes shared
 * by the whole month. The section rows that steps need are read once per table and column list and
 * kept by identifier (Instancia); month-wide codes are read once per table (DoMes); both caches
 * last one run. Refinery codes and establishments come from built-in tables searched in order, and
 * GetDadosRefinaria looks a counterpart's refinery up in TBREFBASE. Every append goes through
 * Acrescenta, which keeps a receiver's list free of repeats and its TotalAnexo equal to the list's
 * size.
 */
#include "TClaEncherCTB.h"

#include "QNCatalogoAnexos.h"
#include "QNClaCon.h"
#include "QNClaPath.h"
#include "QNProcArquivos.h"
#include "QNString.h"
#include "QNSysUtils.h"
#include "QNXmlDeclaracao.h"
#include "TClaApiFDB.h"
#include "TFBQuery.h"

#include <QScopeGuard>

#include <span>

namespace {

using P = TPassoDestino;

// The steps that give an instance of the code its receivers; none for a
// code that no receiver's file holds.
std::span<const TAcaoDestino> RegraDe(const QString& anexo)
{
    // A code with no catalog entry gives an empty span, so Execute's step loop does nothing for
    // its instances and they reach no receiver.
    const TAnexoCatalogo* a = AnexoDoCodigo(anexo);
    return a ? a->RegraDestinos() : std::span<const TAcaoDestino>();
}

// Refinery receivers by CNPJ root, then by whole CNPJ; the first match wins.
struct TCodRefinaria {
    const char* CNPJ;
    const char* Codigo;
};

// Searched before PorCNPJ, so a CNPJ whose first eight characters equal a root here gets that
// root's code, whatever the rest of it is.
const TCodRefinaria PorRaiz[] = {
    {"33000167", "R0"}, {"42150391", "R3"}, {"41777706", "RC"}, {"00150046", "RQ"},
    {"30459634", "RE"}, {"40180943", "RI"}, {"44186763", "RM"},
};

// Compared with the whole string, so a CNPJ carrying punctuation or extra characters matches no
// entry here.
const TCodRefinaria PorCNPJ[] = {
    {"33412081000196", "R1"}, {"94845674000130", "R2"}, {"88948492000192", "R4"}, {"61632964000147", "R5"},
    {"04207640000128", "R6"}, {"67276923000494", "R7"}, {"23249998000168", "R8"}, {"03880493000351", "R9"},
    {"04585532000199", "RA"}, {"09017802000502", "RB"}, {"01428174000201", "RD"}, {"30759670000157", "RF"},
    {"34186669000212", "RG"}, {"07231971000191", "RH"}, {"40254927000172", "RK"}, {"05289374000192", "RL"},
    {"41704775000125", "RP"}, {"02857854000971", "RT"}, {"19246634000408", "RU"}, {"04580657000711", "RV"},
    {"03342704000483", "RW"}, {"16974249000138", "RX"},
};

// Refinery establishments by the state they serve, with their validity
// (yyyymmdd, both ends included). Street address and district are empty.
struct TRefinaria {
    // The state a row serves, compared with the requested code; UF below is the establishment's
    // own state, which may differ from it.
    const char* Chave;
    const char* CNPJ;
    const char* IE;
    const char* RazSocial;
    const char* Municipio;
    const char* UF;
    const char* Cep;
    // De and Ate are compared as plain integers with PrimeiroDia's result; the yyyymmdd form keeps
    // that comparison in calendar order.
    int De;
    int Ate;
};

#define PETROBRAS "PETROLEO BRASILEIRO S A PETROBRAS"
#define PETROBRAS_SA "PETROLEO BRASILEIRO S.A. PETROBRAS"

// Where a state has several rows, their periods follow one another without overlapping, so at most
// one row matches a given day; a new row needs the previous one's Ate closed to keep that.
const TRefinaria Refinarias[] = {
    {"AC", "33000167079379", "41056264", PETROBRAS, "MANAUS", "AM", "69020282", 20040101, 20250331},
    {"AC", "33000167038184", "0100197200490", PETROBRAS_SA, "ITACOATIARA", "AM", "69104404", 20250401, 20351231},
    {"AL", "33000167104586", "240616677", PETROBRAS, "PILAR", "AL", "57160000", 20040101, 20250331},
    {"AL", "33000167097350", "240554175", PETROBRAS, "MACEIO", "AL", "57036540", 20250401, 20351231},
    {"AM", "33000167079379", "41056264", PETROBRAS, "MANAUS", "AM", "69020282", 20040101, 20221031},
    {"AM", "40180943000168", "054274877", "REFINARIA DE MANAUS S.A.", "MANAUS", "AM", "69072070", 20221101, 20351231},
    {"AP", "33000167079379", "41056264", PETROBRAS, "MANAUS", "AM", "69020282", 20040101, 20250331},
    {"AP", "33000167074490", "30201470", PETROBRAS, "BELEM", "PA", "66113970", 20250401, 20351231},
    {"BA", "33000167014323", "09073803NO", PETROBRAS, "SAO FRANCISCO DO CONDE", "BA", "43970000", 20040101, 20210930},
    {"BA", "41777706000141", "179315648", "REFINARIA DE MATARIPE S A", "SAO FRANCISCO DO CONDE", "BA", "43900000",
     20211001, 20351231},
    {"CE", "33000167005502", "61026182", PETROBRAS, "FORTALEZA", "CE", "60180420", 20040101, 20351231},
    {"DF", "33000167001930", "0734272200203", PETROBRAS, "BRASILIA", "DF", "71200010", 20040101, 20351231},
    {"ES", "33000167000454", "82119368", PETROBRAS, "VITORIA", "ES", "2906410", 20040101, 20351231},
    {"GO", "33000167002155", "102347239", PETROBRAS, "SENADOR CANEDO", "GO", "75250000", 20040101, 20351231},
    {"MA", "33000167105639", "120855062", PETROBRAS, "SAO LUIS", "MA", "65085370", 20040101, 20351231},
    {"MG", "33000167009320", "670556180037", PETROBRAS, "BETIM", "MG", "32530000", 20040101, 20351231},
    {"MS", "33000167112848", "282998772", PETROBRAS, "CORUMBA", "MS", "79304060", 20040101, 20351231},
    {"MT", "33000167064347", "108119504115", PETROBRAS, "PAULINIA", "SP", "13140000", 20040101, 20351231},
    {"PA", "33000167074490", "150002564", PETROBRAS, "BELEM", "PA", "66113970", 20040101, 20351231},
    {"PB", "33000167106872", "160175623", PETROBRAS, "CABEDELO", "PB", "58310000", 20040101, 20221130},
    {"PB", "41777706000141", "179315648", "REFINARIA DE MATARIPE S A", "SAO FRANCISCO DO CONDE", "BA", "43900000",
     20221201, 20250331},
    {"PB", "33000167111108", "169003523", PETROBRAS, "IPOJUCA", "PE", "55590000", 20250401, 20351231},
    {"PE", "33000167111108", " 014024128", PETROBRAS, "IPOJUCA", "PE", "55590000", 20040101, 20351231},
    {"PI", "33000167005502", "61026182", PETROBRAS, "FORTALEZA", "CE", "60180420", 20040101, 20250331},
    {"PI", "33000167105639", "194395219", PETROBRAS, "SAO LUIS", "MA", "65085370", 20250401, 20351231},
    {"PR", "33000167080970", "1070046969", PETROBRAS, "ARAUCARIA", "PR", "83700970", 20040101, 20351231},
    {"RJ", "33000167008862", "80170270", PETROBRAS, "DUQUE DE CAXIAS", "RJ", "25225970", 20040101, 20351231},
    {"RN", "33000167104900", "200671391", PETROBRAS, "NATAL", "RN", "59070900", 20040101, 20230731},
    {"RN", "44186763000225", "206057393", "3R POTIGUAR S.A.", "GUAMARE", "RN", "59598000", 20230801, 20351231},
    {"RO", "33000167079379", "41056264", PETROBRAS, "MANAUS", "AM", "69020282", 20040101, 20230731},
    {"RO", "33000167038184", "054367646", PETROBRAS_SA, "ITACOATIARA", "AM", "69104404", 20230801, 20351231},
    {"RR", "33000167079379", "41056264", PETROBRAS, "MANAUS", "AM", "69020282", 20040101, 20230731},
    {"RR", "40180943000168", "054274877", "REFINARIA DE MANAUS S.A.", "MANAUS", "AM", "69072070", 20230801, 20351231},
    {"RS", "33000167010255", " 240026870", PETROBRAS, "CANOAS", "RS", "92426000", 20040101, 20351231},
    {"SC", "33000167080709", "250345994", PETROBRAS, "SAO FRANCISCO DO SUL", "SC", "89240000", 20040101, 20351231},
    {"SE", "33000167057723", "270509984", PETROBRAS, "ARACAJU", "SE", "49080010", 20040101, 20221130},
    {"SE", "41777706000141", "179315648", "REFINARIA DE MATARIPE S A", "SAO FRANCISCO DO CONDE", "BA", "43900000",
     20221201, 20351231},
    {"SP", "33000167064347", "108119504115", PETROBRAS, "PAULINIA", "SP", "13140000", 20040101, 20351231},
    {"TO", "33000167105639", "120855062", PETROBRAS, "SAO LUIS", "MA", "65085370", 20040101, 20351231},
};

#undef PETROBRAS
#undef PETROBRAS_SA

// The first day of a period mmyyyy as yyyymmdd; 0 when it is no period.
int PrimeiroDia(const QString& mesAno)
{
    // Both halves must parse and the string must be exactly six characters; anything else gives 0,
    // which is below every De in Refinarias.
    bool okMes = false, okAno = false;
    const int mes = mesAno.mid(0, 2).toInt(&okMes);
    const int ano = mesAno.mid(2).toInt(&okAno);
    if (mesAno.size() != 6 || !okMes || !okAno || mes < 1 || mes > 12)
        return 0;
    // For "12" followed by a four-digit year Y the result is Y * 10000 + 1201, the same form as De
    // and Ate.
    return ano * 10000 + mes * 100 + 1;
}

// Clears only the address fields; every other field of d, Categoria included, keeps its value.
void LimpaEndereco(TSelRegForCli& d)
{
    for (QString* s : {&d.CNPJ, &d.IE, &d.UF, &d.RazSocial, &d.Endereco, &d.Bairro, &d.Municipio, &d.Cep})
        s->clear();
}

// The codes of a DETALHE list: the third field of each "@" item, trimmed.
void CodigosDoDetalhe(const QString& detalhe, QStringList& codigos)
{
    // Items with fewer than three '|' fields are skipped, so an empty DETALHE adds nothing; an
    // item "1|SP| RJ " adds "RJ".
    for (const QString& item : detalhe.split(u'@')) {
        const QStringList campos = item.split(u'|');
        if (campos.size() >= 3)
            codigos << Trim(campos[2]);
    }
}

// A linear scan over the receivers; -1 when none has the code, and both Add and AddAnexoDestino
// then drop the identifier.
int IndiceDestino(const QString& codigo)
{
    for (int i = 0; i < QtdDestinos; ++i)
        if (ArrayOfUFDest[size_t(i)].UF == codigo)
            return i;
    return -1;
}

// Appends ID to the receiver unless it holds it; vistos, when given, holds
// the receiver's identifiers (a month may give one receiver thousands).
void Acrescenta(TRecUFDest& d, const QString& ID, QSet<QString>* vistos)
{
    // With a set the check is a hash lookup rather than a scan of the whole list, which keeps a
    // receiver with thousands of identifiers from costing a scan per append. Set and list stay in
    // step because only this function fills the set and Execute empties both at the start of a
    // run.
    if (vistos ? vistos->contains(ID) : d.Anexos.contains(ID))
        return;
    if (vistos)
        vistos->insert(ID);
    d.Anexos << ID;
    // Kept equal to the list's size after every append; the writer skips receivers whose
    // TotalAnexo is 0.
    d.TotalAnexo = int32_t(d.Anexos.size());
}

// An identifier as the database compares it: trailing blanks do not count.
QString ChaveID(const QString& ID) { return TrimRight(ID); }

// The first row only, when primeira.
QList<QStringList> Primeira(const QList<QStringList>& linhas, bool primeira)
{
    // mid(0, 1) of an empty list is empty, so the Primeira steps add nothing for an instance with
    // no rows; the result is a copy, unaffected by later inserts into FPorID.
    return primeira ? linhas.mid(0, 1) : linhas;
}

}  // namespace

// FBanco is declared before the members that use it, so it is set first; the transaction, the
// query and the cursor share one connection, which lets Execute put all three in FLeitura.
TClaEncherCTB::TClaEncherCTB(TClaApiFDB* banco)
    : FBanco(banco ? banco : ClaCon->FPri),
      FLeitura(FBanco->GetConnection()),
      FQuery(std::make_unique<TFBQuery>(FBanco->GetConnection())),
      FCursor(FBanco->GetConnection())
{
}

TClaEncherCTB::~TClaEncherCTB()
{
    // The cursor's statements go first, then the query, while FLeitura and the connection they use
    // still exist.
    FCursor.Clear();
    FQuery.reset();
}

const QList<QStringList>& TClaEncherCTB::Instancia(const char* tabela, const char* colunas)
{
    // the month's rows of the table, read once and kept by identifier in the
    // order of the read
    const QString chave = QLatin1String(tabela) + u'|' + QLatin1String(colunas);
    // The key joins table and column list, so the same table asked with other columns is a
    // separate entry and a separate read.
    auto it = FPorID.find(chave);
    if (it == FPorID.end()) {
        // Table and column names come from the rule table only.
        // each instance's rows in the order of its section in the files
        const QString ordem = OrdemDaSecao(QLatin1String(tabela));
        // Without an ORDER BY from OrdemDaSecao, an instance's rows come in whatever order the
        // database returns them.
        TFBCursor& q = FCursor(QStringLiteral("SELECT ID, %1 FROM %2 WHERE MESANO = :MESANO")
                                   .arg(QLatin1String(colunas), QLatin1String(tabela)) +
                               (ordem.isEmpty() ? QString() : QStringLiteral(" ORDER BY ") + ordem));
        q.DefineParams({{QStringLiteral("MESANO"), FMesAno}});
        q.Open();
        QHash<QString, QList<QStringList>> linhas;
        // Column 0 is the ID and becomes the key; the remaining columns, in the order of colunas,
        // form the row, so l[0] in Execute is the first named column.
        for (; !q.Eof(); q.Next()) {
            QStringList valores;
            for (int i = 1; i < q.FieldCount(); ++i)
                valores << q.Fields(i).AsString();
            linhas[ChaveID(q.Fields(0).AsString())] << valores;
        }
        q.Close();
        // Every row of the month for that table is kept until the run ends, so later instances
        // cost only hash lookups.
        it = FPorID.insert(chave, linhas);
    }
    // An instance with no rows gets this shared empty list; being static, the returned reference
    // stays valid after the function returns.
    static const QList<QStringList> nenhuma;
    // FID is the TBHEADER row that Execute is on, so this is only meaningful inside its loop.
    const auto linhas = it->constFind(ChaveID(FID));
    return linhas == it->constEnd() ? nenhuma : *linhas;
}

const QStringList& TClaEncherCTB::DoMes(const char* tabela, bool detalhe)
{
    const QString chave = QLatin1String(tabela);
    auto it = FMes.find(chave);
    if (it != FMes.end())
        return *it;
    // The table name comes from a rule step; DETALHE lists are split into codes, while UF values
    // are taken whole.
    TFBCursor& q = FCursor(QStringLiteral("SELECT %1 FROM %2 WHERE MESANO = :MESANO")
                               .arg(detalhe ? QStringLiteral("DETALHE") : QStringLiteral("UF"), chave));
    q.DefineParams({{QStringLiteral("MESANO"), FMesAno}});
    q.Open();
    QStringList codigos;
    for (; !q.Eof(); q.Next()) {
        if (detalhe)
            CodigosDoDetalhe(q.Fields(0).AsString(), codigos);
        else
            codigos << q.Fields(0).AsString();
    }
    q.Close();
    // A code found in several rows is kept once, where it first appeared.
    codigos.removeDuplicates();
    // Kept, by table name, until the run ends; later steps naming the table get the same list
    // without a query.
    return *FMes.insert(chave, codigos);
}

void TClaEncherCTB::Execute(const QString& aMesAno)
{
    // Caches, seen-sets and the remembered GSL identifier are emptied so nothing from an earlier
    // period reaches this one.
    FMesAno = aMesAno;
    FMes.clear();
    FPorID.clear();
    FIDGSL.clear();
    for (auto& v : FVistos)
        v.clear();
    const QString temp = TClaPath::GetTemp();
    for (int i = 0; i < QtdDestinos; ++i) {
        TRecUFDest& d = ArrayOfUFDest[size_t(i)];
        // Each entry is replaced whole, so a receiver no instance reaches this month ends with an
        // empty list and TotalAnexo 0.
        d = TRecUFDest();
        d.UF = QLatin1String(ArrayOfDestino[size_t(i)]);
        // OC gets a .txt text and every other receiver an .xml one; the writer chooses the XML
        // wrapper by this extension.
        d.FileNameTXT = temp + GetNomeArquivoGerado(d.UF, d.UF == u"OC" ? QStringLiteral("txt") : QStringLiteral("xml"),
                                                    FMesAno);
        d.FileNameZIP = temp + GetNomeArquivoGerado(d.UF, QStringLiteral("zip"), FMesAno);
        d.FileNamePGP = temp + GetNomeArquivoGerado(d.UF, QStringLiteral("pgp"), FMesAno);
    }

    // every read in one transaction: one of its own per statement costs disk
    // flushes on the informant's database
    FLeitura.StartTransaction();
    FQuery->SetTransaction(&FLeitura);
    FCursor.SetTransaction(&FLeitura);
    // After Commit the transaction is no longer active, so on success the guard only detaches and
    // frees the caches; when a database error raises, it also rolls back.
    const auto solta = qScopeGuard([this] {
        FQuery->SetTransaction(nullptr);
        FCursor.SetTransaction(nullptr);
        FPorID.clear();
        FMes.clear();
        if (FLeitura.Active())
            FLeitura.Rollback();
    });
    // Annex code, then identifier: the order of the instances in every file.
    FQuery->Open(QStringLiteral("SELECT ANEXO, ID, UFORIGEM, UFDESTINO, PRODUTO FROM TBHEADER "
                                "WHERE MESANO = :MESANO ORDER BY ANEXO, ID"),
                 {{QStringLiteral("MESANO"), FMesAno}});
    const QString propria = VarGlobal.Informante.UF;
    // Rows come ordered by annex code, then ID; OrigemGSL depends on this, since it uses an
    // identifier that a LembraGSL step stored on an earlier row.
    for (FQuery->First(); !FQuery->Eof(); FQuery->Next()) {
        FAnexo = Trim(FQuery->FieldByName(QStringLiteral("ANEXO")).AsString());
        // Kept untrimmed as read; Instancia trims trailing blanks itself when looking the instance
        // up.
        FID = FQuery->FieldByName(QStringLiteral("ID")).AsString();
        FUFOrigem = FQuery->FieldByName(QStringLiteral("UFORIGEM")).AsString();
        FUFDestino = FQuery->FieldByName(QStringLiteral("UFDESTINO")).AsString();
        FProduto = FQuery->FieldByName(QStringLiteral("PRODUTO")).AsString();
        // Adds the current row's identifier; OrigemGSL is the only step that adds a different one.
        auto add = [this](const QString& codigo) { Add(codigo, FID); };
        for (const TAcaoDestino& a : RegraDe(FAnexo)) {
            switch (a.Passo) {
            case P::Nenhum:
                break;
            case P::UFPropria:
                add(propria);
                break;
            case P::UFDestino:
                add(FUFDestino);
                break;
            case P::UFOrigem:
                add(FUFOrigem);
                break;
            case P::UFOrigemOutra:
                if (FUFOrigem != propria)
                    add(FUFOrigem);
                break;
            // Adds the remembered GSL instance, not the current one, to the origin state when that
            // differs from the informant's; FIDGSL holds the last match across rows for the whole
            // run.
            case P::OrigemGSL:
                if (FUFOrigem != propria && !FIDGSL.isEmpty())
                    Add(FUFOrigem, FIDGSL);
                break;
            case P::LembraGSL:
                // An exact comparison: FProduto is not trimmed.
                if (FProduto == u"GSL")
                    FIDGSL = FID;
                break;
            case P::UFLinhas:
            case P::UFPrimeira:
                // Each row's single UF value is a receiver code; UFPrimeira uses only the first
                // row.
                for (const QStringList& l : Primeira(Instancia(a.Tabela, "UF"), a.Passo == P::UFPrimeira))
                    add(l[0]);
                break;
            case P::RefLinhas:
            case P::RefPrimeira:
                // A destination CNPJ with no refinery code yields an empty code, which Add drops.
                for (const QStringList& l : Primeira(Instancia(a.Tabela, "CNPJDEST"), a.Passo == P::RefPrimeira))
                    add(GetCodRefinaria(l[0]));
                break;
            case P::OCouRef:
            case P::OCouRefExcetoR0:
                // Per row: with no supplier CNPJ the instance goes to OC, unless the step is
                // OCouRefExcetoR0 and the destination's root is "33000167", in which case, as with
                // a supplier present, it goes to the destination's refinery code.
                for (const QStringList& l : Instancia(a.Tabela, "CNPJFOR, CNPJDEST")) {
                    const bool semFornecedor = StrVazia(l[0]);
                    const bool petrobras = a.Passo == P::OCouRefExcetoR0 && l[1].startsWith(u"33000167");
                    add(semFornecedor && !petrobras ? QStringLiteral("OC") : GetCodRefinaria(l[1]));
                }
                break;
            case P::UFMes:
            case P::DetalheMes:
                // The same codes for every instance that has this step, whatever its own rows
                // hold.
                for (const QString& codigo : DoMes(a.Tabela, a.Passo == P::DetalheMes))
                    add(codigo);
                break;
            }
        }
    }
    FQuery->Close();
    // Only reads were made; committing ends the transaction so the guard finds it inactive.
    FLeitura.Commit();
}

void TClaEncherCTB::Add(const QString& codigo, const QString& ID)
{
    const int i = IndiceDestino(codigo);
    if (i >= 0)
        Acrescenta(ArrayOfUFDest[size_t(i)], ID, &FVistos[size_t(i)]);
}

// Without a seen-set, each call scans the receiver's list for the identifier.
void AddAnexoDestino(const QString& codigo, const QString& ID, const QString& anexo)
{
    Q_UNUSED(anexo);
    const int i = IndiceDestino(codigo);
    if (i >= 0)
        Acrescenta(ArrayOfUFDest[size_t(i)], ID, nullptr);
}

QString GetCodRefinaria(const QString& cnpj)
{
    // A string shorter than eight characters stays whole and cannot equal any eight-character
    // root.
    const QString raiz = cnpj.left(8);
    for (const TCodRefinaria& r : PorRaiz)
        if (raiz == QLatin1String(r.CNPJ))
            return QLatin1String(r.Codigo);
    for (const TCodRefinaria& r : PorCNPJ)
        if (cnpj == QLatin1String(r.CNPJ))
            return QLatin1String(r.Codigo);
    return {};
}

bool GetRefinariaUF(const QString& uf, TSelRegForCli& dados, const QString& mesAno)
{
    // EX stands for the informant's own state: for EX with the informant in SP, the SP rows are
    // searched.
    const QString chave = uf == u"EX" ? VarGlobal.Informante.UF : uf;
    LimpaEndereco(dados);
    // A malformed period gives 0, below every De, so no row applies and false returns with the
    // address already emptied.
    const int dia = PrimeiroDia(mesAno);
    for (const TRefinaria& r : Refinarias) {
        // The first row whose state matches and whose period contains the day wins.
        if (chave != QLatin1String(r.Chave) || dia < r.De || dia > r.Ate)
            continue;
        dados.CNPJ = QLatin1String(r.CNPJ);
        dados.IE = QLatin1String(r.IE);
        dados.UF = QLatin1String(r.UF);
        dados.RazSocial = QLatin1String(r.RazSocial);
        dados.Municipio = QLatin1String(r.Municipio);
        dados.Cep = QLatin1String(r.Cep);
        return true;
    }
    return false;
}

bool RaizRefinariaPropria(const QString& raiz)
{
    return raiz == u"33000167" || raiz == u"42150391" || raiz == u"41777706";
}

bool GetDadosRefinaria(TSelRegForCli& dados, const TSelRegForCli& origem, TClaApiFDB* banco)
{
    const QString raiz = origem.CNPJ.left(8);
    // dados is reset to a default TSelRegForCli, so any field not filled below ends empty.
    dados = TSelRegForCli();
    if (RaizRefinariaPropria(raiz)) {
        const QString categoria = dados.Categoria;
        dados = origem;
        dados.Categoria = categoria;
        return true;
    }
    TFBQuery q((banco ? banco : ClaCon->FGST)->GetConnection());
    // Matched by the first eight characters; with no ORDER BY, which of several rows sharing a
    // root comes first is left to the database.
    q.Open(QStringLiteral("SELECT CNPJ, IE, UF, RAZSOCIAL, ENDERECO, BAIRRO, MUNICIPIO, CEP FROM TBREFBASE "
                          "WHERE SUBSTRING(CNPJ FROM 1 FOR 8) = :RAIZ"),
           {{QStringLiteral("RAIZ"), raiz}});
    // No row for the root: false, with dados already reset.
    if (q.IsEmpty())
        return false;
    q.First();
    auto campo = [&q](const char* nome) { return q.FieldByName(QLatin1String(nome)).AsString(); };
    dados.CNPJ = campo("CNPJ");
    dados.IE = campo("IE");
    dados.UF = campo("UF");
    dados.RazSocial = campo("RAZSOCIAL");
    dados.Endereco = campo("ENDERECO");
    dados.Bairro = campo("BAIRRO");
    dados.Municipio = campo("MUNICIPIO");
    dados.Cep = campo("CEP");
    return true;
}
