#include "TLeituraAntecipada.h"

#include "QNMemoria.h"
#include "QNMsg.h"
#include "QNSysUtils.h"
#include "QNUtil.h"
#include "QNVar.h"
#include "TArquivoDeclaracao.h"
#include "TFBConexao.h"
#include "TFBQuery.h"

#include <QScopeGuard>
#include <QThread>

#include <algorithm>
#include <utility>

namespace {

// SecaoXml of a cursor opened Bruto: the caller reads the rows, stages of
// the tasks kit (threads of them) turn them into lines, and the lines go to
// F in the order read. The lots' rows and lines are made in buffers when
// given.
void SecaoXmlParalela(const QString& tag, TFBCursor& q, TArquivoDeclaracao& F, const std::atomic<bool>* parar,
                      int threads, QStringList* avisos, TBuffersGrandes* buffers)
{
    auto fecha = qScopeGuard([&q] { q.Close(); });
    const TArrayOfStru& colunas = ColunasXml(tag);
    AbreSecaoXml(F, tag);
    const std::vector<TColunaXml> campos = CamposXml(q, colunas);

    struct TLote {
        QByteArray Mensagens;  // the rows as the engine sent them
        int Linhas = 0;
        QByteArray Texto;      // their lines
        QStringList Avisos;
        std::exception_ptr Erro;
        bool Pronto = false;
    };
    constexpr int LinhasPorLote = 1000;
    const size_t maxLotes = size_t(4 * threads);  // read and not yet in F
    std::mutex trava;
    std::condition_variable aviso;
    std::deque<std::shared_ptr<TLote>> emOrdem;  // not yet in F, in the order read
    std::deque<std::shared_ptr<TLote>> aFazer;   // not yet taken by a stage
    bool fim = false;
    qsizetype maiorTexto = 0;  // of the lots done, for the room of the next ones

    // the lines of a lot; its boxes kept with it
    auto formata = [&](TLote& lote) {
        std::vector<TValor> valores;
        try {
            const qsizetype tamanho = lote.Mensagens.size() / lote.Linhas;
            const auto* mensagens = reinterpret_cast<const unsigned char*>(lote.Mensagens.constData());
            for (int i = 0; i < lote.Linhas && !(parar && parar->load()); ++i) {
                q.LeMensagem(mensagens + tamanho * i, valores);
                LinhaRow(lote.Texto, tag, q, campos, &valores, &lote.Avisos);
            }
        } catch (...) {
            lote.Erro = std::current_exception();
        }
        DevolveBuffer(buffers, std::move(lote.Mensagens));
    };
    auto trabalha = [&] {
        std::unique_lock<std::mutex> t(trava);
        for (;;) {
            aviso.wait(t, [&] { return fim || !aFazer.empty(); });
            if (aFazer.empty())
                return;
            const std::shared_ptr<TLote> lote = std::move(aFazer.front());
            aFazer.pop_front();
            t.unlock();
            formata(*lote);
            t.lock();
            lote->Pronto = true;
            maiorTexto = std::max(maiorTexto, lote->Texto.size());
            aviso.notify_all();
        }
    };
    // started when a second lot is read: a section of one lot is turned
    // into lines here
    TGrupoTarefas trabalhadores;
    bool iniciados = false;
    // stopped and waited for before the cursor closes, also on an error
    const auto junta = qScopeGuard([&] {
        {
            std::lock_guard<std::mutex> t(trava);
            fim = true;
            aFazer.clear();
        }
        aviso.notify_all();
        trabalhadores.Termina();
    });

    // the lots done at the front go to F; with tudo, every lot, else only
    // while too many are read ahead
    auto escreve = [&](bool tudo) {
        std::unique_lock<std::mutex> t(trava);
        while (!emOrdem.empty()) {
            if (!emOrdem.front()->Pronto) {
                if (!tudo && emOrdem.size() < maxLotes)
                    return;
                aviso.wait(t, [&] { return emOrdem.front()->Pronto; });
            }
            const std::shared_ptr<TLote> lote = std::move(emOrdem.front());
            emOrdem.pop_front();
            t.unlock();
            for (const QString& a : std::as_const(lote->Avisos)) {
                if (avisos)
                    avisos->append(a);
                else
                    MsgInformacao(a);
            }
            if (lote->Erro)
                std::rethrow_exception(lote->Erro);
            F.Bytes(lote->Texto);
            DevolveBuffer(buffers, std::move(lote->Texto));
            t.lock();
        }
    };

    while (!q.Eof()) {
        auto lote = std::make_shared<TLote>();
        if (buffers) {
            // the rows of a cursor are all alike; the lines take the room of
            // the largest lot so far
            lote->Mensagens = buffers->Toma(q.Mensagem().size() * LinhasPorLote);
            qsizetype texto = 0;
            {
                std::lock_guard<std::mutex> t(trava);
                texto = maiorTexto;
            }
            lote->Texto = buffers->Toma(texto + texto / 8);
        }
        for (; lote->Linhas < LinhasPorLote && !q.Eof(); q.Next()) {
            if (parar && parar->load())
                return;
            const QByteArrayView m = q.Mensagem();
            lote->Mensagens.append(m.data(), m.size());
            ++lote->Linhas;
        }
        if (!iniciados && q.Eof()) {
            formata(*lote);
            lote->Pronto = true;
            std::lock_guard<std::mutex> t(trava);
            emOrdem.push_back(lote);
            break;
        }
        if (!iniciados) {
            iniciados = true;
            for (int i = 0; i < threads; ++i)
                trabalhadores.Inicia(trabalha);
        }
        {
            std::lock_guard<std::mutex> t(trava);
            emOrdem.push_back(lote);
            aFazer.push_back(lote);
        }
        aviso.notify_one();
        escreve(false);
    }
    escreve(true);
    if (parar && parar->load())
        return;
    FechaSecaoXml(F);
}

// What a part weighs against the read-ahead bounds: the room of a large
// buffer, which it holds whole; else its text.
qsizetype Peso(const QByteArray& parte)
{
    return parte.capacity() >= TBuffersGrandes::Minimo ? parte.capacity() : parte.size();
}

// An identifier as the database compares it: letter case and trailing
// blanks do not count.
QString ChaveCabecalho(const QString& ID) { return TrimRight(ID).toUpper(); }

// Pages of a reader's own cache: its reads go once through the rows of an
// instance or a table, and a large cache only makes its attachment and its
// detachment slower.
constexpr unsigned PaginasCacheLeitor = 256;

}  // namespace

// The readers of a run: the instance readers, the first month table's and
// the other month tables'.
size_t LeitoresAnexos() { return size_t(std::max(2, QThread::idealThreadCount() / 2)); }
size_t ConexoesLeitura() { return LeitoresAnexos() + 2; }

// ---------------------------------------------------------------------------

TConexoesLeitura::TConexoesLeitura(const QString& banco, size_t quantas) : FItens(quantas)
{
    FTarefas.Inicia([this, banco](std::stop_token parar) { Conecta(banco, parar); });
}

TConexoesLeitura::~TConexoesLeitura() { FTarefas.Termina(); }

void TConexoesLeitura::Conecta(const QString& banco, std::stop_token parar)
{
    for (size_t i = 0; i < FItens.size(); ++i) {
        TItem& item = FItens[i];
        std::unique_ptr<TFBConexao> conexao;
        std::exception_ptr erro;
        try {
            conexao = std::make_unique<TFBConexao>();
            if (!parar.stop_requested() && i < FUsadas) {
                conexao->SetDatabase(banco);
                conexao->SetPaginasCache(PaginasCacheLeitor);
                conexao->Connect();
            }
        } catch (...) {
            erro = std::current_exception();
        }
        {
            std::lock_guard<std::mutex> trava(FTrava);
            item.Conexao = std::move(conexao);
            item.Erro = erro;
            item.Pronta = true;
        }
        FPronta.notify_all();
    }
}

void TConexoesLeitura::Usa(size_t quantas) { FUsadas = std::min(FUsadas.load(), quantas); }

std::unique_ptr<TFBConexao> TConexoesLeitura::Toma(size_t numero, std::exception_ptr& erro)
{
    std::unique_lock<std::mutex> trava(FTrava);
    TItem& item = FItens.at(numero);
    FPronta.wait(trava, [&] { return item.Pronta; });
    erro = item.Erro;
    return std::move(item.Conexao);
}

// ---------------------------------------------------------------------------

TLeituraAntecipada::TLeituraAntecipada(TFBConexao& banco, TConexoesLeitura& conexoes, const QString& mesAno,
                                       const TRecInformante& inf, std::stop_token parar, TBuffersGrandes* buffers)
    : FBanco(banco.Database()),
      FConexoes(conexoes),
      FBuffers(buffers),
      FMesAno(mesAno),
      FCNPJ(inf.CNPJ),
      FIE(inf.IE),
      FUF(inf.UF)
{
    // the column lists are loaded here: their error boxes belong to this thread
    CarregaColunasXml();
    FParada.emplace(std::move(parar), [this] { Para(); });
}

void TLeituraAntecipada::Para()
{
    {
        std::lock_guard<std::mutex> trava(FTrava);
        FParar = true;
    }
    FEspaco.notify_all();
    FPronto.notify_all();
}

TLeituraAntecipada::~TLeituraAntecipada()
{
    FParada.reset();
    Para();
    FTarefas.Termina();
    if (FCabecalhos)
        FCabecalhos->Close();
}


void TLeituraAntecipada::LeCabecalhos(TFBConexao* conexao, TFBTransacao* transacao)
{
    FCabecalhos = std::make_unique<TFBCursor>(conexao);
    TFBCursor& q = *FCabecalhos;
    q.SetTransaction(transacao);
    q.Bruto = true;
    q.FetchRows = 500;
    q.Open(QStringLiteral("SELECT * FROM TBHEADER WHERE CNPJ = :CNPJ AND IE = :IE AND UF = :UF AND MESANO = :MESANO"),
           {{QStringLiteral("CNPJ"), FCNPJ},
            {QStringLiteral("IE"), FIE},
            {QStringLiteral("UF"), FUF},
            {QStringLiteral("MESANO"), FMesAno}});
    FCamposCabecalho = CamposXml(q, ColunasXml(QStringLiteral("TBHEADER")));
    const TCampo& id = q.FieldByName(QStringLiteral("ID"));
    FAnexoCabecalho = q.FieldByName(QStringLiteral("ANEXO")).Index();
    for (; !q.Eof(); q.Next()) {
        const QString chave = ChaveCabecalho(id.AsString());
        if (FCabecalho.contains(chave))
            continue;
        std::vector<TValor>& valores = FCabecalho[chave];
        const QByteArrayView m = q.Mensagem();
        q.LeMensagem(reinterpret_cast<const unsigned char*>(m.data()), valores);
    }
}

void TLeituraAntecipada::Inicia(int threads)
{
    FThreadsTabela = std::max(1, threads);
    int anexos = 0;
    std::vector<size_t> tabelas;
    for (size_t i = 0; i < FItens.size(); ++i) {
        if (FItens[i].Tabela)
            tabelas.push_back(i);
        else
            ++anexos;
    }
    int vez = 0;
    if (!tabelas.empty())
        FTarefas.Inicia([this, vez, primeira = tabelas.front()] { Le(vez, {primeira}); });
    vez += tabelas.empty() ? 0 : 1;
    for (int i = std::min(threads, anexos); i > 0; --i, ++vez)
        FTarefas.Inicia([this, vez] { Le(vez); });
    if (tabelas.size() > 1)
        FTarefas.Inicia([this, vez, outras = std::vector<size_t>(tabelas.begin() + 1, tabelas.end())] {
            Le(vez, outras);
        });
    FConexoes.Usa(size_t(vez) + (tabelas.size() > 1 ? 1 : 0));
}

bool TLeituraAntecipada::Pega(bool tabela, const QString& chave, const std::function<void(const QByteArray&)>& recebe)
{
    const auto it = FIndice.constFind(qMakePair(tabela, chave));
    if (it == FIndice.constEnd())
        throw Exception(QStringLiteral("Leitura não preparada: ") + chave);
    TItem& item = FItens[size_t(*it)];
    std::unique_lock<std::mutex> trava(FTrava);
    FEsperado = size_t(*it);
    FEspaco.notify_all();
    for (;;) {
        FPronto.wait(trava, [&] { return item.Pronto || !item.Partes.empty() || FFalha || FParar; });
        if (FParar)
            return false;
        if (!item.Pronto && item.Partes.empty())
            std::rethrow_exception(FFalha);
        std::deque<QByteArray> partes = std::exchange(item.Partes, {});
        const bool fim = item.Pronto;
        for (const QByteArray& p : partes)
            Pendentes(item) -= Peso(p);
        FEspaco.notify_all();
        trava.unlock();
        for (QByteArray& p : partes) {
            recebe(p);
            DevolveBuffer(FBuffers, std::move(p));
        }
        trava.lock();
        if (fim && item.Partes.empty())
            break;
        if (VarGlobal.IsCancelado)
            return false;
    }
    trava.unlock();
    const QStringList avisos = std::exchange(item.Avisos, {});
    for (const QString& aviso : avisos)
        MsgInformacao(aviso);
    if (item.Erro)
        std::rethrow_exception(std::exchange(item.Erro, nullptr));
    return item.Existe;
}

bool TLeituraAntecipada::Pega(bool tabela, const QString& chave, QByteArray& texto)
{
    texto.clear();
    std::vector<QByteArray> partes;
    const bool existe = Pega(tabela, chave, [&partes](const QByteArray& p) { partes.push_back(p); });
    // joined once, at the size of the whole
    if (partes.size() == 1) {
        texto = partes.front();
    } else if (partes.size() > 1) {
        qsizetype total = 0;
        for (const QByteArray& p : partes)
            total += p.size();
        texto = TomaBuffer(FBuffers, total);
        for (const QByteArray& p : partes)
            texto.append(p.constData(), p.size());
    }
    for (QByteArray& p : partes)
        DevolveBuffer(FBuffers, std::move(p));
    return existe;
}

void TLeituraAntecipada::Devolve(QByteArray&& texto) { DevolveBuffer(FBuffers, std::move(texto)); }

void TLeituraAntecipada::Acrescenta(bool tabela, const QString& chave)
{
    if (FIndice.contains(qMakePair(tabela, chave)))
        return;
    FIndice.insert(qMakePair(tabela, chave), int(FItens.size()));
    TItem& item = FItens.emplace_back();
    item.Tabela = tabela;
    item.Chave = chave;
}

void TLeituraAntecipada::Le(int vez, const std::vector<size_t>& tabelas)
{
    try {
        Trabalha(vez, tabelas);
    } catch (...) {
        // what the reader had not read will never come
        std::lock_guard<std::mutex> trava(FTrava);
        if (!FFalha)
            FFalha = std::current_exception();
        FPronto.notify_all();
    }
}

// The annex items in turn, or the table items given, in their order;
// with the connection of the turn given.
void TLeituraAntecipada::Trabalha(int vez, const std::vector<size_t>& tabelas)
{
    std::exception_ptr erroConexao;
    std::unique_ptr<TFBConexao> conexao;
    if (size_t(vez) < FConexoes.Quantas())
        conexao = FConexoes.Toma(size_t(vez), erroConexao);
    if (!conexao || (!erroConexao && !conexao->Connected())) {
        conexao = std::make_unique<TFBConexao>();
        try {
            conexao->SetDatabase(FBanco);
            conexao->SetPaginasCache(PaginasCacheLeitor);
            conexao->Connect();
        } catch (...) {
            erroConexao = std::current_exception();
        }
    }
    LeItens(conexao.get(), erroConexao, tabelas);
    // a stopped reader lets go of its attachment in the background: detaching
    // takes longer than stopping
    if (FParar)
        Arremata([conexao = std::shared_ptr<TFBConexao>(std::move(conexao))]() mutable { conexao.reset(); });
}

// The items of a reader with its connection, or the error of its attachment.
void TLeituraAntecipada::LeItens(TFBConexao* conexao, std::exception_ptr erroConexao, const std::vector<size_t>& tabelas)
{
    TFBTransacao leitura(conexao);
    TConsultasPreparadas<TFBQuery> qry(conexao);
    TConsultasPreparadas<TFBCursor> cursor(conexao);
    try {
        if (!erroConexao) {
            leitura.StartTransaction();
            qry.SetTransaction(&leitura);
            cursor.SetTransaction(&leitura);
        }
    } catch (...) {
        erroConexao = std::current_exception();
    }
    size_t proximaTabela = 0;
    for (;;) {
        TItem* item = nullptr;
        size_t indice = 0;
        {
            std::unique_lock<std::mutex> trava(FTrava);
            if (!tabelas.empty()) {
                if (FParar || proximaTabela >= tabelas.size())
                    break;
                indice = tabelas[proximaTabela++];
            } else {
                FEspaco.wait(trava, [&] { return FParar || ProximoAnexo() >= FItens.size() || PodeSeguir(FProximo); });
                if (FParar || FProximo >= FItens.size())
                    break;
                indice = FProximo++;
            }
            item = &FItens[indice];
        }
        try {
            if (erroConexao)
                std::rethrow_exception(erroConexao);
            TArquivoDeclaracao F;
            F.Captura(&item->Texto, FBuffers);
            F.AoEncher(TamParte, [&] { EntregaParte(*item, indice); });
            item->Existe = item->Tabela ? LeTabela(*item, cursor, F) : LeAnexo(*item, qry, cursor, F);
        } catch (...) {
            item->Erro = std::current_exception();
        }
        QByteArray ultima = UltimaParte(std::exchange(item->Texto, {}));
        {
            std::lock_guard<std::mutex> trava(FTrava);
            if (!ultima.isEmpty()) {
                Pendentes(*item) += Peso(ultima);
                item->Partes.push_back(std::move(ultima));
            }
            item->Pronto = true;
        }
        FPronto.notify_all();
    }
    qry.Clear();
    cursor.Clear();
    try {
        if (leitura.Active())
            leitura.Commit();
    } catch (...) {
    }
}

// The short end of a long text leaves the room of its large buffer for the
// next text: it goes as a copy of its own size.
QByteArray TLeituraAntecipada::UltimaParte(QByteArray texto)
{
    if (!FBuffers || texto.size() >= TBuffersGrandes::Minimo || texto.capacity() < TBuffersGrandes::Minimo)
        return texto;
    QByteArray copia;
    if (!texto.isEmpty())
        copia = QByteArray(texto.constData(), texto.size());
    FBuffers->Devolve(std::move(texto));
    return copia;
}

// Under the lock: whether the reader of the item may go on. The month
// tables are read from the start, ahead of the annexes, within a bound
// of their own.
bool TLeituraAntecipada::PodeSeguir(size_t indice) const
{
    if (indice <= FEsperado)
        return true;
    return FItens[indice].Tabela ? FPendentesTabelas < LimiteTabelas : FPendentes < LimiteAdiantado;
}

// Under the lock: the next annex item to read, past the table items.
size_t TLeituraAntecipada::ProximoAnexo()
{
    while (FProximo < FItens.size() && FItens[FProximo].Tabela)
        ++FProximo;
    return FProximo;
}

// A full part of the item's text goes to the writer; the reader waits
// while too much text is ahead of it.
void TLeituraAntecipada::EntregaParte(TItem& item, size_t indice)
{
    QByteArray proxima = FBuffers ? FBuffers->Toma(TamParte) : QByteArray();
    std::unique_lock<std::mutex> trava(FTrava);
    Pendentes(item) += Peso(item.Texto);
    item.Partes.push_back(std::exchange(item.Texto, std::move(proxima)));
    FPronto.notify_all();
    FEspaco.wait(trava, [&] { return FParar || PodeSeguir(indice); });
}

bool TLeituraAntecipada::LeTabela(TItem& item, TConsultasPreparadas<TFBCursor>& cursor, TArquivoDeclaracao& F)
{
    const QString& tabela = item.Chave;
    TFBCursor& q = cursor(QStringLiteral("SELECT * FROM ") + tabela + QStringLiteral(" WHERE MESANOAPU = :MESANO"));
    q.DefineParams({{QStringLiteral("MESANO"), FMesAno}});
    // a month's invoices run to hundreds of thousands of rows
    q.Bruto = true;
    q.FetchRows = 500;
    q.Open();
    if (q.Eof()) {
        q.Close();
        return false;
    }
    SecaoXmlParalela(tabela, q, F, &FParar, FThreadsTabela, &item.Avisos, FBuffers);
    return true;
}

// The TBHEADER row of the instance and the sections of its annex code.
bool TLeituraAntecipada::LeAnexo(TItem& item, TConsultasPreparadas<TFBQuery>& qry,
                                 TConsultasPreparadas<TFBCursor>& cursor, TArquivoDeclaracao& F)
{
    const QString& ID = item.Chave;
    const QString tbheader = QStringLiteral("TBHEADER");
    QByteArray linha;
    QString anexo;
    const auto lido = FCabecalho.constFind(ChaveCabecalho(ID));
    if (lido != FCabecalho.constEnd()) {
        F.Linha(QStringLiteral("    <ANEXO>"));
        AbreSecaoXml(F, tbheader);
        LinhaRow(linha, tbheader, *FCabecalhos, FCamposCabecalho, &*lido, &item.Avisos);
        anexo = Trim(lido->at(size_t(FAnexoCabecalho)).AsString());
    } else {
        TFBQuery* h = AbreHeaderDaInstancia(qry, FMesAno, ID, FCNPJ, FIE, FUF);
        if (!h)
            return false;
        TFBQuery& header = *h;
        F.Linha(QStringLiteral("    <ANEXO>"));
        AbreSecaoXml(F, tbheader);
        LinhaRow(linha, tbheader, header, CamposXml(header, ColunasXml(tbheader)), nullptr, &item.Avisos);
        anexo = Trim(header.FieldByName(QStringLiteral("ANEXO")).AsString());
        header.Close();
    }
    F.Bytes(linha);
    F.Linha(QStringLiteral("      </ROW> "));  // with a blank, unlike the other sections

    for (const char* nome : SecoesDoAnexo(anexo)) {
        const QString tabela = QLatin1String(nome);
        TFBCursor& q = cursor(SQLDaInstancia(tabela));
        q.DefineParams(ChaveDaInstancia(FMesAno, ID, FCNPJ, FIE, FUF));
        q.Open();
        if (q.Eof())
            q.Close();
        else
            SecaoXml(tabela, q, F, &FParar, &item.Avisos);
        if (FParar)
            break;
    }
    F.Linha(QStringLiteral("    </ANEXO>"));
    return true;
}
