// The one-row lookup of a client or supplier and the selection grid: prefix
// searches by each kind, the pick, the quick add reached from the grid.

#include "InformanteTeste.h"
#include "QNClaForCli.h"
#include "QNEnterAsTab.h"
#include "QNNewFC.h"
#include "QNSelFC.h"
#include "TDBGrid.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>

namespace {

// Tests the single-row lookup of a client or supplier by CNPJ, IE and UF, and the selection form
// that lists, filters and picks rows. TClaForCli::Find fills every property on a hit and empties
// them all on a miss. The form must be activated before use, and leaving its text box reads the
// list again. The chosen row reaches the caller through VarGlobal.SelRegForCli. That pick is
// filled by OK, a double click, Enter or a saved quick add, and it is emptied by Cancel or Escape.
class TClaForCliTeste : public TInformanteTeste {};
class TSelForCliTeste : public TInformanteTeste {
protected:
    void SetUp() override
    {
        // The base SetUp runs first, so the rows below go into the database it prepares.
        TInformanteTeste::SetUp();
        // The first two rows share a CNPJ and differ only in IE and UF, so a CNPJ prefix search
        // must return both.
        InsereForCli("11222333000181", "110042490114", "SP", "POSTO BOM", "PRV");
        InsereForCli("11222333000181", "0623079040081", "MG", "POSTO BOM MINAS", "PRV");
        // The names carrying '%', ''' and '_', together with the look-alike "DXAVILA DIST", show
        // whether the search text is taken literally or as a pattern.
        InsereForCli("12345678000195", "ISENTO", "RJ", "50% POSTO", "CFC");
        InsereForCli("52998224725", "ISENTO", "SP", "500 POSTO", "CNF");
        InsereForCli("11444777000161", "1234567850", "PR", "D'AVILA_DIST", "DIS");
        InsereForCli("11444777000162", "1234567850", "PR", "DXAVILA DIST", "DIS");
    }

    // The razão social of every row listed, in grid order.
    static QStringList Listadas(TFormSelForCli& f)
    {
        // Each record is read by its position up to RecordCount, which gives the names in the
        // order the grid shows them.
        QStringList r;
        TDataSetMem& q = f.Query();
        for (int i = 0; i < q.RecordCount(); ++i)
            r << q.ValorEm(i, q.FieldByName("RAZSOCIAL").Index()).AsString();
        return r;
    }
};

}  // namespace

TEST_F(TClaForCliTeste, FindComparaAChaveSemBrancosEDeixaTudoVazioQuandoNaoAcha)
{
    // The same CNPJ appears twice, so only the IE and UF parts of the key decide which row is
    // found.
    InsereForCli("11222333000181", "110042490114", "SP", "POSTO BOM", "PRV", "CENTRO");
    InsereForCli("11222333000181", "0623079040081", "MG", "POSTO MINAS", "DIS");

    TClaForCli c;
    // Blanks around every key part are ignored when comparing.
    ASSERT_TRUE(c.Find("  11222333000181 ", " 110042490114", "SP  "));
    EXPECT_EQ(c.CNPJ(), "11222333000181");
    EXPECT_EQ(c.IE(), "110042490114");
    EXPECT_EQ(c.IEST(), "ST1");
    EXPECT_EQ(c.RazSocial(), "POSTO BOM");
    EXPECT_EQ(c.Endereco(), "RUA A, 1");
    EXPECT_EQ(c.Bairro(), "CENTRO");
    EXPECT_EQ(c.Municipio(), "CAMPINAS");
    EXPECT_EQ(c.UF(), "SP");
    EXPECT_EQ(c.CEP(), "13010000");
    EXPECT_EQ(c.Email(), "A@B.COM");
    EXPECT_EQ(c.Categoria(), "PRV");

    ASSERT_TRUE(c.Find("11222333000181", "0623079040081", "MG"));
    EXPECT_EQ(c.RazSocial(), "POSTO MINAS");
    EXPECT_EQ(c.Categoria(), "DIS");

    // a miss after a hit: every property empty
    for (const auto& chave : {std::array<QString, 3> {"11222333000181", "110042490114", "MG"},
                              std::array<QString, 3> {"11222333000181", "X' OR '1'='1", "SP"},
                              std::array<QString, 3> {"11222333000181", "110042490114%", "SP"},
                              std::array<QString, 3> {QString(40, u'1'), "110042490114", "SP"}}) {
        // A hit comes first each time, so the miss must clear values that were actually filled.
        ASSERT_TRUE(c.Find("11222333000181", "110042490114", "SP"));
        // A quote, a trailing '%' or an overlong CNPJ must all miss instead of matching loosely.
        EXPECT_FALSE(c.Find(chave[0], chave[1], chave[2])) << chave[1].toStdString();
        for (const QString& p : {c.CNPJ(), c.IE(), c.IEST(), c.RazSocial(), c.Endereco(), c.Bairro(), c.Municipio(),
                                 c.UF(), c.CEP(), c.Email(), c.Categoria()})
            EXPECT_EQ(p, "");
    }

    // the database closed and opened again in between
    ClaCon->FPri->Close();
    // Find must still work after ClaCon->FPri has been closed.
    EXPECT_TRUE(c.Find("11222333000181", "110042490114", "SP"));
}

TEST_F(TSelForCliTeste, BuscaPeloComecoDoTextoEmCadaTipo)
{
    TFormSelForCli f;
    EXPECT_EQ(f.windowTitle(), QStringLiteral("Selecionar Fornecedor / Cliente"));
    EXPECT_TRUE(f.RadioRazSocial->isChecked());
    EXPECT_EQ(f.EditTexto->text(), "");
    Ativa(f);

    // on show: every row by razão social, the first current, focus in the grid
    EXPECT_EQ(Listadas(f), QStringList({"50% POSTO", "500 POSTO", "D'AVILA_DIST", "DXAVILA DIST", "POSTO BOM",
                                        "POSTO BOM MINAS"}));
    EXPECT_EQ(f.Query().RecNo(), 1);
    EXPECT_EQ(QApplication::focusWidget(), f.DBGrid);

    struct TCaso {
        TFormSelForCli::TLocalizarPor Tipo;
        const char* Texto;
        QStringList Esperadas;
    };
    const TCaso casos[] = {
        {TFormSelForCli::lpRazSocial, "POSTO BOM", {"POSTO BOM", "POSTO BOM MINAS"}},
        {TFormSelForCli::lpRazSocial, "POSTO BOM ", {"POSTO BOM MINAS"}},
        {TFormSelForCli::lpRazSocial, "MINAS", {}},  // a prefix, not a part
        {TFormSelForCli::lpRazSocial, "50%", {"50% POSTO"}},  // "%" is data
        {TFormSelForCli::lpRazSocial, "D'A", {"D'AVILA_DIST"}},
        {TFormSelForCli::lpRazSocial, "D_A", {}},  // "_" is data
        {TFormSelForCli::lpRazSocial, "D'AVILA_", {"D'AVILA_DIST"}},
        {TFormSelForCli::lpRazSocial, "   ", {"50% POSTO", "500 POSTO", "D'AVILA_DIST", "DXAVILA DIST", "POSTO BOM",
                                              "POSTO BOM MINAS"}},
        {TFormSelForCli::lpIE, "ISENTO", {"50% POSTO", "500 POSTO"}},
        {TFormSelForCli::lpIE, "12345", {"D'AVILA_DIST", "DXAVILA DIST"}},
        {TFormSelForCli::lpCNPJ, "11222", {"POSTO BOM", "POSTO BOM MINAS"}},
        {TFormSelForCli::lpCNPJ, "529982", {"500 POSTO"}},
        {TFormSelForCli::lpCNPJ, "POSTO", {}},
        // the whole value typed: the pattern is longer than the column
        {TFormSelForCli::lpCNPJ, "11222333000181", {"POSTO BOM", "POSTO BOM MINAS"}},
        {TFormSelForCli::lpRazSocial, "POSTO BOM MINAS POSTO BOM MINAS POSTO BOM MINAS POSTO BOM MIN", {}},
        // the column's rule: letter case and accents do not count
        {TFormSelForCli::lpRazSocial, "pôsto bom m", {"POSTO BOM MINAS"}},
    };
    for (const TCaso& c : casos) {
        f.SetLocalizarPor(c.Tipo);
        Foca(f.EditTexto);
        f.EditTexto->setText(c.Texto);
        Foca(f.ButtonOK);  // leaving the text reads the list again
        EXPECT_EQ(Listadas(f), c.Esperadas) << c.Texto;
        // After each query the focus goes back to the grid.
        EXPECT_EQ(QApplication::focusWidget(), f.DBGrid);
    }

    // another kind empties the text and lists every row again
    f.SetLocalizarPor(TFormSelForCli::lpIE);
    Foca(f.EditTexto);
    f.EditTexto->setText("ISENTO");
    Foca(f.ButtonOK);
    ASSERT_EQ(Listadas(f).size(), 2);
    // Switching the kind clears the text and queries again without waiting for a focus change.
    f.RadioRazSocial->click();
    EXPECT_EQ(f.EditTexto->text(), "");
    EXPECT_EQ(Listadas(f).size(), 6);

    // On failure, the last entry Roteiro recorded is printed.
    EXPECT_TRUE(Roteiro.Registros.isEmpty()) << Roteiro.Ultimo().toStdString();
}

TEST_F(TSelForCliTeste, OKEscolheALinhaAtualECancelarLimpaAEscolha)
{
    {
        TFormSelForCli f;
        Ativa(f);
        f.EditTexto->setText("POSTO BOM");
        // Consulta is called directly here, with no focus change.
        f.Consulta();
        // Of the two matches, the second is "POSTO BOM MINAS".
        f.ButtonProximo->click();
        f.ButtonOK->click();
        EXPECT_EQ(f.ModalResult(), mrOk);
        const TSelRegForCli& p = VarGlobal.SelRegForCli;
        EXPECT_EQ(p.CNPJ, "11222333000181");
        EXPECT_EQ(p.IE, "0623079040081");
        EXPECT_EQ(p.UF, "MG");
        EXPECT_EQ(p.RazSocial, "POSTO BOM MINAS");
        EXPECT_EQ(p.Categoria, "PRV");
        // The pick carries only the key, name and category.
        EXPECT_EQ(p.Endereco + p.Bairro + p.Municipio + p.Cep, "");  // not filled here
        EXPECT_FALSE(f.Query().Active());  // closed with the window
    }
    {
        // a double click picks too
        TFormSelForCli f;
        Ativa(f);
        // The last row of the full list is "POSTO BOM MINAS".
        f.ButtonUltimo->click();
        emit f.DBGrid->doubleClicked(f.DBGrid->currentIndex());
        EXPECT_EQ(f.ModalResult(), mrOk);
        EXPECT_EQ(VarGlobal.SelRegForCli.RazSocial, "POSTO BOM MINAS");
    }
    {
        // from the keyboard: an arrow to the row, Enter
        TFormSelForCli f;
        Ativa(f);
        // Even with Enter mapped to Tab, Return in the grid still confirms the current row.
        TEnterAsTab enter;
        // Down moves from the first row to the second, "500 POSTO".
        QTest::keyClick(f.DBGrid, Qt::Key_Down);
        QTest::keyClick(f.DBGrid, Qt::Key_Return);
        EXPECT_EQ(f.ModalResult(), mrOk);
        EXPECT_EQ(VarGlobal.SelRegForCli.RazSocial, "500 POSTO");
    }
    {
        // an empty list: OK with an empty pick
        TFormSelForCli f;
        Ativa(f);
        f.EditTexto->setText("NINGUEM");
        f.Consulta();
        f.ButtonOK->click();
        EXPECT_EQ(f.ModalResult(), mrOk);
        EXPECT_EQ(VarGlobal.SelRegForCli.CNPJ + VarGlobal.SelRegForCli.RazSocial, "");
    }
    // Cancel gives mrCancel and Escape leaves mrNone, but both hide the form and clear the pick.
    for (bool esc : {false, true}) {
        // An earlier pick is set first so the test can see it cleared.
        VarGlobal.SelRegForCli.RazSocial = "ESCOLHA ANTERIOR";
        TFormSelForCli f;
        Ativa(f);
        if (esc) {
            QTest::keyClick(&f, Qt::Key_Escape);
            EXPECT_EQ(f.ModalResult(), mrNone);
        } else {
            f.ButtonCancelar->click();
            EXPECT_EQ(f.ModalResult(), mrCancel);
        }
        EXPECT_FALSE(f.isVisible());
        EXPECT_EQ(VarGlobal.SelRegForCli.RazSocial, "");
    }
}

TEST_F(TSelForCliTeste, NovoSoComHabilitaNovoEDevolveALinhaIncluida)
{
    TFormSelForCli f;
    // Quick add is off by default, which keeps its button hidden.
    EXPECT_FALSE(f.HabilitaNovo());
    Ativa(f);
    EXPECT_FALSE(f.ButtonNovo->isVisible());
    f.SetHabilitaNovo(true);
    EXPECT_TRUE(f.ButtonNovo->isVisible());

    // the quick add cancelled: the grid stays, its list read again
    int vezes = 0;
    {
        // TModalRoteiro answers the dialog opened by ButtonNovo; vezes counts how often it was
        // shown.
        TModalRoteiro m([&](QDialog& d) {
            ++vezes;
            auto* novo = qobject_cast<TFormNewForCli*>(&d);
            EXPECT_TRUE(novo);
            Ativa(d);
            novo->ButtonCancelar->click();
            return novo->ModalResult();
        });
        // The row is inserted before the click, so it appears only if a cancelled quick add makes
        // the grid query again.
        InsereForCli("11444777000163", "ISENTO", "BA", "NOVO POR FORA");
        f.ButtonNovo->click();
    }
    EXPECT_EQ(vezes, 1);
    EXPECT_TRUE(f.isVisible());
    EXPECT_TRUE(Listadas(f).contains("NOVO POR FORA"));

    // the quick add saved a row: the grid closes with it as the pick
    {
        TModalRoteiro m([&](QDialog& d) {
            auto* novo = qobject_cast<TFormNewForCli*>(&d);
            Ativa(d);
            novo->EditCNPJ->setText("52998224725");
            novo->EditUF->setText("MG");
            novo->EditIE->setText("ISENTO");
            // OK is pressed first with only CNPJ, UF and IE filled, then again after the remaining
            // fields are set.
            novo->ButtonOKClick();
            novo->EditRazSocial->setText("JOSE DA SILVA");
            novo->EditEndereco->setText("RUA B");
            // Index 2 is the item that saves category "CNF".
            novo->ComboBoxCategoria->setCurrentIndex(2);
            novo->ButtonOKClick();
            return novo->ModalResult();
        });
        f.ButtonNovo->click();
    }
    EXPECT_EQ(f.ModalResult(), mrOk);
    const TSelRegForCli& p = VarGlobal.SelRegForCli;
    EXPECT_EQ(QStringList({p.CNPJ, p.IE, p.UF, p.RazSocial, p.Categoria}),
              QStringList({"52998224725", "ISENTO", "MG", "JOSE DA SILVA", "CNF"}));
    EXPECT_EQ(p.Endereco + p.Bairro + p.Municipio + p.Cep, "");
    // The address is stored in TBFORCLI even though the pick leaves it empty.
    EXPECT_EQ(Linhas("SELECT RAZSOCIAL, ENDERECO, CATEGORIA FROM TBFORCLI WHERE CNPJ = '52998224725' AND UF = 'MG'"),
              QStringList({"JOSE DA SILVA|RUA B|CNF"}));
}
