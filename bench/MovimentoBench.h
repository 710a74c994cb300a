#pragma once
// The movement file of the import benchmarks: an informant of MG, clients of
// SP (record 20) and invoice lines (record 40) over two months, and the
// databases they need.

#include "QNAnsi.h"
#include "QNSysUtils.h"
#include "QNTabelas.h"
#include "TClaApiFDB.h"
#include "TClaStru.h"
#include "TFBComando.h"

#include <QElapsedTimer>
#include <QFile>
#include <QStringList>

#include <sys/resource.h>

inline const QString CNPJInf = QStringLiteral("11222333000181");
inline const QString IEInf = QStringLiteral("0639916194652");

inline const char* const Indices[] = {"TBNF_MEANOAPU_IDX ON TBNF (MESANOAPU)", "TBNF_NUMNF_IDX ON TBNF (NUMNF)",
                               "TBNF_MODELO_IDX ON TBNF (MODELO)",       "TBNF_SERIE_IDX ON TBNF (SERIE)",
                               "TBNF_CNPJ_IDX ON TBNF (CNPJ)",           "TBNF_IE_IDX ON TBNF (IE)",
                               "TBNF_UF_IDX ON TBNF (UF)",               "TBNF_DTEMISSAO_IDX ON TBNF (DTEMISSAO)",
                               "TBNF_PRODUTO_IDX ON TBNF (PRODUTO)",
                               // the clients' indexes of the program's schema
                               "TBFORCLI_CNPJ_IDX ON TBFORCLI (CNPJ)",  "TBFORCLI_IE_IDX ON TBFORCLI (IE)",
                               "TBFORCLI_UF_IDX ON TBFORCLI (UF)"};

// Parties of SP (valid IE) and of MG, the informant's state.
inline const char* const IESP = "110042490000";
inline const char* const Produtos[] = {"62154", "64475", "62006", "64483", "64300", "62103"};

inline double Segundos(const QElapsedTimer& t) { return double(t.nsecsElapsed()) / 1e9; }

inline long PicoMB()
{
    rusage u {};
    getrusage(RUSAGE_SELF, &u);
    return u.ru_maxrss / 1024;
}

// A CNPJ with its check digits.
inline QString CNPJ(qint64 base12)
{
    QString b = QString::number(base12).rightJustified(12, u'0');
    auto digito = [](const QString& s) {
        static const int pesos[] = {6, 5, 4, 3, 2, 9, 8, 7, 6, 5, 4, 3, 2};
        int soma = 0;
        const int desloca = 13 - int(s.size());
        for (int i = 0; i < s.size(); ++i)
            soma += (s[i].unicode() - u'0') * pesos[i + desloca];
        const int r = soma % 11;
        return QChar(char16_t(u'0' + (r < 2 ? 0 : 11 - r)));
    };
    b += digito(b);
    b += digito(b);
    return b;
}

inline void CriaTabelas(TClaApiFDB& db, bool somenteTBNF)
{
    for (const QString& tabela : TClaStruG::Tabelas()) {
        if (somenteTBNF && tabela != QLatin1String("TBNF"))
            continue;
        TClaStru stru;
        if (!db.RunSql(stru.SQLCreate(tabela)))
            throw Exception(QStringLiteral("tabela não criada: ") + tabela);
    }
    for (const char* ind : Indices)
        if (!somenteTBNF || QLatin1String(ind).contains(QLatin1String(" ON TBNF ")))
            db.RunSql(QStringLiteral("CREATE INDEX ") + QLatin1String(ind));
}

inline void CriaTabelasReferencia(TClaApiFDB& db)
{
    for (const char* t : {"TBPRDPV", "TBPAEAC", "TBPBX"}) {
        TClaStru stru;
        db.RunSql(stru.SQLCreate(QLatin1String(t)));
    }
    for (const auto& p : ArrayOfProduto)
        db.RunSql(QStringLiteral("INSERT INTO TBPRDPV (PRODUTO, DESCRICAO, UNIDADE) VALUES (:P, :D, :U)"),
                  {{QStringLiteral("P"), QString::fromUtf8(p[0])},
                   {QStringLiteral("D"), QString::fromUtf8(p[1]).left(60)},
                   {QStringLiteral("U"), QString::fromUtf8(p[2])}});
    db.RunSql(QStringLiteral("INSERT INTO TBPAEAC (PRODUTO, DTINICIO, DTFIM, PERCAEAC) VALUES ('GSL', :I, :F, 27)"),
              {{QStringLiteral("I"), QDate(2015, 3, 16)}, {QStringLiteral("F"), QDate(2099, 12, 31)}});
}

// Clients stored before the import, beside those of the file.
inline constexpr int Cadastrados = 1000;

// The fields of invoice line i: two months, two in three lines interstate
// (SP, a client of the file or a stored one), the others of the informant's
// own state.
inline QStringList Nota(int i, int partes, double acrescimo = 0)
{
    const int mes = 1 + i % 2;
    const bool interestadual = i % 3 != 0;
    const double qtd = 1000.0 + (i % 997) * 1.125 + acrescimo;
    return {
        QStringLiteral("40"),
        QStringLiteral("%1").arg(mes, 2, 10, QChar(u'0')) + QStringLiteral("2016"),
        CNPJ(100000000 + i % (partes + Cadastrados)),
        interestadual ? QLatin1String(IESP) : IEInf,
        interestadual ? QStringLiteral("SP") : QStringLiteral("MG"),
        QStringLiteral("2016%1%2").arg(mes, 2, 10, QChar(u'0')).arg(1 + i % 28, 2, 10, QChar(u'0')),
        QStringLiteral("55"),
        QString::number(1 + i % 3),
        QString::number(i + 1),
        interestadual ? QStringLiteral("6102") : QStringLiteral("5102"),
        QStringLiteral("1"),
        QString(),
        QString(),
        QStringLiteral("ABC%1").arg(i % 10000, 4, 10, QChar(u'0')),
        QString(),
        QString(),
        QLatin1String(Produtos[i % 6]),
        QString::number(qtd, 'f', 3),
        QString::number(qtd * 5.4321, 'f', 2),
        QStringLiteral("0"),
        QString::number(i % 3),
        QStringLiteral("0.00"),
        QStringLiteral("0.00"),
    };
}

inline void GravaLinhas(const QString& arquivo, const QStringList& linhas)
{
    QFile f(arquivo);
    if (!f.open(QIODevice::WriteOnly))
        throw Exception(QStringLiteral("não foi possível gravar ") + arquivo);
    for (const QString& l : linhas)
        f.write(StrToAnsi(l) + "\r\n");
}

// Writes the movement file line by line.
inline void GravaArquivo(const QString& arquivo, int notas, int partes, double acrescimo = 0)
{
    QFile f(arquivo);
    if (!f.open(QIODevice::WriteOnly))
        throw Exception(QStringLiteral("não foi possível gravar ") + arquivo);
    auto escreve = [&f](const QString& l) { f.write(StrToAnsi(l) + "\r\n"); };
    escreve(QStringLiteral("10,%1,%2,MG,DISTRIBUIDORA TESTE LTDA,SP,%3").arg(CNPJInf, IEInf, QLatin1String(IESP)));
    for (int i = 0; i < partes; ++i)
        escreve(QStringLiteral("20,%1,%2,,CLIENTE %3 LTDA,RUA %3,CENTRO,SAO PAULO,SP,01001000,,PRV")
                    .arg(CNPJ(100000000 + i), QLatin1String(IESP))
                    .arg(i));
    for (int i = 0; i < notas; ++i)
        escreve(Nota(i, partes, acrescimo).join(u','));
    escreve(QStringLiteral("90,%1,10,1,20,%2,40,%3,90,1,99,%4").arg(CNPJInf).arg(partes).arg(notas).arg(partes + notas + 2));
}


// The clients the invoices name beside those of the file, stored before.
inline void CadastraClientes(TClaApiFDB& inf, int partes)
{
    TFBTransacao tra(inf.GetConnection());
    TFBSQL cmd(inf.GetConnection());
    cmd.SetTransaction(&tra);
    cmd.SetSQL(QStringLiteral("INSERT INTO TBFORCLI (CNPJ, IE, UF, RAZSOCIAL) VALUES (:CNPJ, :IE, 'SP', 'CLIENTE')"));
    tra.StartTransaction();
    for (int i = partes; i < partes + Cadastrados; ++i) {
        cmd.ParamByName(QStringLiteral("CNPJ")).SetAsString(CNPJ(100000000 + i));
        cmd.ParamByName(QStringLiteral("IE")).SetAsString(QLatin1String(IESP));
        cmd.Execute();
    }
    tra.Commit();
}
