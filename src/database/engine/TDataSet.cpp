/*
 * Field values never live in TCampo: each field holds its dataset and column index, reads through
 * ValorAtual and writes through DefineValorAtual after Converte has shaped the value to the
 * field's definition. The dataset keeps the fields in FCampos and an upper-case name map in
 * FNomes, both rebuilt together by DefineCampos and emptied together by LimpaCampos. The base
 * DefineValorAtual refuses every assignment, so only subclasses that override it accept edits.
 * VerificaAtivo and ChamaAfterClose are shared steps for subclasses' navigation and Close.
 */
#include "TDataSet.h"

#include "QNSysUtils.h"

// Shared null value that subclasses return by reference when there is no current record.
const TValor TDataSet::Nulo;

const TValor& TCampo::Value() const { return FDataSet->ValorAtual(FIndice); }

// The value is converted before the dataset sees it, so the dataset only ever stores values
// already cut, scaled or nulled for the field.
void TCampo::SetValue(const TValor& valor) { FDataSet->DefineValorAtual(FIndice, Converte(FDef, valor)); }

TValor TCampo::Converte(const TDefCampo& def, const TValor& valor)
{
    if (valor.IsNull())
        return TValor();
    // Blank text, such as "   ", becomes null for numbers and dates rather than failing
    // conversion.
    const bool textoVazio = valor.Tipo() == TValor::TTipo::Texto && Trim(valor.TextoBruto()).isEmpty();
    switch (def.Tipo) {
    case TTipoCampo::Texto:
    case TTipoCampo::Blob: {
        // Text that already fits is returned as it is; anything else goes through AsString and is
        // cut. Example: Tamanho 5 and the integer 1234567 give "12345".
        if (valor.Tipo() == TValor::TTipo::Texto
            && (def.Tipo == TTipoCampo::Blob || def.Tamanho <= 0 || valor.TextoBruto().size() <= def.Tamanho))
            return valor;
        QString s = valor.AsString();
        if (def.Tipo == TTipoCampo::Texto && def.Tamanho > 0 && s.size() > def.Tamanho)
            s.truncate(def.Tamanho);
        return TValor(std::move(s));
    }
    case TTipoCampo::Numero:
        if (textoVazio)
            return TValor();
        // Exact numbers become a scaled integer at the field's Decimais; for example, Decimais 2
        // stores the value as hundredths with scale 2.
        if (def.Exato)
            return TValor::Escalado(valor.AsEscalado(def.Decimais), def.Decimais);
        return TValor(valor.AsFloat());
    case TTipoCampo::Inteiro:
        if (textoVazio)
            return TValor();
        return TValor(valor.AsLargeInt());
    case TTipoCampo::Data:
        if (textoVazio)
            return TValor();
        return TValor(valor.AsDate());
    case TTipoCampo::DataHora:
        if (textoVazio)
            return TValor();
        return TValor::DataHora(valor.AsDateTime());
    }
    return TValor();
}

TDataSet::TDataSet(QObject* parent) : QObject(parent) {}

TDataSet::~TDataSet() = default;

TCampo& TDataSet::Fields(int indice) const
{
    if (indice < 0 || indice >= FieldCount())
        throw EDatabaseError(QStringLiteral("Índice de campo fora do intervalo: %1").arg(indice));
    return *FCampos[size_t(indice)];
}

TCampo* TDataSet::FindField(const QString& nome) const
{
    // Lookup uses the trimmed, upper-cased name, matching the upper-case keys DefineCampos stores,
    // so "  codigo" finds CODIGO.
    const auto it = FNomes.constFind(nome.trimmed().toUpper());
    return it == FNomes.constEnd() ? nullptr : FCampos[size_t(*it)].get();
}

TCampo& TDataSet::FieldByName(const QString& nome) const
{
    TCampo* c = FindField(nome);
    if (!c)
        throw EDatabaseError(QStringLiteral("Campo '%1' não encontrado").arg(nome));
    return *c;
}

QStringList TDataSet::FieldNames() const
{
    QStringList r;
    for (const auto& c : FCampos)
        r << c->FieldName();
    return r;
}

// Base refusal: any dataset that does not override this rejects every field assignment.
void TDataSet::DefineValorAtual(int, TValor)
{
    throw EDatabaseError(QStringLiteral("A tabela não está em modo de edição ou inclusão"));
}

void TDataSet::DefineCampos(const QList<TDefCampo>& defs)
{
    LimpaCampos();
    for (const TDefCampo& d : defs) {
        TDefCampo def = d;
        // Two columns of the same name: the second one is NOME_1, and so on.
        QString chave = def.Nome.toUpper();
        // Example: three columns named VALOR become VALOR, VALOR_1 and VALOR_2, since each
        // candidate key is retried with the next suffix until it is free.
        for (int n = 1; FNomes.contains(chave); ++n) {
            def.Nome = d.Nome + QStringLiteral("_%1").arg(n);
            chave = def.Nome.toUpper();
        }
        // The index is taken before push_back, so it equals the field's position in FCampos.
        FNomes.insert(chave, int(FCampos.size()));
        FCampos.push_back(std::make_unique<TCampo>(this, int(FCampos.size()), def));
        // The label takes the name after any suffix, so duplicate columns show distinct labels.
        FCampos.back()->DisplayLabel = def.Nome;
    }
}

void TDataSet::LimpaCampos()
{
    FCampos.clear();
    FNomes.clear();
}

void TDataSet::ChamaAfterClose()
{
    if (AfterClose)
        AfterClose();
}

void TDataSet::VerificaAtivo() const
{
    if (!Active())
        throw EDatabaseError(QStringLiteral("Operação não permitida com a tabela fechada"));
}
