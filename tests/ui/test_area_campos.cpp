// The fields of a window in a scroll area: the window opens with every field
// when the screen has room, else as high as the screen; it is never narrower
// than its fields; a field taking the focus scrolls into view; the wheel over
// a list the user is not in scrolls instead of changing the list.

#include "ApoioJanelas.h"
#include "TAreaCampos.h"

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QTest>
#include <QVBoxLayout>
#include <QWheelEvent>
#include <gtest/gtest.h>

namespace {

// A window of linhas fields with a list in the middle, in the area, and OK
// below it.
class TJanelaCampos : public QDialog {
public:
    explicit TJanelaCampos(int linhas)
    {
        auto* campos = new QWidget(this);
        auto* v = new QVBoxLayout(campos);
        for (int i = 0; i < linhas; ++i) {
            if (i == linhas / 2) {
                Lista = new QComboBox(campos);
                Lista->addItems({"1 - Emitente", "2 - Destinatário", "9 - Sem Ocorrência de Transporte"});
                v->addWidget(Lista);
            }
            Campos << new QLineEdit(campos);
            v->addWidget(Campos.last());
        }
        auto* janela = new QVBoxLayout(this);
        Area = new TAreaCampos(campos, this);
        janela->addWidget(Area, 1);
        janela->addWidget(Ok = new QPushButton("OK", this));
    }

    QList<QLineEdit*> Campos;
    QComboBox* Lista = nullptr;
    TAreaCampos* Area;
    QPushButton* Ok;
};

// The widget lies whole in the part of the area the user sees.
bool AVista(const TAreaCampos& area, const QWidget* w)
{
    const QRect r(w->mapTo(area.viewport(), QPoint(0, 0)), w->size());
    return area.viewport()->rect().contains(r);
}

int AlturaNatural(int linhas)
{
    TJanelaCampos j(linhas);
    return j.sizeHint().height();
}

} // namespace

TEST(AreaCampos, AbreComTodosOsCamposQuandoATelaTemLugar)
{
    const QRect livre = QGuiApplication::primaryScreen()->availableGeometry();
    const struct {
        int Linhas;
        bool Cabe;
    } casos[] = {{4, true}, {80, false}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.Linhas);
        const int natural = AlturaNatural(c.Linhas);
        ASSERT_EQ(natural <= livre.height() - 100, c.Cabe) << natural;
        TJanelaCampos j(c.Linhas);
        j.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&j));
        Processa();
        if (c.Cabe) {
            EXPECT_EQ(j.height(), natural);
            EXPECT_FALSE(j.Area->verticalScrollBar()->isVisible());
        } else {
            // as high as the screen, its title bar above it still on it
            EXPECT_LT(j.height(), livre.height());
            EXPECT_GT(j.height(), livre.height() * 3 / 4);
            EXPECT_TRUE(j.Area->verticalScrollBar()->isVisible());
        }
        EXPECT_TRUE(j.rect().contains(QRect(j.Ok->mapTo(&j, QPoint(0, 0)), j.Ok->size())));
    }
}

TEST(AreaCampos, NuncaMaisEstreitaQueOsCamposNemRolaDeLado)
{
    TJanelaCampos j(80);
    j.Campos.first()->setMinimumWidth(500);
    j.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&j));
    Processa();
    j.resize(1, 200);
    Processa();
    EXPECT_GE(j.Area->widget()->width(), 500);
    EXPECT_TRUE(j.Area->verticalScrollBar()->isVisible());
    EXPECT_LE(j.Area->widget()->width() + j.Area->verticalScrollBar()->width(), j.Area->width());
    EXPECT_FALSE(j.Area->horizontalScrollBar()->isVisible());
}

TEST(AreaCampos, CampoQueRecebeOFocoVemAVista)
{
    TJanelaCampos j(80);
    Ativa(j);
    j.resize(j.width(), 200);
    Processa();
    QLineEdit* ultimo = j.Campos.last();
    ASSERT_FALSE(AVista(*j.Area, ultimo));
    // by the program
    ultimo->setFocus();
    Processa();
    EXPECT_TRUE(AVista(*j.Area, ultimo));
    // by Tab, from a field out of view
    QLineEdit* primeiro = j.Campos.first();
    primeiro->setFocus();
    Processa();
    ASSERT_TRUE(AVista(*j.Area, primeiro));
    for (QWidget* w = primeiro; w != ultimo;) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        Processa();
        w = QApplication::focusWidget();
        ASSERT_TRUE(w == j.Lista || j.Campos.contains(w));
        EXPECT_TRUE(AVista(*j.Area, w)) << j.Campos.indexOf(w);
    }
}

TEST(AreaCampos, RodaSobreListaForaDeUsoRolaOsCampos)
{
    TJanelaCampos j(80);
    Ativa(j);
    j.resize(j.width(), 300);
    j.Lista->setCurrentIndex(0);
    j.Campos.first()->setFocus();
    Processa();
    // the wheel gives no focus to the list
    EXPECT_NE(j.Lista->focusPolicy(), Qt::WheelFocus);
    QScrollBar* barra = j.Area->verticalScrollBar();
    const int antes = barra->value();
    const QPoint meio = j.Lista->rect().center();
    QWheelEvent abaixo(meio, j.Lista->mapToGlobal(meio), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
                       Qt::NoScrollPhase, false);
    QApplication::sendEvent(j.Lista, &abaixo);
    EXPECT_EQ(j.Lista->currentIndex(), 0);
    EXPECT_GT(barra->value(), antes);
    // in the list, the wheel chooses as ever
    j.Lista->setFocus();
    Processa();
    QWheelEvent deNovo(meio, j.Lista->mapToGlobal(meio), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
                       Qt::NoScrollPhase, false);
    QApplication::sendEvent(j.Lista, &deNovo);
    EXPECT_EQ(j.Lista->currentIndex(), 1);
}
