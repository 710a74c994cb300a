/*
 * Provides two modal tools, a calculator and a calendar, as private TFormBase dialogs that the
 * public functions create on the stack and run through ExecutaModal. The calculator keeps a
 * running total, the pending operator and a flag for whether the next digit starts a new number.
 * Every key press goes through Tecla, which updates that state and the read-only display.
 */
#include "QNFerramentas.h"

#include "QNForm.h"
#include "QNSysUtils.h"

#include <QCalendarWidget>
#include <QGridLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QTextCharFormat>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Four-function calculator evaluated left to right, as a pocket calculator.
class TFormCalculadora : public TFormBase {
public:
    explicit TFormCalculadora(QWidget* pai) : TFormBase(pai)
    {
        setWindowTitle(QStringLiteral("Calculadora"));
        auto* grade = new QGridLayout(this);
        FVisor = new QLineEdit(QStringLiteral("0"), this);
        FVisor->setReadOnly(true);
        FVisor->setAlignment(Qt::AlignRight);
        grade->addWidget(FVisor, 0, 0, 1, 4);
        const char* teclas[] = {"7", "8", "9", "/", "4", "5", "6", "*", "1", "2", "3", "-", "0", ",", "=", "+"};
        for (int i = 0; i < 16; ++i) {
            auto* b = new QPushButton(QString::fromLatin1(teclas[i]), this);
            // With autoDefault off, a key that takes the focus does not become the dialog's
            // default button.
            b->setAutoDefault(false);
            grade->addWidget(b, 1 + i / 4, i % 4);
            // Each button's own caption is captured as the key it sends to Tecla.
            connect(b, &QPushButton::clicked, this, [this, t = b->text()] { Tecla(t); });
        }
        auto* limpa = new QPushButton(QStringLiteral("C"), this);
        limpa->setAutoDefault(false);
        grade->addWidget(limpa, 5, 0, 1, 4);
        connect(limpa, &QPushButton::clicked, this, [this] { Tecla(QStringLiteral("C")); });
    }

private:
    void Tecla(const QString& t)
    {
        if (t == QStringLiteral("C")) {
            FAcumulado = 0;
            FOperacao.clear();
            FNovo = true;
            FVisor->setText(QStringLiteral("0"));
        } else if (t.at(0).isDigit() || t == QStringLiteral(",")) {
            if (FNovo) {
                FVisor->setText(t == QStringLiteral(",") ? QStringLiteral("0,") : t);
                FNovo = false;
            } else if (!(t == QStringLiteral(",") && FVisor->text().contains(u','))) {
                // A leading "0" is replaced by the first digit typed, and a second comma is
                // ignored.
                FVisor->setText(FVisor->text() == QStringLiteral("0") && t != QStringLiteral(",") ? t : FVisor->text() + t);
            }
        } else {
            // An operator or "=" applies the pending operator to the total and the displayed
            // value. For example, 2 + 3 * 4 shows 5 after "*" and 20 after "=". Dividing by zero
            // sets the total to 0.
            double v = 0;
            TryStrToFloat(FVisor->text(), v);
            if (FOperacao.isEmpty())
                FAcumulado = v;
            else if (FOperacao == QStringLiteral("+"))
                FAcumulado += v;
            else if (FOperacao == QStringLiteral("-"))
                FAcumulado -= v;
            else if (FOperacao == QStringLiteral("*"))
                FAcumulado *= v;
            else if (FOperacao == QStringLiteral("/"))
                FAcumulado = v == 0 ? 0 : FAcumulado / v;
            // After "=" no operator is pending, so the next operator starts a fresh total from the
            // value shown.
            FOperacao = t == QStringLiteral("=") ? QString() : t;
            FVisor->setText(QLocale().toString(FAcumulado, 'g', 15));
            // The next digit then starts a new number instead of being appended to the result.
            FNovo = true;
        }
    }

    QLineEdit* FVisor;
    double FAcumulado = 0;
    QString FOperacao;
    bool FNovo = true;
};

class TFormCalendario : public TFormBase {
public:
    explicit TFormCalendario(QWidget* pai) : TFormBase(pai)
    {
        setWindowTitle(QStringLiteral("Calendário"));
        auto* v = new QVBoxLayout(this);
        auto* cal = new QCalendarWidget(this);
        cal->setFirstDayOfWeek(Qt::Sunday);
        cal->setSelectedDate(QDate::currentDate());
        QTextCharFormat fimDeSemana;
        fimDeSemana.setForeground(Qt::red);
        // QCalendarWidget shows both weekend days in red by default. Sunday keeps a red format and
        // Saturday gets an empty one, so only Sunday stays red.
        cal->setWeekdayTextFormat(Qt::Sunday, fimDeSemana);
        QTextCharFormat sabado;
        cal->setWeekdayTextFormat(Qt::Saturday, sabado);
        v->addWidget(cal);
        const QStringList dicas = {QStringLiteral("Mês anterior"), QStringLiteral("Próximo mês")};
        // The month arrows are found by Qt's internal object names; when a name is not found, that
        // tooltip is simply not set.
        if (auto* ant = cal->findChild<QToolButton*>(QStringLiteral("qt_calendar_prevmonth")))
            ant->setToolTip(dicas[0]);
        if (auto* prox = cal->findChild<QToolButton*>(QStringLiteral("qt_calendar_nextmonth")))
            prox->setToolTip(dicas[1]);
        // Activating a date by double-click or Enter closes the calendar as accepted.
        connect(cal, &QCalendarWidget::activated, this, &QDialog::accept);
    }
};

} // namespace

void MostraCalculadora(QWidget* pai)
{
    // The form lives on the stack and is freed on return; ExecutaModal may use the runner set by
    // DefineExecucaoModal instead of exec.
    TFormCalculadora form(pai);
    ExecutaModal(form);
}

void MostraCalendario(QWidget* pai)
{
    TFormCalendario form(pai);
    ExecutaModal(form);
}
