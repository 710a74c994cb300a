/*
 * Converts between mmyyyy period texts, TDateTime values and digit-only date texts. A period is
 * read by position, month from characters 0-1 and year from 2-5, and written back zero-padded.
 * Only ErroMesAno checks that form; the other period helpers take it for granted.
 */
#include "QNMesAno.h"

#include "QNMsg.h"
#include "QNNumeric.h"
#include "QNString.h"
#include "QNSysUtils.h"

#include <algorithm>

namespace {
void LeMesAno(const QString& mesAno, int& mes, int& ano)
{
    mes = StrToInt(mesAno.mid(0, 2));
    ano = StrToInt(mesAno.mid(2, 4));
}

QString MontaMesAno(int mes, int ano) { return StrZero(mes, 2) + StrZero(ano, 4); }

TDateTime PrimeiroDia(const QString& mesAno)
{
    int mes, ano;
    LeMesAno(mesAno, mes, ano);
    return EncodeDate(ano, mes, 1);
}
} // namespace

QString ErroMesAno(const QString& mesAno)
{
    // The checks run in order: length after trimming, then month 01-12, then digits in the rest.
    // "132016" answers "Mês inválido: 13".
    const QString t = Trim(mesAno);
    if (t.size() != 6)
        return QStringLiteral("Mês/Ano inválido!");
    const QString mes = t.left(2);
    const int m = IsNumerico(mes) ? mes.toInt() : 0;
    if (m < 1 || m > 12)
        return QStringLiteral("Mês inválido: ") + mes;
    if (!IsNumerico(t.mid(2)))
        return QStringLiteral("Mês/Ano inválido!");
    return {};
}

bool ValidaMesAno(const QString& mesAno)
{
    const QString erro = ErroMesAno(mesAno);
    if (!erro.isEmpty())
        MsgInformacao(erro);
    return erro.isEmpty();
}

int CompararMesAno(const QString& a, const QString& b)
{
    // Each period is rearranged to yyyymm, so "082016" compares as 201608 and years weigh before
    // months.
    const int x = StrToInt(a.mid(2, 4) + a.mid(0, 2));
    const int y = StrToInt(b.mid(2, 4) + b.mid(0, 2));
    return x < y ? -1 : x > y ? 1 : 0;
}

QString MesAnoAnterior(const QString& mesAno)
{
    int mes, ano;
    LeMesAno(mesAno, mes, ano);
    // The year turns at the edges: "012016" gives "122015", and MesAnoPosterior takes "122016" to
    // "012017".
    return mes == 1 ? MontaMesAno(12, ano - 1) : MontaMesAno(mes - 1, ano);
}

QString MesAnoPosterior(const QString& mesAno)
{
    int mes, ano;
    LeMesAno(mesAno, mes, ano);
    return mes == 12 ? MontaMesAno(1, ano + 1) : MontaMesAno(mes + 1, ano);
}

void PeriodoMesAno(const QString& mesAno, TDateTime& inicio, TDateTime& fim)
{
    const TDateTime d = PrimeiroDia(mesAno);
    // TDateTime counts days, so subtracting 1 gives the previous day at 00:00. "082016" spans
    // 31/07/2016 00:00 to 31/08/2016 23:59:59.999.
    inicio = d - 1;
    fim = FimDoMes(d);
}

TDateTime MesAnoToFimDoMes(const QString& mesAno) { return FimDoMes(PrimeiroDia(mesAno)); }

TDateTime FimDoMes(TDateTime data)
{
    int ano, mes, dia;
    DecodeDate(data, ano, mes, dia);
    // This is the day before the next month's first day, so February 2016 ends on the 29th.
    const QDate ultimo = QDate(ano, mes, 1).addMonths(1).addDays(-1);
    return ComposeDateTime(DateTimeFromQDate(ultimo), EncodeTime(23, 59, 59, 999));
}

QString DateToMesAno(TDateTime data) { return FormatDateTime(QStringLiteral("mmyyyy"), data); }

namespace {
TDateTime DataOuZero(const QString& ano, const QString& mes, const QString& dia)
{
    TDateTime r = 0;
    if (!IsNumerico(ano) || !IsNumerico(mes) || !IsNumerico(dia)
        || !TryEncodeDate(ano.toInt(), mes.toInt(), dia.toInt(), r))
        return 0;
    return r;
}
} // namespace

TDateTime AAAAMMDDToDate(const QString& texto)
{
    // A text of exactly eight ASCII digits is parsed in place. "20160230" still gives 0, because
    // TryEncodeDate refuses it.
    if (texto.size() == 8 && std::all_of(texto.cbegin(), texto.cend(), [](QChar c) { return c >= u'0' && c <= u'9'; })) {
        // the usual text: its digits as they stand
        auto numero = [&texto](int de, int n) { return QStringView(texto).sliced(de, n).toInt(); };
        TDateTime r = 0;
        return TryEncodeDate(numero(0, 4), numero(4, 2), numero(6, 2), r) ? r : 0;
    }
    // Otherwise only the digits count: "2016-08-31" becomes "20160831", and any other count of
    // digits falls back to 01/01/1900.
    QString d = SomenteNumeros(texto);
    if (d.size() != 8)
        d = QStringLiteral("19000101");
    return DataOuZero(d.mid(0, 4), d.mid(4, 2), d.mid(6, 2));
}

TDateTime DDMMAAAAToDate(const QString& texto)
{
    if (texto.size() != 8)
        return 0;
    // The fields are taken from the end, so "31082016" is read as year 2016, month 08, day 31.
    return DataOuZero(texto.mid(4, 4), texto.mid(2, 2), texto.mid(0, 2));
}

int AnoAtual() { return QDate::currentDate().year(); }
