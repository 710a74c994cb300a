/*
 * Builds a dialog with one uppercase edit per state, laid out as three label/edit column pairs. It
 * loads them from TBIE and writes them back on OK. The constructor builds the grid, chains the tab
 * order and gives each edit an exit check against its own state, then calls Carrega. Carrega
 * clears every edit, disables the informant's own state, fills the edits from the table and puts
 * the informant's IE into the own state's edit. ButtonOKClick updates the TBIE row or inserts one,
 * within a single transaction.
 */
#include "QNIE.h"

#include "QNCampoMaiusculo.h"
#include "QNClaCon.h"
#include "QNSysUtils.h"
#include "QNTabelas.h"
#include "QNUtilQN.h"
#include "QNValida.h"
#include "QNVar.h"
#include "TFBQuery.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

constexpr int QtdEstados = 27;  // ArrayOfUF without "EX"
constexpr int LinhasPorColuna = 9;

// Estado gives the state code at a position. Coluna gives that state's TBIE column, so a state
// coded "SP" maps to "IESP".
QString Estado(int i) { return QString::fromLatin1(ArrayOfUF[std::size_t(i)]); }
QString Coluna(int i) { return QStringLiteral("IE") + Estado(i); }

}  // namespace

TFormIESubstituta::TFormIESubstituta(QWidget* parent) : TFormBase(parent)
{
    setObjectName(QStringLiteral("FormIESubstituta"));
    setWindowTitle(QStringLiteral("Inscrição Estadual Substituta"));

    auto* principal = new QVBoxLayout(this);
    auto* grade = new QGridLayout;
    principal->addLayout(grade);
    for (int i = 0; i < QtdEstados; ++i) {
        const QString uf = Estado(i);
        auto* edit = new QLineEdit(this);
        edit->setObjectName(QStringLiteral("Edit") + uf);
        CampoMaiusculo(edit, 14);
        auto* rotulo = new QLabel(uf + QStringLiteral(" - ") + GetNomeUF(uf), this);
        rotulo->setBuddy(edit);
        // Nine rows per column pair. Position 10 goes to row 1, with its label in grid column 2
        // and its edit in grid column 3. The 27 states fill three pairs.
        const int linha = i % LinhasPorColuna;
        const int coluna = (i / LinhasPorColuna) * 2;
        grade->addWidget(rotulo, linha, coluna);
        grade->addWidget(edit, linha, coluna + 1);
        // Each edit is chained after the previous one, so Tab runs down one column before moving
        // to the next.
        if (!FEdits.isEmpty())
            setTabOrder(FEdits.last(), edit);
        FEdits.append(edit);
        // A blank edit is accepted. Text that is not blank must pass ValidaIE for this edit's own
        // state; otherwise the lambda returns the error text, and an empty string means no error.
        VerificaAoSair(edit, [edit, uf] {
            const QString texto = edit->text();
            if (Trim(texto).isEmpty() || ValidaIE(texto, uf))
                return QString();
            return QStringLiteral("Inscrição Estadual inválida!");
        });
    }

    auto* botoes = new QHBoxLayout;
    botoes->addStretch();
    ButtonOK = new QPushButton(QStringLiteral("OK"), this);
    ButtonOK->setObjectName(QStringLiteral("ButtonOK"));
    ButtonCancelar = new QPushButton(QStringLiteral("Cancelar"), this);
    ButtonCancelar->setObjectName(QStringLiteral("ButtonCancelar"));
    botoes->addWidget(ButtonOK);
    botoes->addWidget(ButtonCancelar);
    principal->addLayout(botoes);
    setTabOrder(FEdits.last(), ButtonOK);
    setTabOrder(ButtonOK, ButtonCancelar);
    DefineBotaoCancelar(ButtonCancelar);
    connect(ButtonOK, &QPushButton::clicked, this, &TFormIESubstituta::ButtonOKClick);
    connect(ButtonCancelar, &QPushButton::clicked, this, [this] { SetModalResult(mrCancel); });

    Carrega();
}

TFormIESubstituta::~TFormIESubstituta() = default;

QLineEdit* TFormIESubstituta::Edit(const QString& uf) const
{
    // Linear search over the state codes. Any other code, such as the informant's UF when it is
    // not a listed state, gives nullptr, and callers test for that.
    for (int i = 0; i < QtdEstados; ++i)
        if (Estado(i) == uf)
            return FEdits[i];
    return nullptr;
}

void TFormIESubstituta::Carrega()
{
    for (QLineEdit* e : std::as_const(FEdits))
        e->clear();
    QLineEdit* proprio = Edit(VarGlobal.Informante.UF);
    if (proprio)
        proprio->setEnabled(false);

    TFBQuery q(ClaCon->FPri->GetConnection());
    q.Open(QStringLiteral("SELECT * FROM TBIE"));
    // The values come from the row the query is on after opening. With an empty table every edit
    // stays blank.
    if (!q.IsEmpty())
        for (int i = 0; i < QtdEstados; ++i)
            FEdits[i]->setText(q.FieldByName(Coluna(i)).AsString());
    q.Close();

    // This runs after the table is read, so the own state's stored column is replaced on screen by
    // the informant's IE.
    if (proprio)
        proprio->setText(VarGlobal.Informante.IE);
}

void TFormIESubstituta::ButtonOKClick()
{
    // The own state's column always takes the informant's IE.
    if (QLineEdit* proprio = Edit(VarGlobal.Informante.UF))
        proprio->setText(VarGlobal.Informante.IE);

    // The look for the row and the write, in one transaction.
    TFBConexao* con = ClaCon->FPri->GetConnection();
    TFBTransacao tra(con);
    TFBQuery q(con);
    q.SetTransaction(&tra);
    q.Open(QStringLiteral("SELECT * FROM TBIE"));
    // The existence check runs inside the same transaction as the write that depends on it.
    const bool existe = !q.IsEmpty();
    q.Close();

    // All three lists are built from the same names. For "IESP" they hold "IESP", ":IESP" and
    // "IESP=:IESP".
    QStringList colunas, parametros, atribuicoes;
    for (int i = 0; i < QtdEstados; ++i) {
        colunas << Coluna(i);
        parametros << QLatin1Char(':') + Coluna(i);
        atribuicoes << Coluna(i) + QStringLiteral("=:") + Coluna(i);
    }
    TFBSQL cmd(con);
    cmd.SetTransaction(&tra);
    // The UPDATE has no WHERE clause and sets every row. This form inserts only when the table is
    // empty, so it never adds a second row.
    if (existe)
        cmd.SetSQL(QStringLiteral("UPDATE TBIE SET ") + atribuicoes.join(QStringLiteral(", ")));
    else
        cmd.SetSQL(QStringLiteral("INSERT INTO TBIE (%1) VALUES (%2)")
                       .arg(colunas.join(QStringLiteral(", ")), parametros.join(QStringLiteral(", "))));
    // Parameters are bound by name after the statement is chosen, so the INSERT and the UPDATE
    // share the same binding.
    for (int i = 0; i < QtdEstados; ++i)
        cmd.ParamByName(Coluna(i)).SetAsString(FEdits[i]->text());
    cmd.Execute();
    tra.Commit();
    SetModalResult(mrOk);
}
