// Spreadsheet export: the sheet read back from the work file (cells, kinds,
// number formats, the informant block), the file name by version, the row
// limits, the work file in use, a cancel and a file that cannot be written;
// opening goes to the LibreOffice found on PATH.

#include "FlexCel.DSXls.h"
#include "FlexCel.Util.h"
#include "QNClaPath.h"
#include "QNVar.h"
#include "QuarnTeste.h"
#include "TDataSetMem.h"
#include "TInteracaoRoteiro.h"
#include "TPathFalso.h"
#include "TPlanilhaLida.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

namespace {

class TPlanilhaTeste : public ::testing::Test {
protected:
    void SetUp() override
    {
        ZeraVarGlobal();
        TRecInformante& inf = VarGlobal.Informante;
        inf.UF = QStringLiteral("SP");
        inf.CNPJ = QStringLiteral("11222333000181");
        inf.IE = QStringLiteral("110042490114");
        inf.RazSocial = QStringLiteral("POSTO SÃO JOÃO LTDA");
        FAnterior = DefinePerguntaVersaoExcel([this](QString& versao) {
            ++Perguntas;
            if (Versao.isNull())
                return false;
            versao = Versao;
            return true;
        });
    }
    void TearDown() override
    {
        DefinePerguntaVersaoExcel(FAnterior);
        ZeraVarGlobal();
    }

    static QString Xlsx() { return TClaPath::GetTemp() + QStringLiteral("aetmp.xlsx"); }
    static QString Xls() { return TClaPath::GetTemp() + QStringLiteral("aetmp.xls"); }

    // A table of one integer field with n records.
    static std::unique_ptr<TVirtualTable> Numeros(int n)
    {
        auto vt = std::make_unique<TVirtualTable>();
        vt->AddField(QStringLiteral("N"), TTipoCampo::Inteiro);
        vt->Open();
        for (int i = 1; i <= n; ++i)
            vt->AppendRecord({i});
        return vt;
    }

    TArvoreTeste Arvore;
    TInteracaoRoteiro Roteiro;
    TPathFalso Path;
    QString Versao;  // answer to the version question; null: cancelled
    int Perguntas = 0;

private:
    TPerguntaVersaoExcel FAnterior;
};

} // namespace

TEST_F(TPlanilhaTeste, CadaTipoDeCampoComSeuFormatoSobOTituloEOInformante)
{
    Path.Instala(QStringLiteral("libreoffice"));
    TVirtualTable vt;
    vt.AddField(QStringLiteral("NOME"), TTipoCampo::Texto, 20);
    vt.AddField(QStringLiteral("QTDINT"), TTipoCampo::Inteiro);
    vt.AddField(QStringLiteral("VALOR"), TTipoCampo::Numero, 0, 2);
    vt.AddField(QStringLiteral("QTD"), TTipoCampo::Numero, 0, 3);
    vt.AddField(QStringLiteral("OCULTO"), TTipoCampo::Texto, 5);
    vt.AddField(QStringLiteral("DTEMISSAO"), TTipoCampo::Data);
    vt.AddField(QStringLiteral("OBS"), TTipoCampo::Blob);
    vt.Open();
    vt.FieldByName(QStringLiteral("NOME")).DisplayLabel = QStringLiteral("Nome");
    vt.FieldByName(QStringLiteral("QTD")).DisplayFormat = QStringLiteral("##,##0.000");
    vt.FieldByName(QStringLiteral("OCULTO")).Visible = false;
    vt.AppendRecord({"ABC \t\r\n  ", 1234567, 1234.5, 2.125, "X", QDate(2025, 3, 15), "um texto"});
    vt.AppendRecord({"", -5, 0.1, 0.0, "Y", QDate(1, 1, 1), ""});
    vt.AppendRecord({"Ação", 0, -3.75, 1.0, "Z", QDate(1900, 1, 15), ""});
    vt.First();
    vt.Next();

    TClaDSXls::DataSetToXls(QStringLiteral("Operações"), &vt, true);

    EXPECT_TRUE(Roteiro.Registros.isEmpty()) << Roteiro.Textos().join('\n').toStdString();
    EXPECT_EQ(Perguntas, 0);
    EXPECT_EQ(Path.Argumentos(QStringLiteral("libreoffice")), QStringList(Xlsx()));
    EXPECT_EQ(vt.RecNo(), 1);
    EXPECT_TRUE(Roteiro.Progresso.contains(QStringLiteral("caption:Exportar para Excel")));

    const TPlanilhaLida p(Xlsx());
    ASSERT_TRUE(p.Erro.isEmpty()) << p.Erro.toStdString();
    EXPECT_EQ(p.Linhas(), QList<int>({1, 3, 4, 6, 7, 8, 9}));
    EXPECT_EQ(p.Valor("A1"), "Operações");
    EXPECT_TRUE(p.Celula("A1").Negrito);
    // the CPF is empty: its caption is left out and the next one moves up
    EXPECT_EQ(p.Linha(3), QStringList({"UF", "", "CNPJ", "", "Inscrição Estadual", "", "Nome Empresarial"}));
    EXPECT_EQ(p.Linha(4), QStringList({"SP", "", "11222333000181", "", "110042490114", "", "POSTO SÃO JOÃO LTDA"}));
    EXPECT_TRUE(p.Celula("C4").Texto);
    // the hidden field takes no column
    EXPECT_EQ(p.Linha(6), QStringList({"Nome", "QTDINT", "VALOR", "QTD", "DTEMISSAO", "OBS"}));

    struct {
        const char* Ref;
        bool Texto;
        const char* Valor;
        const char* Formato;
    } const celulas[] = {
        {"A7", true, "ABC", "General"},          {"B7", false, "1234567", "###,###,##0"},
        {"C7", false, "1234.5", "###,##0.00"},   {"D7", false, "2.125", "##,##0.000"},
        {"E7", false, "45731", "dd/mm/yyyy"},    {"B8", false, "-5", "###,###,##0"},
        {"C8", false, "0.1", "###,##0.00"},      {"D8", false, "0", "##,##0.000"},
        {"A9", true, "Ação", "General"},         {"E9", false, "15", "dd/mm/yyyy"},
    };
    for (const auto& c : celulas) {
        SCOPED_TRACE(c.Ref);
        ASSERT_TRUE(p.Tem(c.Ref));
        const TCelulaLida lida = p.Celula(c.Ref);
        EXPECT_EQ(lida.Texto, c.Texto);
        EXPECT_EQ(lida.Valor, QString::fromUtf8(c.Valor));
        EXPECT_EQ(lida.Formato, QString::fromUtf8(c.Formato));
    }
    // an empty text, a date before 1900 and the blob leave their cells empty
    for (const char* vazia : {"A8", "E8", "F7", "F8", "F9", "G6"})
        EXPECT_FALSE(p.Tem(vazia)) << vazia;
}

// Number cells hold the value as the program shows it: rounded to the
// decimals of the column's format, half away from zero as FormatFloat does,
// and written as the shortest text of that number.
TEST_F(TPlanilhaTeste, NumerosComoOProgramaMostra)
{
    Path.Instala(QStringLiteral("libreoffice"));
    TVirtualTable vt;
    vt.AddField(QStringLiteral("VALOR"), TTipoCampo::Numero);
    vt.AddField(QStringLiteral("QTD"), TTipoCampo::Numero);
    vt.Open();
    vt.FieldByName(QStringLiteral("VALOR")).DisplayFormat = QStringLiteral("##,##0.00");
    vt.FieldByName(QStringLiteral("QTD")).DisplayFormat = QStringLiteral("##,##0.000");
    const struct {
        double Valor, Qtd;
        const char *TextoValor, *TextoQtd;
    } linhas[] = {
        {1800 * 5.4321, 730 * 1.1, "9777.78", "803"},  // 9777.780000000001 and 803.0000000000001 in %.16G
        {1234.5678, 2.0004999, "1234.57", "2"},
        {0.125, 1.0625, "0.13", "1.063"},  // ties of the binary value
        {-0.125, -1.0625, "-0.13", "-1.063"},
        {0.004, -0.0004, "0", "0"},
    };
    for (const auto& l : linhas)
        vt.AppendRecord({l.Valor, l.Qtd});

    TClaDSXls::DataSetToXls(QStringLiteral("Valores"), &vt, true);

    const TPlanilhaLida p(Xlsx());
    ASSERT_TRUE(p.Erro.isEmpty()) << p.Erro.toStdString();
    for (int i = 0; i < int(std::size(linhas)); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(p.Linha(7 + i), QStringList({linhas[i].TextoValor, linhas[i].TextoQtd}));
    }
}

TEST_F(TPlanilhaTeste, ArquivoPelaVersaoEProgramaQueAbre)
{
    const struct {
        bool LibreOffice;
        const char* Resposta;  // nullptr: Cancelar
        QString Arquivo;
    } casos[] = {
        {true, "11.0", Xlsx()},  // LibreOffice reads xlsx: nothing is asked
        {false, "12.0", Xlsx()},
        {false, "11.0", Xls()},
        {false, nullptr, Xls()},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.Arquivo.toStdString() + (c.Resposta ? c.Resposta : " cancel"));
        TPathFalso path;
        if (c.LibreOffice)
            path.Instala(QStringLiteral("libreoffice"));
        Versao = c.Resposta ? QString::fromLatin1(c.Resposta) : QString();
        Perguntas = 0;
        Roteiro.Limpa();
        QFile::remove(Xls());
        QFile::remove(Xlsx());
        auto vt = Numeros(2);

        TClaDSXls::DataSetToXls(QStringLiteral("Título"), vt.get(), true);

        EXPECT_EQ(Perguntas, c.LibreOffice ? 0 : 1);
        // the workbook is Open XML whatever its name
        const TPlanilhaLida p(c.Arquivo);
        ASSERT_TRUE(p.Erro.isEmpty()) << p.Erro.toStdString();
        EXPECT_EQ(p.Valor("A8"), "2");
        if (c.LibreOffice) {
            EXPECT_EQ(path.Argumentos(QStringLiteral("libreoffice")), QStringList(c.Arquivo));
            EXPECT_TRUE(Roteiro.Registros.isEmpty());
        } else {
            EXPECT_EQ(Roteiro.Textos(), QStringList(QStringLiteral("Arquivo gerado com sucesso: ") + c.Arquivo));
        }
    }
}

TEST_F(TPlanilhaTeste, LimiteDeLinhasPelaVersao)
{
    const struct {
        const char* Versao;
        int Registros;
        bool Aceitos;
    } casos[] = {
        {"11.0", 65536, true},
        {"11.0", 65537, false},
        {"12.0", 65537, true},
        {"12.0", 1048001, false},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(std::string(c.Versao) + " " + std::to_string(c.Registros));
        Versao = QString::fromLatin1(c.Versao);
        Roteiro.Limpa();
        auto vt = Numeros(c.Registros);
        const QString arquivo = Versao == u"11.0" ? Xls() : Xlsx();

        TClaDSXls::DataSetToXls(QStringLiteral("Título"), vt.get(), true);

        QStringList esperado;
        if (!c.Aceitos)
            esperado << QStringLiteral("Quantidade de Linhas não suportado pelo Excel: ") + QString::number(c.Registros);
        esperado << QStringLiteral("Arquivo gerado com sucesso: ") + arquivo;
        EXPECT_EQ(Roteiro.Textos(), esperado);
        const TPlanilhaLida p(arquivo);
        ASSERT_TRUE(p.Erro.isEmpty()) << p.Erro.toStdString();
        if (c.Aceitos) {
            EXPECT_EQ(p.Linhas().last(), c.Registros + 6);
            EXPECT_EQ(p.Valor(QStringLiteral("A%1").arg(c.Registros + 6)), QString::number(c.Registros));
        } else {
            // still saved, with the title and the informant block alone
            EXPECT_EQ(p.Linhas(), QList<int>({1, 3, 4}));
        }
    }
}

TEST_F(TPlanilhaTeste, ArquivoAbertoNoLibreOfficeNaoEhTrocado)
{
    Path.Instala(QStringLiteral("libreoffice"));
    {
        QFile f(Xlsx());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("planilha anterior");
    }
    QFile trava(TClaPath::GetTemp() + QStringLiteral(".~lock.aetmp.xlsx#"));
    ASSERT_TRUE(trava.open(QIODevice::WriteOnly));
    trava.close();
    auto vt = Numeros(3);

    TClaDSXls::DataSetToXls(QStringLiteral("Título"), vt.get(), true);

    EXPECT_EQ(Roteiro.Textos(), QStringList(QStringLiteral("O arquivo : ") + Xlsx() +
                                            QStringLiteral("\r\rEstá sendo usado por outra aplicação. ")));
    QFile f(Xlsx());
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), "planilha anterior");
    EXPECT_TRUE(Path.Argumentos(QStringLiteral("libreoffice"), 300).isEmpty());

    // closed in LibreOffice: the old file gives way
    trava.remove();
    Roteiro.Limpa();
    TClaDSXls::DataSetToXls(QStringLiteral("Título"), vt.get(), true);
    EXPECT_TRUE(Roteiro.Registros.isEmpty());
    EXPECT_EQ(TPlanilhaLida(Xlsx()).Valor("A9"), "3");
    EXPECT_EQ(Path.Argumentos(QStringLiteral("libreoffice")), QStringList(Xlsx()));
}

// A cancelled export leaves no workbook with part of the records, and opens
// none; the previous work file is gone too (every export replaces it).
TEST_F(TPlanilhaTeste, CancelarNaoDeixaPlanilhaPelaMetade)
{
    Path.Instala(QStringLiteral("libreoffice"));
    {
        QFile f(Xlsx());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("planilha anterior");
    }
    auto vt = Numeros(10);
    // the window is drawn once when it opens, then once a record
    Roteiro.CancelaProgressoNaAtualizacao(4);
    Roteiro.Responde(true);

    TClaDSXls::DataSetToXls(QStringLiteral("Título"), vt.get(), true);

    EXPECT_EQ(Roteiro.Textos(), QStringList(QStringLiteral("Cancela este processamento?")));
    EXPECT_FALSE(QFile::exists(Xlsx()));
    EXPECT_TRUE(Path.Argumentos(QStringLiteral("libreoffice"), 300).isEmpty());
    EXPECT_EQ(vt->RecNo(), 1);
    EXPECT_EQ(QDir(TClaPath::GetTemp()).entryList(QDir::Files | QDir::Hidden), QStringList());
}

TEST_F(TPlanilhaTeste, ArquivoQueNaoPodeSerGravadoEhUmErro)
{
    Path.Instala(QStringLiteral("libreoffice"));
    // a link to a folder that does not exist: nothing to delete, nowhere to write
    ASSERT_TRUE(QFile::link(Arvore.Raiz() + QStringLiteral("nao/existe/aetmp.xlsx"), Xlsx()));
    auto vt = Numeros(2);

    TClaDSXls::DataSetToXls(QStringLiteral("Título"), vt.get(), true);

    ASSERT_EQ(Roteiro.Registros.size(), 1);
    EXPECT_EQ(Roteiro.Registros[0].Tipo, TTipoMensagem::Erro);
    EXPECT_EQ(Roteiro.Registros[0].Texto, QStringLiteral("Não foi possível gravar a planilha: ") + Xlsx());
    EXPECT_TRUE(Path.Argumentos(QStringLiteral("libreoffice"), 300).isEmpty());
}

// The saving has a progress window of its own: a Cancelar there, as the
// sheet is read again or as it is compressed, leaves no workbook either.
TEST_F(TPlanilhaTeste, CancelarAoGravarNaoDeixaPlanilha)
{
    Path.Instala(QStringLiteral("libreoffice"));
    // an empty dataset: the saving's is the only window; its second redraw
    // comes as the sheet has been read (50%), the third as it is compressed
    for (const int redesenho : {2, 3}) {
        SCOPED_TRACE(redesenho);
        Roteiro.Limpa();
        auto vt = Numeros(0);
        Roteiro.CancelaProgressoNaAtualizacao(redesenho);
        Roteiro.Responde(true);

        TClaDSXls::DataSetToXls(QStringLiteral("Título"), vt.get(), true);

        EXPECT_EQ(Roteiro.Textos(), QStringList(QStringLiteral("Cancela este processamento?")));
        EXPECT_EQ(QDir(TClaPath::GetTemp()).entryList(QDir::Files | QDir::Hidden), QStringList());
    }
    EXPECT_TRUE(Path.Argumentos(QStringLiteral("libreoffice"), 300).isEmpty());
}
