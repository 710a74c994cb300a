// The save of a clean file: what each record type writes, the re-import that
// replaces the stored lines, the purge of the file's months, the checks that
// refuse the save, and the saves that stop (cancel, engine error).

#include "RegistroTeste.h"

#include "TFBQuery.h"

namespace {

// Presses Cancelar (and confirms) in the first progress window with the given
// caption, at the given step (each step of these windows is redrawn).
class TCancelaJanela : public TInteracaoRoteiro {
public:
    // passo defaults to 1, so the cancel comes on the window's second redraw.
    explicit TCancelaJanela(const QString& caption, int passo = 1) : Alvo(caption), Passo(passo) {}
    QString Alvo;
    int Passo;
    bool Cancelou = false;

    // Each progress window gets its own TJanela bound to this owner, so once Cancelou is set, no
    // later window cancels again.
    std::unique_ptr<IJanelaProgresso> CriaProgresso() override { return std::make_unique<TJanela>(*this); }

private:
    class TJanela : public IJanelaProgresso {
    public:
        explicit TJanela(TCancelaJanela& dono) : FDono(dono) {}
        // The caption is kept so SetContagem can tell which window is being redrawn.
        void Mostra(const QString& caption, const QString&) override { FCaption = caption; }
        void SetMensagem(const QString&) override {}
        // Counts every redraw of this window. On redraw Passo + 1 it cancels, but only if the
        // caption matches, no cancel has happened yet and a handler is set: with Passo 2 that is
        // the third redraw. The yes answer is readied before the handler runs, because the handler
        // asks for the confirmation it must get.
        void SetContagem(const QString&, int) override
        {
            if (++FRedesenhos == FDono.Passo + 1 && FCaption == FDono.Alvo && !FDono.Cancelou && FAoCancelar) {
                FDono.Cancelou = true;
                FDono.Responde(true);
                FAoCancelar();
            }
        }
        void SetBotaoCancelarVisivel(bool) override {}
        // A window that never receives a handler is never cancelled.
        void SetAoCancelar(std::function<void()> handler) override { FAoCancelar = std::move(handler); }
        void Esconde() override {}
        void Fecha() override {}

    private:
        TCancelaJanela& FDono;
        QString FCaption;
        std::function<void()> FAoCancelar;
        int FRedesenhos = 0;
    };
};

} // namespace

class TGravacaoTeste : public TImpTeste {
protected:
    // An exact decimal of the informant's database.
    qint64 Escalado(const QString& sql, int casas)
    {
        TFBQuery q(Banco.GetConnection());
        q.Open(sql);
        const qint64 v = q.IsEmpty() ? -1 : q.Fields(0).AsEscalado(casas);
        q.Close();
        return v;
    }
    // COALESCE counts a null RDB$INDEX_INACTIVE as active. An index that doesn't exist gives an
    // empty Valor, which reads as not active.
    bool IndiceAtivo(const QString& indice)
    {
        return Valor(QStringLiteral("SELECT COALESCE(RDB$INDEX_INACTIVE, 0) FROM RDB$INDICES WHERE RDB$INDEX_NAME = :I"),
                     {{QStringLiteral("I"), indice}})
               == QLatin1String("0");
    }
    // This overload hides TImpTeste::Executa(), which is why the tests call the base one by its
    // qualified name.
    void Executa(const QString& sql) { ASSERT_TRUE(Banco.RunSql(sql)) << qPrintable(sql); }

    const QString Sucesso = QStringLiteral("Importação realizada com sucesso!");
};

TEST_F(TGravacaoTeste, ArquivoLimpoGravaCadaTipo)
{
    Param.Arquivo = Fixture(QStringLiteral("import/movimento_limpo.txt"));
    // Qualified call: the unqualified name would reach the SQL overload of this class.
    ASSERT_EQ(TImpTeste::Executa(), TResultadoImp::Gravado);
    EXPECT_EQ(Roteiro.Textos(), QStringList {Sucesso});

    EXPECT_EQ(Conta(QStringLiteral("TBNF")), 1);
    // NUMNF is stored padded to nine digits, and UFCONSUMO is empty, so the text ends with the
    // last separator.
    EXPECT_EQ(Valor(QStringLiteral("SELECT MESANOAPU || '|' || CNPJ || '|' || IE || '|' || UF || '|' || MODELO || '|' || "
                                   "SERIE || '|' || NUMNF || '|' || CFOP || '|' || TIPOFRETE || '|' || PLACA1 || '|' || "
                                   "PRODUTO || '|' || UFCONSUMO FROM TBNF")),
              QStringLiteral("012016|11444777000161|110042490000|SP|55|1|000000123|6102|1|ABC1234|62154|"));
    EXPECT_EQ(Valor(QStringLiteral("SELECT DTEMISSAO FROM TBNF")), QStringLiteral("15/01/2016"));
    EXPECT_EQ(Escalado(QStringLiteral("SELECT QTD FROM TBNF"), 3), 1000000);
    EXPECT_EQ(Escalado(QStringLiteral("SELECT VLRPROD FROM TBNF"), 2), 350000);
    // 730.000 is the 1000 litres less GSL's 27 % of anhydrous ethanol held in the reference
    // template.
    EXPECT_EQ(Escalado(QStringLiteral("SELECT QTDGASA FROM TBNF"), 3), 730000);
    // The five columns are summed into one value, so a single comparison shows that the save
    // leaves all of them at zero.
    EXPECT_EQ(Escalado(QStringLiteral("SELECT VLRPARTIDA + TABALIQ + TABVLRBCST + TABICMSST + TIPOINF FROM TBNF"), 2), 0);
    EXPECT_TRUE(IndiceAtivo(QStringLiteral("TBNF_CNPJ_IDX")));

    EXPECT_EQ(Valor(QStringLiteral("SELECT CNPJ || '|' || IE || '|' || RAZSOCIAL || '|' || ENDERECO || '|' || BAIRRO || "
                                   "'|' || MUNICIPIO || '|' || UF || '|' || CEP || '|' || EMAIL || '|' || CATEGORIA "
                                   "FROM TBFORCLI")),
              QStringLiteral("11444777000161|110042490000|POSTO PAULISTA LTDA|RUA A 10|CENTRO|SAO PAULO|SP|01001000|"
                             "posto@exemplo.com.br|PRV"));
    EXPECT_EQ(Valor(QStringLiteral("SELECT IESP || '|' || IEMG || '|' || IERJ FROM TBIE")), QStringLiteral("110042490000||"));

    // Monophasic entries with their parts and origins by state.
    EXPECT_EQ(Valor(QStringLiteral("SELECT MESANOAPU || '|' || CNPJ || '|' || IE || '|' || UF || '|' || MODELO || '|' || "
                                   "SERIE || '|' || NUMNF || '|' || CFOP || '|' || TIPOFRETE || '|' || PLACA1 || '|' || "
                                   "PRODUTO || '|' || INFICMS || '|' || UFCONSUMO FROM TB45")),
              QStringLiteral("012016|11444777000161|110042490000|SP|55|1|000000456|2652|1|ABC1234|820101034|1|"));
    EXPECT_EQ(Valor(QStringLiteral("SELECT DTEMISSAO FROM TB45")), QStringLiteral("15/01/2016"));
    EXPECT_EQ(Escalado(QStringLiteral("SELECT QTD FROM TB45"), 3), 1000000);
    EXPECT_EQ(Escalado(QStringLiteral("SELECT QTDA FROM TB45"), 3), 900000);
    EXPECT_EQ(Escalado(QStringLiteral("SELECT QTDB FROM TB45"), 3), 100000);
    // 1.0000 is the first ad-rem period's rate, the one that covers the month 012016.
    EXPECT_EQ(Escalado(QStringLiteral("SELECT ALIQADREM FROM TB45"), 4), 10000);
    // VLRICMSA 900.00 is QTDA 900 times the 1.0 rate, and VLRICMSB 100.00 is QTDB 100 times it.
    EXPECT_EQ(Escalado(QStringLiteral("SELECT VLRICMSA FROM TB45"), 2), 90000);
    EXPECT_EQ(Escalado(QStringLiteral("SELECT VLRICMSB FROM TB45"), 2), 10000);
    EXPECT_EQ(Valor(QStringLiteral("SELECT DETALHE FROM TB45")), QStringLiteral("0|SP|60.00\r\n1|EX|40.00"));

    EXPECT_EQ(Valor(QStringLiteral("SELECT NUMNF || '|' || CFOP || '|' || PRODUTO || '|' || INFICMS FROM TB47")),
              QStringLiteral("000000789|2652|210203001|1"));
    EXPECT_EQ(Escalado(QStringLiteral("SELECT QTD FROM TB47"), 3), 1000000);
    // The weighted sum packs three columns into one number, so a single comparison covers all
    // three.
    EXPECT_EQ(Escalado(QStringLiteral("SELECT PROPP * 100 + PROPN * 10 + PROPI FROM TB47"), 4), 63100000);
    EXPECT_EQ(Escalado(QStringLiteral("SELECT ALIQADREM FROM TB47"), 4), 10000);
    EXPECT_EQ(Escalado(QStringLiteral("SELECT VLRICMSP * 100 + VLRICMSN * 10 + VLRICMSI FROM TB47"), 2), 6310000);
    EXPECT_EQ(Valor(QStringLiteral("SELECT DETALHE FROM TB47")), QStringLiteral("0|SP|100.00\r\n1|EX|100.00"));
}

TEST_F(TGravacaoTeste, QuantidadesArredondadasNaEscalaDaColuna)
{
    // 1.0005 is 1.000499999... in binary and 0.5 x 0.98 is 0.48999...:
    // stored rounded, never cut.
    ASSERT_EQ(Importa(ComMoldura({L20, Troca(Troca(L40, 18, QStringLiteral("1.0005")), 17, QStringLiteral("64475")),
                                  Troca(Troca(Troca(L40, 18, QStringLiteral("0.5")), 17, QStringLiteral("64475")), 9,
                                        QStringLiteral("124"))})),
              TResultadoImp::Gravado);
    // 1.0005 ends up as 1.001 at three places; a cut would give 1000.
    EXPECT_EQ(Escalado(QStringLiteral("SELECT QTD FROM TBNF WHERE NUMNF = '000000123'"), 3), 1001);
    EXPECT_EQ(Escalado(QStringLiteral("SELECT QTDGASA FROM TBNF WHERE NUMNF = '000000124'"), 3), 490);
}

TEST_F(TGravacaoTeste, InscricoesSubstitutas)
{
    // The responder is cleared before each import, so Textos and Ultimo hold only that import's
    // messages. The frame has no lines, and the pairs are appended to the type-10 line.
    auto importa10 = [this](const QString& pares) {
        Roteiro.Limpa();
        QStringList l = ComMoldura({});
        l[0] = L10 + pares;
        return Importa(l);
    };
    // A stored row lets the cases below show whether an import keeps or replaces it.
    Executa(QStringLiteral("INSERT INTO TBIE (IERJ) VALUES ('12345674')"));

    // No pair: the stored row stays.
    ASSERT_EQ(importa10(QString()), TResultadoImp::Gravado);
    EXPECT_EQ(Valor(QStringLiteral("SELECT IERJ FROM TBIE")), QStringLiteral("12345674"));

    // One pair replaces the whole row; a second pair of a state wins; a
    // lower-case code, an unknown one and "EX" fill nothing.
    ASSERT_EQ(importa10(QStringLiteral(",MG,0639916194652,SP,110042490000,MG,0018192630048,ba,123,XX,456,EX,789")),
              TResultadoImp::Gravado);
    // However many pairs there are, TBIE keeps a single row.
    EXPECT_EQ(Conta(QStringLiteral("TBIE")), 1);
    EXPECT_EQ(Valor(QStringLiteral("SELECT IEMG || '|' || IESP || '|' || IERJ || '|' || IEBA FROM TBIE")),
              QStringLiteral("0018192630048|110042490000||"));

    // The pairs end at the first empty field.
    ASSERT_EQ(importa10(QStringLiteral(",RJ,12345674,,SP,110042490000")), TResultadoImp::Gravado);
    EXPECT_EQ(Valor(QStringLiteral("SELECT IERJ || '|' || IESP FROM TBIE")), QStringLiteral("12345674|"));

    // The delete and the insert are one transaction: a refused insert keeps
    // the stored row, and the save stops there.
    Executa(QStringLiteral("ALTER TABLE TBIE ADD CONSTRAINT TBIE_TESTE CHECK (IESP = '')"));
    EXPECT_EQ(importa10(QStringLiteral(",SP,110042490000")), TResultadoImp::ErroGravacao);
    EXPECT_TRUE(Roteiro.Ultimo().startsWith(
        QStringLiteral("O banco de dados recusou a operação.\r\rErro DSQL: \rINSERT INTO TBIE (IEAC, IEAL,")));
    // The value comes from the previous import, so the delete that ran before the refused insert
    // was undone.
    EXPECT_EQ(Valor(QStringLiteral("SELECT IERJ FROM TBIE")), QStringLiteral("12345674"));
}

TEST_F(TGravacaoTeste, ClientesIncluidosOuAtualizados)
{
    // The same CNPJ with an old name, to be updated by L20.
    Executa(QStringLiteral("INSERT INTO TBFORCLI (CNPJ, IE, UF, RAZSOCIAL) VALUES ('11444777000161', '110042490000', "
                           "'SP', 'NOME ANTIGO')"));
    // A second party with an 11-digit document, an ISENTO inscription and the MG state.
    const QString cpf = Troca(Troca(Troca(L20, 2, QStringLiteral("52998224725")), 3, QStringLiteral("ISENTO")), 9,
                              QStringLiteral("MG"));
    ASSERT_EQ(Importa(ComMoldura({L20, cpf})), TResultadoImp::Gravado);
    // One row is updated and one is inserted.
    EXPECT_EQ(Conta(QStringLiteral("TBFORCLI")), 2);
    EXPECT_EQ(Valor(QStringLiteral("SELECT RAZSOCIAL || '|' || CEP FROM TBFORCLI WHERE CNPJ = '11444777000161'")),
              QStringLiteral("POSTO PAULISTA LTDA|01001000"));
    EXPECT_EQ(Valor(QStringLiteral("SELECT UF FROM TBFORCLI WHERE CNPJ = '52998224725'")), QStringLiteral("MG"));
}

TEST_F(TGravacaoTeste, ReimportacaoSubstituiAsLinhasDaChave)
{
    const QString nf124 = Troca(L40, 9, QStringLiteral("124"));
    ASSERT_EQ(Importa(ComMoldura({L20, L40, nf124})), TResultadoImp::Gravado);
    // A stored line of the same key but for the letter case of the series,
    // and a second stored line of another key's (another IE): both go.
    Executa(QStringLiteral("UPDATE TBNF SET SERIE = 'a' WHERE NUMNF = '000000124'"));
    Executa(QStringLiteral("INSERT INTO TBNF (MESANOAPU, CNPJ, IE, UF, DTEMISSAO, MODELO, SERIE, NUMNF, PRODUTO, QTD) "
                           "SELECT MESANOAPU, CNPJ, 'OUTRA', UF, DTEMISSAO, MODELO, SERIE, NUMNF, PRODUTO, 7 "
                           "FROM TBNF WHERE NUMNF = '000000123'"));

    const QString nf123 = Troca(L40, 18, QStringLiteral("2000"));
    // Series "A" against the stored "a" and a new quantity, to show that the key match ignores
    // letter case.
    const QString nf124b = Troca(Troca(nf124, 8, QStringLiteral("A")), 18, QStringLiteral("3000"));
    const QString nf125 = Troca(L40, 9, QStringLiteral("125"));
    ASSERT_EQ(Importa(ComMoldura({L20, nf123, nf124b, nf125})), TResultadoImp::Gravado);
    // Invoices 123, 124 and 125 remain, and the copied row with IE 'OUTRA' is gone.
    EXPECT_EQ(Conta(QStringLiteral("TBNF")), 3);
    EXPECT_EQ(Escalado(QStringLiteral("SELECT QTD FROM TBNF WHERE NUMNF = '000000123'"), 0), 2000);
    EXPECT_EQ(Valor(QStringLiteral("SELECT SERIE FROM TBNF WHERE NUMNF = '000000124'")), QStringLiteral("A"));
    EXPECT_EQ(Escalado(QStringLiteral("SELECT QTD FROM TBNF WHERE NUMNF = '000000124'"), 0), 3000);
    EXPECT_EQ(Valor(QStringLiteral("SELECT COUNT(*) FROM TBNF WHERE IE = 'OUTRA'")), QStringLiteral("0"));
    EXPECT_TRUE(IndiceAtivo(QStringLiteral("TBNF_CNPJ_IDX")));

    // Lines of other keys stay, also in the same month; a key of another
    // date of issue is another key.
    ASSERT_EQ(Importa(ComMoldura({L20, Troca(L40, 6, QStringLiteral("20160116"))})), TResultadoImp::Gravado);
    EXPECT_EQ(Conta(QStringLiteral("TBNF")), 4);
}

TEST_F(TGravacaoTeste, ExclusaoDosMesesDoArquivo)
{
    // Rows in three months of 2016 across the tables. The file below covers only 082016 and 092016
    // through field 2.
    for (const char* sql : {
             "INSERT INTO TBNF (MESANOAPU, NUMNF) VALUES ('082016', '1')",
             "INSERT INTO TBNF (MESANOAPU, NUMNF) VALUES ('072016', '2')",
             "INSERT INTO TB45 (MESANOAPU) VALUES ('092016')",
             "INSERT INTO TB47 (MESANOAPU) VALUES ('082016')",
             "INSERT INTO TBNFGLN (MESANOAPU) VALUES ('082016')",
             "INSERT INTO TBNFGLPGLN (MESANOAPU) VALUES ('092016')",
             "INSERT INTO TBGNRE (MESANOREF) VALUES ('082016')",
             "INSERT INTO TBGNRE (MESANOREF) VALUES ('072016')",
             "INSERT INTO TBEST (PRODUTO, DTESTOQUE) VALUES ('GSL', '2016-08-31')",
         })
        Executa(QString::fromLatin1(sql));
    Param.ExcluirMeses = true;
    ASSERT_EQ(Importa(ComMoldura({L20, Troca(L40, 2, QStringLiteral("082016")),
                                  Troca(Troca(L40, 2, QStringLiteral("092016")), 9, QStringLiteral("9"))})),
              TResultadoImp::Gravado);
    // Row 1 of 082016 was purged, row 2 of 072016 stays, and 000000009 and 000000123 are the
    // file's lines. LIST concatenates them in the inner query's order.
    EXPECT_EQ(Valor(QStringLiteral("SELECT LIST(NUMNF, ',') FROM (SELECT NUMNF FROM TBNF ORDER BY NUMNF)")),
              QStringLiteral("000000009,000000123,2"));
    for (const char* t : {"TB45", "TB47", "TBNFGLN", "TBNFGLPGLN"})
        EXPECT_EQ(Conta(QString::fromLatin1(t)), 0) << t;
    // TBGNRE is purged by MESANOREF, so only the July row remains.
    EXPECT_EQ(Valor(QStringLiteral("SELECT LIST(MESANOREF) FROM TBGNRE")), QStringLiteral("072016"));
    // The TBEST row dated within a purged month is still there after the purge.
    EXPECT_EQ(Conta(QStringLiteral("TBEST")), 1);

    // Without the option nothing of the month goes but the file's keys.
    Param.ExcluirMeses = false;
    // Back in the purged month, this row's key is absent from the file.
    Executa(QStringLiteral("INSERT INTO TBNF (MESANOAPU, NUMNF) VALUES ('082016', '1')"));
    ASSERT_EQ(Importa(ComMoldura({L20, Troca(L40, 2, QStringLiteral("082016"))})), TResultadoImp::Gravado);
    // The three earlier rows plus row 1, which survives; only 000000123 is replaced.
    EXPECT_EQ(Conta(QStringLiteral("TBNF")), 4);
}

TEST_F(TGravacaoTeste, RepetidosRecusamAGravacao)
{
    // Lines 2 and 3 carry the same party, lines 4 and 5 the same invoice key.
    ASSERT_EQ(Importa(ComMoldura({L20, L20, L40, Troca(L40, 18, QStringLiteral("5"))})), TResultadoImp::Inconsistente);
    EXPECT_EQ(Roteiro.Textos(),
              QStringList {QStringLiteral("ATENÇÃO: Importação não realizada.\r\r"
                                          "Favor corrigir as irregularidades encontradas e tente novamente.")});
    // Each report section is framed by rules of its own width, 111 dashes for type 20 and 96 for
    // type 40.
    const QString r111(111, u'-'), r96(96, u'-');
    EXPECT_EQ(LinhasRelatorio(),
              (QStringList {
                  QString(), QStringLiteral("Registro Tipo 20 Repetidos"), r111,
                  QStringLiteral("Reg Nro.Linha  CNPJ            Insc.Estadual   UF  Razão Social"), r111,
                  QStringLiteral("20  2          11444777000161  110042490000    SP  POSTO PAULISTA LTDA"),
                  QStringLiteral("20  3          11444777000161  110042490000    SP  POSTO PAULISTA LTDA"), QString(), r111,
                  QString(), QStringLiteral("Registro Tipo 40 Repetidos"), r96,
                  QStringLiteral("Reg  Nro.Linha  CNPJ            Nro.NF  Mod  Ser  Emissao     Insc.Estadual   UF  Produto"),
                  r96,
                  QStringLiteral("40   4          11444777000161  000000123 55 1    15/01/2016  110042490000    SP  62154"),
                  QStringLiteral("40   5          11444777000161  000000123 55 1    15/01/2016  110042490000    SP  62154"),
                  QString(), r96}));
    EXPECT_TRUE(Relatorio.contains("/ORIENTATION poLandScape"));
    EXPECT_FALSE(Relatorio.contains("/HEADERADD"));
    // A refused save writes nothing of any type.
    EXPECT_EQ(Conta(QStringLiteral("TBNF")) + Conta(QStringLiteral("TBFORCLI")), 0);

    // Parties abroad are never duplicates.
    const QString ex = Troca(Troca(L20, 9, QStringLiteral("EX")), 3, QStringLiteral("ISENTO"));
    EXPECT_EQ(Importa(ComMoldura({ex, ex})), TResultadoImp::Gravado);
}

TEST_F(TGravacaoTeste, ContrapartidaInterestadual)
{
    // An SP counterpart in no type-20 line and not stored.
    ASSERT_EQ(Importa(ComMoldura({L40})), TResultadoImp::Inconsistente);
    EXPECT_EQ(LinhasRelatorio(),
              QStringList {QStringLiteral("2          Reg.40 sem 20 - Cli/Fornec.: CNPJ 11444777000161 IE 110042490000 UF SP")});

    // Stored (the database compares without regard to letter case), or a
    // counterpart of the informant's own state: nothing to report.
    Executa(QStringLiteral("INSERT INTO TBFORCLI (CNPJ, IE, UF) VALUES ('11444777000161', ' 110042490000', 'sp')"));
    // An MG counterpart with an 11-digit document, in the informant's own state.
    const QString mg = Troca(Troca(Troca(L40, 3, QStringLiteral("52998224725")), 4, QStringLiteral("ISENTO")), 5,
                             QStringLiteral("MG"));
    EXPECT_EQ(Importa(ComMoldura({L40, mg})), TResultadoImp::Gravado);

    // A type-20 line whose values begin with the invoice's.
    Executa(QStringLiteral("DELETE FROM TBFORCLI"));
    // The type-20 inscription ISENTO begins with the invoice's ISENT.
    EXPECT_EQ(Importa(ComMoldura({Troca(L20, 3, QStringLiteral("ISENTO")), Troca(L40, 4, QStringLiteral("ISENT"))})),
              TResultadoImp::Gravado);
}

TEST_F(TGravacaoTeste, GravacaoCanceladaParaOsTiposSeguintes)
{
    // Cancels on the second redraw of the type-20 window, before type 40 is reached.
    TCancelaJanela cancela(QStringLiteral("Importando Registro Tipo 20"));
    EXPECT_EQ(Importa(ComMoldura({L20, L40})), TResultadoImp::Cancelado);
    EXPECT_TRUE(cancela.Cancelou);
    EXPECT_FALSE(cancela.Textos().contains(Sucesso));
    // The parties written before the cancel are rolled back, and type 40 never runs.
    EXPECT_EQ(Conta(QStringLiteral("TBFORCLI")), 0);
    EXPECT_EQ(Conta(QStringLiteral("TBNF")), 0);
}

TEST_F(TGravacaoTeste, CargaDeChavesCanceladaNaoDuplica)
{
    ASSERT_EQ(Importa(ComMoldura({L20, L40})), TResultadoImp::Gravado);
    // A second import of the same lines, cancelled while type 40 is saved, after its stored keys
    // were loaded.
    TCancelaJanela cancela(QStringLiteral("Importando Registro Tipo 40"));
    EXPECT_EQ(Importa(ComMoldura({L20, L40})), TResultadoImp::Cancelado);
    EXPECT_TRUE(cancela.Cancelou);
    EXPECT_FALSE(cancela.Textos().contains(Sucesso));
    // The stored row is neither lost nor duplicated.
    EXPECT_EQ(Conta(QStringLiteral("TBNF")), 1);
    EXPECT_TRUE(IndiceAtivo(QStringLiteral("TBNF_CNPJ_IDX")));
}

// A save stopped halfway leaves its record type as it was: the rows written
// before the cancel go back with it; the types saved before it stay.
TEST_F(TGravacaoTeste, InclusaoCanceladaDeixaOTipoComoEstava)
{
    ASSERT_EQ(Importa(ComMoldura({L20, L40})), TResultadoImp::Gravado);
    // The first line has the stored key with a new quantity; five new invoices, 200 to 204, follow
    // it.
    QStringList linhas {L20, Troca(L40, 18, QStringLiteral("2000"))};
    for (int i = 0; i < 5; ++i)
        linhas << Troca(L40, 9, QString::number(200 + i));
    // This caption ends in " ...", and the window is cancelled on its third redraw.
    TCancelaJanela cancela(QStringLiteral("Importando Registro Tipo 40 ..."), 2);
    EXPECT_EQ(Importa(ComMoldura(linhas)), TResultadoImp::Cancelado);
    EXPECT_FALSE(cancela.Textos().contains(Sucesso));
    // The stored row keeps its old quantity, and none of the new invoices remain.
    EXPECT_EQ(Valor(QStringLiteral("SELECT LIST(NUMNF || ':' || QTD) FROM TBNF")), QStringLiteral("000000123:1000.000"));
    // Type 20, saved before the cancel, stays.
    EXPECT_EQ(Conta(QStringLiteral("TBFORCLI")), 1);
    EXPECT_TRUE(IndiceAtivo(QStringLiteral("TBNF_CNPJ_IDX")));
}

TEST_F(TGravacaoTeste, AtualizacaoCanceladaDeixaOTipoComoEstava)
{
    QStringList linhas;
    // Five type-60 lines dated on days 27 to 31, then one type-80 line.
    for (int dia = 27; dia <= 31; ++dia)
        linhas << Troca(L60, 3, QStringLiteral("201601%1").arg(dia));
    linhas << L80;
    TCancelaJanela cancela(QStringLiteral("Importando Registro Tipo 60"), 2);
    EXPECT_EQ(Importa(ComMoldura(linhas)), TResultadoImp::Cancelado);
    EXPECT_TRUE(cancela.Cancelou);
    EXPECT_FALSE(cancela.Textos().contains(Sucesso));
    // Type 60's rows are rolled back, and type 80, which comes after it, is never saved.
    EXPECT_EQ(Conta(QStringLiteral("TBEST")), 0);
    EXPECT_EQ(Conta(QStringLiteral("TBGNRE")), 0);
}

TEST_F(TGravacaoTeste, CargaDeChavesDasNotasGasCanceladaNaoDuplica)
{
    // The first import stores the type-41 line in TBNFGLN.
    ASSERT_EQ(Importa(ComMoldura({L41})), TResultadoImp::Gravado);
    TCancelaJanela cancela(QStringLiteral("Importando Registro Tipo 41"));
    EXPECT_EQ(Importa(ComMoldura({L41})), TResultadoImp::Cancelado);
    EXPECT_TRUE(cancela.Cancelou);
    EXPECT_EQ(Conta(QStringLiteral("TBNFGLN")), 1);
}

TEST_F(TGravacaoTeste, ErroDoBancoNaAtualizacao)
{
    // L80's value of 1500.00 passes this check; the second type-80 line, with field 9 set to 2 and
    // value 3000 in field 10, fails it.
    Executa(QStringLiteral("ALTER TABLE TBGNRE ADD CONSTRAINT TBGNRE_VALOR_TESTE CHECK (VALOR < 2000)"));
    EXPECT_EQ(Importa(ComMoldura({L60, L80, Troca(Troca(L80, 9, QStringLiteral("2")), 10, QStringLiteral("3000"))})),
              TResultadoImp::ErroGravacao);
    ASSERT_EQ(Roteiro.Textos().size(), 1);
    EXPECT_TRUE(Roteiro.Ultimo().startsWith(
        QStringLiteral("O banco de dados recusou a operação.\r\rErro DSQL: \rINSERT INTO TBGNRE ( CNPJ, IE,")));
    EXPECT_TRUE(Roteiro.Ultimo().contains(QStringLiteral("TBGNRE_VALOR_TESTE")));
    // the open batch is rolled back; the types written before stay
    EXPECT_EQ(Conta(QStringLiteral("TBGNRE")), 0);
    // Type 60, saved before type 80, stays.
    EXPECT_EQ(Conta(QStringLiteral("TBEST")), 1);
}

TEST_F(TGravacaoTeste, ErroDoBancoParaAGravacao)
{
    // The second invoice, 124 with quantity 6000, breaks this check.
    Executa(QStringLiteral("ALTER TABLE TBNF ADD CONSTRAINT TBNF_QTD_TESTE CHECK (QTD < 5000)"));
    const QStringList linhas = ComMoldura({L20, L40, Troca(Troca(L40, 9, QStringLiteral("124")), 18, QStringLiteral("6000"))});
    EXPECT_EQ(Importa(linhas), TResultadoImp::ErroGravacao);
    ASSERT_EQ(Roteiro.Textos().size(), 1);
    EXPECT_TRUE(Roteiro.Ultimo().startsWith(
        QStringLiteral("O banco de dados recusou a operação.\r\rErro DSQL: \rINSERT INTO TBNF ( MESANOAPU, CNPJ,")));
    EXPECT_TRUE(Roteiro.Ultimo().contains(QStringLiteral("TBNF_QTD_TESTE")));
    // the record type is rolled back; what was written before stays
    EXPECT_EQ(Conta(QStringLiteral("TBNF")), 0);
    EXPECT_EQ(Conta(QStringLiteral("TBFORCLI")), 1);
    EXPECT_TRUE(IndiceAtivo(QStringLiteral("TBNF_CNPJ_IDX")));
}

// Whatever stops a re-import after it deleted the stored lines of the file's
// keys (here a value no column holds, met at the last row) leaves the month
// as it was stored, and the error box is the import's own.
TEST_F(TGravacaoTeste, ReimportacaoInterrompidaDeixaOMesComoEstava)
{
    // Four invoices, 300 to 303, are stored first as the month to be kept.
    QStringList mes {L20};
    for (int i = 0; i < 4; ++i)
        mes << Troca(L40, 9, QString::number(300 + i));
    ASSERT_EQ(Importa(ComMoldura(mes)), TResultadoImp::Gravado);
    const QString antes = Valor(QStringLiteral("SELECT LIST(NUMNF || ':' || QTD, ' ') FROM (SELECT * FROM TBNF ORDER BY NUMNF)"));
    ASSERT_EQ(antes, QStringLiteral("000000300:1000.000 000000301:1000.000 000000302:1000.000 000000303:1000.000"));

    // Each type-40 line's quantity becomes 2500, so a partly applied re-import would show.
    for (QString& l : mes)
        if (l.startsWith(QStringLiteral("40,")))
            l = Troca(l, 18, QStringLiteral("2500"));
    GravaArquivo(ComMoldura(mes));
    Roteiro.Registros.clear();
    {
        TImportacaoCTB imp(Param);
        imp.CriaRegistros();
        // The critique alone passes, so the failure can only come during the save.
        ASSERT_EQ(imp.CriticaArquivo(), TResultadoImp::Limpo);
        // one more line, like the first but for its number and a quantity
        // beyond any column
        TTabelaImp& vt = imp.Registro(QStringLiteral("40"))->FVT;
        vt.Append();
        for (int c = 0; c < vt.FieldCount(); ++c) {
            switch (vt.Field(c).Tipo) {
            case TTabelaImp::TTipo::Texto: vt.SetTexto(c, vt.AsString(0, c)); break;
            case TTabelaImp::TTipo::Inteiro: vt.SetInteiro(c, vt.Inteiro(0, c)); break;
            case TTabelaImp::TTipo::Numero: vt.SetNumero(c, vt.Numero(0, c)); break;
            case TTabelaImp::TTipo::Data: vt.SetData(c, vt.Data(0, c)); break;
            }
        }
        vt.SetTexto(vt.FieldIndex(QStringLiteral("NUMNF")), QStringLiteral("000000999"));
        // 1e30 is the value that reaches the database at the last row.
        vt.SetNumero(vt.FieldIndex(QStringLiteral("QTD")), 1e30);
        vt.Post();
        // The save is called directly, after the critique ran above.
        EXPECT_EQ(imp.GravaImportacao(), TResultadoImp::ErroGravacao);
        imp.LiberaRegistros();
    }
    ASSERT_EQ(Roteiro.Textos().size(), 1);
    EXPECT_TRUE(Roteiro.Ultimo().startsWith(QStringLiteral("Erro na gravação do Registro Tipo 40:\r\r")))
        << qPrintable(Roteiro.Ultimo());
    EXPECT_TRUE(Roteiro.Ultimo().endsWith(QStringLiteral("As linhas deste tipo de registro ficaram como estavam no banco de dados.")));
    // All four stored lines still hold 1000.000, so the delete of the file's keys was undone.
    EXPECT_EQ(Valor(QStringLiteral("SELECT LIST(NUMNF || ':' || QTD, ' ') FROM (SELECT * FROM TBNF ORDER BY NUMNF)")), antes);
    EXPECT_TRUE(IndiceAtivo(QStringLiteral("TBNF_CNPJ_IDX")));
}

// A file saved as UTF-8 would store every accented name garbled: it is refused
// before the critique and nothing is written. The same lines in the file's
// own 8-bit text import with the name whole.
TEST_F(TGravacaoTeste, ArquivoUTF8RecusadoSemGravarNada)
{
    // The accented name that would be garbled if the UTF-8 file were imported.
    const QString nome = QString::fromUtf8("POSTO SÃO JOSÉ LTDA");
    Executa(QStringLiteral("INSERT INTO TBFORCLI (CNPJ, IE, UF, RAZSOCIAL) VALUES ('11444777000161', '110042490000', "
                           "'SP', 'NOME ANTIGO')"));
    const QStringList linhas = ComMoldura({Troca(L20, 5, nome), L40});
    Param.Arquivo = Arvore.Raiz() + QStringLiteral("utf8.txt");
    {
        QFile f(Param.Arquivo);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // Written as UTF-8 directly, not through GravaArquivo's StrToAnsi.
        f.write((linhas.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")).toUtf8());
    }
    EXPECT_EQ(TImpTeste::Executa(), TResultadoImp::ArquivoUTF8);
    EXPECT_EQ(Roteiro.Textos(),
              QStringList {QString::fromUtf8(
                  "O arquivo está gravado com a codificação UTF-8.\r\rO arquivo de importação deve ser texto de 8 bits "
                  "(Windows-1252, também chamado ANSI ou ISO-8859-1): grave-o nessa codificação e importe de novo."
                  "\r\rNada foi importado.")});
    // No report preview was shown, because the file is refused before the critique.
    EXPECT_EQ(Previews, 0);
    EXPECT_EQ(Valor(QStringLiteral("SELECT RAZSOCIAL FROM TBFORCLI")), QStringLiteral("NOME ANTIGO"));
    EXPECT_EQ(Conta(QStringLiteral("TBNF")), 0);

    Roteiro.Limpa();
    // The same lines, this time written in Windows-1252 through StrToAnsi.
    GravaArquivo(linhas);
    ASSERT_EQ(TImpTeste::Executa(), TResultadoImp::Gravado) << Roteiro.Textos().join(" | ").toStdString();
    EXPECT_EQ(Valor(QStringLiteral("SELECT RAZSOCIAL FROM TBFORCLI")), nome);
    EXPECT_EQ(Conta(QStringLiteral("TBNF")), 1);
}
