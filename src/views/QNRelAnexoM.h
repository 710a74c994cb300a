#pragma once
// The views of the monophasic annexes (codes 1M to 11MAJ) on the view
// toolkit: one table of the fifteen views (title, lines per page, margins
// and font, the cells of header line 1, the columns of "Inscrição Estadual:"
// and "Categoria:", the room of the footer), read by TViewAnexoM, and the
// few pieces that several of them print alike (party block, value masks).
//
// A view names its class; the table gives the rest:
//
//     class TClaViewA2M : public TViewAnexoM {
//     public:
//         TClaViewA2M() : TViewAnexoM("TClaViewA2M") {}
//     protected:
//         void Quadros() override;
//     };

#include "QNRelAnexo.h"

#include <QHash>

// Masks of the family.
extern const QString MascQtdM;     // "###,###,##0.000"
extern const QString MascQtdLM;    // "###,###,###,##0.000"
extern const QString MascVlrM;     // "###,###,##0.00"
extern const QString MascVlrLM;    // "###,###,###,##0.00"
extern const QString MascAliqM;    // "##0.0000"
extern const QString MascPropM;    // "##0.000000"
extern const QString MascCNPJM;    // "99.999.999/9999-99;0"
extern const QString MascCEPM;     // "99999-999;0"

// What a cell of header line 1 shows.
enum class TValorCabM {
    Texto,       // the literal, as it is
    UFDestino,   // Header.UFDestino
    UFOrigem,    // Header.UFOrigem
    Produto,     // GetDescProduto(Header.Produto)
    CodProduto,  // Header.Produto
    Categoria,   // GetDescCategoria(Header.Categoria)
    Campo,       // a value the view read before the report (TViewAnexoM::FCamposCab)
};

struct TCelulaM {
    int Coluna;
    TValorCabM Valor;
    const char16_t* Texto;  // the literal, or the field of Campo
    bool Negrito;
};

enum class TMargensM { Ambas, Esquerda, Nenhuma };

// One view of the family.
struct TDefViewM {
    const char* Classe;
    const char16_t* Titulo;
    int MaxContlin;
    TMargensM Margens;
    int Fonte;               // "Courier New" size; 0 = the renderer's font
    QList<TCelulaM> Linha1;  // after the ID
    int ColunaIE;            // "Inscrição Estadual:", its value 20 further
    int ColunaCategoria;     // line 3, its value 11 further; 0 = none
    int Rodape;              // room the frame's footer needs; 0 = none (the view's own, or no footer)
};

// The fifteen views in the order of the codes; null for an unknown class.
const QList<TDefViewM>& ViewsM();
const TDefViewM* DefViewM(const QString& classe);

// The toolkit's definition of a view of the table for the current header;
// campos resolves the cells of kind Campo.
TDefViewAnexo DefinicaoM(const TDefViewM& def, const TRecHeader& h, const QHash<QString, QString>& campos = {});

// The invoice columns that open a detail row: NUMNF, MODELO, SERIE,
// DTEMISSAO and CFOP at 1, 13, 19, 25 and 38, "|" at 11, 17, 23, 36 and 43.
const TColunasRel& ColunasNotaM();

// The fields of one DETALHE item split at "|", each trimmed; numbers read
// with "." or "," (EConvertError when a field is no number). A field the
// item lacks reads as empty and 0: nothing is read past its end.
class TCamposItemM {
public:
    explicit TCamposItemM(const QString& item) : FCampos(item.split(u'|')) {}
    int Count() const { return int(FCampos.size()); }
    QString Texto(int i) const;
    double Numero(int i) const;

private:
    QStringList FCampos;
};

// The items of a DETALHE text (at "@", or one per line when there is none).
QStringList ItensDetalheM(const QString& detalhe);

// A label followed by a value of the current row: "|" at Barra (0: none),
// the field through the mask at Coluna.
struct TLinhaValorM {
    const char16_t* Rotulo;
    const char* Campo;
};

class TViewAnexoM : public TViewAnexo {
protected:
    explicit TViewAnexoM(const char* classe);
    TDefViewAnexo Definicao() const override;

    // Header.Produto, and whether it is of the gasoline family (GSL, GSP, GSV).
    static QString Produto();
    static bool IsGasolina();
    // The page guard without the break: MaxContlin < Contlin + n.
    bool Falta(int n) { return Rel().MaxContlin() < Rel().Contlin() + n; }
    // A bold line between SetFontStyleNegrito and SetFontStyleNormal.
    void Negritos(const QStringList& linhas);

    // The party block of a one-row quadro (recipient, supplier): "CNPJ: "
    // with the CNPJ mask and "Inscrição Estadual: " at 40 (FormataIE of the
    // row's state), "Razão Social: ", and "Endereço....: " with municipality,
    // state and CEP; an empty row prints the three captions alone.
    struct TParteM {
        QString CNPJ, IE, UF, Razao, Endereco, Municipio, CEP;
    };
    // From the columns CNPJ, IE, UF, RZ, END, MUN and CEP followed by the
    // suffix ("DEST" the recipient, "FOR" the supplier).
    static TParteM ParteDe(const TDataSet& r, const QString& sufixo);
    void BlocoParte(const std::optional<TParteM>& parte);
    // Rule, the title in bold, rule, the party block, rule.
    void QuadroParte(int largura, const QString& titulo, const std::optional<TParteM>& parte);

    // A counterpart of TQuadroContraparte::Contrapartes ("CNPJ|IE|UF").
    struct TChaveM {
        QString CNPJ, IE, UF;
    };
    static TChaveM ChaveDe(const QString& item);
    // Opens FQry on the lines of the counterpart in the D table of the
    // instance, with the extra conditions, ORDER BY its NUMNF.
    void AbreLinhas(const QString& tabelaD, const TChaveM& c, const QString& filtro = {},
                    const TListaParams& params = {});
    // One line per entry from the current row of FQry.
    void LinhasValor(std::initializer_list<TLinhaValorM> linhas, int barra, int coluna, const QString& mascara);

    QHash<QString, QString> FCamposCab;

private:
    const TDefViewM* FDef;
};
