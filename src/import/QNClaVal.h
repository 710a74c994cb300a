#pragma once
// Field checks of the movement import and the writer of the irregularity
// line. A check that finds a fault writes one line into the phase's report
// and counts it; a check never stops the line's other checks.
//
// Irregularity line: the line number right-aligned in 9 columns, 3 blanks,
// the record type, a blank, the position (2 columns), 2 blanks, the content
// (20 columns), a blank and the description.

#include "QNVar.h"

#include <QHash>
#include <QString>

#include <memory>

class TClaTab;
class TImpVar;
class TFBQuery;

class TClaVal {
public:
    explicit TClaVal(TImpVar& imp);
    ~TClaVal();
    TClaVal(const TClaVal&) = delete;
    TClaVal& operator=(const TClaVal&) = delete;

    void Clear() {}

    void PrintErro(const QString& spos, const QString& sconteudo, const QString& sirreg);
    // The value empty after trimming.
    void Obrig(const QString& spos, const QString& valor, const QString& sirreg);
    // Not one of the 28 state codes ("EX" included), compared in upper case.
    void UF(const QString& spos, const QString& valor);
    // The first character outside the allowed set: "Conteúdo não numérico".
    // An empty value passes.
    void Numerico(const QString& spos, const QString& valor);         // 0-9
    void NumericoPto(const QString& spos, const QString& valor);      // 0-9 .
    void NumericoSinalPto(const QString& spos, const QString& valor); // 0-9 - .
    // The trimmed IE fails its state's check digits: "IE " + uf + " inválida".
    void CHKIE(const QString& ie, const QString& uf, const QString& spos);

    // A valid date written YYYYMMDD (characters after the eighth ignored).
    bool DataValida(const QString& sdt) const;
    // The product code is in TBPRDPV of the reference tables.
    bool ExisteProduto(const QString& produto);
    // Every character 0-9 or "." (or "-"); true for the empty text.
    static bool IsNumeroPto(const QString& valor);
    static bool IsNumeroSinalPto(const QString& valor);

    // NumericoPto, and a text of digits and points that is still no number
    // ("1.2.3", ".") is reported the same way. True when the value is a
    // number (the empty text is none and is not reported).
    bool ValorPto(const QString& spos, const QString& valor, double& numero);
    // The same with "-" allowed (NumericoSinalPto).
    bool ValorSinalPto(const QString& spos, const QString& valor, double& numero);
    // A number that does not fit its NUMERIC column of the informant's
    // database (more digits before the point, once rounded to the column's
    // places, than the column holds): "Valor excede o tamanho do campo".
    // True when it fits.
    bool CabeNaColuna(const QString& spos, const QString& valor, double numero, const char* tabela,
                      const char* coluna);
    // A number written with "." and no thousands separator; false for
    // anything else, the empty text included.
    static bool ConvertePto(const QString& valor, double& numero);
    // A number as files and report messages write it: "." as decimal
    // separator, no thousands separator, up to 15 significant digits.
    static QString TextoNumero(double numero);

    // A period MMYYYY: the digit check; when six digits, the year below
    // anoMinimo (sMenor), after the current year, the month outside 01-12;
    // any other text sInvalido.
    void MesAno(const QString& spos, const QString& valor, int anoMinimo, const QString& sMenor,
                const QString& sInvalido);
    // CNPJ (14) or CPF (11) by its length, other lengths sTamanho.
    void CNPJCPF(const QString& spos, const QString& valor, const QString& sTamanho);
    // A field that goes into a list column (items joined by "|", separated
    // by "@" or line breaks) and holds one of those characters after its
    // decoding: "Conteúdo inválido.". False when it was reported.
    bool ConteudoLista(const QString& spos, const QString& valor);

    // Position text of a 1-based field position: "02".
    static QString Pos(int posicao);

    // |a - b| beyond the tolerance; a difference that equals it up to the
    // noise of binary fractions is within it.
    static bool ForaDaTolerancia(double a, double b, double tolerancia);

    // Monophasic products. They need no import: the invoice forms and the
    // annex generators call them too. Codes are compared exactly.
    // The ANP code of a register-45 or register-47 product.
    static bool IsProdReg45(const QString& aCodProd);
    static bool IsProdReg47(const QString& aCodProd);
    // Which parts a register-45 product carries (A fossil, B biofuel), and
    // whether an entry of it (by the CFOP) gives its percentages by state of
    // origin. Unknown codes: all false.
    static void GetABPerc45(const QString& aCodProd, const QString& aCFOP, bool& bGetPerc, bool& bGetA, bool& bGetB);
    // Splits a quantity into its A and B parts by ANP code (register 45) or
    // by product group ("DSL", "BXD", "GSC" ...), with the biodiesel and
    // anhydrous-ethanol shares of the date; not rounded. An unknown code
    // leaves aQtdA and aQtdB as they are. tab: the lookups to use; nullptr
    // = the program-wide ClaTab.
    static void CalcQtdAB45(const QString& aCodProd, TDateTime aDTEmissao, double aQtd, double& aQtdA,
                            double& aQtdB, TClaTab* tab = nullptr);
    static void CalcQtdABSigla(const QString& aCodProd, TDateTime aDTEmissao, double aQtd, double& aQtdA,
                               double& aQtdB, TClaTab* tab = nullptr);

private:
    void Caracteres(const QString& spos, const QString& valor, bool ponto, bool sinal);
    static bool SoCaracteres(const QString& valor, bool ponto, bool sinal);

    TImpVar& Imp;
    std::unique_ptr<TFBQuery> FProduto;
    QHash<QString, bool> FProdutos;
    int FTamanhoProduto = 0;
};
