/*
 * Builds a frameless, fixed-size dialog showing a read-only notice about the web platform and the
 * registrations it needs. A bold close button sits at the top left, the text fills the middle, and
 * a status bar is at the bottom. The close button is the only control that accepts the dialog.
 */
#include "QNAvisoCTB2.h"

#include <QPlainTextEdit>
#include <QStatusBar>
#include <QToolButton>
#include <QVBoxLayout>

TFormAvisoCTB2::TFormAvisoCTB2(QWidget* parent) : TFormBase(parent)
{
    setObjectName(QStringLiteral("FormAvisoCTB2"));
    // With no frame there is no title-bar close box, so the Fechar button is the visible way to
    // dismiss the window.
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    setFixedSize(984, 661);
    auto* v = new QVBoxLayout(this);
    auto* fechar = new QToolButton(this);
    fechar->setObjectName(QStringLiteral("SpeedButtonFechar"));
    fechar->setText(QStringLiteral("Fechar"));
    fechar->setAutoRaise(true);
    QFont negrito = fechar->font();
    negrito.setBold(true);
    fechar->setFont(negrito);
    connect(fechar, &QToolButton::clicked, this, &QDialog::accept);
    v->addWidget(fechar, 0, Qt::AlignLeft);
    Memo1 = new QPlainTextEdit(this);
    Memo1->setReadOnly(true);
    QFont f = Memo1->font();
    // A pixel size rather than a point size keeps the text the same height whatever the screen's
    // DPI.
    f.setPixelSize(20);
    Memo1->setFont(f);
    // The vertical scroll bar always shows, whether or not the text overflows.
    Memo1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Memo1->setPlainText(QStringLiteral(
        "AVISO AOS USUÁRIOS\n\n"
        "A manutenção do estoque e da variação de estoque passa a ser feita também na plataforma web "
        "do QUARN.\n\n"
        "Para acessar a plataforma web, o estabelecimento informante e as pessoas de contato precisam "
        "estar cadastrados. Utilize a opção Contribuinte > Cadastramento QUARN WEB para cadastrar o "
        "estabelecimento e os seus responsáveis.\n\n"
        "Após o cadastramento, cada responsável recebe no seu endereço eletrônico as instruções de "
        "acesso. Mantenha o endereço eletrônico e o telefone de contato sempre atualizados.\n\n"
        "Em caso de dúvidas, procure o Gestor Estadual do seu Estado."));
    // The stretch factor 1 gives the text area all the extra height, while the button and the
    // status bar keep their natural size.
    v->addWidget(Memo1, 1);
    v->addWidget(new QStatusBar(this));
}
