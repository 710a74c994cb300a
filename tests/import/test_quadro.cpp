// The frame of the movement file: the first-line checks of a chosen file,
// the informant check, blank and unknown lines, the order of the record
// types, the trailer counts, the summary and the report of a faulty file.

#include "ImpTeste.h"

#include "QNAnsi.h"
#include "QNClaReg.h"

#include <QDir>
#include <QFile>

namespace {

QByteArray LeFixture(const QString& nome)
{
    QFile f(Fixture(nome));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

TEST_F(TImpTeste, ArquivoLimpoDoFixtureGrava)
{
    Param.Arquivo = Fixture(QStringLiteral("import/movimento_limpo.txt"));
    EXPECT_EQ(Executa(), TResultadoImp::Gravado);
    EXPECT_EQ(Previews, 0);
    EXPECT_EQ(Roteiro.Textos(), QStringList {QStringLiteral("Importação realizada com sucesso!")});
}

// The report of a file with one fault of each kind, byte for byte.
TEST_F(TImpTeste, RelatorioDeArquivoIrregular)
{
    Param.Arquivo = Fixture(QStringLiteral("import/movimento_irregular.txt"));
    EXPECT_EQ(Executa(), TResultadoImp::Irregular);
    EXPECT_EQ(Previews, 1);
    EXPECT_EQ(Relatorio, LeFixture(QStringLiteral("import/relatorio_irregular.txt")));
    EXPECT_EQ(Roteiro.Textos(),
              QStringList {QStringLiteral("ATENÇÃO: Importação não realizada.\r\r"
                                          "Favor corrigir as irregularidades encontradas e tente novamente.")});
    EXPECT_EQ(Conta(QStringLiteral("TBNF")) + Conta(QStringLiteral("TBFORCLI")) + Conta(QStringLiteral("TBIE")), 0);

    // A second press gives the same report: nothing is kept between presses.
    const QByteArray primeiro = Relatorio;
    EXPECT_EQ(Executa(), TResultadoImp::Irregular);
    EXPECT_EQ(Relatorio, primeiro);
}

TEST_F(TImpTeste, PrimeiraLinhaDoArquivoEscolhido)
{
    const QString inicio = QStringLiteral("Arquivo %1\r\r");
    struct TCaso {
        const char* Linha;
        bool Aceito;
        QStringList Caixas;
    };
    const QString tipo10 = QStringLiteral("Provavelmente não é do tipo QUARN.\r\rPrimeiro registro diferente do tipo 10.");
    const QString delimitador = QStringLiteral("Provavelmente não é do tipo QUARN\r\rPrimeiro registro sem delimitador.");
    const TCaso casos[] = {
        {"10,11222333000181,0639916194652,MG,EMPRESA", true, {}},
        {"\"10\",11222333000181", true, {}},
        {"20,11222333000181", false, {tipo10}},
        {"10;11222333000181", false, {tipo10, delimitador}},
        {"\"10\";11222333000181", false, {tipo10, delimitador}},
        {"", false, {tipo10}},
        {"ARQUIVO QUALQUER", false, {tipo10}},
    };
    for (const TCaso& c : casos) {
        GravaArquivo({QString::fromUtf8(c.Linha), L20});
        Roteiro.Limpa();
        EXPECT_EQ(ValidaArquivoImportacao(Param.Arquivo), c.Aceito) << c.Linha;
        QStringList esperadas;
        for (const QString& cx : c.Caixas)
            esperadas << inicio.arg(Param.Arquivo) + cx;
        EXPECT_EQ(Roteiro.Textos(), esperadas) << c.Linha;
    }

    Roteiro.Limpa();
    const QString inexistente = Arvore.Raiz() + QStringLiteral("nada.txt");
    EXPECT_FALSE(ValidaArquivoImportacao(inexistente));
    EXPECT_EQ(Roteiro.Ultimo(), inicio.arg(inexistente) + QStringLiteral("Arquivo Inexistente."));

    QString cabecalho;
    GravaArquivo({L10 + QStringLiteral(",SP,110042490000")});
    ASSERT_TRUE(LeCabecalhoArquivo(Param.Arquivo, cabecalho));
    EXPECT_EQ(cabecalho, QStringLiteral("CNPJ: 11.222.333/0001-81  Inscrição Estadual: 0639916194652  UF: MG\r\r"
                                        "Razão Social: DISTRIBUIDORA TESTE LTDA"));
}

// A folder, or a file the user may not read, named as the movement file:
// the same kind of box as a missing file, and nothing else happens.
TEST_F(TImpTeste, PastaComoArquivoDeImportacao)
{
    Param.Arquivo = Arvore.Raiz() + QStringLiteral("Dados");
    QDir().mkpath(Param.Arquivo);
    EXPECT_EQ(Executa(), TResultadoImp::ArquivoInexistente);
    const QString texto = QStringLiteral("Não foi possível ler o arquivo ") + Param.Arquivo
                          + QStringLiteral("\r\rEscolha um arquivo texto que possa ser lido.");
    EXPECT_EQ(Roteiro.Textos(), QStringList {texto});
    Roteiro.Registros.clear();
    EXPECT_FALSE(ValidaArquivoImportacao(Param.Arquivo));
    EXPECT_EQ(Roteiro.Textos(), QStringList {QStringLiteral("Arquivo ") + Param.Arquivo
                                             + QStringLiteral("\r\rNão foi possível ler o arquivo.")});
}

TEST_F(TImpTeste, ArquivoIlegivelComoArquivoDeImportacao)
{
    GravaArquivo(ComMoldura({L20}));
    QFile::setPermissions(Param.Arquivo, QFileDevice::WriteOwner);
    QFile teste(Param.Arquivo);
    if (teste.open(QIODevice::ReadOnly))
        GTEST_SKIP() << "o usuário lê qualquer arquivo (root)";
    Roteiro.Registros.clear();
    EXPECT_EQ(Executa(), TResultadoImp::ArquivoInexistente);
    EXPECT_EQ(Roteiro.Textos().size(), 1);
    EXPECT_EQ(Conta(QStringLiteral("TBFORCLI")), 0);
}

TEST_F(TImpTeste, ArquivoAusenteOuDeOutroInformante)
{
    Param.Arquivo = Arvore.Raiz() + QStringLiteral("nada.txt");
    EXPECT_EQ(Executa(), TResultadoImp::ArquivoInexistente);
    EXPECT_EQ(Roteiro.Textos(), QStringList {QStringLiteral("Arquivo não encontrado.")});

    // The CNPJ or the IE of another informant: no critique, no report; the UF
    // alone is not compared here.
    auto comPrimeira = [](const QString& primeira) {
        QStringList l = ComMoldura({L20});
        l[0] = primeira;
        return l;
    };
    for (const QString& primeira : {Troca(L10, 2, CNPJSP), Troca(L10, 3, QStringLiteral("0018192630048"))}) {
        Roteiro.Limpa();
        EXPECT_EQ(Importa(comPrimeira(primeira)), TResultadoImp::ContribuinteDiferente);
        EXPECT_EQ(Roteiro.Textos(), QStringList {QStringLiteral("CNPJ or IE diferente do contribuinte selecionado.")});
        EXPECT_EQ(Previews, 0);
    }
    Roteiro.Limpa();
    EXPECT_EQ(Importa(comPrimeira(Troca(L10, 4, QStringLiteral("SP")))), TResultadoImp::Irregular);
    EXPECT_EQ(Resumos(), (QStringList {QStringLiteral("04|SP|UF diferente do Informante aberto."),
                                       QStringLiteral("03|0639916194652|IE SP inválida")}));
}

TEST_F(TImpTeste, LinhasEmBrancoEDesconhecidas)
{
    // A blank line counts in the file's total but for no type; it carries the
    // type of the line before it (none on the first line).
    Importa({QString(), L10, L20, QStringLiteral("  "), Trailer({L10, L20}).replace(QStringLiteral("99,3"), QStringLiteral("99,5"))});
    auto irr = Irregularidades();
    ASSERT_EQ(irr.size(), 3);
    EXPECT_EQ(LinhasRelatorio().first(),
              QStringLiteral("        1    --  Registro             Registro em Branco"));
    EXPECT_EQ(irr[1].Linha, 2);
    EXPECT_EQ(irr[1].Descricao, QStringLiteral("Registro fora de posição"));
    EXPECT_EQ(irr[2].Linha, 4);
    EXPECT_EQ(irr[2].Tipo, QStringLiteral("20"));
    EXPECT_EQ(irr[2].Resumo(), QStringLiteral("--|Registro|Registro em Branco"));

    // A type outside the table is reported with its text; the next line is
    // compared for order with the line before it.
    Importa(ComMoldura({L40, QStringLiteral("99,X"), L40}));
    EXPECT_EQ(Resumos(), QStringList {QStringLiteral("--|99|Tipo de Registro Inválido")});
}

TEST_F(TImpTeste, OrdemDosTipos)
{
    // 20 after 40; a 10 after a higher type is out of position and of order.
    Importa(ComMoldura({L20, L40, L20, L10}));
    EXPECT_EQ(Resumos(), (QStringList {QStringLiteral("--|Registro|Tipo de Registro fora de Ordem"),
                                       QStringLiteral("--|Registro|Registro fora de posição"),
                                       QStringLiteral("--|Registro|Tipo de Registro fora de Ordem")}));
    EXPECT_EQ(Irregularidades()[0].Linha, 4);
    EXPECT_EQ(Irregularidades()[1].Linha, 5);

    // Two type-10 lines in a row: only out of position.
    Importa(ComMoldura({L10}));
    EXPECT_EQ(Resumos(), QStringList {QStringLiteral("--|Registro|Registro fora de posição")});
}

TEST_F(TImpTeste, ContagensDoTrailer)
{
    // The trailer declares one more type-40 line and one type-90 line too many:
    // one line each, with the number and type of the last line.
    Importa({L10, L40, L40, QStringLiteral("90,%1,10,1,40,3,90,2,99,4").arg(CNPJInf)});
    const auto irr = Irregularidades();
    ASSERT_EQ(irr.size(), 2);
    EXPECT_EQ(irr[0].Linha, 4);
    EXPECT_EQ(irr[0].Tipo, QStringLiteral("90"));
    EXPECT_EQ(irr[0].Resumo(), QStringLiteral("||Total 40 (2) <> Tipo 90 (3)"));
    EXPECT_EQ(irr[1].Resumo(), QStringLiteral("||Total 90 (1) <> Tipo 90 (2)"));

    // The file's total; pairs summed over the trailer, a lone number counting
    // type-90 lines, types 46 and 48 compared with nothing.
    Importa({L10, L40, QStringLiteral("90,%1,10,1,40,0,40,1,46,3,99,7,1").arg(CNPJInf)});
    EXPECT_EQ(Resumos(), QStringList {QStringLiteral("||Total lido (3) <> Tipo 90 (7)")});

    // No trailer: the last-line irregularity and no comparison.
    Importa({L10, L40});
    EXPECT_EQ(Resumos(), QStringList {QStringLiteral("|REGISTRO|Último registro não é do tipo 90")});

    // A blank line after the trailer is reported and the counts still compared.
    Importa(ComMoldura({L40}) << QString());
    EXPECT_EQ(Resumos(), (QStringList {QStringLiteral("--|Registro|Registro em Branco"),
                                       QStringLiteral("||Total lido (4) <> Tipo 90 (3)")}));
}

TEST_F(TImpTeste, ResumoDaCritica)
{
    Importa({L10, L20, L40, L40, QStringLiteral("90,%1,10,1,20,1,40,2,90,1,99,5,41,1234567").arg(CNPJInf)});
    auto linha = [](const QString& inicio, const QString& lidos, const QString& declarados) {
        return inicio + lidos.rightJustified(15) + QString(5, u' ') + declarados.rightJustified(15);
    };
    const QStringList linhas = LinhasRelatorio();
    const qsizetype i = linhas.indexOf(QStringLiteral("Tipo        Qtd. Lidos        Qtd. Tipo 90"));
    ASSERT_GT(i, 0);
    ASSERT_EQ(linhas.size(), i + 22);
    EXPECT_EQ(linhas[i - 1], QString());
    EXPECT_EQ(linhas[i + 1], QString(42, u'-'));
    EXPECT_EQ(linhas[i + 2], linha(QStringLiteral("10     "), QStringLiteral("1"), QStringLiteral("1")));
    EXPECT_EQ(linhas[i + 4], linha(QStringLiteral("40     "), QStringLiteral("2"), QStringLiteral("2")));
    EXPECT_EQ(linhas[i + 5], linha(QStringLiteral("41     "), QString(), QStringLiteral("1.234.567")));
    EXPECT_EQ(linhas[i + 6], linha(QStringLiteral("42     "), QString(), QString()));
    EXPECT_EQ(linhas[i + 13], linha(QStringLiteral("90     "), QStringLiteral("1"), QStringLiteral("1")));
    EXPECT_EQ(linhas[i + 14], QString(42, u'-'));
    EXPECT_EQ(linhas[i + 15], linha(QStringLiteral("Total  "), QStringLiteral("5"), QStringLiteral("5")));
    EXPECT_EQ(linhas.mid(i + 16, 4), (QStringList {QString(42, u'-'), QString(), QString(),
                                                    QStringLiteral("Total de Irregularidades: 1")}));
    EXPECT_EQ(linhas[i + 20], QString());
    EXPECT_EQ(linhas[i + 21], QStringLiteral("Tempo Gasto: 10:20:30:000 a 10:20:30:000 -> 00:00:00.000"));
    EXPECT_TRUE(Relatorio.startsWith("/TITLE Irregularidades\r\n/HEADERADD -----"));
}

TEST_F(TImpTeste, CriticaCanceladaNaoGrava)
{
    // A file of 300 clean lines: the user stops the reading at the first
    // refresh of the progress window and confirms.
    QStringList linhas;
    for (int i = 0; i < 300; ++i)
        linhas << Troca(L40, 9, QString::number(1000 + i));
    GravaArquivo(ComMoldura(linhas));
    Roteiro.CancelaProgressoNaAtualizacao(2);
    Roteiro.Responde(true);
    EXPECT_EQ(Executa(), TResultadoImp::Irregular);
    const QStringList rel = LinhasRelatorio();
    EXPECT_EQ(rel.mid(rel.size() - 4),
              (QStringList {QString(80, u'-'), QString(), QStringLiteral("ATENÇÃO: Crítica cancelada pelo Usuário."), QString()}));
    EXPECT_EQ(Resumos(), QStringList {QStringLiteral("|REGISTRO|Último registro não é do tipo 90")});
    EXPECT_EQ(Conta(QStringLiteral("TBNF")), 0);

    // Stopped right after the trailer: nothing to report, but a file not
    // read to its end is never saved.
    GravaArquivo(ComMoldura({L40}));
    Roteiro.Limpa();
    Roteiro.CancelaProgressoNaAtualizacao(4);
    Roteiro.Responde(true);
    EXPECT_EQ(Executa(), TResultadoImp::CriticaCancelada);
    EXPECT_EQ(Roteiro.Textos(), QStringList {QStringLiteral("Cancela este processamento?")});
    EXPECT_EQ(Conta(QStringLiteral("TBNF")), 0);
}
