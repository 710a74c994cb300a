/*
 * Binds a TEntrada engine to widgets found by object name, and supplies shared layout helpers.
 * Liga maps each control to its widget and configures that widget. Evento is the entry path for
 * actions: LeTela copies widget values into the controls, the engine action runs, then Mostra
 * writes values, enabled state and focus back. The mask helpers turn the system's
 * "format;literals;blank" edit masks into QLineEdit input masks and convert texts between the
 * stored form and the displayed form.
 */
#include "QNFormEntrada.h"

#include "QNCampoMaiusculo.h"
#include "QNClaDBGrid.h"
#include "QNProcArquivos.h"
#include "QNEntrada.h"
#include "QNMesAno.h"
#include "QNMsg.h"
#include "QNSysUtils.h"
#include "TCurrencyEdit.h"
#include "TDBGrid.h"
#include "TDBNavigator.h"
#include "TMaskEdit.h"
#include "TRadioGroup.h"

#include <QBoxLayout>
#include <QComboBox>
#include <QGridLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>
#include <QSignalBlocker>
#include <QStatusBar>

namespace {

// Places of the system's edit masks and the mask characters QLineEdit uses
// for them.
const QString PosicoesVCL = QStringLiteral("09#LlAaCc");
// Character i of PosicoesVCL becomes character i of PosicoesQt, for example '9' to '0', 'L' to 'A'
// and 'C' to 'X'. Any other character is a literal.
const QString PosicoesQt = QStringLiteral("90#AaNnXx");

struct TMascara {
    QString Formato;  // without the leading "!"
    bool Literais = true;
};

// Splits on ';'. The first part is the format, with any leading '!' removed. A second part of "0"
// means literals are not kept in the stored text. A missing second part keeps them. For example,
// "99/9999;0;_" gives Formato "99/9999" with Literais false.
TMascara Partes(const QString& mascara)
{
    const QStringList partes = mascara.split(u';');
    TMascara m;
    m.Formato = partes.value(0);
    if (m.Formato.startsWith(u'!'))
        m.Formato.remove(0, 1);
    m.Literais = partes.value(1) != QLatin1String("0");
    return m;
}

}  // namespace

// For example, "99/9999;0;_" gives "00/0000;_". The blank character is always '_', and an empty
// format gives no mask at all.
QString MascaraQt(const QString& mascara)
{
    QString qt;
    for (const QChar c : Partes(mascara).Formato) {
        const qsizetype i = PosicoesVCL.indexOf(c);
        qt += i >= 0 ? PosicoesQt.at(i) : c;
    }
    return qt.isEmpty() ? QString() : qt + QStringLiteral(";_");
}

// Walks the format and the displayed text together, up to the shorter of the two. Position
// characters give the typed character, with '_' turned into a space. Literals are kept only when
// Literais is true. For example, with "99/9999;0;_", the display "01/2345" gives "012345".
QString TextoDaMascara(const QString& mascara, const QString& exibido)
{
    const TMascara m = Partes(mascara);
    QString texto;
    for (qsizetype i = 0; i < m.Formato.size() && i < exibido.size(); ++i) {
        const bool posicao = PosicoesVCL.contains(m.Formato.at(i));
        if (posicao)
            texto += exibido.at(i) == u'_' ? u' ' : exibido.at(i);
        else if (m.Literais)
            texto += exibido.at(i);
    }
    return texto;
}

// When literals are stored, the text is already in displayed form. Otherwise the position
// characters are filled from the text in order, spaces pad a short text, and the literals are
// inserted. For example, "012345" gives "01/2345".
QString TextoParaMascara(const QString& mascara, const QString& texto)
{
    const TMascara m = Partes(mascara);
    if (m.Literais)
        return texto;
    QString exibido;
    qsizetype j = 0;
    for (const QChar c : m.Formato)
        exibido += PosicoesVCL.contains(c) ? (j < texto.size() ? texto.at(j++) : u' ') : c;
    return exibido;
}

TFormEntrada::TFormEntrada(QWidget* parent) : TFormBase(parent) {}

TFormEntrada::~TFormEntrada() = default;

void TFormEntrada::Liga(TEntrada& motor)
{
    // Until Liga runs, FMotor is null and Evento does nothing.
    FMotor = &motor;
    for (TControleEntrada* c : motor.Controles()) {
        // A control whose widget is not found is skipped. It is then never read by LeTela or shown
        // by Mostra.
        QWidget* w = findChild<QWidget*>(c->Nome());
        if (!w)
            continue;
        FWidgets.insert(c, w);
        // The widget is configured only when its kind matches the control's type.
        if (auto* numero = qobject_cast<TCurrencyEdit*>(w); numero && c->Tipo() == TControleEntrada::TTipo::Numero) {
            const auto* campo = static_cast<TCampoNumero*>(c);
            numero->SetDecimalPlaces(campo->Decimais);
            numero->SetDisplayFormat(campo->Formato);
            numero->SetMaxValue(campo->Maximo);
        } else if (auto* edit = qobject_cast<QLineEdit*>(w); edit && c->Tipo() == TControleEntrada::TTipo::Texto) {
            const auto* campo = static_cast<TCampoTexto*>(c);
            if (!campo->Mascara.isEmpty())
                AplicaMascaraQt(edit, MascaraQt(campo->Mascara));
            else if (campo->Maiusculo)
                CampoMaiusculo(edit, campo->Tamanho > 0 ? campo->Tamanho : 32767);
            else if (campo->Tamanho > 0)
                edit->setMaxLength(campo->Tamanho);
        } else if (c->Tipo() == TControleEntrada::TTipo::Escolha) {
            auto* escolha = static_cast<TCampoEscolha*>(c);
            // Choices go through Evento, so the screen is read before AoEscolher runs and is shown
            // again after it.
            const auto escolheu = [this, escolha] {
                Evento([escolha] {
                    if (escolha->AoEscolher)
                        escolha->AoEscolher();
                });
            };
            if (auto* combo = qobject_cast<QComboBox*>(w)) {
                combo->clear();
                combo->addItems(escolha->Itens);
                // activated is sent only on a user's choice, so the index Mostra sets never
                // triggers AoEscolher.
                connect(combo, &QComboBox::activated, this, escolheu);
            } else if (auto* grupo = qobject_cast<TRadioGroup*>(w)) {
                connect(grupo, &TRadioGroup::Click, this, escolheu);
            }
        }
    }
    for (TControleEntrada* campo : motor.CamposVerificados()) {
        QWidget* w = Widget(*campo);
        if (!w)
            continue;
        // The exit check passes the control that takes focus, or null when focus goes outside the
        // bound widgets. ok is the result of Sai, and it stays true when there is no engine.
        VerificaSaida(w, [this, campo](QWidget* destino) {
            bool ok = true;
            Evento([&] { ok = FMotor->Sai(*campo, ControleDe(destino)); });
            return ok;
        });
    }
    Mostra();
}

// Walks up the parents, so a child of a bound widget, such as a radio button inside its group,
// maps to that widget's control. The walk stops at the form itself.
TControleEntrada* TFormEntrada::ControleDe(QWidget* widget) const
{
    for (QWidget* w = widget; w && w != this; w = w->parentWidget())
        if (const TControleEntrada* c = FWidgets.key(w))
            return const_cast<TControleEntrada*>(c);
    return nullptr;
}

void TFormEntrada::Evento(const std::function<void()>& evento)
{
    if (!FMotor)
        return;
    LeTela();
    // Foco is cleared so that only a focus request made by this action is applied. The scope guard
    // runs Mostra even when the action throws.
    FMotor->Foco = nullptr;
    const auto mostra = qScopeGuard([this] { Mostra(); });
    evento();
}

void TFormEntrada::LeTela()
{
    for (auto it = FWidgets.cbegin(); it != FWidgets.cend(); ++it) {
        auto* c = const_cast<TControleEntrada*>(it.key());
        QWidget* w = it.value();
        switch (c->Tipo()) {
        case TControleEntrada::TTipo::Texto:
            if (auto* edit = qobject_cast<QLineEdit*>(w)) {
                auto* campo = static_cast<TCampoTexto*>(c);
                // Masked texts are stored with blanks as spaces. Literals are dropped when the
                // mask does not store them.
                campo->Texto = campo->Mascara.isEmpty() ? edit->text() : TextoDaMascara(campo->Mascara, edit->displayText());
            }
            break;
        case TControleEntrada::TTipo::Numero:
            if (auto* numero = qobject_cast<TCurrencyEdit*>(w))
                static_cast<TCampoNumero*>(c)->Valor = numero->Value();
            break;
        case TControleEntrada::TTipo::Escolha:
            if (auto* combo = qobject_cast<QComboBox*>(w))
                static_cast<TCampoEscolha*>(c)->Indice = combo->currentIndex();
            else if (auto* grupo = qobject_cast<TRadioGroup*>(w))
                static_cast<TCampoEscolha*>(c)->Indice = grupo->ItemIndex();
            break;
        default:
            break;
        }
    }
}

void TFormEntrada::Mostra()
{
    for (auto it = FWidgets.cbegin(); it != FWidgets.cend(); ++it) {
        const TControleEntrada* c = it.key();
        QWidget* w = it.value();
        w->setEnabled(c->Habilitado);
        switch (c->Tipo()) {
        case TControleEntrada::TTipo::Texto:
            if (auto* edit = qobject_cast<QLineEdit*>(w)) {
                const auto* campo = static_cast<const TCampoTexto*>(c);
                // The text is written only when it differs, so an unchanged field keeps its
                // cursor.
                const QString atual =
                    campo->Mascara.isEmpty() ? edit->text() : TextoDaMascara(campo->Mascara, edit->displayText());
                if (atual != campo->Texto)
                    edit->setText(campo->Mascara.isEmpty() ? campo->Texto : TextoParaMascara(campo->Mascara, campo->Texto));
            }
            break;
        case TControleEntrada::TTipo::Numero:
            if (auto* numero = qobject_cast<TCurrencyEdit*>(w); numero && numero->Value() != static_cast<const TCampoNumero*>(c)->Valor)
                numero->SetValue(static_cast<const TCampoNumero*>(c)->Valor);
            break;
        case TControleEntrada::TTipo::Escolha:
            if (auto* combo = qobject_cast<QComboBox*>(w)) {
                // a list that follows other fields (the products of a period)
                const auto* escolha = static_cast<const TCampoEscolha*>(c);
                QStringList atuais;
                for (int i = 0; i < combo->count(); ++i)
                    atuais << combo->itemText(i);
                if (atuais != escolha->Itens) {
                    // While the items are replaced, no index-change signals are sent.
                    const QSignalBlocker bloqueio(combo);
                    combo->clear();
                    combo->addItems(escolha->Itens);
                }
                // The index is set on every call. An Indice of -1 leaves nothing selected.
                combo->setCurrentIndex(escolha->Indice);
            } else if (auto* grupo = qobject_cast<TRadioGroup*>(w))
                grupo->SetItemIndex(static_cast<const TCampoEscolha*>(c)->Indice);
            break;
        case TControleEntrada::TTipo::Rotulo:
            if (auto* rotulo = qobject_cast<QLabel*>(w); rotulo && rotulo->text() != static_cast<const TRotulo*>(c)->Texto)
                rotulo->setText(static_cast<const TRotulo*>(c)->Texto);
            break;
        default:
            break;
        }
    }
    // exchange consumes the focus request, so it is applied only once.
    TControleEntrada* foco = std::exchange(FMotor->Foco, nullptr);
    QWidget* w = foco ? Widget(*foco) : nullptr;
    if (!w)
        return;
    if (auto* grupo = qobject_cast<TRadioGroup*>(w)) {
        // In a radio group, focus goes to the checked button, or to the first one when none is
        // checked, if that button is enabled. Otherwise it goes to the group.
        QRadioButton* botao = grupo->Botao(qMax(grupo->ItemIndex(), 0));
        if (botao && botao->isEnabled())
            w = botao;
    }
    w->setFocus(Qt::OtherFocusReason);
}

void TFormEntrada::FormShow()
{
    // FAoMostrar runs through Evento, so its result is shown at once.
    if (FAoMostrar)
        Evento(FAoMostrar);
}

void TFormEntrada::keyPressEvent(QKeyEvent* evento)
{
    // Esc does not close an entry window: what was typed stays until Fechar.
    if (evento->key() == Qt::Key_Escape) {
        evento->accept();
        return;
    }
    TFormBase::keyPressEvent(evento);
}

TRodapeSelecao CriaRodapeSelecao(QWidget* janela, QBoxLayout* layout, TDataSetMem* linhas)
{
    TRodapeSelecao r;
    auto* barra = new QHBoxLayout;
    r.Navegador = new TDBNavigator(janela);
    r.Navegador->SetDataSet(linhas);
    barra->addWidget(r.Navegador);
    barra->addStretch();
    r.OK = new QPushButton(QStringLiteral("&OK"), janela);
    r.OK->setObjectName(QStringLiteral("ButtonOK"));
    r.Cancelar = new QPushButton(QStringLiteral("&Cancelar"), janela);
    r.Cancelar->setObjectName(QStringLiteral("ButtonCancelar"));
    for (QPushButton* b : {r.OK, r.Cancelar}) {
        // With autoDefault off, neither button becomes the default button when it takes focus.
        b->setAutoDefault(false);
        barra->addWidget(b);
    }
    layout->addLayout(barra);
    r.Status = new QStatusBar(janela);
    r.Status->setSizeGripEnabled(false);
    layout->addWidget(r.Status);
    return r;
}

TCurrencyEdit* CriaNumero(QWidget* dono, const char* nome, int largura)
{
    auto* edit = new TCurrencyEdit(dono);
    edit->setObjectName(QString::fromLatin1(nome));
    edit->setFixedWidth(largura);
    return edit;
}

QLabel* CriaRotulo(QWidget* dono, const char* nome)
{
    auto* rotulo = new QLabel(dono);
    rotulo->setObjectName(QString::fromLatin1(nome));
    return rotulo;
}

void Rotulado(QBoxLayout* linha, const QString& texto, QWidget* controle, int esticar)
{
    auto* coluna = new QVBoxLayout;
    // The label takes the control's parent, so the control must be parented before this call.
    auto* rotulo = new QLabel(texto, controle->parentWidget());
    rotulo->setBuddy(controle);
    coluna->addWidget(rotulo);
    coluna->addWidget(controle);
    linha->addLayout(coluna, esticar);
}

void CelulaRotulada(QGridLayout* grade, int linha, int coluna, QLabel* rotulo, QWidget* controle)
{
    auto* celula = new QVBoxLayout;
    rotulo->setBuddy(controle);
    celula->addWidget(rotulo);
    celula->addWidget(controle);
    grade->addLayout(celula, linha, coluna);
}

void CelulaRotulada(QGridLayout* grade, int linha, int coluna, const QString& texto, QWidget* controle)
{
    CelulaRotulada(grade, linha, coluna, new QLabel(texto, controle->parentWidget()), controle);
}


QPushButton* CriaBotao(QWidget* dono, const char* nome, const QString& texto, const QString& dica)
{
    auto* botao = new QPushButton(texto, dono);
    botao->setObjectName(QString::fromLatin1(nome));
    botao->setAutoDefault(false);
    botao->setToolTip(dica);
    return botao;
}

void LinhasRotuladas(QGridLayout* grade, std::initializer_list<TLinhaRotulada> linhas)
{
    // New rows are appended after the rows the grid already has.
    int i = grade->rowCount();
    for (const TLinhaRotulada& l : linhas) {
        auto* rotulo = new QLabel(QString::fromUtf8(l.Rotulo), l.Campo->parentWidget());
        rotulo->setBuddy(l.Campo);
        grade->addWidget(rotulo, i, 0);
        grade->addWidget(l.Campo, i++, 1, Qt::AlignLeft);
    }
}

void CriaBotoesOKCancelar(QWidget* janela, QBoxLayout* layout, QPushButton*& ok, QPushButton*& cancelar)
{
    auto* botoes = new QHBoxLayout;
    botoes->addStretch();
    ok = CriaBotao(janela, "ButtonOK", QStringLiteral("&OK"));
    cancelar = CriaBotao(janela, "ButtonCancelar", QStringLiteral("&Cancelar"));
    botoes->addWidget(ok);
    botoes->addWidget(cancelar);
    layout->addLayout(botoes);
}

TDBGrid* CriaGradeLista(QWidget* janela, TDataSetMem* linhas, std::span<const TRegStructDBFTitle> campos)
{
    auto* grade = new TDBGrid(janela);
    grade->setObjectName(QStringLiteral("DBGrid"));
    grade->SetDataSet(linhas);
    for (const TRegStructDBFTitle& c : campos) {
        // Fields with width 0 stay in the table but get no column.
        if (c.Width == 0)
            continue;  // a field not shown
        TColumn& coluna = grade->AddColumn(c.Nome);
        coluna.SetTitleCaption(c.Title);
        coluna.SetWidth(c.Width);
        if (c.Tipo == QLatin1String("D"))
            coluna.SetDisplayFormat(QStringLiteral("dd/mm/yyyy"));
        else if (c.Tipo == QLatin1String("N")) {
            // Decimal gives the number of zeros after the point. For example, 3 gives
            // "##,##0.000".
            coluna.SetDisplayFormat(QStringLiteral("##,##0.") + QString(c.Decimal, u'0'));
            coluna.SetTitleAlignment(Qt::AlignRight | Qt::AlignVCenter);
        }
    }
    grade->SetOptions(dgRowSelect | dgTitleClick);
    grade->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Clicking a title sorts by that column. Each cell paints the sort arrow and its row colour.
    grade->OnTitleClick = [](TColumn& c) { OrdenaColunaGrid(c); };
    grade->OnDrawColumnCell = [grade](TDrawColumnCell& c) {
        DesenhaSetaTituloGrid(*grade, c);
        PintaLinhaGrid(*grade, c);
    };
    grade->horizontalHeader()->setCursor(Qt::PointingHandCursor);
    return grade;
}

TFormListaMemoria::TFormListaMemoria(const char* nome, const QString& titulo,
                                     std::span<const TRegStructDBFTitle> campos, const QString& mesAno,
                                     QWidget* parent)
    : TFormBase(parent)
{
    setObjectName(QString::fromLatin1(nome));
    setWindowTitle(titulo);
    CriaVirtualTable(FVT, campos);
    auto* v = new QVBoxLayout(this);
    DBGrid = CriaGradeLista(this, FVT.get(), campos);
    // mesAno must name a field with a nonzero width, because fields with width 0 get no column.
    DBGrid->ColumnByFieldName(mesAno)->SetEditMask(QStringLiteral("99/9999;0;_"));
    v->addWidget(DBGrid, 1);
    auto* barra = new QHBoxLayout;
    DBNavigator = new TDBNavigator(this);
    DBNavigator->SetDataSet(FVT.get());
    barra->addWidget(DBNavigator);
    barra->addStretch();
    ButtonIncluir = CriaBotao(this, "ButtonIncluir", QStringLiteral("&Incluir"));
    ButtonAlterar = CriaBotao(this, "ButtonAlterar", QStringLiteral("&Alterar"));
    ButtonExcluir = CriaBotao(this, "ButtonExcluir", QStringLiteral("&Excluir"));
    ButtonFechar = CriaBotao(this, "ButtonFechar", QStringLiteral("&Fechar"));
    for (QPushButton* botao : {ButtonIncluir, ButtonAlterar, ButtonExcluir, ButtonFechar})
        barra->addWidget(botao);
    v->addLayout(barra);
    connect(ButtonIncluir, &QPushButton::clicked, this, [this] { ButtonIncluirClick(); });
    connect(ButtonAlterar, &QPushButton::clicked, this, [this] { ButtonAlterarClick(); });
    connect(ButtonExcluir, &QPushButton::clicked, this, [this] { ButtonExcluirClick(); });
    // Fechar ends with mrClose. The other three buttons call the form's own handlers.
    connect(ButtonFechar, &QPushButton::clicked, this, [this] { SetModalResult(mrClose); });
}

TFormListaMemoria::~TFormListaMemoria()
{
    // The grid and the navigator are detached before the FVT member is destroyed.
    DBGrid->SetDataSet(nullptr);
    DBNavigator->SetDataSet(nullptr);
}

bool MesAnoValidoOuErro(const QLineEdit* campo)
{
    // An invalid month/year shows the error and returns false, so the caller only has to return.
    if (ValidaMesAno(TextoMesAno(campo)))
        return true;
    MsgErro(QStringLiteral("Campo inválido."));
    return false;
}
