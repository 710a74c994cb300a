/*
 * Inserts rows into one table through prepared INSERTs built from the columns the table reports.
 * Open prepares a SELECT * only to learn the column definitions and names. Append and the field
 * setters fill FBuffer, with one flag per field in FAtribuido. Post moves both into a TLinha and
 * hands it to PostLinha, which takes the INSERT for that set of flags from FInsercoes, preparing
 * it on first use, binds the set values and commits its context.
 */
#include "TFBTabela.h"

#include "QNSysUtils.h"
#include "TFBInterno.h"
#include "TFBMotor.h"

#include <QRegularExpression>
#include <QScopeGuard>

TFBTabela::TFBTabela(TFBConexao* conexao, QObject* parent) : TDataSet(parent), TFBVinculado(conexao) {}

TFBTabela::~TFBTabela()
{
    try {
        Close();
    } catch (...) {
    }
}

void TFBTabela::SetTableName(const QString& nome)
{
    if (nome == FNome)
        return;
    Close();
    FNome = nome;
}

void TFBTabela::Open()
{
    if (Active())
        return;
    // The name goes into the SQL text unquoted, so only a plain identifier passes: "ITENS_NF"
    // opens, while "1A" or "A B" raises EDatabaseError before any database call.
    static const QRegularExpression identificador(QStringLiteral("^[A-Za-z][A-Za-z0-9_$]*$"));
    if (!identificador.match(FNome).hasMatch())
        throw EDatabaseError(QStringLiteral("Nome de tabela inválido: '%1'").arg(FNome));
    TContextoFB ctx = AbreContextoFB(ConexaoAtiva(), FTransacao, true, false);
    TFBInstrucao estrutura;
    // The statement is only prepared, never executed: its output definitions give the fields, and
    // no row is read.
    estrutura.Prepara(ctx, TextoParaBanco(QStringLiteral("SELECT * FROM ") + FNome));
    ctx.Confirma();
    DefineCampos(estrutura.DefsSaida());
    FColunas = FieldNames();
    estrutura.Libera();
    FBuffer.clear();
    FAtribuido.clear();
    FInseridas = 0;
    FEstado = TEstadoDataSet::Navegando;
    FEof = FBof = true;
}

void TFBTabela::Close()
{
    // The prepared INSERTs are freed before the Active check, so they go even on an inactive
    // table.
    LiberaInstrucoes();
    if (!Active())
        return;
    FBuffer.clear();
    FAtribuido.clear();
    FColunas.clear();
    FEstado = TEstadoDataSet::Inativo;
    LimpaCampos();
    ChamaAfterClose();
}

void TFBTabela::LiberaInstrucoes() { FInsercoes.clear(); }

void TFBTabela::AoDesconectar() { Close(); }

void TFBTabela::Append()
{
    VerificaAtivo();
    FBuffer.assign(size_t(FieldCount()), TValor());
    FAtribuido.assign(size_t(FieldCount()), false);
    FEstado = TEstadoDataSet::Inserindo;
}

void TFBTabela::Cancel()
{
    if (FEstado == TEstadoDataSet::Inserindo) {
        FBuffer.clear();
        FAtribuido.clear();
        FEstado = TEstadoDataSet::Navegando;
    }
}

const TValor& TFBTabela::ValorAtual(int campo) const
{
    // Outside insert state every field reads as null.
    if (FEstado != TEstadoDataSet::Inserindo)
        return Nulo;
    return FBuffer[size_t(campo)];
}

void TFBTabela::DefineValorAtual(int campo, TValor valor)
{
    if (FEstado != TEstadoDataSet::Inserindo)
        TDataSet::DefineValorAtual(campo, std::move(valor));
    FBuffer[size_t(campo)] = std::move(valor);
    FAtribuido[size_t(campo)] = true;
}

void TFBTabela::Post()
{
    VerificaAtivo();
    if (FEstado != TEstadoDataSet::Inserindo)
        return;
    // Post goes through the same TLinha as the two-step path, so both insert alike.
    TLinha linha {std::move(FBuffer), std::move(FAtribuido)};
    // the buffers come back: the row as it was after a failure, emptied
    // for the next one after the insert
    const auto volta = qScopeGuard([this, &linha] {
        FBuffer = std::move(linha.Valores);
        FAtribuido = std::move(linha.Atribuidos);
    });
    // When PostLinha throws, the guard puts the row back and the state stays Inserindo, so the row
    // can be posted again or cancelled.
    PostLinha(linha);
    // These are emptied so that the guard leaves empty buffers for the next Append.
    linha.Valores.clear();
    linha.Atribuidos.clear();
    FEstado = TEstadoDataSet::Navegando;
}

TFBTabela::TLinha TFBTabela::TiraLinha()
{
    VerificaAtivo();
    if (FEstado != TEstadoDataSet::Inserindo)
        throw EDatabaseError(QStringLiteral("Nenhuma linha em inclusão em ") + FNome);
    TLinha linha {std::move(FBuffer), std::move(FAtribuido)};
    FBuffer.clear();
    FAtribuido.clear();
    FEstado = TEstadoDataSet::Navegando;
    return linha;
}

TFBInstrucao& TFBTabela::Insercao(const TContextoFB& ctx, const std::vector<bool>& atribuidos)
{
    // The flags vector is the key: {true, false, true} over A, B, C prepares INSERT INTO T
    // ("A","C") VALUES (?,?) once and reuses it; all false gives INSERT INTO T DEFAULT VALUES.
    auto instr = FInsercoes.find(atribuidos);
    if (instr == FInsercoes.end()) {
        QStringList colunas;
        QStringList marcas;
        for (size_t i = 0; i < atribuidos.size(); ++i) {
            if (atribuidos[i]) {
                QString nome = FColunas[int(i)];
                // A double quote in a column name is doubled inside the quoted name.
                colunas << u'"' + nome.replace(u'"', QStringLiteral("\"\"")) + u'"';
                marcas << QStringLiteral("?");
            }
        }
        const QString texto = colunas.isEmpty()
                                  ? QStringLiteral("INSERT INTO %1 DEFAULT VALUES").arg(FNome)
                                  : QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                                        .arg(FNome, colunas.join(u','), marcas.join(u','));
        auto nova = std::make_unique<TFBInstrucao>();
        nova->Prepara(ctx, TextoParaBanco(texto));
        instr = FInsercoes.emplace(atribuidos, std::move(nova)).first;
    }
    return *instr->second;
}

void TFBTabela::PreparaInsercao(const std::vector<bool>& atribuidos)
{
    VerificaAtivo();
    // Exactly one flag per field is required, since each flag indexes FColunas.
    if (atribuidos.size() != size_t(FieldCount()))
        throw EDatabaseError(QStringLiteral("Campos da inclusão não conferem com a tabela ") + FNome);
    TContextoFB ctx = AbreContextoFB(ConexaoAtiva(), FTransacao, false, false);
    Insercao(ctx, atribuidos);
    ctx.Confirma();
}

void TFBTabela::PostLinha(const TLinha& linha)
{
    TContextoFB ctx = AbreContextoFB(ConexaoAtiva(), FTransacao, false);
    TFBInstrucao& instr = Insercao(ctx, linha.Atribuidos);
    std::vector<const TValor*> valores;
    valores.reserve(linha.Valores.size());
    // Values are taken in field order, the order Insercao used for the columns and markers, so the
    // i-th marker gets the i-th set field.
    for (size_t i = 0; i < linha.Atribuidos.size(); ++i)
        if (linha.Atribuidos[i])
            valores.push_back(&linha.Valores[i]);
    instr.MontaEntrada(ctx, valores);
    instr.Executa(ctx);
    ctx.Confirma();
    ++FInseridas;
}

void TFBTabela::AppendRecord(const QList<TValor>& valores) { AcrescentaRegistro(*this, valores); }
