// The in-memory dataset (shared by the query and the in-memory table):
// fields, navigation, order, search and editing, without a database.

#include "QNSysUtils.h"
#include "TDataSetMem.h"

#include <QSignalSpy>
#include <gtest/gtest.h>

namespace {

// CNPJ, IE, UF, QTD (exact, 3 places), VLR (floating), DT, N
void CriaTabela(TVirtualTable& vt)
{
    vt.AddField("CNPJ", TTipoCampo::Texto, 14);
    vt.AddField("IE", TTipoCampo::Texto, 14);
    vt.AddField("UF", TTipoCampo::Texto, 2);
    vt.AddField(TDefCampo {"QTD", TTipoCampo::Numero, 0, 3, true});
    vt.AddField("VLR", TTipoCampo::Numero, 0, 2);
    vt.AddField("DT", TTipoCampo::Data);
    vt.AddField("N", TTipoCampo::Inteiro);
    vt.Open();
}

QStringList Coluna(TDataSetMem& ds, const QString& campo)
{
    QStringList r;
    for (ds.First(); !ds.Eof(); ds.Next())
        r << ds.FieldByName(campo).AsString();
    return r;
}

}  // namespace

TEST(TVirtualTable, CamposGuardamConformeOTipo)
{
    TVirtualTable vt;
    CriaTabela(vt);
    vt.Append();
    vt.FieldByName("cnpj").SetAsString("123456789012345678");  // cut to 14
    vt.FieldByName("QTD").SetAsFloat(1000 * 0.86);           // rounded, never truncated
    vt.FieldByName("VLR").SetAsString("1,25");
    vt.FieldByName("DT").SetAsString("01/01/0001");
    vt.FieldByName("N").SetAsString("");  // empty text: null
    vt.Post();
    EXPECT_EQ(vt.FieldByName("CNPJ").AsString(), "12345678901234");
    EXPECT_EQ(vt.FieldByName("QTD").AsEscalado(3), 860000);
    EXPECT_EQ(vt.FieldByName("QTD").AsString(), "860");
    EXPECT_DOUBLE_EQ(vt.FieldByName("VLR").AsFloat(), 1.25);
    EXPECT_EQ(vt.FieldByName("DT").AsDate(), QDate(1, 1, 1));
    EXPECT_TRUE(vt.FieldByName("N").IsNull());
    EXPECT_EQ(vt.FieldByName("N").AsInteger(), 0);
    EXPECT_THROW(vt.FieldByName("NADA"), EDatabaseError);
    EXPECT_THROW(vt.FieldByName("CNPJ").SetAsString("x"), EDatabaseError);  // not editing
    vt.Edit();
    EXPECT_THROW(vt.FieldByName("QTD").SetAsString("abc"), EConvertError);
    vt.Cancel();
    EXPECT_EQ(vt.FieldByName("QTD").AsEscalado(3), 860000);
}

TEST(TVirtualTable, NavegacaoComoUmDataSet)
{
    TVirtualTable vt;
    CriaTabela(vt);
    vt.First();
    EXPECT_TRUE(vt.Eof());
    EXPECT_TRUE(vt.Bof());
    EXPECT_EQ(vt.RecNo(), 0);
    EXPECT_TRUE(vt.FieldByName("CNPJ").IsNull());
    for (int i = 1; i <= 3; ++i)
        vt.AppendRecord({QString::number(i)});
    EXPECT_EQ(Coluna(vt, "CNPJ"), QStringList({"1", "2", "3"}));
    EXPECT_EQ(vt.RecNo(), 3);  // after the loop: the last row, Eof
    vt.Last();
    EXPECT_TRUE(vt.Eof());
    vt.Prior();
    EXPECT_EQ(vt.FieldByName("CNPJ").AsString(), "2");
    vt.Prior();
    vt.Prior();
    EXPECT_TRUE(vt.Bof());
    EXPECT_EQ(vt.RecNo(), 1);
    vt.SetRecNo(3);
    vt.Insert();  // before the current row
    vt.FieldByName("CNPJ").SetAsString("2b");
    vt.Next();  // moving posts the edit
    EXPECT_EQ(Coluna(vt, "CNPJ"), QStringList({"1", "2", "2b", "3"}));
    vt.SetRecNo(2);
    vt.Delete();
    EXPECT_EQ(vt.FieldByName("CNPJ").AsString(), "2b");
    vt.Last();
    vt.Delete();  // the last one: the new last becomes current
    EXPECT_EQ(vt.FieldByName("CNPJ").AsString(), "2b");
    EXPECT_EQ(vt.RecordCount(), 2);
    vt.EmptyTable();
    EXPECT_TRUE(vt.IsEmpty());
    EXPECT_THROW(vt.Delete(), EDatabaseError);
    vt.Close();
    EXPECT_FALSE(vt.Active());
    vt.Open();  // the definitions stay
    EXPECT_EQ(vt.FieldCount(), 7);
}

TEST(TVirtualTable, IndexFieldNamesOrdenaEmMemoria)
{
    TVirtualTable vt;
    CriaTabela(vt);
    const QList<QList<TValor>> linhas = {
        {"B", "1", "SP", 3.0}, {"a", "2", "MG", 1.0}, {"A", "3", "RJ", 2.0}, {"B", "4", "AC", 3.0}, {"A", "5", "PR", 2.0},
    };
    for (const auto& l : linhas)
        vt.AppendRecord(l);
    vt.SetRecNo(2);  // IE 2
    vt.SetIndexFieldNames("CNPJ; QTD DESC");
    EXPECT_EQ(vt.FieldByName("IE").AsString(), "2");  // the current row stays current
    // Letter case counts ("A" < "B" < "a"); equal keys keep their order.
    EXPECT_EQ(Coluna(vt, "IE"), QStringList({"3", "5", "1", "4", "2"}));

    vt.SetIndexFieldNames("QTD desc;IE");
    EXPECT_EQ(Coluna(vt, "IE"), QStringList({"1", "4", "3", "5", "2"}));

    // A new row goes to its place in the order and becomes current; an edit moves its row.
    vt.AppendRecord({"C", "0", "BA", 2.5});
    EXPECT_EQ(vt.RecNo(), 3);
    vt.First();
    vt.Edit();
    vt.FieldByName("QTD").SetAsFloat(0.5);
    vt.Post();
    EXPECT_EQ(vt.FieldByName("IE").AsString(), "1");
    EXPECT_EQ(vt.RecNo(), 6);
    EXPECT_EQ(Coluna(vt, "IE"), QStringList({"4", "0", "3", "5", "2", "1"}));

    // No order: the rows as they came in.
    vt.SetIndexFieldNames("");
    EXPECT_EQ(Coluna(vt, "IE"), QStringList({"1", "2", "3", "4", "5", "0"}));
    EXPECT_THROW(vt.SetIndexFieldNames("NADA"), EDatabaseError);
    EXPECT_EQ(vt.IndexFieldNames(), "");
}

TEST(TVirtualTable, LocatePorUmOuVariosCampos)
{
    TVirtualTable vt;
    CriaTabela(vt);
    vt.AppendRecord({"11111111000191", "ISENTO", "MG", 1.0});
    vt.AppendRecord({"22222222000191", "123", "SP", 2.0});
    vt.AppendRecord({"11111111000191", "456", "SP", 3.0});
    vt.AppendRecord({"33333333000191", "789", "rj", 4.0});

    // Same answers without an order and with one that the search can use.
    for (const QString& ordem : {QString(), QStringLiteral("CNPJ;IE;UF")}) {
        SCOPED_TRACE(ordem.toStdString());
        vt.SetIndexFieldNames(ordem);
        ASSERT_TRUE(vt.Locate("CNPJ;UF", {"11111111000191", "SP"}));
        EXPECT_EQ(vt.FieldByName("IE").AsString(), "456");
        // Each value matches a field that begins with it; letter case counts.
        ASSERT_TRUE(vt.Locate("CNPJ;IE;UF", {"1111", "ISE", "M"}, TOpcaoLocate::PartialKey));
        EXPECT_EQ(vt.FieldByName("QTD").AsFloat(), 1.0);
        const int antes = vt.RecNo();
        EXPECT_FALSE(vt.Locate("CNPJ;UF", {"33333333000191", "RJ"}));
        EXPECT_EQ(vt.RecNo(), antes);  // not found: the row stays
        EXPECT_TRUE(vt.Locate("CNPJ;UF", {"33333333000191", "RJ"}, TOpcaoLocate::CaseInsensitive));
        EXPECT_FALSE(vt.Locate("CNPJ", TValor("2222222200019"), TOpcaoLocate::Nenhuma));
        EXPECT_TRUE(vt.Locate("QTD", TValor("2")));  // a number given as text
        EXPECT_EQ(vt.FieldByName("CNPJ").AsString(), "22222222000191");
        EXPECT_TRUE(vt.Locate("DT", TValor()));  // null matches null
    }
    EXPECT_THROW(vt.Locate("CNPJ;IE", QList<TValor> {"1"}), EDatabaseError);
}

TEST(TVirtualTable, SinaisParaUmaGrade)
{
    TVirtualTable vt;
    CriaTabela(vt);
    QSignalSpy inserida(&vt, &TDataSetMem::LinhaInserida);
    QSignalSpy reinicio(&vt, &TDataSetMem::Reiniciado);
    QSignalSpy removida(&vt, &TDataSetMem::LinhaRemovida);
    vt.AppendRecord({"B"});
    vt.AppendRecord({"A"});
    ASSERT_EQ(inserida.size(), 2);
    EXPECT_EQ(inserida[1][0].toInt(), 1);
    vt.SetIndexFieldNames("CNPJ");
    EXPECT_EQ(reinicio.size(), 1);
    EXPECT_EQ(vt.ValorEm(0, 0).AsString(), "A");
    vt.DisableControls();
    vt.AppendRecord({"C"});
    vt.First();
    vt.Delete();
    EXPECT_EQ(inserida.size(), 2);
    EXPECT_EQ(removida.size(), 0);
    vt.EnableControls();
    EXPECT_EQ(reinicio.size(), 2);
}
