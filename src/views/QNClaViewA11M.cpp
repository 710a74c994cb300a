/*
 * Prints the XI-M and XI-M-AJ one-page summaries from a single row of the instance's table.
 * Execute opens the table once, copies the origin and destination states into the header fields,
 * closes it, and hands over to the base Execute only when a row was found. Quadros reopens the
 * table itself, prints the recipient block and calls the virtual Quadro2, so the AJ subclass
 * replaces only the tax quadros and shares the recipient block and footer.
 */
#include "QNClaViewA11M.h"

TClaViewA11M::TClaViewA11M(const char* classe, const QString& tabela) : TViewAnexoM(classe), FTabela(tabela) {}

void TClaViewA11M::Execute()
{
    AbreQuadro(FQry, FTabela);
    // Emptiness is recorded before Close because the check after closing still needs it and the
    // closed query can no longer answer.
    const bool temLinha = !FQry.IsEmpty();
    if (temLinha) {
        FQry.First();
        for (const char* c : {"UFORIGEM", "UFDESTINO"})
            FCamposCab[QLatin1String(c)] = FQry.FieldByName(QLatin1String(c)).AsString();
    }
    // Closed on both paths, so an instance without a row leaves no query open.
    FQry.Close();
    if (temLinha)
        TViewAnexo::Execute();
}

void TClaViewA11M::Quadros()
{
    AbreQuadro(FQry, FTabela);
    FQry.First();
    Rel().NovaPagina();
    Rel().Regra(134);
    Rel().Linha();
    Rel().Regra(134);
    Rel().Negrito(QStringLiteral("QUADRO 1 - DADOS DO DESTINATÁRIO DO RELATÓRIO"));
    // the document always with the CNPJ mask
    BlocoParte(ParteDe(FQry, QStringLiteral("DEST")));
    Rel().Regra(134);
    Rel().Linhas(2);
    Quadro2();
    FQry.Close();
    Rel().Report().PrintRodapeQuarn();
}

void TClaViewA11M::Quadro2()
{
    // Reads a float from the current row; it relies on Quadros having opened the table and moved
    // to its first row.
    auto v = [this](const char* campo) { return FQry.FieldByName(QLatin1String(campo)).AsFloat(); };
    Rel().Regra(95);
    Rel().Negrito(QStringLiteral("QUADRO 2 - APURAÇÃO DO IMPOSTO DAS OPERAÇÕES REALIZADAS NO PERÍODO"));
    Rel().Regra(95);
    Rel().Linha(TLinhaRel(QStringLiteral("ICMS Devido à UF de Origem:"))
                    .Valor(29, MascVlrM, v("VLRQ21"))
                    .Barra(48)
                    .Em(52, QStringLiteral("ICMS Devido à UF de Destino:"))
                    .Valor(81, MascVlrM, v("VLRQ22")));
    Rel().Regra(95);
    Rel().Linhas(2);
    Rel().Regra(95);
    Rel().Negrito(QStringLiteral("QUADRO 3 - RESULTADO DA APURAÇÃO                                                           ICMS"));
    Rel().Regra(95);
    Rel().Linha(TLinhaRel(QStringLiteral("3.1 - ICMS a ser dedudizo da UF do Emitente e Repassado para a UF de Origem    |"))
                    .Valor(82, MascVlrM, v("VLRQ31")));
    Rel().Linha(TLinhaRel(QStringLiteral("3.2 - ICMS a ser dedudizo da UF do Emitente e Repassado para a UF de Destino   |"))
                    .Valor(82, MascVlrM, v("VLRQ32")));
    Rel().Regra(95);
    Rel().Linha();
}

// Replaces XI-M's quadros 2 and 3 with one line of the passed-on ICMS, read from the row Quadros
// left current; Quadros closes the query after this returns.
void TClaViewA11MAJ::Quadro2()
{
    Rel().Regra(111);
    Rel().Negrito(QStringLiteral("QUADRO 2 - APURAÇÃO DO IMPOSTO A DEDUZIR DA UF DE ORIGEM E A REPASSAR A UF DE DESTINO "
                                 "DO GLGNn |           ICMS"));
    Rel().Regra(111);
    Rel().Linha(TLinhaRel(QStringLiteral("ICMS A SER DEDUZIDO DA UF DE ORIGEM E REPASSADO PARA A UF DE DESTINO"))
                    .Barra(96)
                    .Valor(98, MascVlrM, FQry.FieldByName(QStringLiteral("VLRICMSAJU")).AsFloat()));
    Rel().Regra(111);
}
