#pragma once
// What the generation benchmarks share: a program tree, the model
// databases and movement file of a month, the databases of a program tree,
// the responder that prints the boxes, the report preview on stderr, the
// server steps in place of the server's reply, the benchmarks' informant
// and the parameters of an import and of a run on the program's open
// databases.

#include "MovimentoBench.h"
#include "QNClaCon.h"
#include "QNClaPath.h"
#include "QNConfig.h"
#include "QNContextoGeracao.h"
#include "QNEtapasGeracao.h"
#include "QNGeracao.h"
#include "QNImpCTB.h"
#include "QNInteracao.h"
#include "QNReportBase.h"
#include "QNSysUtils.h"
#include "QNTabelas.h"
#include "TClaApiFDB.h"
#include "TClaCriTab.h"
#include "TFBComando.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>

#include <cstdio>

// The databases: a program tree in a folder, then an informant's database,
// a reference-table database and an annex work database, created empty by
// the program's own routines and open.

// raiz ends with "/"; raises when a database cannot be made or opened.
inline void BancosGeracao(const QString& raiz, TClaApiFDB& inf, TClaApiFDB& gst, TClaApiFDB& temp)
{
    QDir().mkpath(raiz + "Bin");
    TClaPath::DefinePastaPrograma(raiz + "Bin/");
    InicializaQNClaCon();
    if (!CriaBancoCTB(raiz + "inf.fdb") || !CriaBancoGST(raiz + "gst.fdb") || !CriaBancoAnexos(raiz + "temp.fdb")
        || !inf.ConectaBanco(raiz + "inf.fdb") || !gst.ConectaBanco(raiz + "gst.fdb")
        || !temp.ConectaBanco(raiz + "temp.fdb"))
        throw Exception("bancos não criados");
}

// Boxes go to stderr; questions answer No; progress windows show nothing.
class TInteracaoBench : public IInteracao {
public:
    TInteracaoBench() : FAnterior(InstalaInteracao(this)) {}
    ~TInteracaoBench() override { InstalaInteracao(FAnterior); }
    void Mensagem(TTipoMensagem, const QString& titulo, const QString& texto) override
    {
        QString t = texto;
        t.replace(u'\r', u' ');
        std::fprintf(stderr, "  [%s] %s\n", qPrintable(titulo), qPrintable(t));
        Mensagens << texto;
    }
    bool Pergunta(const QString& titulo, const QString& texto) override
    {
        Mensagem(TTipoMensagem::Confirmacao, titulo, texto);
        return false;
    }
    QString EscolheArquivo(TTipoArquivo, const QString&, const QString&, const QString&) override { return {}; }
    bool PedeTexto(const QString&, const QString&, QString&) override { return false; }
    void Ampulheta(bool) override {}
    void ProcessaMensagens() override {}
    std::unique_ptr<IJanelaProgresso> CriaProgresso() override { return FAnterior->CriaProgresso(); }
    bool AbreNoShell(const QString&) override { return false; }

    QStringList Mensagens;

private:
    IInteracao* FAnterior;
};

// A report previewed prints the start of its text to stderr.
inline void PreviewNoErroPadrao()
{
    DefineExecutorPreview([](const TPedidoPreview& p) {
        QFile f(p.Arquivo);
        if (f.open(QIODevice::ReadOnly))
            std::fprintf(stderr, "%s\n", f.readAll().left(4000).constData());
    });
}

// The month's client operations in place of the server's reply.
class TServidorBench : public IEtapasServidor {
public:
    bool ReceberOperacoesClientes(TContextoGeracao& ctx) override
    {
        TFBTransacao tra(ctx.Pri.GetConnection());
        TFBSQL cmd(ctx.Pri.GetConnection());
        cmd.SetTransaction(&tra);
        tra.StartTransaction();
        const TListaParams mes {{QStringLiteral("M"), ctx.GerarVar.MesAno}};
        for (const char* t : {"TBOC", "TBOCM", "TBOCPR"})
            cmd.Execute(QStringLiteral("DELETE FROM ") + QLatin1String(t) + QStringLiteral(" WHERE MESANO = :M"), mes);
        // distributors of other states that sold into the informant's state
        for (int i = 0; i < 27; ++i) {
            const TListaParams linha {{QStringLiteral("M"), ctx.GerarVar.MesAno},
                                      {QStringLiteral("C"), CNPJ(500000000LL + i)},
                                      {QStringLiteral("U"), QString::fromLatin1(ArrayOfUF[size_t(i)])},
                                      {QStringLiteral("P"), QString::fromLatin1(i % 2 ? "GSL" : "QAV")},
                                      {QStringLiteral("Q"), 10000 + i * 100}};
            cmd.Execute(QStringLiteral("INSERT INTO TBOC (MESANO, CNPJ, IE, UF, UFDEST, PRODUTO, QTD, QTDGASA, VLRMED, "
                                       "VLRBCST, ALIQICMS, VLRICMSBIO, VLRICMSCOB, VLRICMSDEV) VALUES (:M, :C, 'ISENTO', "
                                       ":U, 'MG', :P, :Q, :Q * 0.73, 5.1, :Q * 5.1, 18, 0, :Q * 0.9, 0)"),
                        linha);
            cmd.Execute(QStringLiteral("INSERT INTO TBOCM (MESANO, CNPJ, IE, UF, UFDEST, PRODUTO, QTD, QTDA, ALIQADREM, "
                                       "VLRICMSA, QTDB, VLRICMSB, VLRICMSREP) VALUES (:M, :C, 'ISENTO', :U, 'MG', 'DSL', "
                                       ":Q, :Q * 0.88, 0.9456, :Q * 0.88 * 0.9456, :Q * 0.12, :Q * 0.12 * 0.9456, 0)"),
                        linha.mid(0, 3) + linha.mid(4));
        }
        tra.Commit();
        ctx.DTServidor = EncodeDate(2023, 6, 10);
        ctx.HoraServidor = QStringLiteral("10:20:30");
        return true;
    }
    bool ImportaTabelas(TContextoGeracao&) override { return true; }
};

inline TRecInformante InformanteBench()
{
    TRecInformante inf;
    inf.CNPJ = CNPJInf;
    inf.IE = IEInf;
    inf.UF = QStringLiteral("MG");
    inf.RazSocial = QStringLiteral("DISTRIBUIDORA TESTE LTDA");
    inf.Endereco = QStringLiteral("RUA DAS FLORES 10");
    inf.Bairro = QStringLiteral("CENTRO");
    inf.Municipio = QStringLiteral("BELO HORIZONTE");
    inf.CEP = QStringLiteral("30110000");
    inf.Fone = QStringLiteral("3133334444");
    inf.Contato = QStringLiteral("ANA SILVA");
    inf.Email = QStringLiteral("ANA@TESTE.COM");
    inf.Categoria = QStringLiteral("DIS");
    inf.CargoCT = QStringLiteral("GERENTE");
    inf.CPFCT = QStringLiteral("52998224725");
    inf.RGCT = QStringLiteral("1234567");
    inf.UFRGCT = QStringLiteral("MG");
    return inf;
}

// The import of a movement file into the program's informant database, with
// the benchmarks' informant (also made the program's), the report previewed.
inline TParamImportacao ImportacaoBench(const QString& arquivo)
{
    VarGlobal.Informante = InformanteBench();
    TParamImportacao pi;
    pi.Banco = ClaCon->FPri;
    pi.BancoTab = ClaCon->FGST;
    pi.Informante = VarGlobal.Informante;
    pi.Arquivo = arquivo;
    pi.MostraRelatorio = [](TMyReport& rel) { rel.ExecutePreview(); };
    return pi;
}

// A program tree in raiz (ending with "/") with the settings file and the
// CFOP table of the build's tree, made the program's; the connections made.
inline void ArvoreBench(const QString& raiz)
{
    const QString programa = QCoreApplication::applicationDirPath() + QStringLiteral("/../root/");
    QDir().mkpath(raiz + QStringLiteral("Bin"));
    QDir().mkpath(raiz + QStringLiteral("Tabelas"));
    for (const char* arquivo : {"Bin/quarn-ctb.ini", "Tabelas/TABCFOP.TXT"}) {
        QFile::remove(raiz + QLatin1String(arquivo));
        if (!QFile::copy(programa + QLatin1String(arquivo), raiz + QLatin1String(arquivo)))
            throw Exception(QStringLiteral("não foi possível copiar ") + programa + QLatin1String(arquivo));
    }
    TClaPath::DefinePastaPrograma(raiz + QStringLiteral("Bin/"));
    TClaConfig::DefineArquivo(raiz + QStringLiteral("Bin/quarn-ctb.ini"));
    InicializaQNClaCon();
}

// The model databases of a month, in pasta (ending with "/"): an informant's
// database with the informant's state registrations, a reference-table
// database with the month's reference rows, and the month's movement file,
// not imported yet.
struct TModelosBench {
    QString Inf, Gst, Arquivo;
};

inline TModelosBench ModelosBench(const QString& pasta, const TMesBench& m)
{
    TModelosBench md {pasta + QStringLiteral("inf.fdb"), pasta + QStringLiteral("gst.fdb"),
                      pasta + QStringLiteral("movimento.txt")};
    if (!CriaBancoCTB(md.Inf) || !CriaBancoGST(md.Gst))
        throw Exception(QStringLiteral("bancos modelo não criados"));
    TClaApiFDB gst, inf;
    if (!gst.ConectaBanco(md.Gst) || !inf.ConectaBanco(md.Inf))
        throw Exception(QStringLiteral("bancos modelo não conectados"));
    ReferenciasMes(gst);
    inf.RunSql(QStringLiteral("INSERT INTO TBIE (IEMG, IESP) VALUES (:MG, :SP)"),
               {{QStringLiteral("MG"), IEInf}, {QStringLiteral("SP"), QString::fromLatin1(IESP)}});
    GravaMes(md.Arquivo, m, gst);
    return md;
}

// A run of the month on the program's databases, with the benchmarks'
// informant and the server steps scripted.
inline TParamGeracao GeracaoBench(const QString& mesAno)
{
    VarGlobal.Informante = InformanteBench();
    TParamGeracao pg;
    pg.Banco = ClaCon->FPri;
    pg.BancoTemp = ClaCon->FTemp;
    pg.BancoTab = ClaCon->FGST;
    pg.Informante = VarGlobal.Informante;
    pg.MesAno = mesAno;
    pg.Etapas.Servidor = std::make_shared<TServidorBench>();
    return pg;
}
