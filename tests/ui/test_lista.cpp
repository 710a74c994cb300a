#include "QNListObject.h"

#include <gtest/gtest.h>

namespace {

enum TEstado { eLivre, eMarcado };

struct TItem {
    QString Nome;
    TEstado Estado = eLivre;
    int Peso = 0;

    static const QList<TPropriedade<TItem>>& Propriedades()
    {
        static const QList<TPropriedade<TItem>> tabela = {
            {"Nome", TTipoPropriedade::Texto, [](const TItem& i) { return QVariant(i.Nome); }},
            {"Estado", TTipoPropriedade::Enumerado,
             [](const TItem& i) { return QVariant(i.Estado == eLivre ? "eLivre" : "eMarcado"); }},
            {"Peso", TTipoPropriedade::Numero, [](const TItem& i) { return QVariant(i.Peso); }},
            // a property without a value while the item has no name
            {"Apelido", TTipoPropriedade::Texto,
             [](const TItem& i) { return i.Nome.isEmpty() ? QVariant() : QVariant(i.Nome.left(1)); }},
        };
        return tabela;
    }
};

QStringList Nomes(TLista<TItem>& l)
{
    QStringList r;
    for (l.First(); !l.Eof(); l.Next())
        r << l.Get()->Nome;
    return r;
}

class TListaTeste : public ::testing::Test {
protected:
    void SetUp() override
    {
        l.SetDelimiter(";");
        for (TItem* i : {&a, &b, &c, &d})
            l.Add(i);
    }
    TItem a {"A ASC", eMarcado, 1}, b {"B DESC", eMarcado, 2}, c {"C", eLivre, 2}, d {"", eLivre, 3};
    TLista<TItem> l;
};

}  // namespace

TEST(TLista, ListaVazia)
{
    TLista<TItem> l;
    l.First();
    EXPECT_EQ(l.Get(), nullptr);
    EXPECT_TRUE(l.Eof());
    EXPECT_EQ(l.Count(), 0);
    EXPECT_EQ(l.Count("Peso", 0, pTrue), 0);
    EXPECT_FALSE(l.Find("Nome", "x"));
    EXPECT_FALSE(l.FindLast({"Nome"}, pTrue, {"x"}));
    EXPECT_EQ(l.DelimitedText("Nome"), "");
    l.SetFiltered(true);
    EXPECT_EQ(l.Get(), nullptr);
    EXPECT_TRUE(l.Eof());
}

TEST_F(TListaTeste, CursorVisitaCadaItemUmaVez)
{
    EXPECT_EQ(l.RecNo(), 3);  // the item added last is current
    EXPECT_EQ(l.Get(), &d);
    EXPECT_EQ(Nomes(l), QStringList({"A ASC", "B DESC", "C", ""}));
    // past the end: the position stays on the last item, with no current item
    EXPECT_EQ(l.RecNo(), 3);
    l.Next();
    EXPECT_EQ(l.Get(), nullptr);
    EXPECT_EQ(l.RecNo(), 3);
}

TEST_F(TListaTeste, ContaProcuraEJunta)
{
    EXPECT_EQ(l.Count("Estado", "eLivre", pTrue), 2);
    EXPECT_EQ(l.Count("Estado", "eLivre", pFalse), 2);
    EXPECT_EQ(l.Count("Peso", 2, pTrue), 2);

    // Find: the first match; a property without a value never matches
    ASSERT_TRUE(l.Find("Peso", 2));
    EXPECT_EQ(l.Get(), &b);
    EXPECT_EQ(l.RecNo(), 1);
    EXPECT_FALSE(l.Find("Peso", QVariant()));
    EXPECT_EQ(l.Get(), nullptr);
    EXPECT_EQ(l.RecNo(), 1);  // position unchanged
    // an empty text is a value; a missing value is not
    EXPECT_TRUE(l.Find("Nome", ""));
    EXPECT_EQ(l.Get(), &d);
    // an item without a value is not "different" either
    ASSERT_TRUE(l.FindLast({"Apelido"}, pFalse, {"Z"}));
    EXPECT_EQ(l.Get(), &c);

    // FindLast: the last item matching every pair
    ASSERT_TRUE(l.FindLast({"Estado", "Nome"}, pFalse, {"eLivre", "A ASC"}));
    EXPECT_EQ(l.Get(), &b);
    EXPECT_EQ(l.RecNo(), 1);
    ASSERT_TRUE(l.FindLast({"Estado", "Peso"}, pTrue, {"eLivre", 2}));
    EXPECT_EQ(l.Get(), &c);
    EXPECT_FALSE(l.FindLast({"Estado", "Peso"}, pTrue, {"eLivre"}));  // arrays of different lengths

    EXPECT_EQ(l.DelimitedText("Nome"), "A ASC;B DESC;C;");
    EXPECT_EQ(l.DelimitedText("Estado"), "");  // not a text property
    EXPECT_THROW(l.DelimitedText("Inexistente"), Exception);
}

TEST_F(TListaTeste, FiltroEAcrescimoFiltrado)
{
    l.Filter({"Estado"}, pFalse, {"eLivre"});
    EXPECT_EQ(l.Count(), 4);  // the list in use is not changed by Filter
    l.SetFiltered(true);
    EXPECT_TRUE(l.Filtered());
    EXPECT_EQ(l.Get(), &a);
    EXPECT_EQ(l.DelimitedText("Nome"), "A ASC;B DESC");

    TItem e {"E", eMarcado, 9};
    l.Add(&e);
    EXPECT_EQ(l.Count(), 3);
    l.SetFiltered(false);
    EXPECT_FALSE(l.Filtered());
    EXPECT_EQ(Nomes(l), QStringList({"A ASC", "B DESC", "C", "", "E"}));

    // filtering again after a refill works on the new list
    l.Filter({"Peso"}, pTrue, {2});
    l.SetFiltered(true);
    EXPECT_EQ(Nomes(l), QStringList({"B DESC", "C"}));
    l.SetFiltered(false);
    EXPECT_EQ(l.Count(), 5);

    l.Clear();
    EXPECT_EQ(l.Count(), 0);
    EXPECT_FALSE(l.Filtered());
    EXPECT_EQ(l.Delimiter(), ";");
    l.Add(&a);
    l.Add(&b);
    EXPECT_EQ(l.DelimitedText("Nome"), "A ASC;B DESC");
}

TEST_F(TListaTeste, MoveDesloca)
{
    l.Move(3, 0);
    EXPECT_EQ(l.RecNo(), 0);
    EXPECT_EQ(l.Get(), &d);
    EXPECT_EQ(Nomes(l), QStringList({"", "A ASC", "B DESC", "C"}));
    l.Move(1, 3);
    EXPECT_EQ(Nomes(l), QStringList({"", "B DESC", "C", "A ASC"}));
    EXPECT_THROW(l.Move(0, 4), Exception);
    EXPECT_THROW(l.Move(-1, 0), Exception);
    EXPECT_THROW(l.Count("Cor", 1, pTrue), Exception);
}
