/*
 * Tests TClaArquivoTexto against files written to a temporary folder. The cases cover line
 * counting with LF, CRLF and a trailing CR, random access to lines and offsets in a large file,
 * and breaks and search matches that cross 1 MiB read blocks. Windows-1252 decoding and encoding,
 * case-insensitive search in both directions, and an open stopped by its progress callback are
 * covered too. LinhasEsperadas is the reference split that every line check compares with.
 */
#include "QNArquivoTexto.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

QString Grava(const QTemporaryDir& dir, const QString& nome, const QByteArray& dados)
{
    const QString caminho = dir.filePath(nome);
    QFile f(caminho);
    f.open(QIODevice::WriteOnly);
    f.write(dados);
    return caminho;
}

// The lines as a plain reader sees them: split at LF, a CR before it dropped,
// no empty line after a final break.
QList<QByteArray> LinhasEsperadas(const QByteArray& dados)
{
    // For "a\r\n\r\n" the split gives "a\r", "\r" and ""; the final empty part is dropped and the
    // CRs chopped, leaving "a" and "", so 2 lines with the longest 1.
    QList<QByteArray> r = dados.split('\n');
    if (!r.isEmpty() && r.last().isEmpty())
        r.removeLast();
    for (QByteArray& l : r)
        if (l.endsWith('\r'))
            l.chop(1);
    return r;
}

} // namespace

TEST(ArquivoTexto, ContaLinhasComQualquerQuebra)
{
    QTemporaryDir dir;
    // "\n" counts as one empty line, because the split gives two empty parts and only the final
    // one is dropped; a lone CR at the end is no break, so "linha sem LF\r" is one line of 12.
    const struct {
        QByteArray dados;
        qint64 linhas;
        qint64 maior;
    } casos[] = {
        {"", 0, 0},
        {"abc", 1, 3},
        {"abc\r\n", 1, 3},
        {"abc\n", 1, 3},
        {"a\r\n\r\n", 2, 1},
        {"\n", 1, 0},
        {"a\nbcde\r\nfg", 3, 4},
        {"linha sem LF\r", 1, 12},
    };
    for (const auto& c : casos) {
        TClaArquivoTexto arq;
        ASSERT_TRUE(arq.Abre(Grava(dir, "a.txt", c.dados))) << c.dados.toStdString();
        EXPECT_EQ(arq.Linhas(), c.linhas) << c.dados.toStdString();
        EXPECT_EQ(arq.MaiorLinha(), c.maior) << c.dados.toStdString();
        const QList<QByteArray> esperadas = LinhasEsperadas(c.dados);
        for (qint64 i = 0; i < arq.Linhas(); ++i)
            EXPECT_EQ(arq.LinhaBytes(i), esperadas[i]);
    }
}

TEST(ArquivoTexto, LinhasEPosicoesEmArquivoComPaginasEMarcas)
{
    // lines of varied length, some longer than a cache page, across many index marks
    QByteArray dados;
    for (int i = 0; i < 3000; ++i) {
        QByteArray linha = "linha " + QByteArray::number(i) + ' ';
        linha += QByteArray((i * 37) % 500, char('a' + i % 26));
        if (i % 997 == 0)
            linha += QByteArray(70000, 'x');
        // Lines whose index is not a multiple of 3 end in CRLF, the rest in LF, so both breaks are
        // mixed throughout.
        dados += linha + (i % 3 ? "\r\n" : "\n");
    }
    QTemporaryDir dir;
    TClaArquivoTexto arq;
    ASSERT_TRUE(arq.Abre(Grava(dir, "grande.txt", dados)));
    const QList<QByteArray> esperadas = LinhasEsperadas(dados);
    ASSERT_EQ(arq.Linhas(), esperadas.size());
    qint64 maior = 0;
    for (const auto& l : esperadas)
        maior = std::max<qint64>(maior, l.size());
    EXPECT_EQ(arq.MaiorLinha(), maior);

    // out of order too, so the sequential shortcut is not the only road
    for (qint64 i : {2999LL, 0LL, 1500LL, 127LL, 128LL, 129LL, 997LL, 1994LL, 5LL, 2998LL}) {
        EXPECT_EQ(arq.LinhaBytes(i), esperadas[i]) << i;
        // Column 3 of each line must map to a byte offset and back to the same TPos.
        const TClaArquivoTexto::TPos pos{i, 3};
        const qint64 d = arq.Deslocamento(pos);
        EXPECT_EQ(arq.PosicaoDe(d), pos) << i;
    }
    for (qint64 i = 0; i < arq.Linhas(); ++i)
        ASSERT_EQ(arq.TamanhoLinha(i), esperadas[i].size()) << i;
    // The generated text is ASCII, so bytes 10 to 14 read as Latin-1 match what Linha decodes.
    EXPECT_EQ(arq.Linha(997, 10, 5), QString::fromLatin1(esperadas[997].mid(10, 5)));
}

TEST(ArquivoTexto, QuebraEntreBlocosDeLeitura)
{
    // the CR the last byte of a read, its LF the first of the next
    const QByteArray dados =
        QByteArray(1024 * 1024 - 1, 'a') + "\r\nb\n" + QByteArray(1024 * 1024 + 5, 'c') + "\r\n" + QByteArray(17, 'd');
    QTemporaryDir dir;
    TClaArquivoTexto arq;
    ASSERT_TRUE(arq.Abre(Grava(dir, "blocos.txt", dados)));
    const QList<QByteArray> esperadas = LinhasEsperadas(dados);
    ASSERT_EQ(arq.Linhas(), 4);
    EXPECT_EQ(arq.MaiorLinha(), 1024 * 1024 + 5);
    for (qint64 i = 0; i < arq.Linhas(); ++i)
        EXPECT_EQ(arq.LinhaBytes(i), esperadas[i]) << i;
}

TEST(ArquivoTexto, DecodificaWindows1252)
{
    QTemporaryDir dir;
    TClaArquivoTexto arq;
    ASSERT_TRUE(arq.Abre(Grava(dir, "a.txt", "Opera\xE7\xE3o \x80 \x96 \x81\r\n")));
    // 0x81 has no Windows-1252 character and is expected back as U+0081.
    EXPECT_EQ(arq.Linha(0), QString::fromUtf8("Operação € – \u0081"));
    QByteArray bytes;
    ASSERT_TRUE(TClaArquivoTexto::Codifica(QString::fromUtf8("AÇÃO €"), bytes));
    EXPECT_EQ(bytes, QByteArray("A\xC7\xC3O \x80"));
    // Text with characters outside the code page cannot be encoded, and Codifica answers false.
    EXPECT_FALSE(TClaArquivoTexto::Codifica(QString::fromUtf8("日本"), bytes));
}

TEST(ArquivoTexto, ProcuraSemDiferencaDeCaixaNosDoisSentidos)
{
    QByteArray dados = "primeira linha\r\nSegunda A\xC7\xC3O aqui\r\nterceira a\xE7\xE3o\r\nfim";
    QTemporaryDir dir;
    TClaArquivoTexto arq;
    ASSERT_TRUE(arq.Abre(Grava(dir, "a.txt", dados)));
    const QString acao = QString::fromUtf8("ação");
    // The expected offsets are byte offsets in the raw data, as Procura answers.
    const qint64 primeira = dados.indexOf("A\xC7\xC3O");
    const qint64 segunda = dados.indexOf("a\xE7\xE3o");

    EXPECT_EQ(arq.Procura(acao, 0, false), primeira);
    EXPECT_EQ(arq.Procura(acao, primeira + 1, false), segunda);
    EXPECT_EQ(arq.Procura(acao, segunda + 1, false), -1);
    // A backward search from Tamanho finds the last match; starting at segunda finds primeira, so
    // a match beginning at the start offset is not found backwards.
    EXPECT_EQ(arq.Procura(acao, arq.Tamanho(), true), segunda);
    EXPECT_EQ(arq.Procura(acao, segunda, true), primeira);
    EXPECT_EQ(arq.Procura(acao, primeira, true), -1);
    EXPECT_EQ(arq.Procura(QStringLiteral("FIM"), 0, false), dados.size() - 3);
    // A match across a line break is not found, nor an empty or unencodable needle.
    EXPECT_EQ(arq.Procura(QStringLiteral("linha\r\nSegunda"), 0, false), -1);
    EXPECT_EQ(arq.Procura(QString::fromUtf8("日本"), 0, false), -1);
    EXPECT_EQ(arq.Procura(QString(), 0, false), -1);
    EXPECT_EQ(arq.PosicaoDe(segunda), (TClaArquivoTexto::TPos{2, 9}));
}

TEST(ArquivoTexto, ProcuraAtravessaOsBlocosDeLeitura)
{
    // the match straddles the first megabyte
    QByteArray dados(1024 * 1024 - 3, 'x');
    dados += "AGULHA no palheiro\n";
    dados += QByteArray(3 * 1024 * 1024, 'y');
    dados += "\nagulha final";
    QTemporaryDir dir;
    TClaArquivoTexto arq;
    ASSERT_TRUE(arq.Abre(Grava(dir, "a.txt", dados)));
    // a starts "AGULHA" 3 bytes before the 1 MiB boundary; b is the start of "agulha final", its
    // last 12 bytes.
    const qint64 a = 1024 * 1024 - 3;
    const qint64 b = dados.size() - 12;
    EXPECT_EQ(arq.Procura(QStringLiteral("agulha"), 0, false), a);
    EXPECT_EQ(arq.Procura(QStringLiteral("agulha"), a + 1, false), b);
    EXPECT_EQ(arq.Procura(QStringLiteral("agulha"), arq.Tamanho(), true), b);
    EXPECT_EQ(arq.Procura(QStringLiteral("agulha"), b, true), a);
    EXPECT_EQ(arq.Procura(QStringLiteral("agulha"), b + 1, false), -1);
}

TEST(ArquivoTexto, ProgressoPodeInterromperEErroDeAbertura)
{
    QTemporaryDir dir;
    const QString nome = Grava(dir, "a.txt", QByteArray(9 * 1024 * 1024, 'z'));
    TClaArquivoTexto arq;
    int chamadas = 0;
    EXPECT_FALSE(arq.Abre(nome, [&](qint64 lidos, qint64 total) {
        EXPECT_EQ(total, 9 * 1024 * 1024);
        EXPECT_LE(lidos, total);
        // The callback answers false on its second call, so the open stops with Abre false,
        // nothing open and no error text, unlike the missing file below, which fills Erro.
        return ++chamadas < 2;
    }));
    EXPECT_EQ(chamadas, 2);
    EXPECT_FALSE(arq.Aberto());
    EXPECT_TRUE(arq.Erro().isEmpty());

    EXPECT_FALSE(arq.Abre(dir.filePath("nao-existe.txt")));
    EXPECT_FALSE(arq.Erro().isEmpty());
}
