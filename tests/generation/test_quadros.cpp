// The generator frame on a real work database: the writer of a table, the
// instance and its transaction, the counterpart rows, the client and
// supplier index, and annex 0.

#include "GeracaoTeste.h"
#include "QNGerarA0.h"
#include "QNListaForCli.h"
#include "TClaStru.h"

#include <optional>

namespace {

// A generator of the tests: one instance of annex "1" with the given
// counterparts in TBA1Q3H and one TBA1Q1 row, then the given end.
class TGeradorTeste : public TGeradorAnexo {
public:
    using TGeradorAnexo::TGeradorAnexo;
    enum class TFim { Normal, Cancelado, Erro };

    // Writes one annex instance: a header for annex 1 and DSL to the informant's UF, one TBA1Q1
    // row, and then the given counterparts into TBA1Q3H. It returns the instance's four-digit ID.
    // Each call takes the next ID, even one that ends in an exception.
    QString Instancia(const QList<QStringList>& contrapartes, TFim fim = TFim::Normal)
    {
        // The instance's lifetime bounds its writes. An exception that leaves this function undoes
        // the header and the rows of this instance only.
        TInstanciaAnexo instancia(*this);
        TCabecalhoAnexo c;
        c.Anexo = "1";
        c.Produto = "DSL";
        c.UFDestino = Ctx.Informante.UF;
        GravaHeader(c);
        TGravadorQuadro& q = Quadro("TBA1Q1");
        q.Novo();
        q["PRODUTO"].SetAsString("DSL");
        // 1000 × 0.86 is stored as 860, and 0.125 is rounded to the column's scale and read back
        // as 0,13.
        q["QTDEI"].SetAsFloat(1000 * 0.86);
        q["VMEDEI"].SetAsFloat(0.125);
        q.Grava();
        // Each entry is CNPJ, IE and UF; value() gives an empty string for a position the list
        // lacks.
        for (const QStringList& c : contrapartes)
            FLista.Add(c.value(0), c.value(1), c.value(2));
        // Thrown after the header and the TBA1Q1 row are handed over but before any counterpart,
        // to test that the instance is undone.
        if (fim == TFim::Erro)
            throw EDatabaseError("falha no meio da instância");
        // a cancel: the loop stops, what was posted stays
        GravaContrapartes("TBA1Q3H", "DSL");
        return instancia.ID();
    }
    using TGeradorAnexo::Quadro;
};

} // namespace

TEST_F(TGeracaoTeste, ListaForCliPrimeiraLinhaVenceSemDiferencaDeCaixa)
{
    ForCli("11444777000161", "110042490114", "SP", "POSTO A", "PRV");
    // Same CNPJ and IE, and the UF differs only in letter case, so this row is the duplicate and
    // the first row's name and category win.
    ForCli("11444777000161", "110042490114", "sp", "POSTO B", "DIS");  // same key in lower case: ignored
    ForCli(" 22 ", "isento", "RJ", "BASE C", "REF");
    ForCli("33", QString::fromUtf8("ÍNDIO"), "MG", "POSTO D", "USI");
    TListaForCli l(Pri());
    // Four rows were inserted; the case-only duplicate is not counted.
    EXPECT_EQ(l.Count(), 3);
    EXPECT_EQ(l.GetCategoria("33", QString::fromUtf8("índio"), "mg"), "USI");
    EXPECT_EQ(l.GetCategoria("33", QString::fromUtf8("ÍNDIOS"), "MG"), "");
    // A trailing blank in the searched CNPJ and "Sp" still find the row.
    ASSERT_TRUE(l.Find("11444777000161 ", "110042490114", "Sp"));
    EXPECT_EQ(l.Get()->RazSocial, "POSTO A");
    EXPECT_EQ(l.GetCategoria("22", "ISENTO", "rj"), "REF");
    EXPECT_EQ(l.Get()->CNPJ, "22");  // stored trimmed
    EXPECT_EQ(l.GetCategoria("99", "ISENTO", "RJ"), "");
    // After a failed lookup, Get() gives null rather than the last row found.
    EXPECT_EQ(l.Get(), nullptr);
    EXPECT_TRUE(Roteiro.Progresso.contains("caption:Lista de Fornecedor/Clientes"));

    // each field from its own column
    Executa(Pri(), "INSERT INTO TBFORCLI (CNPJ, IE, IEST, RAZSOCIAL, ENDERECO, BAIRRO, MUNICIPIO, UF, CEP, EMAIL, "
                   "CATEGORIA) VALUES ('44', 'I44', 'ST44', 'RAZAO', 'RUA', 'BAIRRO', 'CIDADE', 'PR', '80000000', "
                   "'E@X', 'TRR')");
    // A new list reads the row inserted after the first list was built.
    TListaForCli todos(Pri());
    ASSERT_TRUE(todos.Find("44", "I44", "PR"));
    const QNListaForCli::TClaForCli& r = *todos.Get();
    EXPECT_EQ(QStringList({r.CNPJ, r.IE, r.IEST, r.RazSocial, r.Endereco, r.Bairro, r.Municipio, r.UF, r.CEP, r.Email,
                           r.Categoria}),
              QStringList({"44", "I44", "ST44", "RAZAO", "RUA", "BAIRRO", "CIDADE", "PR", "80000000", "E@X", "TRR"}));

    // Cancelar confirmed at the first row's redraw: the reading stops there
    Roteiro.CancelaProgressoNaAtualizacao(2);
    // The cancel question is answered yes, so reading stops with one row in the list.
    Roteiro.Responde(true);
    TListaForCli parcial(Pri());
    EXPECT_EQ(parcial.Count(), 1);
    EXPECT_EQ(Roteiro.FaltouResposta, 0);
    // The cancel sets the global flag, which is reset so later tests do not start cancelled.
    VarGlobal.IsCancelado = false;
}

TEST_F(TGeracaoTeste, InstanciaGravaCabecalhoQuadroEContrapartesDaPropriaInstancia)
{
    ForCli("11444777000161", "110042490114", "SP", "POSTO PAULISTA");
    TContextoGeracao& ctx = Contexto("032023");
    // The index lets counterparts be named: only 11444777000161 is in it.
    ctx.GerarVar.ListaForCli = std::make_unique<TListaForCli>(Pri());
    TGeradorTeste g(ctx);
    // Each counterpart goes to the instance that listed it. The second call sees only its own
    // entry, stored in its own lower case, as "0002|DSL|99|isento|rj" shows.
    EXPECT_EQ(g.Instancia({{"11444777000161", "110042490114", "SP"}, {"99", "ISENTO", "RJ"}}), "0001");
    EXPECT_EQ(g.Instancia({{"99", "isento", "rj"}}), "0002");

    EXPECT_EQ(Linhas(Temp(), "SELECT MESANO, ID, ANEXO, PRODUTO, UFORIGEM, UFDESTINO, CNPJ, IE, RAZSOCIAL, ENDERECO, "
                             "BAIRRO, MUNICIPIO, UF, CEP, EMAIL, CATEGORIA, FONE, CONTATO, CARGOCT, CPFCT, RGCT, UFRGCT, "
                             "IEST, LOCALIDADE, DATA, HORA, CNPJFOR FROM TBHEADER ORDER BY ID"),
              (QStringList {
                  "032023|0001|1|DSL||MG|11222333000181|0639916194652|DISTRIBUIDORA TESTE LTDA|RUA DAS FLORES 10|"
                  "CENTRO|BELO HORIZONTE|MG|30110000|ANA@TESTE.COM|DIS|3133334444|ANA SILVA|GERENTE|52998224725|"
                  "1234567|MG||BELO HORIZONTE|10/04/2023|10:20:30|",
                  "032023|0002|1|DSL||MG|11222333000181|0639916194652|DISTRIBUIDORA TESTE LTDA|RUA DAS FLORES 10|"
                  "CENTRO|BELO HORIZONTE|MG|30110000|ANA@TESTE.COM|DIS|3133334444|ANA SILVA|GERENTE|52998224725|"
                  "1234567|MG||BELO HORIZONTE|10/04/2023|10:20:30|"}));
    // key columns, values rounded to the column's scale, the rest at defaults
    EXPECT_EQ(Linhas(Temp(), "SELECT CNPJH, IEH, UFH, MESANO, ID, PRODUTO, QTDEI, VMEDEI, QTDENT FROM TBA1Q1 ORDER BY ID"),
              (QStringList {"11222333000181|0639916194652|MG|032023|0001|DSL|860|0,13|0",
                            "11222333000181|0639916194652|MG|032023|0002|DSL|860|0,13|0"}));
    // each instance lists its own counterparts only, named from the index
    EXPECT_EQ(Linhas(Temp(), "SELECT ID, PRODUTO, CNPJ, IE, UF, RAZSOCIAL, MUNICIPIO, CEP FROM TBA1Q3H ORDER BY ID, CNPJ"),
              (QStringList {"0001|DSL|11444777000161|110042490114|SP|POSTO PAULISTA|CAMPINAS|13010000",
                            "0001|DSL|99|ISENTO|RJ|||", "0002|DSL|99|isento|rj|||"}));
    EXPECT_TRUE(Roteiro.Progresso.contains("caption:Gravando TBA1Q3H"));
}

TEST_F(TGeracaoTeste, ContrapartesSemColunaProduto)
{
    TContextoGeracao& ctx = Contexto();
    TGeradorTeste g(ctx);
    {
        // The block commits the instance on leaving. TBA2Q2H has no PRODUTO column, and the "DSL"
        // passed is simply not written.
        TInstanciaAnexo i(g);
        TListaCNPJIEUF l;
        l.Add("1", "2", "SP");
        l.Gravar(g.Quadro("TBA2Q2H"), "DSL");
    }
    EXPECT_EQ(Linhas(Temp(), "SELECT CNPJH, ID, CNPJ, IE, UF, RAZSOCIAL FROM TBA2Q2H"),
              QStringList {"11222333000181|0001|1|2|SP|"});
}

TEST_F(TGeracaoTeste, EscritorAchaCadaColunaPorQualquerGrafiaDoNome)
{
    // every numeric column of wide tables by names made at run time, in
    // other letter case or with blanks, row after row: no name reaches
    // another column, however the remembered names fall
    TContextoGeracao& ctx = Contexto();
    TGeradorTeste g(ctx);
    for (const char* tabela : {"TBA1MQ1", "TBA9MQ2", "TBA1Q1"}) {
        TClaStru stru;
        // The column list comes from TClaStru, and only type "N" columns are set.
        stru.SetEstruTo(tabela);
        QStringList numericas, colunas;
        for (const TRecStru& c : stru.Data())
            if (c.Tipo == "N")
                numericas << c.Nome;
        // More than 20 numeric columns, so that many names pass through the writer's lookup.
        ASSERT_GT(numericas.size(), 20) << tabela;
        {
            TInstanciaAnexo i(g);
            TGravadorQuadro& q = g.Quadro(tabela);
            for (int linha = 1; linha <= 3; ++linha) {
                q.Novo();
                for (int k = 0; k < numericas.size(); ++k) {
                    const QString& nome = numericas[k];
                    // Row 1 uses the exact name, row 2 the lower-case name, and row 3 the name
                    // with a blank on each side.
                    const QString grafia = linha == 1 ? nome : linha == 2 ? nome.toLower() : u' ' + nome + u' ';
                    // linha × 100 + k makes every cell unique. For example, row 2, column 5 gets
                    // 205, so a name that reached another column would show as a wrong number.
                    q[grafia].SetAsFloat(linha * 100 + k);
                }
                q.Grava();
            }
            // An unknown name throws instead of creating a column.
            EXPECT_THROW(q[QStringLiteral("NAOEXISTE")], EDatabaseError);
        }
        for (const QString& n : numericas)
            colunas << "CAST(" + n + " AS INTEGER)";
        QStringList esperadas;
        for (int linha = 1; linha <= 3; ++linha) {
            QStringList v;
            for (int k = 0; k < numericas.size(); ++k)
                v << QString::number(linha * 100 + k);
            esperadas << v.join(u'|');
        }
        // The first numeric column holds 100, 200 and 300, so ORDER BY 1 returns the rows in the
        // order they were written.
        EXPECT_EQ(Linhas(Temp(), "SELECT " + colunas.join(u',') + " FROM " + tabela + " ORDER BY 1"), esperadas)
            << tabela;
    }
}

TEST_F(TGeracaoTeste, ErroNaInstanciaDesfazSoAInstancia)
{
    TContextoGeracao& ctx = Contexto();
    TGeradorTeste g(ctx);
    g.Instancia({{"1", "2", "SP"}});
    // The failed instance took ID 0002 before throwing.
    EXPECT_THROW(g.Instancia({}, TGeradorTeste::TFim::Erro), EDatabaseError);
    EXPECT_EQ(Linhas(Temp(), "SELECT ID FROM TBHEADER"), QStringList {"0001"});
    EXPECT_EQ(Linhas(Temp(), "SELECT ID FROM TBA1Q1"), QStringList {"0001"});
    // the writers stay usable for the next instance
    EXPECT_EQ(g.Instancia({}), "0003");
    EXPECT_EQ(Temp().GetQtdRecord("TBA1Q1"), 2);
}

TEST_F(TGeracaoTeste, ErroDoMotorAoGravarDesfazAInstanciaEChegaAoChamador)
{
    // the engine refuses a counterpart after the header and the quadro were
    // handed over: with few rows (inserted at the instance's end) and among
    // many (inserted on the writer thread while the instance builds the rest)
    for (const auto& [antes, depois] : {std::pair {1, 1}, std::pair {10, 200}}) {
        SCOPED_TRACE(depois);
        TContextoGeracao& ctx = Contexto();
        // The check constraint makes the engine refuse the one counterpart whose UF is 'XX'.
        Executa(Temp(), "ALTER TABLE TBA1Q3H ADD CONSTRAINT TBA1Q3H_UF_TESTE CHECK (UF <> 'XX')");
        TGeradorTeste g(ctx);
        g.Instancia({{"1", "2", "SP"}});
        QList<QStringList> contrapartes;
        for (int i = 0; i < antes + depois; ++i)
            contrapartes.append({QString::number(100 + i), "4", i == antes ? "XX" : "RJ"});
        EXPECT_THROW(g.Instancia(contrapartes), EDatabaseError);
        EXPECT_EQ(Linhas(Temp(), "SELECT ID FROM TBHEADER"), QStringList {"0001"});
        EXPECT_EQ(Linhas(Temp(), "SELECT ID FROM TBA1Q1"), QStringList {"0001"});
        // The refused instance leaves none of its counterparts, not even those before the bad one.
        EXPECT_EQ(Linhas(Temp(), "SELECT ID, UF FROM TBA1Q3H"), QStringList {"0001|SP"});
        // the next instance is written whole, in order
        EXPECT_EQ(g.Instancia({{"9", "1", "BA"}, {"9", "2", "PE"}}), "0003");
        EXPECT_EQ(Linhas(Temp(), "SELECT ID, UF FROM TBA1Q3H"), (QStringList {"0001|SP", "0003|BA", "0003|PE"}));
    }
}

TEST_F(TGeracaoTeste, TabelasPreparadasEmprestadasAUmEscritorPorVez)
{
    // two generators at once: the second writer opens its own table; the
    // table given back serves the next generator
    TContextoGeracao& ctx = Contexto();
    // The prepared set covers the three tables that Instancia writes.
    TTabelasPreparadas prontas(Temp().GetConnection(), {"TBHEADER", "TBA1Q1", "TBA1Q3H"});
    ctx.TabelasPreparadas = &prontas;
    {
        TGeradorTeste a(ctx);
        TGeradorTeste b(ctx);
        // Both generators are alive and share the context's IDs, so the calls interleave 0001,
        // 0002 and 0003.
        EXPECT_EQ(a.Instancia({{"1", "2", "SP"}}), "0001");
        EXPECT_EQ(b.Instancia({{"3", "4", "RJ"}}), "0002");
        EXPECT_EQ(a.Instancia({}), "0003");
    }
    // This generator is created after a and b are gone, and gets the table they gave back.
    EXPECT_EQ(TGeradorTeste(ctx).Instancia({{"5", "6", "BA"}}), "0004");
    ctx.TabelasPreparadas = nullptr;
    EXPECT_EQ(Linhas(Temp(), "SELECT ID FROM TBHEADER ORDER BY ID"), (QStringList {"0001", "0002", "0003", "0004"}));
    EXPECT_EQ(Linhas(Temp(), "SELECT ID, QTDEI FROM TBA1Q1 ORDER BY ID"),
              (QStringList {"0001|860", "0002|860", "0003|860", "0004|860"}));
    // 0003 was written with no counterparts, so it has no row here.
    EXPECT_EQ(Linhas(Temp(), "SELECT ID, UF FROM TBA1Q3H ORDER BY ID"), (QStringList {"0001|SP", "0002|RJ", "0004|BA"}));

    // a table the set could not prepare: the writer's own error, as without it
    QStringList erros;
    for (const bool comTabelas : {false, true}) {
        TContextoGeracao& c = Contexto();
        // TBA1Q1 is dropped, so its writer cannot be opened with or without the prepared set.
        Executa(Temp(), "DROP TABLE TBA1Q1");
        std::optional<TTabelasPreparadas> semQ1;
        if (comTabelas) {
            semQ1.emplace(Temp().GetConnection(), QStringList {"TBHEADER", "TBA1Q1"});
            c.TabelasPreparadas = &*semQ1;
        }
        TGeradorTeste g(c);
        try {
            g.Instancia({});
            ADD_FAILURE() << comTabelas;
        } catch (const EDatabaseError& e) {
            erros << e.Message();
        }
        // The context stops pointing at semQ1 before the loop iteration destroys it.
        c.TabelasPreparadas = nullptr;
        // The header written before the failure is undone with the instance.
        EXPECT_EQ(Temp().GetQtdRecord("TBHEADER"), 0) << comTabelas;
    }
    ASSERT_EQ(erros.size(), 2);
    // Both errors carry the same message, so the prepared set adds no error of its own.
    EXPECT_EQ(erros[0], erros[1]);
}

TEST_F(TGeracaoTeste, IdentificadorAlemDe9999NaoGravaNada)
{
    TContextoGeracao& ctx = Contexto();
    // The counter is brought to 9998, so the next annex 0 takes the last valid ID, 9999.
    while (ctx.ClaID.Contador() < 9998)
        ctx.ClaID.Add();
    TClaGerarA0 a0(ctx);
    a0.GerarAnexo0("SP");
    // The RJ annex would need ID 10000. It throws ELimiteIdentificador and writes no header.
    EXPECT_THROW(a0.GerarAnexo0("RJ"), ELimiteIdentificador);
    EXPECT_EQ(Linhas(Temp(), "SELECT ID, UFDESTINO FROM TBHEADER"), QStringList {"9999|SP"});
}

TEST_F(TGeracaoTeste, Anexo0SemMovimentoPropriaUFEInscricoesSubstitutas)
{
    struct {
        const char* Caso;
        const char* TBIE;  // the row's columns set, empty = no row
        QStringList Esperado;
    } casos[] = {
        {"inscrições em SP e PR e na própria UF", "IEMG = '0639916194652', IESP = '110042490114', IEPR = '1234567850'",
         {"0001|0|MG", "0002|0|PR", "0003|0|SP"}},
        {"só brancos", "IEMG = '', IESP = '   ', IEPR = ''", {"0001|0|MG"}},
        {"sem linha", "", {"0001|0|MG"}},
    };
    for (const auto& c : casos) {
        Executa(Pri(), "DELETE FROM TBIE");
        if (*c.TBIE)
            Executa(Pri(), QStringLiteral("INSERT INTO TBIE (IEAC) VALUES ('')"));
        if (*c.TBIE)
            Executa(Pri(), QStringLiteral("UPDATE TBIE SET ") + QLatin1String(c.TBIE));
        TContextoGeracao& ctx = Contexto();
        TClaGerarA0 a0(ctx);
        // Annex 0 for the informant's own UF first, then the annexes without movement. A filled
        // IEMG does not add a second MG header, and blank registrations add none.
        a0.GerarAnexo0(ctx.Informante.UF);
        a0.GerarAnexoSemMov(false);
        EXPECT_EQ(Linhas(Temp(), "SELECT ID, ANEXO, UFDESTINO FROM TBHEADER ORDER BY UFDESTINO"), c.Esperado) << c.Caso;
    }
}

TEST_F(TGeracaoTeste, Anexo0ComMovimentoSoParaUFsQueNadaReceberam)
{
    // Registrations in AC, AL, BA, GO, RJ and SC; TO holds only blanks and gets nothing.
    Executa(Pri(), "UPDATE TBIE SET IEAC = '01', IEAL = '02', IEBA = '03', IEGO = '04', IERJ = '05', IESC = '06', "
                   "IETO = '   '");
    TContextoGeracao& ctx = Contexto();
    // the run so far: annexes I to V mark their state, VIII and I-M do not
    Header(Temp(), "032023", "0001", "1", "", "SP");
    Header(Temp(), "032023", "0002", "2", "", "PR");
    Header(Temp(), "032023", "0003", "3", "", "AC");
    Header(Temp(), "032023", "0004", "4", "AL", "MG");
    Header(Temp(), "032023", "0005", "5", "BA", "MG");
    Header(Temp(), "032023", "0006", "8", "", "RJ");
    Header(Temp(), "032023", "0007", "1M", "", "GO");
    Header(Temp(), "032023", "0008", "2", "", "XX");
    // The counter skips the eight IDs the headers already use, so new annex 0 rows start at 0009.
    for (int i = 0; i < 8; ++i)
        ctx.ClaID.Add();
    TClaGerarA0 a0(ctx);
    a0.GerarAnexoSemMov(true);
    EXPECT_EQ(Linhas(Temp(), "SELECT ID, UFDESTINO FROM TBHEADER WHERE ANEXO = '0' ORDER BY ID"),
              (QStringList {"0009|GO", "0010|RJ", "0011|SC"}));
}
