#pragma once
// The movement file of the import benchmarks: an informant of MG, clients of
// SP (record 20) and invoice lines (record 40) over two months, and the
// databases they need.

#include "QNAnsi.h"
#include "QNClaTab.h"
#include "QNClaVal.h"
#include "QNMesAno.h"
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
                               "TBNF_BUSCA_IDX ON TBNF (CNPJ, IE, UF, NUMNF)",
                               // the clients' indexes of the program's schema
                               "TBFORCLI_CNPJ_IDX ON TBFORCLI (CNPJ)",  "TBFORCLI_IE_IDX ON TBFORCLI (IE)",
                               "TBFORCLI_UF_IDX ON TBFORCLI (UF)"};

// Parties of SP (valid IE) and of MG, the informant's state.
inline const char* const IESP = "110042490000";
inline const char* const Produtos[] = {"62154", "64475", "62006", "64483", "64300", "62103"};

inline double Segundos(const QElapsedTimer& t) { return double(t.nsecsElapsed()) / 1e9; }

// A figure of /proc/self/status in MB ("VmHWM", "VmRSS"); -1 when unread.
inline long MemoriaMB(const char* campo)
{
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray prefixo = QByteArray(campo) + ':';
    for (const QByteArray& linha : f.readAll().split('\n'))
        if (linha.startsWith(prefixo))
            return linha.mid(prefixo.size()).trimmed().split(' ').value(0).toLong() / 1024;
    return -1;
}

// The peak memory since the process started or since the last ZeraPico.
inline long PicoMB()
{
    const long hwm = MemoriaMB("VmHWM");
    if (hwm >= 0)
        return hwm;
    rusage u {};
    getrusage(RUSAGE_SELF, &u);
    return u.ru_maxrss / 1024;
}

// The memory held now (resident).
inline long RetidaMB() { return MemoriaMB("VmRSS"); }

// The peak starts again from the memory held now.
inline void ZeraPico()
{
    QFile f(QStringLiteral("/proc/self/clear_refs"));
    if (f.open(QIODevice::WriteOnly))
        f.write("5");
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

// ---------------------------------------------------------------- a whole month
//
// A consistent month of a distributor of MG for the generation benchmark:
// suppliers of every category and clients of every state and abroad (record
// 20), register-40 lines of the ad-valorem products, register-45 lines of
// diesel and register-47 lines of gas, the opening stocks (record 60) split
// by supplier (record 62), and the reference rows the critique and the
// runners look up. Entries double the exits, so no stock goes negative.

struct TMesBench {
    int Linhas40 = 10000;
    int FornecedoresPorCategoria = 30;
    int Clientes = 3000;
    QString MesAno = QStringLiteral("052023");
    QDate Inicio = QDate(2023, 5, 1);
    double Escala = 1;  // of every quantity of registers 40, 45 and 47
    int Linhas45() const { return Linhas40 / 4; }
    int Linhas47() const { return Linhas40 / 20; }
    int Fornecedores() const { return FornecedoresPorCategoria * int(ArrayOfCategoria.size()); }
};

// The products of each register and the opening stocks' groups.
inline const char* const Produtos40[] = {"62154", "62006", "62456", "62308", "65583", "64106", "63991"};
inline const char* const Produtos45[] = {"820101034", "420201001"};
inline const char* const Produto47 = "210203001";
inline const char* const GruposEstoque[] = {"GSL", "GSP", "GSV", "OCB", "QAV", "QRS", "DSL", "DSM", "GPN"};
// ad-rem rates of the month, by abbreviation
inline const std::pair<const char*, double> AliqAdRemBench[] = {{"S10B", 0.9456}, {"DSM", 0.9456}, {"GPN", 1.2571}};

struct TParteBench {
    QString CNPJ, IE, UF;
};

// Suppliers 0 .. Fornecedores() - 1 (category k / 30), then the clients;
// their states in turn, a client's last one abroad, a supplier's SP instead.
inline TParteBench ParteBench(const TMesBench& m, int i)
{
    TParteBench p;
    p.CNPJ = CNPJ(200000000LL + i);
    p.UF = QLatin1String(ArrayOfUF[size_t(i % QtdUF)]);
    if (p.UF == QLatin1String("EX") && i < m.Fornecedores())
        p.UF = QStringLiteral("SP");
    p.IE = p.UF == QLatin1String("SP") ? QString::fromLatin1(IESP) : QStringLiteral("ISENTO");
    return p;
}

inline TParteBench FornecedorBench(const TMesBench& m, int i) { return ParteBench(m, i % m.Fornecedores()); }

inline TParteBench ClienteBench(const TMesBench& m, int i) { return ParteBench(m, m.Fornecedores() + i % m.Clientes); }

inline QString CFOPBench(bool entrada, const QString& uf)
{
    if (entrada)
        return uf == QLatin1String("MG") ? QStringLiteral("1102") : QStringLiteral("2102");
    if (uf == QLatin1String("EX"))
        return QStringLiteral("7102");
    return uf == QLatin1String("MG") ? QStringLiteral("5102") : QStringLiteral("6102");
}

inline QString Num(double v, int casas) { return QString::number(v, 'f', casas); }

// The reference rows of the month, on the reference-table database.
inline void ReferenciasMes(TClaApiFDB& gst)
{
    TFBTransacao tra(gst.GetConnection());
    TFBSQL cmd(gst.GetConnection());
    cmd.SetTransaction(&tra);
    tra.StartTransaction();
    const QDate inicio(2015, 1, 1), fim(2025, 12, 31);
    const TListaParams datas {{QStringLiteral("I"), inicio}, {QStringLiteral("F"), fim}};
    auto executa = [&](const QString& sql, TListaParams valores) {
        valores += datas;
        cmd.Execute(sql, valores);
    };
    for (size_t u = 0; u + 1 < ArrayOfUF.size(); ++u)
        for (const char* g : {"GSL", "GSP", "GSV", "OCB", "QAV", "QRS", "DSL", "S10", "DSM", "GLP", "GPN"})
            executa(QStringLiteral("INSERT INTO TBALIQUOTA (UF, PRODUTO, DTINICIO, DTFIM, ALIQUOTA) VALUES (:U, :P, :I, :F, :A)"),
                    {{QStringLiteral("U"), QString::fromLatin1(ArrayOfUF[u])},
                     {QStringLiteral("P"), QString::fromLatin1(g)},
                     {QStringLiteral("A"), 12 + double(u % 7)}});
    // a price of reference in a third of the states: both kinds of starting value
    for (size_t u = 0; u + 1 < ArrayOfUF.size(); u += 3)
        for (const char* g : {"GSL", "GSP", "DSL"})
            executa(QStringLiteral("INSERT INTO TBPMPF (UF, PRODUTO, DTINICIO, DTFIM, VALOR) VALUES (:U, :P, :I, :F, 5.4321)"),
                    {{QStringLiteral("U"), QString::fromLatin1(ArrayOfUF[u])}, {QStringLiteral("P"), QString::fromLatin1(g)}});
    for (const char* g : {"GSL", "GSP"})
        executa(QStringLiteral("INSERT INTO TBPAEAC (PRODUTO, DTINICIO, DTFIM, PERCAEAC) VALUES (:P, :I, :F, 27)"),
                {{QStringLiteral("P"), QString::fromLatin1(g)}});
    for (const char* g : {"DSL", "S10", "BXD", "B00"})
        executa(QStringLiteral("INSERT INTO TBPBX (PRODUTO, DTINICIO, DTFIM, PERCBX) VALUES (:P, :I, :F, 12)"),
                {{QStringLiteral("P"), QString::fromLatin1(g)}});
    for (const auto& [sigla, aliquota] : AliqAdRemBench)
        executa(QStringLiteral("INSERT INTO TBALIQADREM (PRODUTO, DTINICIO, DTFIM, ALIQUOTA) VALUES (:P, :I, :F, :A)"),
                {{QStringLiteral("P"), QString::fromLatin1(sigla)}, {QStringLiteral("A"), aliquota}});
    tra.Commit();
}

// The month's movement file; gst must hold ReferenciasMes (the quantity
// split of register 45 reads its shares).
inline void GravaMes(const QString& arquivo, const TMesBench& m, TClaApiFDB& gst)
{
    QFile f(arquivo);
    if (!f.open(QIODevice::WriteOnly))
        throw Exception(QStringLiteral("não foi possível gravar ") + arquivo);
    auto escreve = [&f](const QString& l) { f.write(StrToAnsi(l) + "\r\n"); };
    const QString mes = m.MesAno;
    auto dia = [&m](int i) { return m.Inicio.addDays(i % m.Inicio.daysInMonth()); };

    escreve(QStringLiteral("10,%1,%2,MG,DISTRIBUIDORA TESTE LTDA,SP,%3").arg(CNPJInf, IEInf, QLatin1String(IESP)));
    const int partes = m.Fornecedores() + m.Clientes;
    for (int i = 0; i < partes; ++i) {
        const TParteBench p = ParteBench(m, i);
        const bool fornecedor = i < m.Fornecedores();
        const char* categoria = fornecedor ? ArrayOfCategoria[size_t(i / m.FornecedoresPorCategoria)][0]
                                           : ArrayOfCategoria[size_t(i % ArrayOfCategoria.size())][0];
        escreve(QStringLiteral("20,%1,%2,,%3 %4 LTDA,RUA %4,CENTRO,CIDADE,%5,01001000,,%6")
                    .arg(p.CNPJ, p.IE, fornecedor ? QStringLiteral("FORNECEDOR") : QStringLiteral("CLIENTE"))
                    .arg(i)
                    .arg(p.UF, QLatin1String(categoria)));
    }

    // one line in three an entry from a supplier, twice the quantity of an exit
    auto nota = [&](const char* tipo, int i, const QString& produto, double qtd, const TParteBench& p, bool entrada) {
        return QStringList {QLatin1String(tipo), mes, p.CNPJ, p.IE, p.UF, dia(i).toString(QStringLiteral("yyyyMMdd")),
                            QStringLiteral("55"), QString::number(1 + i % 3), QString::number(i + 1),
                            CFOPBench(entrada, p.UF), QStringLiteral("0"), QString(), QString(), QString(), QString(),
                            QString(), produto, Num(qtd, 3)};
    };
    for (int i = 0; i < m.Linhas40; ++i) {
        const bool entrada = i % 3 == 0;
        const TParteBench p = entrada ? FornecedorBench(m, i / 3) : ClienteBench(m, i);
        const double qtd = m.Escala * (entrada ? 2 : 1) * (1000 + (i % 97) * 10.5);
        QStringList l = nota("40", i, QLatin1String(Produtos40[size_t(i % 7)]), qtd, p, entrada);
        l << Num(qtd * 4.5, 2) << QStringLiteral("0") << QStringLiteral("0") << Num(qtd * 5.2, 2)
          << Num(qtd * 5.2 * 0.18, 2);
        escreve(l.join(u','));
    }
    TClaTab tab(&gst);
    for (int i = 0; i < m.Linhas45(); ++i) {
        const bool entrada = i % 3 == 0;
        const TParteBench p = entrada ? FornecedorBench(m, i / 3) : ClienteBench(m, i);
        const double qtd = m.Escala * (entrada ? 2 : 1) * (2000 + (i % 89) * 10);
        const QString produto = QLatin1String(Produtos45[size_t(i % 2)]);
        const double aliq = AliqAdRemBench[i % 2].second;
        double qa = 0, qb = 0;
        TClaVal::CalcQtdAB45(produto, DateTimeFromQDate(dia(i)), qtd, qa, qb, &tab);
        QStringList l = nota("45", i, produto, qtd, p, entrada);
        l << QStringLiteral("0") << QStringLiteral("0") << Num(aliq, 4) << Num(qa * aliq, 2)
          << Num(qb * aliq, 2) << QStringLiteral("1") << QString();
        if (entrada && i % 2 == 0)
            l << QStringLiteral("0") << QStringLiteral("SP") << QStringLiteral("60") << QStringLiteral("1")
              << QStringLiteral("RJ") << QStringLiteral("40");
        escreve(l.join(u','));
    }
    const double aliq47 = AliqAdRemBench[2].second;
    for (int i = 0; i < m.Linhas47(); ++i) {
        const bool entrada = i % 3 == 0;
        const TParteBench p = entrada ? FornecedorBench(m, i / 3) : ClienteBench(m, i);
        const double qtd = m.Escala * (entrada ? 2 : 1) * (500 + (i % 50) * 13);
        QStringList l = nota("47", i, QLatin1String(Produto47), qtd, p, entrada);
        l << QStringLiteral("100") << QStringLiteral("0") << QStringLiteral("0") << Num(aliq47, 4)
          << Num(qtd * aliq47, 2) << QStringLiteral("0") << QStringLiteral("0") << QStringLiteral("1") << QString();
        escreve(l.join(u','));
    }

    // opening stocks at the month's eve, split over five suppliers
    const QString vespera = m.Inicio.addDays(-1).toString(QStringLiteral("yyyyMMdd"));
    int linhas62 = 0;
    for (const char* g : GruposEstoque)
        escreve(QStringLiteral("60,%1,%2,50000000.000,250000000.00,0.000,0.00,0.00").arg(QLatin1String(g), vespera));
    for (const char* g : GruposEstoque) {
        if (QLatin1String(g) == QLatin1String("GPN"))
            continue;
        for (int k = 0; k < 5; ++k, ++linhas62) {
            const TParteBench p = FornecedorBench(m, k * m.FornecedoresPorCategoria);
            escreve(QStringLiteral("62,%1,%2,10000000.000,1,%3,%4,%5").arg(QLatin1String(g), vespera, p.CNPJ, p.UF, p.IE));
        }
    }
    const int n60 = int(std::size(GruposEstoque));
    const int total = 2 + partes + m.Linhas40 + m.Linhas45() + m.Linhas47() + n60 + linhas62;
    escreve(QStringLiteral("90,%1,10,1,20,%2,40,%3,45,%4,47,%5,60,%6,62,%7,90,1,99,%8")
                .arg(CNPJInf)
                .arg(partes)
                .arg(m.Linhas40)
                .arg(m.Linhas45())
                .arg(m.Linhas47())
                .arg(n60)
                .arg(linhas62)
                .arg(total));
}
