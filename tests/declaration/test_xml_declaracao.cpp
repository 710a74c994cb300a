// The text rules of the declaration files and the files they go into: a
// section of rows, a value of each kind, an attribute escaped, and a file
// written whole with its deflate alongside, or in the background, or
// failing with its name.

#include "QNMemoria.h"
#include "QNSysUtils.h"
#include "QNUtil.h"
#include "QNXmlDeclaracao.h"
#include "QuarnTeste.h"
#include "TArquivoDeclaracao.h"
#include "TDataSetMem.h"
#include "TDeflateParalelo.h"
#include "TInteracaoRoteiro.h"

#include <QFile>

#include <gtest/gtest.h>

namespace {

QByteArray LeBytes(const QString& arquivo)
{
    QFile f(arquivo);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// 20000 lines and a piece of 3 MB into the file; their bytes.
QByteArray EscreveParte(TArquivoDeclaracao& f, int parte)
{
    QByteArray esperado;
    for (int linha = 0; linha < 20000; ++linha) {
        const QString texto = QStringLiteral("parte %1 linha %2").arg(parte).arg(linha);
        f.Linha(texto);
        esperado += texto.toLatin1() + "\r\n";
    }
    const auto peca = std::make_shared<TPecaDeflate>(QByteArray(3 << 20, char('a' + parte)));
    f.Peca(peca);
    return esperado + peca->Texto();
}

class XmlDeclaracaoTeste : public ::testing::Test {
protected:
    TArvoreTeste FArvore;
    TInteracaoRoteiro Roteiro;
};

}  // namespace

TEST_F(XmlDeclaracaoTeste, ColunaQueNaoSeLe)
{
    // a dataset without the OBS column of TBGNRE, written twice: with a row and empty
    TVirtualTable vt;
    for (const char* c : {"CNPJ", "IE", "UF", "UFSUBST", "UFFAVOR", "BANCO", "AGENCIA", "NUMERO", "MESANOREF"})
        vt.AddField(c, TTipoCampo::Texto, 20);
    vt.AddField("DTEMISSAO", TTipoCampo::Data);
    vt.AddField("DTVENCTO", TTipoCampo::Data);
    vt.AddField("VALOR", TTipoCampo::Numero, 0, 2);
    vt.Open();
    vt.AppendRecord({"11222333000181", "110042490114", "SP", "SP", "RJ", "001", "", "", "082016", QDate(2016, 9, 10), TValor(), 10.5});
    vt.First();

    const QString nome = FArvore.Raiz() + "secao.xml";
    TArquivoDeclaracao f;
    ASSERT_TRUE(f.Abre(nome));
    UniQueryToXml("TBGNRE", vt, f);
    EXPECT_FALSE(vt.Active());
    vt.Open();
    UniQueryToXml("TBGNRE", vt, f);
    f.Fecha();

    EXPECT_EQ(LeBytes(nome),
              "      <ROW TIPO = \"TBGNRE\">\r\n"
              "        <ROW CNPJ=\"11222333000181\" IE=\"110042490114\" UF=\"SP\" DTEMISSAO=\"20160910\" UFSUBST=\"SP\" "
              "UFFAVOR=\"RJ\" BANCO=\"001\" AGENCIA=\"\" NUMERO=\"\" VALOR=\"10.5\" DTVENCTO=\"\" MESANOREF=\"082016\" "
              "/>\r\n"
              "      </ROW>\r\n"
              "      <ROW TIPO = \"TBGNRE\">\r\n"
              "      </ROW>\r\n");
    ASSERT_EQ(Roteiro.Registros.size(), 1);
    EXPECT_EQ(Roteiro.Registros[0].Tipo, TTipoMensagem::Informacao);
    EXPECT_TRUE(Roteiro.Ultimo().endsWith("\rProcedure UniQueryToXml\rTag = TBGNRE\rFieldName = OBS"))
        << Roteiro.Ultimo().toStdString();
}

// A file written whole and in order, lines and shared pieces, its deflate
// made alongside; a write that fails raises, naming the file, by the time
// the file is closed (a short text and one past what is gathered in memory).
TEST_F(XmlDeclaracaoTeste, ArquivoDaDeclaracao)
{
    const QString nome = FArvore.Raiz() + "arquivo.txt";
    TArquivoDeclaracao f;
    ASSERT_TRUE(f.Abre(nome));
    const auto deflate = std::make_shared<TDeflateParalelo>();
    f.Comprime(deflate);
    QByteArray esperado;
    for (int i = 0; i < 3; ++i)
        esperado += EscreveParte(f, i);
    f.Fecha();
    EXPECT_FALSE(f.Aberto());
    deflate->Conclui();
    EXPECT_EQ(LeBytes(nome), esperado);
    ASSERT_TRUE(deflate->Espera());
    EXPECT_EQ(TextoCRC(deflate->Crc()), GetCRCArquivo(nome));
    EXPECT_EQ(qsizetype(deflate->Tamanho()), esperado.size());

    for (const QByteArray& bytes : {QByteArray("x\r\n"), QByteArray(3 << 20, 'y')}) {
        TArquivoDeclaracao cheio;
        ASSERT_TRUE(cheio.Abre("/dev/full"));
        try {
            cheio.Bytes(bytes);
            cheio.Fecha();
            ADD_FAILURE() << "no error";
        } catch (const EInOutError& e) {
            EXPECT_TRUE(e.Message().startsWith("Erro ao gravar o arquivo /dev/full: ")) << e.Message().toStdString();
        }
    }
}

// Files written in the background, several at once: each one whole and in
// order, its lines and pieces as given; the failure of one is raised,
// naming it, by the next bytes given or by Espera. Also with the buffers
// going round: a file of fewer bytes after a larger one holds none of its.
TEST_F(XmlDeclaracaoTeste, ArquivosGravadosEmFundo)
{
    for (const bool comBuffers : {false, true}) {
        SCOPED_TRACE(comBuffers ? "com buffers" : "sem buffers");
        TBuffersGrandes buffers;
        TGravacaoEmFundo fundo({}, comBuffers ? &buffers : nullptr);
        TArquivoDeclaracao f;
        f.EmFundo(&fundo);
        auto arquivo = [&](int i) { return FArvore.Raiz() + QStringLiteral("fundo%1_%2.txt").arg(i).arg(comBuffers); };
        QList<QByteArray> esperados;
        QString erro;
        for (int i = 0; i < 6; ++i) {
            const QString nome = i == 5 ? QStringLiteral("/dev/full") : arquivo(i);
            try {
                ASSERT_TRUE(f.Abre(nome));
                QByteArray esperado = EscreveParte(f, i);
                // the files alternate between larger and smaller
                for (int k = 0; k < (i % 2 == 0 ? 3 : 0); ++k)
                    esperado += EscreveParte(f, i);
                f.Fecha();
                esperados << esperado;
            } catch (const EInOutError& e) {
                erro = e.Message();
            }
        }
        f.EmFundo(nullptr);
        try {
            fundo.Espera();
            ADD_FAILURE() << "no error";
        } catch (const EInOutError& e) {
            if (erro.isEmpty())
                erro = e.Message();
        }
        EXPECT_TRUE(erro.startsWith("Erro ao gravar o arquivo /dev/full: ")) << erro.toStdString();
        ASSERT_GE(esperados.size(), 5);
        for (int i = 0; i < 5; ++i)
            EXPECT_EQ(LeBytes(arquivo(i)), esperados[i]) << i;
    }
}

// A text captured with buffers: past TBuffersGrandes::Minimo it goes on in
// a buffer of four times that, and only past that in one with the room of a
// whole part, keeping every byte.
TEST(ArquivoDeclaracao, TextoCapturadoCresceEmDoisPassos)
{
    constexpr qsizetype parte = 4 << 20;
    TBuffersGrandes buffers;
    QByteArray texto;
    TArquivoDeclaracao f;
    f.Captura(&texto, &buffers);
    int cheios = 0;
    f.AoEncher(parte, [&] { ++cheios; });
    QByteArray esperado;
    auto escreveAte = [&](qsizetype tamanho) {
        for (int i = 0; esperado.size() < tamanho; ++i) {
            const QByteArray linha = QByteArray::number(i).rightJustified(998, '.') + "\r\n";
            f.Bytes(linha);
            esperado += linha;
        }
    };
    escreveAte(300 << 10);
    EXPECT_GE(texto.capacity(), 4 * TBuffersGrandes::Minimo);
    EXPECT_LT(texto.capacity(), parte);
    escreveAte(1536 << 10);
    EXPECT_GE(texto.capacity(), parte);
    EXPECT_EQ(texto, esperado);
    EXPECT_EQ(cheios, 0);
}

// An exact decimal is written as its double would be, without formatting
// the double: every scale, signs, trailing zeros, 15 and 16 digits, values
// small enough to take an exponent.
TEST(FieldToXmlValue, DecimalExatoComoSeuDouble)
{
    const qint64 valores[] = {0,       1,        -1,        5,          10,           99,       100,
                              1234500, 1000000,  -1234567,  123450000,  999999999999999,
                              -999999999999999, 1000000000000000, 1234567890123456, 12345678901234567,
                              100000,  7,        123456789, 40000000,   3};
    for (int escala = 0; escala <= 8; ++escala) {
        qint64 potencia = 1;
        for (int i = 0; i < escala; ++i)
            potencia *= 10;
        for (const qint64 v : valores) {
            const QString esperado = RealParaTexto(double(v) / double(potencia), u'.');
            EXPECT_EQ(ValorXml(TValor::Escalado(v, escala), false), esperado) << v << " escala " << escala;
            QByteArray bytes;
            AcrescentaValorXml(bytes, TValor::Escalado(v, escala), false);
            EXPECT_EQ(bytes, esperado.toLatin1()) << v << " escala " << escala;
        }
    }
}

TEST(FieldToXmlValue, ConversaoPorTipoDeValor)
{
    struct TCaso {
        TDefCampo Def;
        TValor Valor;
        const char* Esperado;
    };
    const TDefCampo real{"VALOR", TTipoCampo::Numero};
    const TDefCampo numeric3{"QTD", TTipoCampo::Numero, 0, 3, true};
    const TDefCampo numeric6{"PROPORCAO", TTipoCampo::Numero, 0, 6, true};
    const TDefCampo texto{"RAZSOCIAL", TTipoCampo::Texto};
    const TDefCampo detalhe{"DETALHE", TTipoCampo::Blob};
    const TCaso casos[] = {
        {texto, TValor(), ""},
        {{"N", TTipoCampo::Inteiro}, TValor(42), "42"},
        {{"N", TTipoCampo::Inteiro}, TValor(-7), "-7"},
        {real, TValor(1234.5), "1234.5"},
        {real, TValor(0.0), "0"},
        {real, TValor(0.001), "0.001"},
        {real, TValor(0.0001), "0.0001"},
        {real, TValor(0.00001), "1E-5"},
        {real, TValor(1.5E20), "1.5E20"},
        {real, TValor(123456789012345.0), "123456789012345"},
        {real, TValor(1E15), "1E15"},
        {real, TValor(-15.25), "-15.25"},
        {real, TValor(1.0 / 3.0), "0.333333333333333"},
        {numeric3, TValor::Escalado(1234500, 3), "1234.5"},
        {numeric3, TValor::Escalado(0, 3), "0"},
        {numeric3, TValor::Escalado(1, 3), "0.001"},
        {numeric6, TValor::Escalado(10, 6), "1E-5"},
        {{"DTEMISSAO", TTipoCampo::Data}, TValor(QDate(2016, 8, 5)), "20160805"},
        {{"DTEMISSAO", TTipoCampo::Data}, TValor(QDate(1, 1, 1)), "00010101"},
        {{"QUANDO", TTipoCampo::DataHora}, TValor::DataHora(42587.5 + 1.0 / 86400), "20160805 12:00:01"},
        {{"HORA", TTipoCampo::DataHora}, TValor::DataHora(0.75), "18:00:00"},
        {{"HORA", TTipoCampo::Texto}, TValor("10:30:00"), "10%3A30%3A00"},
        {texto, TValor("  POSTO BOA-VIAGEM  "), "POSTO%20BOA%2DVIAGEM"},
        {texto, TValor("SÃO JOÃO – Ç"), "S%C3O%20JO%C3O%20%2013%20%C7"},
        {texto, TValor(QString::fromUtf8("\tĀ😀\x01")), "%100%D83D%DE00"},
        {{"DTEMISSAO", TTipoCampo::Data}, TValor(QDate(10000, 1, 2)), "100000102"},
        {texto, TValor("NULL"), ""},
        {texto, TValor("nUlL"), ""},
        {detalhe, TValor(" 1|2|SP\r\n3|4|RJ\r\n5|6|MG \r\n"), "1|2|SP@3|4|RJ@5|6|MG"},
        {detalhe, TValor("1|2|SP@3|4|RJ"), "1|2|SP@3|4|RJ"},
        {detalhe, TValor("null"), ""},
    };
    for (const TCaso& c : casos) {
        TVirtualTable vt;
        vt.AddField(c.Def);
        vt.Open();
        vt.AppendRecord({c.Valor});
        EXPECT_EQ(FieldToXmlValue(vt.Fields(0)), QString::fromUtf8(c.Esperado))
            << c.Def.Nome.toStdString() << " " << c.Valor.AsString().toStdString();
        // the bytes a file line takes: the same text, escaped
        QByteArray linha = "x";
        AcrescentaValorXml(linha, vt.Fields(0).Value(), c.Def.Nome == "DETALHE");
        EXPECT_EQ(linha, "x" + EscapaXml(QString::fromUtf8(c.Esperado)).toLatin1())
            << c.Def.Nome.toStdString() << " " << c.Valor.AsString().toStdString();
    }
}

TEST(EscapaXml, EntidadesEReferencias)
{
    const std::pair<const char*, const char*> casos[] = {
        {"", ""},
        {"1|2|SP@3|4|RJ", "1|2|SP@3|4|RJ"},
        {"a\"b<c>d&e", "a&quot;b&lt;c&gt;d&amp;e"},
        {"'", "'"},
        {"ação", "a&#231;&#227;o"},
        {"x😀", "x&#128512;"},
    };
    for (const auto& [valor, esperado] : casos)
        EXPECT_EQ(EscapaXml(QString::fromUtf8(valor)), esperado) << valor;
}

