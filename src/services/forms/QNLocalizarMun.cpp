/*
 * Picks a municipality of the state in UF. The first activation reads the municipality list file
 * once into FMunicipios, and each change of the filter rebuilds the virtual table FVT, which the
 * grid shows, from that list. OK or a double click copies the current row's name into Municipio
 * and closes with mrOk, while Cancelar closes with mrCancel.
 */
#include "QNLocalizarMun.h"

#include "QNAnsi.h"
#include "QNClaDBGrid.h"
#include "QNClaPath.h"
#include "QNProcArquivos.h"
#include "QNString.h"
#include "QNUtil.h"
#include "TMaskEdit.h"

#include <QFile>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScopeGuard>
#include <QVBoxLayout>

namespace {

// Columns of FVT, in the order that EditMunChange appends values: state code and municipality
// name, each with its grid title.
const TRegStructDBFTitle VetorMunicipio[] = {
    {QStringLiteral("UF"), QStringLiteral("C"), 2, 0, 100, QStringLiteral("UF")},
    {QStringLiteral("MUNICIPIO"), QStringLiteral("C"), 60, 0, 400, QStringLiteral("Município")},
};

} // namespace

TFormLocalizarMunicipio::TFormLocalizarMunicipio(QWidget* parent) : TFormBase(parent)
{
    setObjectName(QStringLiteral("FormLocalizarMunicipio"));
    setWindowTitle(QStringLiteral("Localizar Município"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    resize(560, 480);
    CriaVirtualTable(FVT, VetorMunicipio);

    auto* v = new QVBoxLayout(this);
    auto* filtro = new QHBoxLayout;
    EditMun = new TMaskEdit(this);
    EditMun->setObjectName(QStringLiteral("EditMun"));
    EditMun->SetCharCase(TEditCharCase::ecUpperCase);
    EditMun->setMaxLength(60);
    auto* rotulo = new QLabel(QStringLiteral("Filtrar"), this);
    rotulo->setBuddy(EditMun);
    filtro->addWidget(rotulo);
    filtro->addWidget(EditMun, 1);
    v->addLayout(filtro);

    DBGrid = new TDBGrid(this);
    DBGrid->setObjectName(QStringLiteral("DBGrid"));
    DBGrid->SetDataSet(FVT.get());
    DBGrid->SetOptions(DBGrid->Options() | dgRowSelect);
    ClaDBGrid = TClaDBGrid::CreateWithDBGrid(this, DBGrid);
    v->addWidget(DBGrid, 1);

    auto* botoes = new QHBoxLayout;
    botoes->addStretch();
    SpeedButtonOK = new QPushButton(QStringLiteral("OK"), this);
    SpeedButtonOK->setObjectName(QStringLiteral("SpeedButtonOK"));
    SpeedButtonOK->setDefault(true);
    SpeedButtonCancelar = new QPushButton(QStringLiteral("&Cancelar"), this);
    SpeedButtonCancelar->setObjectName(QStringLiteral("SpeedButtonCancelar"));
    botoes->addWidget(SpeedButtonOK);
    botoes->addWidget(SpeedButtonCancelar);
    v->addLayout(botoes);

    connect(EditMun, &QLineEdit::textChanged, this, &TFormLocalizarMunicipio::EditMunChange);
    connect(DBGrid, &QAbstractItemView::doubleClicked, this, &TFormLocalizarMunicipio::DBGridDblClick);
    connect(SpeedButtonOK, &QPushButton::clicked, this, &TFormLocalizarMunicipio::SpeedButtonOKClick);
    connect(SpeedButtonCancelar, &QPushButton::clicked, this, &TFormLocalizarMunicipio::SpeedButtonCancelarClick);
}

// FVT, a member, is destroyed before the base class deletes the child widgets, so the grid is
// deleted here by hand.
TFormLocalizarMunicipio::~TFormLocalizarMunicipio()
{
    // the grid goes before the table it shows
    delete DBGrid;
}

void TFormLocalizarMunicipio::FormActivate()
{
    // UF is set by the caller after construction, so the list is read on the first activation and
    // never again on later ones.
    if (FAtivado)
        return;
    FAtivado = true;
    CarregaMunicipios();
}

void TFormLocalizarMunicipio::CarregaMunicipios()
{
    Ampulheta(true);
    // The busy cursor is restored on every way out of this method.
    const auto restaura = qScopeGuard([] { Ampulheta(false); });
    FMunicipios.clear();
    QFile arquivo(TClaPath::GetTabelas() + QStringLiteral("SF_UF_MUNICIPIOS.TXT"));
    if (arquivo.open(QIODevice::ReadOnly)) {
        // The file is decoded as ANSI and split on LF, and a trailing CR is cut so lines from CRLF
        // files compare the same.
        for (QString linha : AnsiToStr(arquivo.readAll()).split(u'\n')) {
            if (linha.endsWith(u'\r'))
                linha.chop(1);
            // Field 2 is the state and field 4 the name: with UF "SP", the line "1|SP|2|SANTOS"
            // adds SANTOS. The state must match exactly. When the file cannot be opened, the list
            // stays empty.
            const QStringList campos = linha.split(u'|');
            // a line without the fourth field names no municipality
            if (campos.size() >= 4 && campos[1] == UF)
                FMunicipios.append(campos[3]);
        }
    }
    ClaDBGrid->SetUseSort(true);
    ClaDBGrid->AtualizarDisplayNames(VetorMunicipio);
    // Fills the grid with the whole list, or with the part matching any text already typed.
    EditMunChange();
}

void TFormLocalizarMunicipio::EditMunChange()
{
    // a plain prefix of the name: the typed text is never an expression
    const QString prefixo = EditMun->Texto();
    // An empty filter keeps every name. The comparison is case-sensitive, so "SAO" keeps "SAO
    // PAULO" but not "Sao Paulo".
    const bool filtra = !StrVazia(prefixo);
    // Controls are disabled while the table is refilled, and the guard enables them again before
    // the cursor moves to the first record.
    FVT->DisableControls();
    {
        const auto reativa = qScopeGuard([this] { FVT->EnableControls(); });
        FVT->EmptyTable();
        for (const QString& nome : std::as_const(FMunicipios))
            if (!filtra || nome.startsWith(prefixo))
                FVT->AppendRecord({TValor(UF), TValor(nome)});
    }
    FVT->First();
}

void TFormLocalizarMunicipio::DBGridDblClick() { SpeedButtonOKClick(); }

void TFormLocalizarMunicipio::SpeedButtonOKClick()
{
    // an empty list has no name to give
    if (FVT->IsEmpty())
        return;
    // The name comes from the current record of FVT.
    Municipio = FVT->FieldByName(QStringLiteral("MUNICIPIO")).AsString();
    SetModalResult(mrOk);
}

void TFormLocalizarMunicipio::SpeedButtonCancelarClick() { SetModalResult(mrCancel); }
