/*
 * Supplies the transfer window through IJanelaTransferencia. InstalaFormTransferencia registers a
 * factory, and each window it makes owns one TFormTransferencia and forwards show, progress, panel
 * texts, hide and the Cancelar click to it. The dialog ignores Esc and close requests, so only
 * Cancelar's handler or the caller hiding it ends its display.
 */
#include "QNFormTransferencia.h"

#include "QNInteracaoQt.h"
#include "QNJanelaTransferencia.h"

#include <QApplication>
#include <QCloseEvent>
#include <QLabel>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

class TJanelaTransferenciaQt : public IJanelaTransferencia {
public:
    TJanelaTransferenciaQt() : FForm(new TFormTransferencia)
    {
        QObject::connect(FForm->ButtonCancelar, &QPushButton::clicked, [this] {
            if (FAoCancelar)
                FAoCancelar();
        });
    }
    ~TJanelaTransferenciaQt() override
    {
        Esconde();
        delete FForm;
    }

    void Mostra(const QString& caption) override
    {
        FForm->setWindowTitle(caption);
        // The window that was active is kept and given back in Esconde. processEvents lets the
        // dialog appear before the caller's transfer work begins.
        FAtiva = MostraSobreJanelaAtiva(FForm);
        FForm->ButtonCancelar->setFocus();
        QApplication::processEvents();
    }
    void SetBarra(qint64 posicao, qint64 maximo) override { FForm->SetBarra(posicao, maximo); }
    void SetPaineis(const QString& tempoEst, const QString& taxa) override
    {
        FForm->PanelTempoEst->setText(tempoEst);
        FForm->PanelTaxaTransf->setText(taxa);
    }
    void SetAoCancelar(std::function<void()> handler) override { FAoCancelar = std::move(handler); }
    void Esconde() override
    {
        // Returns at once when the dialog is already hidden, so the destructor's call after an
        // explicit Esconde does nothing.
        if (!FForm->isVisible())
            return;
        DevolveJanelaAtiva(FForm, FAtiva);
        FAtiva = nullptr;
    }

private:
    TFormTransferencia* FForm;
    QPointer<QWidget> FAtiva;
    std::function<void()> FAoCancelar;
};

} // namespace

TFormTransferencia::TFormTransferencia(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    setObjectName(QStringLiteral("FormTransferencia"));
    setFixedSize(446, 135);
    auto* v = new QVBoxLayout(this);
    PanelTempoEst = new QLabel(this);
    PanelTaxaTransf = new QLabel(this);
    for (QLabel* painel : {PanelTempoEst, PanelTaxaTransf})
        painel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    PanelTempoEst->setObjectName(QStringLiteral("PanelTempoEst"));
    PanelTaxaTransf->setObjectName(QStringLiteral("PanelTaxaTransf"));
    ProgressBar = new QProgressBar(this);
    ProgressBar->setTextVisible(false);
    ButtonCancelar = new QPushButton(QStringLiteral("&Cancelar"), this);
    v->addWidget(PanelTempoEst);
    v->addWidget(PanelTaxaTransf);
    v->addWidget(ProgressBar);
    v->addWidget(ButtonCancelar, 0, Qt::AlignHCenter);
}

void TFormTransferencia::SetBarra(qint64 posicao, qint64 maximo)
{
    // scaled to thousandths when the size does not fit the widget
    const bool escala = maximo > 1000000000;
    // Above one billion, values become thousandths of the maximum: a maximum of 4,000,000,000 with
    // position 1,000,000,000 gives range 0..1000 and value 250. A negative maximum becomes 0, and
    // the position is kept inside 0..maximum.
    const auto para = [&](qint64 v) { return int(escala ? v * 1000 / maximo : v); };
    ProgressBar->setRange(0, para(qMax<qint64>(maximo, 0)));
    ProgressBar->setValue(para(qBound<qint64>(0, posicao, qMax<qint64>(maximo, 0))));
}

// Ignoring the event keeps a close request from the window system from hiding the dialog during a
// transfer.
void TFormTransferencia::closeEvent(QCloseEvent* evento) { evento->ignore(); }

void InstalaFormTransferencia()
{
    // The factory makes a new window on each call.
    DefineJanelaTransferencia([] { return std::make_unique<TJanelaTransferenciaQt>(); });
}
