// The CFOP table and its description document as the build installs them in
// the program tree.

#include "QNCFOP.h"
#include "QNClaCFOP.h"
#include "QNClaPath.h"
#include "QNLeitorRTF.h"

#include <QFile>
#include <QSet>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <gtest/gtest.h>

namespace {

// Points the program folders at the built tree while it lives.
struct TArvoreInstalada {
    TArvoreInstalada() { TClaPath::DefinePastaPrograma(QStringLiteral(QUARN_BIN_DIR "/")); }
    ~TArvoreInstalada() { TClaPath::DefinePastaPrograma(QString()); }
};

QByteArray Le(const QString& arquivo)
{
    QFile f(arquivo);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

}  // namespace

TEST(TabelaCFOPInstalada, CodigosConhecidosEFormatoDoArquivo)
{
    TArvoreInstalada arvore;
    TClaCFOP t;
    EXPECT_EQ(t.GetDescricao("5102"), "Venda de mercadoria adquirida ou recebida de terceiros");
    EXPECT_EQ(t.GetDescricao("1102"), "Compra para comercialização");
    EXPECT_EQ(t.GetDescricao("5656"),
              "Venda de combustível ou lubrificante adquirido ou recebido de terceiros destinado a consumidor ou "
              "usuário final");
    EXPECT_EQ(t.GetDescricao("6102"), "Venda de mercadoria adquirida ou recebida de terceiros");
    EXPECT_EQ(t.GetDescricao("1949"), "Outra entrada de mercadoria ou prestação de serviço não especificada");
    // headings of families and groups are not codes
    for (const char* c : {"1000", "5100", "5650", "5.102", "0000"})
        EXPECT_FALSE(t.ExisteCFOP(c)) << c;

    // every line a four-digit code of a family, unique, with a description;
    // the storage codes of the fuel predicates all present
    QSet<QString> codigos;
    for (const auto& item : t.Items()) {
        bool ok = false;
        const int n = item.Codigo.toInt(&ok);
        EXPECT_TRUE(ok && item.Codigo.size() == 4 && n >= 1000 && n <= 7999) << item.Codigo.toStdString();
        EXPECT_FALSE(item.Descricao.isEmpty()) << item.Codigo.toStdString();
        EXPECT_TRUE(IsCFOPEntrada(n) != IsCFOPSaida(n)) << item.Codigo.toStdString();
        EXPECT_FALSE(codigos.contains(item.Codigo)) << item.Codigo.toStdString();
        codigos.insert(item.Codigo);
    }
    EXPECT_GT(codigos.size(), 500);
    for (int c : {1663, 1664, 2663, 2664, 5663, 5664, 5665, 5666, 6663, 6664, 6665, 6666})
        EXPECT_TRUE(codigos.contains(QString::number(c))) << c;

    const QByteArray bruto = Le(TClaPath::GetTabelas() + "TABCFOP.TXT");
    ASSERT_FALSE(bruto.isEmpty());
    EXPECT_EQ(bruto.count("\r\n"), bruto.count('\n'));  // CR LF only
    EXPECT_TRUE(bruto.contains("1102|Compra para comercializa\xe7\xe3o\r\n"));  // Windows-1252
}

TEST(TabelaCFOPInstalada, DocumentoListaOsMesmosCodigos)
{
    TArvoreInstalada arvore;
    const QByteArray rtf = Le(TClaPath::GetFileNameCFOP());
    QTextDocument doc;
    ASSERT_TRUE(TLeitorRTF::Carrega(rtf, doc));
    QSet<QString> linhas;
    int linhasDeCodigo = 0;
    bool codigoNegrito = true;
    for (QTextBlock b = doc.begin(); b.isValid(); b = b.next()) {
        linhas.insert(b.text());
        // a code line: its first four characters bold, the description not
        if (b.text().size() > 7 && b.text().at(4) == u' ' && b.text().left(4).toInt() > 0) {
            ++linhasDeCodigo;
            QTextCursor c(b);
            c.movePosition(QTextCursor::Right);
            codigoNegrito &= c.charFormat().fontWeight() == QFont::Bold;
            c.movePosition(QTextCursor::EndOfBlock);
            codigoNegrito &= c.charFormat().fontWeight() != QFont::Bold;
        }
    }
    EXPECT_TRUE(codigoNegrito);
    EXPECT_TRUE(linhas.contains("5.600 - CRÉDITOS E RESSARCIMENTOS DE ICMS"));
    TClaCFOP t;
    ASSERT_FALSE(t.Items().isEmpty());
    EXPECT_EQ(linhasDeCodigo, t.Items().size());
    for (const auto& item : t.Items())
        EXPECT_TRUE(linhas.contains(item.Codigo + " - " + item.Descricao)) << item.Codigo.toStdString();
}
