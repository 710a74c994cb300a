#pragma once
// Navigator of an in-memory dataset: first, prior, next and last record. The
// buttons follow the dataset's current row; OnClick runs after each move.

#include "TDataSetMem.h"

#include <QPointer>
#include <QWidget>

#include <functional>

class QToolButton;

enum TNavigateBtn { nbFirst, nbPrior, nbNext, nbLast };

class TDBNavigator : public QWidget {
    Q_OBJECT

public:
    explicit TDBNavigator(QWidget* parent = nullptr);
    ~TDBNavigator() override;

    void SetDataSet(TDataSetMem* dataSet);
    TDataSetMem* DataSet() const { return FDataSet; }

    QToolButton* Botao(TNavigateBtn botao) const { return FBotoes[botao]; }

    // The move of a button, as a click makes it.
    void BtnClick(TNavigateBtn botao);

    std::function<void(TNavigateBtn)> OnClick;

private:
    void AtualizaBotoes();

    QPointer<TDataSetMem> FDataSet;
    QToolButton* FBotoes[4] = {};
    QList<QMetaObject::Connection> FConexoes;
};
