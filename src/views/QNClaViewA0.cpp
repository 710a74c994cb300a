/*
 * Builds annex 0, which reads no table. The header cells show the fuel as "Nenhum" and the
 * category of the instance. The body is one page: three blank lines, then the no-movement
 * statement for the destination state in bold between two rules, three more blank lines, and the
 * footer.
 */
#include "QNClaViewA0.h"

#include "QNString.h"
#include "QNUtilQN.h"

TDefViewAnexo TClaViewA0::Definicao() const
{
    const TRecHeader& h = VarGlobal.Header;
    TDefViewAnexo d;
    d.Titulo = QStringLiteral("ANEXO 0 - RELATÓRIO DA MOVIMENTAÇÃO DE COMBUSTÍVEL DERIVADO DE PETRÓLEO");
    d.Celulas = {{1, 40, false, QStringLiteral("Combustível:")},
                 {1, 53, true, QStringLiteral("Nenhum")},
                 {1, 79, false, QStringLiteral("Categoria:")},
                 {1, 90, true, GetDescCategoria(h.Categoria)}};
    // no lines per page: the footer follows the statement without a page check
    d.Rodape.reset();
    return d;
}

void TClaViewA0::Quadros()
{
    const TRecHeader& h = VarGlobal.Header;
    TMyReport& r = Rel().Report();
    r.NewPage();
    Rel().Linhas(3);
    r.SetFontStyleNegrito();
    const QString texto = QStringLiteral("SEM MOVIMENTO DE ENTRADA E SAIDA PARA UNIDADE FEDERADA ") + h.UFDestino +
                          QStringLiteral(" - ") + GetNomeUF(h.UFDestino);
    // Each rule is as long as the statement, so it spans exactly the printed text.
    Rel().Regra(int(texto.size()));
    Rel().Linha(texto);
    Rel().Regra(int(texto.size()));
    r.SetFontStyleNormal();
    Rel().Linhas(3);
    r.PrintRodapeQuarn();
}
