// The annex II listing (Relatórios > Operações Interestaduais > Anexo II)
// over a large table: a month of N register-40 lines (the synthetic month of
// bench_geracao_mes) imported and generated, its TBA2Q2D rows copied again
// as the month before (two months, as an informant keeps them), then, in a
// fresh process on the offscreen platform, the listing opened as the menu
// opens it, "Todos" chosen, and its grid exported to a spreadsheet.
//
// Prints the time from the window's creation to its first painted rows and
// to the count in its status bar, the peak memory above the idle program
// (the process with its connection, a grid window already shown and
// closed) at each, and the time and peak of the export (version 12.0 asked,
// no spreadsheet program: the work file is written and its path told).
//
// With BENCH_FRIO=1 the database file leaves the page cache before the
// window opens (written out, then dropped: no root needed); the share of its
// pages still cached is printed.
//
// Usage: bench_relatorio_oi [lines, default 400000] [database file, kept and
//        used again when it exists]

#include "FlexCel.Util.h"
#include "GeracaoBench.h"
#include "JanelaBench.h"
#include "QNInteracaoQt.h"
#include "QNMemoria.h"
#include "QNTarefas.h"
#include "TFBQuery.h"
#include "TFormRelOIA.h"

#include <QFileInfo>
#include <QToolButton>

namespace {

// The month generated is MesAnterior's successor; its annex II rows are
// copied under MesAnterior.
const QString MesAnterior = QStringLiteral("042023");

// The program's own windows, with the boxes printed instead of shown; the
// time each progress window opened and closed, with its message.
class TInteracaoMedida : public TInteracaoQt {
public:
    struct TJanelaVista {
        QString Mensagem;
        double Aberta = 0, Fechada = -1;  // s on Relogio
    };
    std::unique_ptr<IJanelaProgresso> CriaProgresso() override
    {
        class TJanela : public IJanelaProgresso {
        public:
            TJanela(std::unique_ptr<IJanelaProgresso> j, TInteracaoMedida& dono) : FJanela(std::move(j)), FDono(dono) {}
            void Mostra(const QString& c, const QString& m) override
            {
                FIndice = int(FDono.Janelas.size());
                FDono.Janelas.push_back({m, Segundos(FDono.Relogio)});
                FJanela->Mostra(c, m);
            }
            void SetMensagem(const QString& m) override { FJanela->SetMensagem(m); }
            void SetContagem(const QString& t, int p) override { FJanela->SetContagem(t, p); }
            void SetBotaoCancelarVisivel(bool v) override { FJanela->SetBotaoCancelarVisivel(v); }
            void SetAoCancelar(std::function<void()> h) override { FJanela->SetAoCancelar(std::move(h)); }
            void Esconde() override { FJanela->Esconde(); }
            void Fecha() override
            {
                FJanela->Fecha();
                if (FIndice >= 0)
                    FDono.Janelas[size_t(FIndice)].Fechada = Segundos(FDono.Relogio);
            }

        private:
            std::unique_ptr<IJanelaProgresso> FJanela;
            TInteracaoMedida& FDono;
            int FIndice = -1;
        };
        return std::make_unique<TJanela>(TInteracaoQt::CriaProgresso(), *this);
    }
    QElapsedTimer Relogio;
    std::vector<TJanelaVista> Janelas;
    void Mensagem(TTipoMensagem, const QString& titulo, const QString& texto) override
    {
        std::printf("  [%s] %s\n", qPrintable(titulo), qPrintable(texto));
        std::fflush(stdout);
    }
    bool Pergunta(const QString& titulo, const QString& texto) override
    {
        Mensagem(TTipoMensagem::Confirmacao, titulo, texto);
        return false;
    }
};

qint64 ContaLinhas(TClaApiFDB& db, const QString& tabela)
{
    TFBQuery q(db.GetConnection());
    q.Open(QStringLiteral("SELECT COUNT(*) FROM ") + tabela);
    return q.Fields(0).AsLargeInt();
}

// The informant: the month imported and generated, its annex II rows copied
// as the month before; the database file moved to arquivo.
void CriaInformante(const QString& arquivo, int linhas, const QString& pasta)
{
    ConfiguraAlocador();
    TInteracaoBench interacao;
    PreviewNoErroPadrao();
    const QString raiz = pasta + QStringLiteral("/arvore/");
    ArvoreBench(raiz);
    TMesBench m;
    m.Linhas40 = linhas;
    const TModelosBench md = ModelosBench(raiz, m);
    TClaApiFDB& pri = *ClaCon->FPri;
    if (!pri.ConectaBanco(md.Inf) || !ClaCon->FGST->ConectaBanco(md.Gst))
        throw Exception(QStringLiteral("bancos não conectados"));
    QElapsedTimer t;
    t.start();
    {
        TImportacaoCTB imp(ImportacaoBench(md.Arquivo));
        if (imp.Executa() != TResultadoImp::Gravado)
            throw Exception(QStringLiteral("importação não gravada"));
    }
    std::printf("%d linhas do registro 40 importadas em %.1f s\n", linhas, Segundos(t));
    t.restart();
    TParamGeracao pg = GeracaoBench(m.MesAno);
    pg.ArquivoTemp = raiz + QStringLiteral("temp.fdb");
    if (TGeracaoAnexos(pg).Executa() != TResultadoGeracao::Gerado)
        throw Exception(QStringLiteral("geração não concluída"));
    std::printf("mês %s gerado em %.1f s\n", qPrintable(m.MesAno), Segundos(t));
    TClaStru stru;
    stru.SetEstruTo(QStringLiteral("TBA2Q2D"));
    QStringList colunas;
    for (const TRecStru& c : stru.Data())
        colunas << c.Nome;
    QStringList select = colunas;
    select.replace(colunas.indexOf(QStringLiteral("MESANO")), QStringLiteral(":ANTERIOR"));
    if (!pri.RunSql(QStringLiteral("INSERT INTO TBA2Q2D (%1) SELECT %2 FROM TBA2Q2D WHERE MESANO = :MES")
                        .arg(colunas.join(u','), select.join(u',')),
                    {{QStringLiteral("ANTERIOR"), MesAnterior}, {QStringLiteral("MES"), m.MesAno}}))
        throw Exception(QStringLiteral("mês anterior não gravado"));
    std::printf("TBA2Q2D: %lld linhas em dois meses\n", ContaLinhas(pri, QStringLiteral("TBA2Q2D")));
    std::fflush(stdout);
    EsperaArremates();
    pri.Close();
    ClaCon->FGST->Close();
    ClaCon->FTemp->Close();
    if (!QFile::rename(md.Inf, arquivo) && !QFile::copy(md.Inf, arquivo))
        throw Exception(QStringLiteral("não foi possível gravar ") + arquivo);
    FinalizaQNClaCon();
}

int Mede(const QString& arquivo, const QString& pasta)
{
    TClaPath::DefinePastaPrograma(pasta + QStringLiteral("/medida/Bin/"));
    InicializaQNClaCon();
    TInteracaoMedida interacao;
    IInteracao* anterior = InstalaInteracao(&interacao);
    DefinePerguntaVersaoExcel([](QString& versao) {
        versao = QStringLiteral("12.0");
        return true;
    });
    VarGlobal.Informante = InformanteBench();
    if (!ClaCon->FPri->ConectaBanco(arquivo))
        throw Exception(QStringLiteral("não foi possível abrir ") + arquivo);
    const qint64 ocioso = ProgramaOcioso();
    auto pico = [ocioso] { return double(KBDe("VmHWM:") - ocioso) / 1024; };

    QElapsedTimer t;
    {
        std::unique_ptr<TPinturas> pinturas;
        const auto janela = AbreJanelaMedida<TFormRelOIAII>(t, pinturas);
        TFormRelOIAII& f = *janela;
        std::printf("pico acima do ocioso      %12.1f MB\n", pico());
        std::printf("linhas na grade           %12d\n", f.DBGrid->model()->rowCount());
        EsperaAte(t, [&f] { return !f.TextoStatus().isEmpty(); }, "a contagem");
        std::printf("contagem na barra         %12.3f s  %s\n", Segundos(t), qPrintable(f.TextoStatus()));
        std::printf("pico acima do ocioso      %12.1f MB\n", pico());
        std::fflush(stdout);

        t.restart();
        interacao.Relogio.start();
        f.SpeedButtonXLS->click();
        const double exportacao = Segundos(t);
        const QString planilha = TClaPath::GetTemp() + QStringLiteral("aetmp.xlsx");
        std::printf("exportação                %12.3f s  %.1f MB\n", exportacao,
                    double(QFileInfo(planilha).size()) / 1048576.0);
        for (const auto& j : interacao.Janelas)
            std::printf("  janela de progresso     %12.3f s  %s\n", j.Fechada - j.Aberta, qPrintable(j.Mensagem.left(30)));
        std::printf("pico acima do ocioso      %12.1f MB\n", pico());
        f.close();
    }
    ClaCon->FPri->Close();
    InstalaInteracao(anterior);
    FinalizaQNClaCon();
    return 0;
}

// The informant as the program opens it: its schema brought to this
// version's (a file kept from an earlier one gets the indexes added since).
void Atualiza(const QString& arquivo, const QString&)
{
    InicializaQNClaCon();
    QElapsedTimer t;
    t.start();
    if (!CriaBancoCTB(arquivo))
        throw Exception(QStringLiteral("não foi possível atualizar ") + arquivo);
    std::printf("esquema conferido em %.1f s\n", Segundos(t));
    std::fflush(stdout);
    FinalizaQNClaCon();
}

}  // namespace

int main(int argc, char** argv) { return ExecutaBenchJanela(argc, argv, 400000, CriaInformante, Mede, Atualiza); }
