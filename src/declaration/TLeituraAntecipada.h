#pragma once
// The readers of the declaration run: the ANEXO element of each of the
// month's instances and the sections of the own state's month tables, read
// as text ahead of the writer on stages of the tasks kit, each with an
// attachment and a read transaction of its own.

#include "QNTarefas.h"
#include "QNXmlDeclaracao.h"

#include <QByteArray>
#include <QHash>
#include <QPair>
#include <QString>
#include <QStringList>

#include <atomic>
#include <condition_variable>
#include <deque>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <stop_token>
#include <vector>

class TBuffersGrandes;
class TFBConexao;
class TFBCursor;
class TFBTransacao;
struct TRecInformante;

// How many instance readers a run starts, and how many attachments its
// readers take in all (those and the month tables' two).
size_t LeitoresAnexos();
size_t ConexoesLeitura();

// Connections to one database attached one after another by a stage of
// their own (the engine makes one attachment at a time), each taken by its
// number once attached. Those not taken are detached with the object.
class TConexoesLeitura {
public:
    TConexoesLeitura(const QString& banco, size_t quantas);
    ~TConexoesLeitura();  // stops the attaching and waits for it
    TConexoesLeitura(const TConexoesLeitura&) = delete;
    TConexoesLeitura& operator=(const TConexoesLeitura&) = delete;

    size_t Quantas() const { return FItens.size(); }
    // Only the first ones are used: the others are not attached.
    void Usa(size_t quantas);
    // The connection of that number once attached, or the error of its
    // attachment.
    std::unique_ptr<TFBConexao> Toma(size_t numero, std::exception_ptr& erro);

private:
    struct TItem {
        std::unique_ptr<TFBConexao> Conexao;
        std::exception_ptr Erro;
        bool Pronta = false;
    };
    void Conecta(const QString& banco, std::stop_token parar);

    std::vector<TItem> FItens;
    std::mutex FTrava;
    std::condition_variable FPronta;
    std::atomic<size_t> FUsadas {SIZE_MAX};
    TGrupoTarefas FTarefas;  // last: it stops before the members it uses go
};

// Items are given in the order the writer takes them; the writer takes each
// one's text in that order. The instances are read in that order by a few
// readers; the month tables from the start, the first by a reader of its
// own and the others in turn by a second one. The rows come in the order
// the writer's own read gives; the information boxes of a text wait for the
// writer. The text read ahead and not yet taken is held to about
// LimiteAdiantado for the instances and LimiteTabelas for the tables (a
// part in a large buffer counts the buffer's room): past it only the item
// the writer waits for (or an earlier one) goes on.
// Once parar is asked to stop, the readers stop at their next row, leaving
// their attachments to be detached in the background (Arremata), and Pega
// answers false at once.
// With buffers, the parts and the readers' lots are made in its buffers and
// go back to it once taken (it outlives this object).
class TLeituraAntecipada {
public:
    TLeituraAntecipada(TFBConexao& banco, TConexoesLeitura& conexoes, const QString& mesAno,
                       const TRecInformante& inf, std::stop_token parar = {}, TBuffersGrandes* buffers = nullptr);
    ~TLeituraAntecipada();  // stops the readers and waits for them
    TLeituraAntecipada(const TLeituraAntecipada&) = delete;
    TLeituraAntecipada& operator=(const TLeituraAntecipada&) = delete;

    // Before Inicia, on the writer's connection and transaction: the
    // informant's TBHEADER rows of the month, read at once in place of a read
    // per instance. The first row of an identifier stands for it, as the read
    // of the instance gives it.
    void LeCabecalhos(TFBConexao* conexao, TFBTransacao* transacao);

    // Before Inicia, in the order the writer takes them.
    void AcrescentaTabela(const QString& tabela) { Acrescenta(true, tabela); }
    void AcrescentaAnexo(const QString& ID) { Acrescenta(false, ID); }
    // threads: the readers of the instances, and for each month table the
    // stages that turn its rows into lines. The connections are taken in
    // turn: the first table's first (the largest, and its file waits for
    // it), then the instance readers', then the second table reader's.
    void Inicia(int threads);

    // The text of an item, handed to recebe in parts as it is read; then its
    // boxes are shown and the error that stopped its reading is raised.
    // False when there is nothing to write: no header of the instance, no
    // row of the table; false too when the run is cancelled between parts,
    // or the readers were stopped. A part that recebe keeps no copy of is
    // used again for the text read next.
    bool Pega(bool tabela, const QString& chave, const std::function<void(const QByteArray&)>& recebe);
    // The same, the whole text in one array (of its buffers, given back with
    // Devolve).
    bool Pega(bool tabela, const QString& chave, QByteArray& texto);
    // A text of Pega done with: used again once no copy shares it.
    void Devolve(QByteArray&& texto);

private:
    static constexpr qsizetype LimiteAdiantado = 128 << 20;
    static constexpr qsizetype LimiteTabelas = 64 << 20;
    static constexpr qsizetype TamParte = 4 << 20;

    struct TItem {
        bool Tabela = false;
        QString Chave;
        QByteArray Texto;               // being read, not yet a part
        std::deque<QByteArray> Partes;  // read, not yet taken
        bool Existe = false;
        QStringList Avisos;
        std::exception_ptr Erro;
        bool Pronto = false;
    };

    void Acrescenta(bool tabela, const QString& chave);
    void Para();
    // A reader: Trabalha, whose error, raised outside any item, stops the
    // writer's waiting.
    void Le(int vez, const std::vector<size_t>& tabelas = {});
    void Trabalha(int vez, const std::vector<size_t>& tabelas);
    void LeItens(TFBConexao* conexao, std::exception_ptr erroConexao, const std::vector<size_t>& tabelas);
    bool PodeSeguir(size_t indice) const;
    qsizetype& Pendentes(const TItem& item) { return item.Tabela ? FPendentesTabelas : FPendentes; }
    size_t ProximoAnexo();
    void EntregaParte(TItem& item, size_t indice);
    // The last part of an item, once read.
    QByteArray UltimaParte(QByteArray texto);
    bool LeTabela(TItem& item, TConsultasPreparadas<TFBCursor>& cursor, TArquivoDeclaracao& F);
    bool LeAnexo(TItem& item, TConsultasPreparadas<TFBQuery>& qry, TConsultasPreparadas<TFBCursor>& cursor,
                 TArquivoDeclaracao& F);

    const QString FBanco;
    TConexoesLeitura& FConexoes;
    TBuffersGrandes* const FBuffers;
    const QString FMesAno, FCNPJ, FIE, FUF;
    // LeCabecalhos: the cursor stays open for its fields; the values of each
    // identifier's row, by its key; read-only once the readers start.
    std::unique_ptr<TFBCursor> FCabecalhos;
    std::vector<TColunaXml> FCamposCabecalho;
    QHash<QString, std::vector<TValor>> FCabecalho;
    int FAnexoCabecalho = -1;
    std::vector<TItem> FItens;
    QHash<QPair<bool, QString>, int> FIndice;
    std::mutex FTrava;
    std::condition_variable FPronto;
    std::condition_variable FEspaco;  // text was taken, or the writer waits for another item
    size_t FProximo = 0;
    size_t FEsperado = 0;             // the item the writer takes
    qsizetype FPendentes = 0;         // bytes read and not yet taken: annexes
    qsizetype FPendentesTabelas = 0;  // month tables
    std::atomic<bool> FParar {false};
    std::exception_ptr FFalha;  // of a reader that stopped
    int FThreadsTabela = 1;
    TGrupoTarefas FTarefas;  // after the members its readers use
    std::optional<std::stop_callback<std::function<void()>>> FParada;  // dropped before the readers stop
};
