/*
 * Holds a file's lines of one register kind in the memory table FVT, checks them and saves them.
 * CriaTabela defines FVT with NUMLINHA first, NovaLinha appends a row stamped with the current
 * file line, and Campo reads the parser's fields. ChecaRepetidos and ChecaCom20 write duplicate
 * rows, and rows with no known client or supplier, to the import report. GravaSubstituindo gets
 * the stored rows of the file's keys from the key index, deletes the extra ones, rewrites the
 * matched ones by record key and inserts the rest, all in one transaction committed only if no
 * cancel came. TIndicesDesligados switches a table's indexes off for insert-heavy saves and back
 * on afterwards.
 */
#include "QNClaReg.h"

#include "QNClaGauge.h"
#include "QNClaKey.h"
#include "QNClaParser.h"
#include "QNClaVal.h"
#include "QNMsg.h"
#include "QNReportBase.h"
#include "QNString.h"
#include "TClaApiFDB.h"
#include "TClaStru.h"
#include "TFBComando.h"

#include <QHash>

#include <algorithm>
#include <cstring>
#include <optional>

TClaReg::TClaReg(TImpVar& imp, const QString& tipo) : Imp(imp), FTipo(tipo) {}

TClaReg::~TClaReg() = default;

TClaVal& TClaReg::Val() const { return *Imp.ClaVal; }

void TClaReg::ValidaInicioNota(const QString& mesAnoApu, const QString& cnpj, const QString& ie, const QString& uf,
                               const QString& dtEmissao, const QString& modelo, const QString& numNF,
                               const QString& cfop) const
{
    TClaVal& v = Val();

    // Month of assessment.
    v.Obrig(QStringLiteral("02"), mesAnoApu, QStringLiteral("Mes/Ano de Apuração"));
    v.MesAno(QStringLiteral("02"), mesAnoApu, 2001, QStringLiteral("Ano Inválido (menor que 2001)"),
             QStringLiteral("Mes/Ano Inválido"));

    // Counterpart.
    v.Obrig(QStringLiteral("03"), cnpj, QStringLiteral("CNPJ/CPF requerido "));
    v.CNPJCPF(QStringLiteral("03"), cnpj, QStringLiteral("CNPJ/CPF Inválido"));
    v.Obrig(QStringLiteral("04"), ie, QStringLiteral("IE requerida ou ISENTO"));
    v.CHKIE(ie, uf, QStringLiteral("04"));
    v.Obrig(QStringLiteral("05"), uf, QStringLiteral("UF requerida"));
    v.UF(QStringLiteral("05"), uf);

    // Invoice.
    if (!v.DataValida(dtEmissao))
        v.PrintErro(QStringLiteral("06"), dtEmissao, QStringLiteral("Data Inválida ou Requerida!"));
    v.Obrig(QStringLiteral("07"), modelo, QStringLiteral("Modelo requerido"));
    v.Numerico(QStringLiteral("09"), numNF);

    v.Obrig(QStringLiteral("10"), cfop, QStringLiteral("CFOP requerida"));
    // A CFOP starting with '0' is not looked up in the CFOP table. An empty CFOP is left to the
    // Obrig check above.
    if (!cfop.isEmpty() && cfop[0] != u'0' && !Imp.ExisteCFOP(cfop))
        v.PrintErro(QStringLiteral("10"), cfop, QStringLiteral("CFOP inválido"));
}

TClaApiFDB& TClaReg::Banco() const { return *Imp.Ambiente.Banco; }

// Positions are 1-based, while the parser counts from 0.
QString TClaReg::Campo(int posicao) const { return Imp.ClaParser->GetString(posicao - 1); }

// A position outside 1..Count gives empty text. A field containing '%' goes through GetString. Any
// other field is copied trimmed straight into destino, without a temporary QString.
void TClaReg::Campo(int posicao, QString& destino) const
{
    const TClaParser& p = *Imp.ClaParser;
    if (posicao < 1 || posicao > p.Count()) {
        destino.clear();
        return;
    }
    const QStringView t = Trim(p.Parte(posicao - 1));
    if (std::find(t.begin(), t.end(), u'%') != t.end()) {
        destino = p.GetString(posicao - 1);
        return;
    }
    destino.resize(t.size());
    std::copy(t.begin(), t.end(), destino.data());
}

int TClaReg::QtdCampos() const { return Imp.ClaParser->Count(); }

void TClaReg::CriaTabela(std::initializer_list<TDefCampoImp> campos)
{
    // NUMLINHA is always field 0. NovaLinha writes it and ChecaCom20 reads it by that index.
    FVT.AddField(QStringLiteral("NUMLINHA"), TTabelaImp::TTipo::Inteiro);
    for (const TDefCampoImp& c : campos)
        FVT.AddField(QString::fromLatin1(c.Nome), c.Tipo, c.Tamanho);
    FVT.Open();
}

void TClaReg::NovaLinha()
{
    FVT.Append();
    // Each row carries the file line it came from, so the reports can point back to it.
    FVT.SetInteiro(0, Imp.NumLinha);
}

QString TClaReg::TextoListagem(int pos, int campo) const
{
    switch (FVT.Field(campo).Tipo) {
    case TTabelaImp::TTipo::Texto: return FVT.AsString(pos, campo);
    case TTabelaImp::TTipo::Inteiro: return QString::number(FVT.Inteiro(pos, campo));
    case TTabelaImp::TTipo::Numero: return TClaVal::TextoNumero(FVT.Numero(pos, campo));
    case TTabelaImp::TTipo::Data: return FormatDateTime(QStringLiteral("dd/mm/yyyy"), FVT.Data(pos, campo));
    }
    return {};
}

// Sorts FVT by Ordem, then compares each row with the last row not ignored, on Comparados (on
// Ordem when that is empty). Each equal pair lists both rows and a blank line. Three equal rows a,
// b, c give the pairs (a,b) and (b,c), so b is listed twice. Answers the number of lines listed,
// blanks included: one duplicate pair gives 3. On cancel, Imp.Cancelado is set and only what was
// found so far is printed.
int TClaReg::ChecaRepetidos(const TDefRepetidos& def)
{
    if (FVT.IsEmpty())
        return 0;
    TClaGauge gauge(FVT.RecordCount(), QStringLiteral("Validando ..."),
                    QStringLiteral("Verificando Registros Repetidos Tipo ") + FTipo);
    // A non-cancellable check hides the button, and the loop then skips the cancel test.
    if (!def.Cancelavel)
        gauge.SetVisibleButtonCancelar(false);
    FVT.SetIndexFieldNames(def.Ordem);
    const QList<int> comparados = FVT.IndiceCampos(def.Comparados.isEmpty() ? def.Ordem : def.Comparados);
    QList<QPair<int, int>> colunas;
    for (const TColunaListagem& c : def.Colunas)
        colunas.append({c.Coluna, FVT.FieldIndex(QString::fromLatin1(c.Campo))});

    // Each value at its column; a value that reaches the next column pushes
    // it on by a blank instead of being split by it.
    auto listagem = [&](int pos) {
        QString linha = FTipo;
        for (const auto& [coluna, campo] : colunas) {
            // Puts a value at its column, or after a blank when the text already reaches it. For
            // example, column 17 with a line of 18 characters: a blank makes it 19, and the
            // insertion column becomes max(17, 20) = 20.
            if (linha.size() >= coluna - 1 && !linha.endsWith(u' '))
                linha += u' ';
            InsereNaColuna(linha, uint16_t(std::max<qsizetype>(coluna, linha.size() + 1)), TextoListagem(pos, campo));
        }
        return linha;
    };

    QStringList lista;
    int anterior = -1;
    for (int pos = 0; pos < FVT.RecordCount(); ++pos) {
        gauge.Atualiza(1);
        if (def.Cancelavel && Cancelou(gauge)) {
            Imp.Cancelado = true;
            break;
        }
        if (def.Ignora && def.Ignora(pos))
            continue;
        if (anterior >= 0 && FVT.Compara(anterior, pos, comparados) == 0)
            lista << listagem(anterior) << listagem(pos) << QString();
        anterior = pos;
    }

    if (!lista.isEmpty()) {
        TMyReport& r = *Imp.ReportImp;
        const QString regra(def.Regra, u'-');
        r.LinePrint(QString());
        r.LinePrint(QStringLiteral("Registro Tipo ") + FTipo + QStringLiteral(" Repetidos"));
        r.LinePrint(regra);
        r.LinePrint(def.Cabecalho);
        r.LinePrint(regra);
        for (const QString& l : std::as_const(lista))
            r.LinePrint(l);
        r.LinePrint(regra);
    }
    return int(lista.size());
}

// Rows whose UF is the informant's own UF are skipped. Every other row's CNPJ/IE/UF must be in
// register 20's memory table or already stored (ExisteForCli). Each lookup's answer is cached by
// trimmed key, so a client that repeats costs one lookup. A row with no match is printed with its
// NUMLINHA and counted.
int TClaReg::ChecaCom20(const TClaReg& reg20, const QString& ordem)
{
    if (FVT.IsEmpty())
        return 0;
    TClaGauge gauge(FVT.RecordCount(), QStringLiteral("Validando ..."),
                    QStringLiteral("Consistindo ") + FTipo + QStringLiteral(" -> 20"));
    // The sort order sets the order in which missing clients are reported.
    FVT.SetIndexFieldNames(ordem);
    const int cpoCNPJ = FVT.FieldIndex(QStringLiteral("CNPJ"));
    const int cpoIE = FVT.FieldIndex(QStringLiteral("IE"));
    const int cpoUF = FVT.FieldIndex(QStringLiteral("UF"));
    const QList<int> chave20 = reg20.FVT.IndiceCampos(QStringLiteral("CNPJ; IE; UF"));
    const QString ufInformante = Trim(Imp.Ambiente.Informante.UF);
    QHash<QString, bool> conhecidos;
    QString chave, textoUF, textoCNPJ, textoIE;  // kept from row to row
    int linhas = 0;
    for (int pos = 0; pos < FVT.RecordCount(); ++pos) {
        gauge.Atualiza(1);
        if (Cancelou(gauge)) {
            Imp.Cancelado = true;
            break;
        }
        const QStringView ufLinha = Trim(FVT.Texto(pos, cpoUF, textoUF));
        if (ufLinha == ufInformante)
            continue;
        const QStringView cnpjLinha = Trim(FVT.Texto(pos, cpoCNPJ, textoCNPJ));
        const QStringView ieLinha = Trim(FVT.Texto(pos, cpoIE, textoIE));
        chave.clear();
        // The 0x1F separator keeps ("12","3") and ("1","23") as different cache keys.
        chave.append(cnpjLinha).append(QChar(0x1F)).append(ieLinha).append(QChar(0x1F)).append(ufLinha);
        auto it = conhecidos.constFind(chave);
        if (it == conhecidos.constEnd()) {
            const QString cnpj = cnpjLinha.toString(), ie = ieLinha.toString(), uf = ufLinha.toString();
            it = conhecidos.insert(chave, reg20.FVT.LocalizaInicio(chave20, {cnpj, ie, uf}) >= 0
                                              || Imp.ExisteForCli(cnpj, ie, uf));
        }
        if (*it)
            continue;
        const QString cnpj = cnpjLinha.toString(), ie = ieLinha.toString(), uf = ufLinha.toString();
        QString linha = QString::number(FVT.Inteiro(pos, 0));
        InsereNaColuna(linha, 12,
                       QStringLiteral("Reg.") + FTipo + QStringLiteral(" sem 20 - Cli/Fornec.: CNPJ ") + cnpj
                           + QStringLiteral(" IE ") + ie + QStringLiteral(" UF ") + uf);
        Imp.ReportImp->LinePrint(linha);
        ++linhas;
    }
    return linhas;
}

// Preset for the invoice registers: the columns line up under the header text, and the rule is 96
// dashes wide.
TDefRepetidos TClaReg::RepetidosNota()
{
    TDefRepetidos def;
    def.Ordem = QStringLiteral("CNPJ; NUMNF; MODELO; SERIE; DTEMISSAO; PRODUTO");
    def.Colunas = {{6, "NUMLINHA"}, {17, "CNPJ"}, {33, "NUMNF"}, {41, "MODELO"}, {46, "SERIE"},
                   {51, "DTEMISSAO"}, {63, "IE"}, {79, "UF"}, {83, "PRODUTO"}};
    def.Regra = 96;
    def.Cabecalho = QStringLiteral("Reg  Nro.Linha  CNPJ            Nro.NF  Mod  Ser  Emissao     Insc.Estadual   UF  Produto");
    return def;
}

// Database errors are rethrown as EErroGravacao, carrying the statement's SQL and the classified
// error. Other exceptions pass through unchanged.
void TClaReg::Executa(TFBSQL& cmd)
{
    try {
        cmd.Execute();
    } catch (const EDatabaseError& e) {
        throw EErroGravacao(cmd.SQL(), e, ErroBanco(e, &cmd));
    }
}

// Binds by the field's type. Text is read through the FTextoVinculo buffer, reused across rows.
void TClaReg::Vincula(TParametro& param, int pos, int campo) const
{
    switch (FVT.Field(campo).Tipo) {
    case TTabelaImp::TTipo::Texto: param.SetAsString(FVT.Texto(pos, campo, FTextoVinculo)); break;
    case TTabelaImp::TTipo::Data: param.SetAsDate(QDateFromDateTime(FVT.Data(pos, campo))); break;
    case TTabelaImp::TTipo::Numero: param.SetAsFloat(FVT.Numero(pos, campo)); break;
    case TTabelaImp::TTipo::Inteiro: param.SetAsInteger(FVT.Inteiro(pos, campo)); break;
    }
}

// The statement is prepared once. A column with a field of the same name in FVT is bound again for
// every row in Grava. A column FVT lacks takes its fixed value once. A column with neither throws
// before any row is written.
TClaReg::TComandoGravacao::TComandoGravacao(const TClaReg& reg, TFBTransacao& tra, const QString& sql,
                                            const QStringList& colunas, const QHash<QString, TValor>& fixos)
    : FReg(reg), FCmd(std::make_unique<TFBSQL>(reg.Banco().GetConnection()))
{
    FCmd->SetTransaction(&tra);
    FCmd->SetSQL(sql);
    FCmd->Prepare();
    for (const QString& c : colunas) {
        TParametro& p = FCmd->ParamByName(c);
        const int campo = reg.FVT.FindField(c);
        if (campo < 0) {
            if (!fixos.contains(c))
                throw Exception(QStringLiteral("Coluna sem valor na gravação: ") + c);
            p.SetValue(fixos.value(c));
            continue;
        }
        FVinculos.push_back({&p, campo});
    }
}

TClaReg::TComandoGravacao::~TComandoGravacao() = default;

TParametro& TClaReg::TComandoGravacao::Parametro(const QString& nome) { return FCmd->ParamByName(nome); }

qint64 TClaReg::TComandoGravacao::Executa(int pos)
{
    Grava(pos);
    return FCmd->RowsAffected();
}

// True when RETURNING gave a value, which means the UPDATE found its row.
bool TClaReg::TComandoGravacao::GravaComRetorno(int pos)
{
    Grava(pos);
    return !FCmd->RetornoNulo();
}

void TClaReg::TComandoGravacao::Grava(int pos)
{
    for (const auto& [param, campo] : FVinculos)
        FReg.Vincula(*param, pos, campo);
    TClaReg::Executa(*FCmd);
}

// Each column becomes a named parameter of the same name. For example, TB with {A, B} gives
// "INSERT INTO TB ( A, B) VALUES ( :A, :B)".
QString TClaReg::SQLInsere(const TDefGravacao& def)
{
    QStringList marcas;
    for (const QString& c : def.Insere)
        marcas << u':' + c;
    return QStringLiteral("INSERT INTO ") + def.Tabela + QStringLiteral(" ( ") + def.Insere.join(QStringLiteral(", "))
           + QStringLiteral(") VALUES ( ") + marcas.join(QStringLiteral(", ")) + u')';
}

TFimGravacao TClaReg::GravaSubstituindo(TClaKey& chaves, const TDefGravacao& def)
{
    // An empty file reports Gravado without touching the database. A cancel while reading the
    // stored rows returns before any transaction is opened.
    if (FVT.IsEmpty())
        return TFimGravacao::Gravado;
    // The stored rows of the file's keys, by their record keys: each file
    // row whose key is stored takes the place of the first stored row of the
    // key; the other stored rows of the key go.
    TClaKey::TLinhasGuardadas guardadas;
    if (!chaves.LinhasGuardadas(Banco(), FVT, guardadas))
        return TFimGravacao::Cancelado;
    const std::vector<quint64>& substitui = guardadas.Substitui;
    const std::vector<bool>& temSubstituta = guardadas.TemSubstituta;
    // A record key as the statement takes it: 8 bytes, one per character.
    char16_t textoLinha[sizeof(quint64)];
    // Each of the 8 bytes becomes one character with that byte's value, so the record key can be
    // passed through a text parameter.
    auto textoDaLinha = [&textoLinha](quint64 linha) {
        unsigned char b[sizeof(quint64)];
        std::memcpy(b, &linha, sizeof(b));
        std::copy(b, b + sizeof(b), textoLinha);
        return QStringView(textoLinha, qsizetype(sizeof(b)));
    };

    // Rewriting a row keeps its index entries where its keys stay the same:
    // a save that mostly rewrites leaves the indexes on; one that mostly
    // inserts is faster with them off and rebuilt at the end.
    const qsizetype reescritas = std::count(temSubstituta.cbegin(), temSubstituta.cend(), true);
    TFBConexao* con = Banco().GetConnection();
    std::optional<TIndicesDesligados> indices;  // on again after the transaction is gone
    // Indexes go off only when inserts outnumber rewrites. For example, 10 rows with 3 rewrites
    // gives 7 > 3, so they go off; 10 rows with 5 rewrites gives 5 > 5 false, so they stay on.
    if (FVT.RecordCount() - reescritas > reescritas)
        indices.emplace(Banco(), def.Tabela);
    // The transaction is declared after indices so that it is destroyed first. If an exception
    // skips Religa, indices' destructor then switches the indexes on after the transaction is
    // gone.
    TFBTransacao tra(con);
    IniciaGravacao(tra);
    // The extra stored rows are deleted first, in the same transaction as the writes.
    if (!guardadas.Apagar.empty()) {
        TFBSQL apaga(con);
        apaga.SetTransaction(&tra);
        apaga.SetSQL(QStringLiteral("DELETE FROM ") + def.Tabela + QStringLiteral(" WHERE RDB$DB_KEY = :LINHA"));
        apaga.Prepare();
        TParametro& linha = apaga.ParamByName(QStringLiteral("LINHA"));
        for (const quint64 l : guardadas.Apagar) {
            linha.SetAsString(textoDaLinha(l));
            Executa(apaga);
        }
    }
    // The columns the INSERT leaves out take their defaults, as a new row.
    QStringList sets;
    for (const QString& c : def.Insere)
        sets << c + QStringLiteral(" = :") + c;
    TClaStru stru;
    stru.SetEstruTo(def.Tabela);
    for (const TRecStru& c : stru.Data()) {
        if (def.Insere.contains(c.Nome, Qt::CaseInsensitive))
            continue;
        // The defaults depend on the column type: '' for text, DATE '0001-01-01' for dates, NULL
        // for blobs and 0 otherwise. Column names match without regard to case.
        const QString padrao = c.Tipo == QLatin1String("C")   ? QStringLiteral("''")
                               : c.Tipo == QLatin1String("D") ? QStringLiteral("DATE '0001-01-01'")
                               : c.Tipo == QLatin1String("B") ? QStringLiteral("NULL")
                                                              : QStringLiteral("0");
        sets << c.Nome + QStringLiteral(" = ") + padrao;
    }
    TComandoGravacao insere(*this, tra, SQLInsere(def), def.Insere, def.Fixos);
    // RETURNING tells whether the row was there, in the same call (null: not found)
    TComandoGravacao atualiza(*this, tra,
                              QStringLiteral("UPDATE ") + def.Tabela + QStringLiteral(" SET ") + sets.join(QStringLiteral(", "))
                                  + QStringLiteral(" WHERE RDB$DB_KEY = :LINHA__ RETURNING 1"),
                              def.Insere, def.Fixos);
    TParametro& linha = atualiza.Parametro(QStringLiteral("LINHA__"));
    // A row with a substitute is rewritten in place by its record key. If the UPDATE finds no row,
    // or the row has no substitute, the row is inserted. A cancel makes GravaLinhas answer false,
    // and the transaction is rolled back.
    const TFimGravacao fim = ConcluiGravacao(tra, GravaLinhas(def.Caption, [&](int pos) {
        if (temSubstituta[size_t(pos)]) {
            linha.SetAsString(textoDaLinha(substitui[size_t(pos)]));
            if (atualiza.GravaComRetorno(pos))
                return;
        }
        insere.Grava(pos);
    }));
    // committed, the rows stay whatever the rebuild meets
    if (indices)
        if (const std::optional<TErroBanco> erro = indices->Religa())
            MsgIndicesDesligados(def.Tabela, *erro, fim == TFimGravacao::Gravado ? Tipo() : QString());
    return fim;
}

bool TClaReg::GravaLinhas(const QString& caption, const std::function<void(int pos)>& grava)
{
    // Cancel is checked before each row, so a cancel never leaves a row half bound. An exception
    // from grava leaves this function.
    TClaGauge gauge(FVT.RecordCount(), caption, QString());
    for (int pos = 0; pos < FVT.RecordCount(); ++pos) {
        gauge.Atualiza(1);
        if (Cancelou(gauge))
            return false;
        grava(pos);
    }
    return true;
}

void TClaReg::IniciaGravacao(TFBTransacao& tra)
{
    tra.SetSemDesfazer(true);
    tra.StartTransaction();
}

TFimGravacao TClaReg::ConcluiGravacao(TFBTransacao& tra, bool gravado)
{
    // Nothing partial is committed: a cancel rolls back the whole save.
    if (!gravado) {
        tra.Rollback();
        return TFimGravacao::Cancelado;
    }
    tra.Commit();
    return TFimGravacao::Gravado;
}

TIndicesDesligados::TIndicesDesligados(TClaApiFDB& banco, const QString& tabela) : FBanco(banco), FTabela(tabela)
{
    FBanco.SetIndiceTable(FTabela, false);
    // The flag is set only after the switch-off has returned.
    FDesligados = true;
}

// Acts only when Religa has not run yet, and reports with no register type. Every exception is
// swallowed because a destructor may run during unwinding and must not throw.
TIndicesDesligados::~TIndicesDesligados()
{
    if (!FDesligados)
        return;
    try {
        if (const std::optional<TErroBanco> erro = Religa())
            MsgIndicesDesligados(FTabela, *erro);
    } catch (...) {
        // the box could not be shown: the next opening switches them on
    }
}

std::optional<TErroBanco> TIndicesDesligados::Religa()
{
    // The flag is cleared before trying, so a failed attempt is not repeated by the destructor.
    // Every failure comes back as a TErroBanco value instead of an exception.
    FDesligados = false;
    try {
        FBanco.ReligaIndicesDaTabela(FTabela);
        return std::nullopt;
    } catch (const Exception& e) {
        return ErroBanco(e);
    } catch (const std::exception& e) {
        return TErroBanco {TTipoErroBanco::Outro, QStringLiteral("Erro inesperado: ") + QString::fromLocal8Bit(e.what()), {}};
    } catch (...) {
        return TErroBanco {TTipoErroBanco::Outro, QStringLiteral("Erro inesperado."), {}};
    }
}

void MsgIndicesDesligados(const QString& tabela, const TErroBanco& erro, const QString& tipoGravado)
{
    // The sentence saying the rows were saved is added only when a register type is given. A full
    // disk gets its own text.
    QString texto = tipoGravado.isEmpty()
                        ? QString()
                        : QStringLiteral("As linhas do Registro Tipo ") + tipoGravado + QStringLiteral(" foram gravadas.\r\r");
    if (erro.Tipo == TTipoErroBanco::DiscoCheio)
        texto += QStringLiteral("Não há espaço livre no disco para religar os índices da tabela ") + tabela
                 + QStringLiteral(". Eles serão religados na próxima abertura do informante: libere espaço no disco antes "
                                  "disso.");
    else
        texto += QStringLiteral("Os índices da tabela ") + tabela
                 + QStringLiteral(" não puderam ser religados. Eles serão religados na próxima abertura do informante.");
    // the engine's text for support; another error's own message
    MsgInformacao(texto + QStringLiteral("\r\r") + (erro.Motor.isEmpty() ? erro.Frase : erro.Tecnico()));
}

// True when either the progress window's cancel or the program-wide cancel flag has been set.
bool Cancelou(const TClaGauge& gauge) { return gauge.IsCancelado() || VarGlobal.IsCancelado; }
