// Message boxes on Qt widgets.

#include "QNInteracaoQt.h"

#include <QApplication>
#include <QFontMetrics>
#include <QWidget>
#include <QTimer>
#include <gtest/gtest.h>

// Boxes with a short text are still wide enough for their caption, as the title
// bar shows it (with the program's name) beside its icon and buttons.
TEST(CaixasQt, LargasOBastanteParaOTitulo)
{
    TInteracaoQt qt;
    QApplication::setApplicationDisplayName("QUARN CTB");
    QFont fonte = QApplication::font();
    fonte.setBold(true);
    const QFontMetrics medida(fonte);
    struct {
        TTipoMensagem Tipo;
        const char* Titulo;
    } casos[] = {{TTipoMensagem::Informacao, "Informação"}, {TTipoMensagem::Confirmacao, "Confirmação"}};
    for (const auto& c : casos) {
        const QString titulo = QString::fromUtf8(c.Titulo);
        int largura = 0;
        QTimer::singleShot(0, [&] {
            QWidget* box = QApplication::activeModalWidget();
            ASSERT_TRUE(box);
            largura = box->width();
            box->close();
        });
        if (c.Tipo == TTipoMensagem::Confirmacao)
            qt.Pergunta(titulo, "Ok?");
        else
            qt.Mensagem(c.Tipo, titulo, "Ok.");
        EXPECT_GE(largura, medida.horizontalAdvance(titulo + QString::fromUtf8(" — QUARN CTB")) + 100) << c.Titulo;
    }
    QApplication::setApplicationDisplayName(QString());
}
