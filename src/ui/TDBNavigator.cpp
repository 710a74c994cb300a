/*
 * Builds four tool buttons that move an in-memory dataset's cursor to the first, prior, next or
 * last record, and enables each one from where the cursor stands. SetDataSet drops the previous
 * dataset's connections and ties the new dataset's reset, position, insert, remove and append
 * signals to AtualizaBotoes. BtnClick moves the cursor, refreshes the buttons and only then calls
 * OnClick.
 */
#include "TDBNavigator.h"

#include "QNUtil.h"

#include <QHBoxLayout>
#include <QScopeGuard>
#include <QStyle>
#include <QToolButton>

TDBNavigator::TDBNavigator(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("DBNavigator"));
    auto* linha = new QHBoxLayout(this);
    linha->setContentsMargins(0, 0, 0, 0);
    linha->setSpacing(1);
    const struct {
        const char* Nome;
        const char* Dica;
        QStyle::StandardPixmap Figura;
    } botoes[] = {
        {"First", "Primeiro", QStyle::SP_MediaSkipBackward},
        {"Prior", "Anterior", QStyle::SP_MediaSeekBackward},
        {"Next", "Próximo", QStyle::SP_MediaSeekForward},
        {"Last", "Último", QStyle::SP_MediaSkipForward},
    };
    // The loop index doubles as the TNavigateBtn value, so the order of the table must stay First,
    // Prior, Next, Last for FBotoes and the click lambda to match.
    for (int i = 0; i < 4; ++i) {
        auto* b = new QToolButton(this);
        b->setObjectName(QLatin1String(botoes[i].Nome));
        b->setToolTip(QString::fromUtf8(botoes[i].Dica));
        b->setIcon(style()->standardIcon(botoes[i].Figura));
        b->setAutoRaise(false);
        b->setFixedSize(28, 24);
        connect(b, &QToolButton::clicked, this, [this, i] { BtnClick(TNavigateBtn(i)); });
        linha->addWidget(b);
        FBotoes[i] = b;
    }
    AtualizaBotoes();
}

TDBNavigator::~TDBNavigator() = default;

void TDBNavigator::SetDataSet(TDataSetMem* dataSet)
{
    // Removing the old connections stops a previous dataset from still refreshing these buttons;
    // with a null dataset no connection is made and every button ends disabled.
    for (const auto& c : std::as_const(FConexoes))
        disconnect(c);
    FConexoes.clear();
    FDataSet = dataSet;
    if (dataSet) {
        const auto atualiza = [this] { AtualizaBotoes(); };
        FConexoes << connect(dataSet, &TDataSetMem::Reiniciado, this, atualiza);
        FConexoes << connect(dataSet, &TDataSetMem::PosicaoMudou, this, atualiza);
        FConexoes << connect(dataSet, &TDataSetMem::LinhaInserida, this, atualiza);
        FConexoes << connect(dataSet, &TDataSetMem::LinhaRemovida, this, atualiza);
        FConexoes << connect(dataSet, &TDataSetMem::LinhasAcrescentadas, this, atualiza);
    }
    AtualizaBotoes();
}

void TDBNavigator::BtnClick(TNavigateBtn botao)
{
    TDataSetMem* ds = FDataSet;
    if (!ds || !ds->Active())
        return;
    switch (botao) {
    case nbFirst: ds->First(); break;
    case nbPrior: ds->Prior(); break;
    case nbNext: ds->Next(); break;
    case nbLast: {
        // every row still in the database is read first
        const bool le = ds->CanFetchMore();
        if (le)
            Ampulheta(true);
        const auto fim = qScopeGuard([le] {
            if (le)
                Ampulheta(false);
        });
        ds->Last();
        break;
    }
    }
    AtualizaBotoes();
    if (OnClick)
        OnClick(botao);
}

void TDBNavigator::AtualizaBotoes()
{
    const TDataSetMem* ds = FDataSet;
    const bool ativo = ds && ds->Active() && !ds->IsEmpty();
    const bool noInicio = !ativo || ds->RecNo() <= 1;
    // The end is reached only on the last row read with nothing left to fetch, so Next and Last
    // stay enabled while rows are still unread: RecNo 50 of 50 read with more to fetch keeps both
    // enabled.
    const bool noFim = !ativo || (ds->RecNo() >= ds->RecordCount() && !ds->CanFetchMore());
    FBotoes[nbFirst]->setEnabled(!noInicio);
    FBotoes[nbPrior]->setEnabled(!noInicio);
    FBotoes[nbNext]->setEnabled(!noFim);
    FBotoes[nbLast]->setEnabled(!noFim);
}
