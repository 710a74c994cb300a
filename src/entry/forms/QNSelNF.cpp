/*
 * Defines the search windows for the invoice registers as four subclasses of TFormSelNFBase. Each
 * subclass only hands its constant TDefSelNF to the base constructor, which holds the window name,
 * the caption, the table, the columns and a flag. TFormSelNF4547 also widens one column after the
 * base has built the grid.
 */
#include "QNSelNF.h"

#include "TDBGrid.h"

namespace {

// Each entry is a field, a title, a width, a display format and an edit mask.
const TColunaSelNF Colunas40[] = {
    {"MESANOAPU", "Mês/Ano", 0, "", ""},
    {"NUMNF", "Nro NF", 78, "", ""},
    {"MODELO", "Modelo", 0, "", ""},
    {"SERIE", "Série", 0, "", ""},
    {"DTEMISSAO", "Emissão", 0, "dd/mm/yyyy", ""},
    {"CFOP", "CFOP", 0, "", ""},
    {"CNPJ", "CNPJ", 120, "", "99.999.999/9999-99;0;_"},
    {"IE", "IE", 0, "", ""},
    {"UF", "UF", 27, "", ""},
    {"PRODUTO", "Produto", 53, "", ""},
    {"QTD", "Quantidade", 89, "##,##0.000", ""},
    {"QTDGASA", "Qtd. Gas. \"A\"", 88, "##,##0.000", ""},
    {"VLRPROD", "Vlr Produto", 100, "##,##0.00", ""},
};

// Registers 41, 42, 45 and 47.
const TColunaSelNF ColunasGas[] = {
    {"MESANOAPU", "Mês/Ano", 57, "", ""},
    {"NUMNF", "Nro NF", 89, "", ""},
    {"MODELO", "Modelo", 0, "", ""},
    {"SERIE", "Série", 0, "", ""},
    {"DTEMISSAO", "Emissão", 0, "dd/mm/yyyy", ""},
    {"CFOP", "CFOP", 0, "", ""},
    {"CNPJ", "CNPJ", 126, "", "99.999.999/9999-99;0;_"},
    {"IE", "IE", 113, "", ""},
    {"UF", "UF", 27, "", ""},
    {"PRODUTO", "Produto", 53, "", ""},
    {"QTD", "Quantidade", 130, "##,##0.000", ""},
};


// Def40 is the only definition with the last flag set. The other three definitions share
// ColunasGas.
const TDefSelNF Def40 {"FormSelNF", "Localizar Nota Fiscal", "TBNF", Colunas40, true};
const TDefSelNF DefGLN {"FormSelNFGLN", "Localizar Nota Fiscal - GLN Gás Liquefeito de Gás Natural", "TBNFGLN",
                        ColunasGas, false};
const TDefSelNF DefGLPGLN {"FormSelNFGLPGLN", "Localizar Nota Fiscal - GLP / GLN ", "TBNFGLPGLN", ColunasGas, false};
// TB45 is only the starting table.
const TDefSelNF Def4547 {"FormSelNF4547", "Localizar Nota Fiscal", "TB45", ColunasGas, false};

}  // namespace

TFormSelNF::TFormSelNF(QWidget* parent) : TFormSelNFBase(Def40, parent) {}

TFormSelNFGLN::TFormSelNFGLN(QWidget* parent) : TFormSelNFBase(DefGLN, parent) {}

TFormSelNFGLPGLN::TFormSelNFGLPGLN(QWidget* parent) : TFormSelNFBase(DefGLPGLN, parent) {}

TFormSelNF4547::TFormSelNF4547(QWidget* parent) : TFormSelNFBase(Def4547, parent)
{
    // wider for the ANP codes
    DBGrid->ColumnByFieldName(QStringLiteral("PRODUTO"))->SetWidth(77);
}
