/*
 * Shows TBPRAZOS from the FGST connection, one month at a time, in disabled edits. The constructor
 * opens the query sorted by year and month taken from MESANO, moves to the last row, which is the
 * most recent, and binds the navigator. Every navigator click, and every show, calls MostraLinha
 * to copy the current row into the edits.
 */
#include "QNPrazCo.h"

#include "QNClaCon.h"
#include "QNUtil.h"
#include "TDBNavigator.h"
#include "TFBQuery.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QVBoxLayout>

TFormPrazoCon::TFormPrazoCon(QWidget* parent) : TFormBase(parent)
{
    Ampulheta(true);
    // The scope guard turns the busy cursor off when the constructor exits, even if the query
    // throws.
    const auto fim = qScopeGuard([] { Ampulheta(false); });
    setWindowTitle(QStringLiteral("Calendário Prazo de Transmissão "));

    auto* layout = new QVBoxLayout(this);
    auto* campos = new QFormLayout;
    const auto edit = [this, campos](const char* nome, const char* rotulo) {
        auto* e = new QLineEdit(this);
        e->setObjectName(QLatin1String(nome));
        e->setEnabled(false);
        e->setMinimumWidth(160);
        campos->addRow(QString::fromUtf8(rotulo), e);
        return e;
    };
    EditMesAno = edit("EditMesAno", "Mês/Ano de Referência:");
    EditTRR = edit("EditTRR", "I - Transportador Revendedor Retalhista - TRR");
    EditCTB1 = edit("EditCTB1", "II - Contribuinte que recebeu de Substituído");
    EditCTB2 = edit("EditCTB2", "III - Contribuinte que recebeu exclusivamente de Substituto");
    EditIMP = edit("EditIMP", "IV - Importador");
    EditREF1 = edit("EditREF1", "V - Refinarias - Anexo VI");
    EditREF2 = edit("EditREF2", "V - Refinarias - Anexo VII");
    layout->addLayout(campos);

    auto* rodape = new QHBoxLayout;
    DBNavigator = new TDBNavigator(this);
    DBNavigator->OnClick = [this](TNavigateBtn) { MostraLinha(); };
    rodape->addWidget(DBNavigator);
    rodape->addStretch(1);
    ButtonFechar = CriaBotaoFechar(this);
    rodape->addWidget(ButtonFechar);
    layout->addLayout(rodape);

    FQuery = new TFBQuery(ClaCon->FGST->GetConnection(), this);
    // MESANO is split as characters 1–2 for the month and 3–6 for the year: "032024" gives MES
    // "03" and ANO "2024". The rows are ordered by these texts.
    FQuery->Open(QStringLiteral("SELECT TBPRAZOS.*, substring(MESANO from  1 for 2) AS MES,"
                                "substring(MESANO from  3 for 4) AS ANO from TBPRAZOS order by ANO, MES"));
    FQuery->Last();
    DBNavigator->SetDataSet(FQuery);
    MostraLinha();
}

TFormPrazoCon::~TFormPrazoCon()
{
    // The navigator is detached before the query closes, so it holds no dataset that is being
    // shut.
    DBNavigator->SetDataSet(nullptr);
    FQuery->Close();
}

void TFormPrazoCon::FormShow() { MostraLinha(); }

void TFormPrazoCon::MostraLinha()
{
    // With the query closed or empty, every edit is set blank.
    const bool linha = FQuery->Active() && !FQuery->IsEmpty();
    const auto campo = [this, linha](const char* nome) {
        return linha ? FQuery->FieldByName(QLatin1String(nome)).AsString() : QString();
    };
    // Month and year are shown as "03 / 2024".
    EditMesAno->setText(linha ? campo("MES") + QStringLiteral(" / ") + campo("ANO") : QString());
    EditTRR->setText(campo("TRRDIA"));
    EditCTB1->setText(campo("CTB1DIA"));
    EditCTB2->setText(campo("CTB2DIA"));
    EditIMP->setText(campo("IMPDIA"));
    EditREF1->setText(campo("REF1DIA"));
    EditREF2->setText(campo("REF2DIA"));
}
