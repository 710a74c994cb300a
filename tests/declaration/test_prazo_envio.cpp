// The delivery deadline of a transmission, with the server's date from the
// local HTTPS test server: the month after the period, the category's day
// list of TBPRAZOS and the category chosen from the informant and its annex I.

#include "DeclaracaoTeste.h"
#include "QNClaCon.h"
#include "QNClaPath.h"
#include "QNPrazoEnvio.h"
#include "QNSysUtils.h"
#include "QNVar.h"
#include "TClaApiFDB.h"
#include "TClaCriTab.h"
#include "TRedeTeste.h"

#include <gtest/gtest.h>

namespace {
const QString Servlet = QStringLiteral("/quarn/servlet/");
}

class PrazoEnvio : public DeclaracaoTeste {
public:
    // The database file is created once for the whole suite. While it is created, r collects the
    // messages shown, so a failed assertion can print the last one.
    static void SetUpTestSuite()
    {
        DeclaracaoTeste::SetUpTestSuite();
        TInteracaoRoteiro r;
        ASSERT_TRUE(CriaBancoGST(FArvore->Raiz() + "QUARNGST.FDB")) << r.Ultimo().toStdString();
    }

    void SetUp() override
    {
        DeclaracaoTeste::SetUp();
        ApontaConfiguracao(Rede.Servidor);
        VarGlobal.FileNameXML = TClaPath::GetTemp() + "temp.xml";
        VarGlobal.Informante.Categoria = "DIS";
        ASSERT_TRUE(ClaCon->FGST->ConectaBanco(FArvore->Raiz() + "QUARNGST.FDB"));
        Executa(ClaCon->FGST, "DELETE FROM TBPRAZOS");
        for (const char* t : {"TBA1Q1", "TBA1MQ1", "TBA1Q2", "TBA1MQ2"})
            Executa(ClaCon->FPri, QString("DELETE FROM ") + t);
    }

    // Inserts one TBPRAZOS row for the month with one day column set. For example, Prazo("122023",
    // "CTB2DIA", "10") stores MESANO 122023 with CTB2DIA '10', and every other column is left out
    // of the insert.
    void Prazo(const QString& mes, const QString& coluna, const QString& dias)
    {
        Executa(ClaCon->FGST, "INSERT INTO TBPRAZOS (MESANO, " + coluna + ") VALUES (:M, :D)", {{"M", mes}, {"D", dias}});
    }
    // Makes ConsultaData answer OK with the given dd/mm/yyyy date at 09:00:00. That is the date
    // the check compares against the deadline days and copies into DTServidor.
    void DataServidor(const QByteArray& data)
    {
        Rede.Servidor.Define(Servlet + "ConsultaData",
                             TCenario::Xml(Retorno("<status>OK</status><data_hora>" + data + " 09:00:00</data_hora>")));
    }
    void AnexoI(const char* tabela, const char* mes, const char* tipo = nullptr)
    {
        TListaParams v = {{"CNPJH", "11222333000181"}, {"IEH", "110042490114"}, {"UFH", "SP"}, {"MESANO", mes}, {"ID", "0001"}};
        if (tipo)
            v.append({QStringLiteral("TIPOICMS"), TValor(tipo)});
        Insere(tabela, v);
    }

    TRedeTeste Rede;
};

TEST_F(PrazoEnvio, MesPosteriorEDiasListados)
{
    const QString foraDoPrazo = QString::fromUtf8("Data de entrega fora do prazo.\r\rData do Servidor: %1\r\r"
                                                  "O período para entrega dos arquivos é nos dias %2 de %3\r\r"
                                                  "Arquivos não transmitidos.");
    // Each case gives the period, the CTB2DIA days stored (nullptr for no row), the server date,
    // and the expected result and message. Trace: period 122023, days "09 10 11", server date
    // 10/01/2024. January 2024 is the month after December 2023, and 10 is in the list, so the
    // transmission is accepted with no message.
    const struct {
        const char* Caso;
        const char* Mes;
        const char* Dias;  // CTB2 (a distributor without annex I)
        const char* Servidor;
        bool Aceito;
        QString Texto;
    } casos[] = {
        {"dia listado", "122023", "09 10 11", "10/01/2024", true, {}},
        {"dezembro: mês seguinte em outro ano", "122023", "10", "10/02/2024", false,
         QString::fromUtf8("Mês/Ano de referência 12/2023 inválido para transmissão.\r\rData do servidor 10/02/2024")},
        {"no próprio mês", "032023", "10", "10/03/2023", false,
         QString::fromUtf8("Mês/Ano de referência 03/2023 inválido para transmissão.\r\rData do servidor 10/03/2023")},
        {"dia no meio da lista", "052023", "05 06 07", "06/06/2023", true, {}},
        {"dias de um dígito nunca valem", "052023", "5 6 7", "06/06/2023", false,
         foraDoPrazo.arg("06/06/2023", "5 6 7", "05/2023")},
        {"dia fora da lista", "052023", "05 06 07", "08/06/2023", false,
         foraDoPrazo.arg("08/06/2023", "05 06 07", "05/2023")},
        // abril tem 30 dias: o dia 31 não casa com nenhuma data, o resto da lista vale
        {"dia 31 de um mês de 30 dias", "032024", "31 30", "30/04/2024", true, {}},
        {"só o dia 31", "032024", "31", "30/04/2024", false, foraDoPrazo.arg("30/04/2024", "31", "03/2024")},
        {"mês sem prazos", "062023", nullptr, "10/07/2023", false, foraDoPrazo.arg("10/07/2023", "", "06/2023")},
    };
    for (const auto& c : casos) {
        // Clearing TBPRAZOS on every pass keeps the days of one case from being read in the next.
        Executa(ClaCon->FGST, "DELETE FROM TBPRAZOS");
        if (c.Dias)
            Prazo(c.Mes, "CTB2DIA", c.Dias);
        // other categories' days never count
        Prazo("999999", "CTB1DIA", "01");
        DataServidor(c.Servidor);
        Roteiro.Limpa();
        // a generation date of another day does not matter: the server's day is taken
        VarGlobal.DTGeracao = EncodeDate(2020, 1, 1);
        EXPECT_EQ(VerificarPrazoEnvio(c.Mes), c.Aceito) << c.Caso;
        EXPECT_EQ(Roteiro.Textos(), c.Texto.isEmpty() ? QStringList() : QStringList {c.Texto}) << c.Caso;
        // Whatever date was set before, after the check DTGeracao holds the same value as
        // DTServidor.
        EXPECT_EQ(VarGlobal.DTGeracao, VarGlobal.DTServidor) << c.Caso;
    }
}

TEST_F(PrazoEnvio, ServidorSemDataRecusa)
{
    // With ConsultaData failing with 503, the check refuses even though a deadline row exists. It
    // shows exactly one message naming the servlet, and DTServidor is left at 0.
    Rede.Servidor.Define(Servlet + "ConsultaData", TCenario::Erro(503));
    Prazo("122023", "CTB2DIA", "10");
    EXPECT_FALSE(VerificarPrazoEnvio("122023"));
    ASSERT_EQ(Roteiro.Textos().size(), 1);
    EXPECT_TRUE(Roteiro.Ultimo().startsWith("Erro Servlet ConsultaData")) << Roteiro.Ultimo().toStdString();
    EXPECT_EQ(VarGlobal.DTServidor, 0);
}

TEST_F(PrazoEnvio, CategoriaDoPrazo)
{
    const struct {
        const char* Caso;
        const char* Categoria;
        std::function<void(PrazoEnvio&)> Anexos;
        const char* Codigo;
    } casos[] = {
        {"distribuidor sem anexo I", "DIS", {}, "CTB2"},
        {"outra categoria sem anexo I", "FOR", {}, "CTB1"},
        {"importador", "IMP", [](PrazoEnvio& t) { t.AnexoI("TBA1Q1", "122023"); }, "IMP"},
        {"TRR", "TRR", {}, "TRR"},
        {"anexo I com ICMS tipo 0", "DIS",
         [](PrazoEnvio& t) {
             t.AnexoI("TBA1Q1", "122023");
             t.AnexoI("TBA1Q2", "122023", "0");
         },
         "CTB1"},
        {"anexo I-M sem ICMS tipo 0", "FOR",
         [](PrazoEnvio& t) {
             t.AnexoI("TBA1MQ1", "122023");
             t.AnexoI("TBA1MQ2", "122023", "1");
         },
         "CTB2"},
        {"anexo I-M com ICMS tipo 0", "FOR",
         [](PrazoEnvio& t) {
             t.AnexoI("TBA1MQ1", "122023");
             t.AnexoI("TBA1MQ2", "122023", "0");
         },
         "CTB1"},
        {"anexo I de outro mês", "DIS",
         [](PrazoEnvio& t) {
             t.AnexoI("TBA1Q1", "112023");
             t.AnexoI("TBA1Q2", "112023", "0");
         },
         "CTB2"},
    };
    for (const auto& c : casos) {
        // Annex rows from one case would change the code chosen in the next, so the tables are
        // emptied before each case.
        for (const char* t : {"TBA1Q1", "TBA1MQ1", "TBA1Q2", "TBA1MQ2"})
            Executa(ClaCon->FPri, QString("DELETE FROM ") + t);
        VarGlobal.Informante.Categoria = c.Categoria;
        if (c.Anexos)
            c.Anexos(*this);
        EXPECT_EQ(GetCodigoPrazo("122023"), c.Codigo) << c.Caso;
    }

    // each category reads its own column
    Prazo("122023", "TRRDIA", "01 02");
    // With every column of 122023 filled, each code reads the column named code plus DIA. An
    // unknown code such as X, or a month with no row, gives an empty text.
    Executa(ClaCon->FGST, "UPDATE TBPRAZOS SET CTB1DIA = '03', CTB2DIA = '04', IMPDIA = '05', REF1DIA = '06', "
                          "REF2DIA = '07' WHERE MESANO = '122023'");
    const char* const codigos[][2] = {{"TRR", "01 02"}, {"CTB1", "03"}, {"CTB2", "04"}, {"IMP", "05"},
                                      {"REF1", "06"},   {"REF2", "07"},  {"X", ""}};
    for (const auto& c : codigos)
        EXPECT_EQ(GetDiasPrazo("122023", c[0]), c[1]) << c[0];
    EXPECT_EQ(GetDiasPrazo("112023", "TRR"), "");
}
