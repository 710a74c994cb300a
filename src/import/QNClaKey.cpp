#include "QNClaKey.h"

#include "QNClaGauge.h"
#include "QNSysUtils.h"
#include "QNTabelaImp.h"
#include "TClaApiFDB.h"
#include "TFBQuery.h"

#include <set>

TClaKey::TClaKey(const QString& tabela, const QStringList& colunas, const QString& colunaData, const QString& tipo)
    : FTabela(tabela), FColunas(colunas), FColunaData(colunaData), FTipo(tipo)
{
}

TClaKey::~TClaKey() = default;

namespace {
constexpr qsizetype TamanhoLinha = 8;  // RDB$DB_KEY of a table
}

QByteArray TClaKey::Chave(const QStringList& textos, qint64 dia) const
{
    QByteArray r;
    for (const QString& t : textos) {
        const QByteArray b = Trim(t).toUtf8();
        for (char c : b)
            r += c >= 'a' && c <= 'z' ? char(c - ('a' - 'A')) : c;
        r += '\x1F';
    }
    if (!FColunaData.isEmpty())
        r += QByteArray::number(dia);
    return r;
}

bool TClaKey::Existe(const QStringList& textos, TDateTime data) const
{
    if (FLista.isEmpty() && FLinhas.isEmpty())
        return false;
    const QDate d = QDateFromDateTime(data);
    const QByteArray chave = Chave(textos, d.isValid() ? d.toJulianDay() : 0);
    return FLista.contains(chave) || FLinhas.contains(chave);
}

QStringList TClaKey::RetiraLinhas(const QStringList& textos, TDateTime data)
{
    if (FLinhas.isEmpty())
        return {};
    const QDate d = QDateFromDateTime(data);
    const QByteArray linhas = FLinhas.take(Chave(textos, d.isValid() ? d.toJulianDay() : 0));
    QStringList r;
    for (qsizetype i = 0; i + TamanhoLinha <= linhas.size(); i += TamanhoLinha)
        r << QString::fromLatin1(linhas.constData() + i, TamanhoLinha);
    return r;
}

bool TClaKey::LoadKeys(TClaApiFDB& banco, const TPeriodos& periodos, bool comLinhas)
{
    FLista.clear();
    FLinhas.clear();
    QString filtro;
    TListaParams valores;
    if (!FColunaData.isEmpty()) {
        for (qsizetype i = 0; i < periodos.size(); ++i) {
            filtro += (i == 0 ? QStringLiteral(" WHERE (") : QStringLiteral(" OR ("))
                      + QStringLiteral("%1 BETWEEN :INICIO%2 AND :FIM%2)").arg(FColunaData).arg(i);
            valores.append({QStringLiteral("INICIO%1").arg(i), TValor(periodos[i].first)});
            valores.append({QStringLiteral("FIM%1").arg(i), TValor(periodos[i].second)});
        }
    }

    TFBQuery conta(banco.GetConnection());
    conta.Open(QStringLiteral("SELECT COUNT(*) AS QTD FROM ") + FTabela + filtro, valores);
    const qint64 qtd = conta.IsEmpty() ? 0 : conta.Fields(0).AsLargeInt();
    conta.Close();
    if (qtd <= 0)
        return true;

    TClaGauge gauge(qtd, QStringLiteral("Importando Registro Tipo ") + FTipo, QString());
    QStringList colunas = FColunas;
    if (!FColunaData.isEmpty())
        colunas << FColunaData;
    const int cpoLinha = int(colunas.size());
    if (comLinhas)
        colunas << QStringLiteral("RDB$DB_KEY");
    TFBCursor cursor(banco.GetConnection());
    cursor.FetchRows = 1000;
    cursor.Open(QStringLiteral("SELECT ") + colunas.join(QStringLiteral(", ")) + QStringLiteral(" FROM ") + FTabela + filtro,
                valores);
    const int nTextos = int(FColunas.size());
    QStringList textos;
    bool cancelado = false;
    for (cursor.First(); !cursor.Eof(); cursor.Next()) {
        gauge.Atualiza(1);
        if (gauge.IsCancelado() || VarGlobal.IsCancelado) {
            cancelado = true;
            break;
        }
        textos.clear();
        for (int i = 0; i < nTextos; ++i)
            textos << cursor.Fields(i).AsString();
        qint64 dia = 0;
        if (!FColunaData.isEmpty()) {
            const QDate d = cursor.Fields(nTextos).AsDate();
            dia = d.isValid() ? d.toJulianDay() : 0;
        }
        const QByteArray chave = Chave(textos, dia);
        if (comLinhas)
            FLinhas[chave].append(cursor.Fields(cpoLinha).AsString().toLatin1().leftJustified(TamanhoLinha, '\0', true));
        else
            FLista.insert(chave);
    }
    cursor.Close();
    return !cancelado;
}

TPeriodos TClaKey::PeriodosDe(const TTabelaImp& tabela, int campoData)
{
    std::set<int> meses;  // year * 12 + month - 1
    for (int pos = 0; pos < tabela.RecordCount(); ++pos) {
        const QDate d = QDateFromDateTime(tabela.Data(pos, campoData));
        if (d.isValid())
            meses.insert(d.year() * 12 + d.month() - 1);
    }
    TPeriodos r;
    int inicio = -1, anterior = -1;
    auto fecha = [&] {
        if (inicio < 0)
            return;
        const QDate primeiro(inicio / 12, inicio % 12 + 1, 1);
        const QDate ultimo = QDate(anterior / 12, anterior % 12 + 1, 1).addMonths(1).addDays(-1);
        r.append({primeiro, ultimo});
    };
    for (const int m : meses) {
        if (inicio >= 0 && m == anterior + 1) {
            anterior = m;
            continue;
        }
        fecha();
        inicio = anterior = m;
    }
    fecha();
    return r;
}
