// The annex view dispatcher: which view each code and period choose, and
// that codes outside the table open nothing.

#include "AnexoTeste.h"
#include "QNClaPath.h"
#include "QNClaViewAnexo.h"

#include <QFile>

namespace {

// Despacho adds nothing to TAnexoTeste; each test below starts from that fixture's state.
class Despacho : public TAnexoTeste {};

} // namespace

TEST_F(Despacho, CadaCodigoEscolheSuaView)
{
    // The period is set once before the table because codes 3, 8 and 10M choose their view by
    // period. With 012020, code 3 goes to Ver2, 8 to Ver2 and 10M to its first view.
    VarGlobal.Header.MesAno = QStringLiteral("012020");
    // Each case pairs a code with the view class name NomeView must return, and an empty name
    // means no view. 4M and 5M share the views of 4MA and 5MA.
    const struct {
        const char *Codigo, *View;
    } casos[] = {
        {"0", "TClaViewA0"},     {"1", "TClaViewA1"},         {"2", "TClaViewA2"},       {"3", "TClaViewA3Ver2"},
        {"4", "TClaViewA4"},     {"5", "TClaViewA5"},         {"6", "TClaViewA6"},       {"7", "TClaViewA7"},
        {"8", "TClaViewA8Ver2"}, {"9", "TClaViewA9"},         {"10", "TClaViewA10"},     {"11", "TClaViewA11"},
        {"12", "TClaViewA12"},   {"9A", "TClaViewA9A"},       {"10A", "TClaViewA10A"},   {"11A", "TClaViewA11A"},
        {"1M", "TClaViewA1M"},   {"2M", "TClaViewA2M"},       {"3M", "TClaViewA3M"},     {"4M", "TClaViewA4MA"},
        {"4MA", "TClaViewA4MA"}, {"4MB", "TClaViewA4MB"},     {"5M", "TClaViewA5MA"},    {"5MA", "TClaViewA5MA"},
        {"5MB", "TClaViewA5MB"}, {"6M", "TClaViewA6M"},       {"7M", "TClaViewA7M"},     {"8M", "TClaViewA8M"},
        {"9M", "TClaViewA9M"},   {"10M", "TClaViewA10M"},     {"11M", "TClaViewA11M"},   {"11MAJ", "TClaViewA11MAJ"},
        // no trimming, letter case counts, nothing outside the table
        {"11maj", ""},           {" 1", ""},                  {"1 ", ""},                {"13", ""},
        {"", ""},                {"9a", ""},
    };
    // The code is streamed into the failure message so a failing case names itself.
    for (const auto& c : casos) {
        EXPECT_EQ(TClaViewAnexo::NomeView(QString::fromLatin1(c.Codigo)), QString::fromLatin1(c.View)) << c.Codigo;
    }
}

TEST_F(Despacho, TresCodigosEscolhemPeloPeriodo)
{
    // The cases sit on both sides of each switch: 3 and 8 move to their second view at 082016, and
    // 10M at 032025. MesAno is MMYYYY, so the choice must compare year before month. Text order
    // would put 122015 after 082016, yet it still gets Ver1. Likewise 012026 gets V2 though "01"
    // sorts before "03".
    const struct {
        const char *Codigo, *MesAno, *View;
    } casos[] = {
        {"3", "072016", "TClaViewA3Ver1"},  {"3", "082016", "TClaViewA3Ver2"},  {"3", "012020", "TClaViewA3Ver2"},
        {"3", "122015", "TClaViewA3Ver1"},  {"8", "072016", "TClaViewA8Ver1"},  {"8", "082016", "TClaViewA8Ver2"},
        {"8", "012017", "TClaViewA8Ver2"},  {"10M", "022025", "TClaViewA10M"},  {"10M", "032025", "TClaViewA10MV2"},
        {"10M", "122024", "TClaViewA10M"},  {"10M", "012026", "TClaViewA10MV2"},
    };
    for (const auto& c : casos) {
        // The view follows the header period held in VarGlobal, not an argument, so each case must
        // set it before calling NomeView.
        VarGlobal.Header.MesAno = QString::fromLatin1(c.MesAno);
        EXPECT_EQ(TClaViewAnexo::NomeView(QString::fromLatin1(c.Codigo)), QString::fromLatin1(c.View))
            << c.Codigo << " " << c.MesAno;
    }
}

TEST_F(Despacho, SoAsViewsConstruidasAbremEOResultadoESempreFalso)
{
    // An annex 0 header is stored and loaded as the current one, so code "0" has a row to show.
    InsereHeader({"082016", "0001", "0", "", "SP"});
    CarregaHeader("082016", "0001");
    // codes outside the table, and a view that shows nothing (XI-M-AJ without its row)
    for (const char* c : {"11maj", " 0", "13", "", "11MAJ"})
        EXPECT_FALSE(TClaViewAnexo::Execute(QString::fromLatin1(c))) << c;
    // None of the five calls may leave a report or a message.
    EXPECT_TRUE(Captura.Relatorios.isEmpty());
    EXPECT_TRUE(Roteiro.Registros.isEmpty());

    // Execute still returns false after the view opens: exactly one report is captured, and
    // nothing is reported to the user.
    EXPECT_FALSE(TClaViewAnexo::Execute(QStringLiteral("0")));
    ASSERT_EQ(Captura.Relatorios.size(), 1);
    EXPECT_TRUE(Roteiro.Registros.isEmpty());
}

TEST_F(Despacho, ViewQueFalhaMostraOErroETermina)
{
    // a header period that is no period: the dispatch of code 3 cannot choose
    VarGlobal.Header.MesAno = QStringLiteral("AB2016");
    // The ID is set so the error text can name it, as the expected prefix shows.
    VarGlobal.Header.ID = QStringLiteral("0007");
    EXPECT_FALSE(TClaViewAnexo::Execute(QStringLiteral("3")));
    ASSERT_EQ(Roteiro.Registros.size(), 1);
    EXPECT_EQ(Roteiro.Registros[0].Tipo, TTipoMensagem::Erro);
    EXPECT_TRUE(Roteiro.Ultimo().startsWith(QStringLiteral("Não foi possível mostrar o Anexo 3 ID 0007:")))
        << Roteiro.Ultimo().toStdString();

    // an annex I row with a broken period fails in quadro 1: no report, the
    // command file gone
    Roteiro.Limpa();
    // The TBA1Q1 row holds only PRODUTO and sits under the broken period 0A2016, with a matching
    // header loaded as current.
    Insere(QStringLiteral("TBA1Q1"), QStringLiteral("0A2016"), QStringLiteral("0002"),
           {{QStringLiteral("PRODUTO"), QStringLiteral("GSL")}});
    InsereHeader({"0A2016", "0002", "1", "GSL", ""});
    CarregaHeader("0A2016", "0002");
    // The failure leaves one message, no captured report and no QNRelBas.txt in the temp folder.
    EXPECT_FALSE(TClaViewAnexo::Execute(QStringLiteral("1")));
    EXPECT_EQ(Roteiro.Registros.size(), 1);
    EXPECT_TRUE(Captura.Relatorios.isEmpty());
    EXPECT_FALSE(QFile::exists(TClaPath::GetTemp() + QStringLiteral("QNRelBas.txt")));
}
