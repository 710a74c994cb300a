/*
 * Fills TFormSelProduto with the rows of a constant product table of register 45 or 47 instead of
 * a database query. Def builds the definition for both forms: four text columns and a loader that
 * copies each row of the table.
 */
#include "QNSelPRMono.h"

#include "QNTabelas.h"

namespace {

const TRegStructDBFTitle Campos[] = {
    {QStringLiteral("CODIGOANP"), QStringLiteral("C"), 9, 0, 110, QStringLiteral("Código ANP")},
    {QStringLiteral("SIGLA"), QStringLiteral("C"), 5, 0, 60, QStringLiteral("Sigla")},
    {QStringLiteral("DESCRICAO"), QStringLiteral("C"), 60, 0, 320, QStringLiteral("Descrição")},
    {QStringLiteral("UNIDADE"), QStringLiteral("C"), 3, 0, 60, QStringLiteral("Unidade")},
};

// Code, abbreviation, description and unit of each product of the table.
template <class TTabela>
TDefSelProduto Def(const char* nome, const QString& titulo, const TTabela& tabela)
{
    // The loader keeps a reference to the table, so the table must outlive the form; both callers
    // pass namespace-scope arrays. Each row's four UTF-8 strings are copied in column order. Rows
    // are ordered by CODIGOANP, sorting is off and Enter selects.
    return {nome, titulo, Campos,
            [&tabela](TVirtualTable& vt) {
                for (const auto& p : tabela)
                    vt.AppendRecord({QString::fromUtf8(p[0]), QString::fromUtf8(p[1]), QString::fromUtf8(p[2]),
                                     QString::fromUtf8(p[3])});
            },
            QStringLiteral("CODIGOANP"), false, true, QStringLiteral(" registros.")};
}

}  // namespace

TFormSelPR45::TFormSelPR45(QWidget* parent)
    : TFormSelProduto(Def("FormSelPR45", QStringLiteral("Selecionar Produto Registro 45"), ArrayOfProdutoReg45), parent)
{
}

TFormSelPR47::TFormSelPR47(QWidget* parent)
    : TFormSelProduto(Def("FormSelPR47", QStringLiteral("Selecionar Produto Registro 47"), ArrayOfProdutoReg47), parent)
{
}
