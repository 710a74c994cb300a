/*
 * Rows are stored row after row in FDados, FieldCount values each, while FOrdem maps each visible
 * position to a stored row and FPos indexes FOrdem. IndexFieldNames is parsed into FChaves;
 * Reordena sorts the whole of FOrdem, and Post places a single new or edited row by binary search,
 * so FOrdem stays sorted by ComparaLinhas. Edits go into FBuffer, which ValorAtual returns while
 * editing or inserting; navigation posts any pending edit first. Each change emits a grid signal
 * unless DisableControls is in force, in which case EnableControls emits one reset.
 */
#include "TDataSetMem.h"

#include "QNSysUtils.h"

#include <algorithm>
#include <climits>
#include <numeric>

TDataSetMem::TDataSetMem(QObject* parent) : TDataSet(parent) {}

TDataSetMem::~TDataSetMem() = default;

// ---------------------------------------------------------------- filling

void TDataSetMem::AbreComCampos(const QList<TDefCampo>& defs)
{
    // Fields are defined first so Largura is right before any row is added; a missing index field
    // makes AnalisaIndice throw and the dataset is closed again.
    DefineCampos(defs);
    FDados.clear();
    FLinhas = 0;
    FOrdem.clear();
    FBuffer.clear();
    FPos = -1;
    FEof = FBof = true;
    FEstado = TEstadoDataSet::Navegando;
    try {
        AnalisaIndice();
    } catch (...) {
        FechaDados();
        throw;
    }
}

void TDataSetMem::AcrescentaLinha(std::vector<TValor>&& linha)
{
    // Padding with nulls or dropping extras keeps every row exactly Largura cells wide, which
    // Celula's arithmetic relies on.
    linha.resize(size_t(Largura()));
    for (TValor& v : linha)
        FDados.push_back(std::move(v));
    // The new row is appended to the order unsorted; callers sort once with Reordena after
    // filling.
    FOrdem.push_back(FLinhas);
    ++FLinhas;
}

void TDataSetMem::Reordena()
{
    // The stored row of the current position is remembered so the same record stays current after
    // sorting; example: FPos 0 showing stored row 3 becomes FPos at wherever row 3 lands.
    const int atual = FPos >= 0 ? FOrdem[size_t(FPos)] : -1;
    FOrdem.resize(size_t(FLinhas));
    std::iota(FOrdem.begin(), FOrdem.end(), 0);
    // std::sort is not stable, but ComparaLinhas breaks ties by stored row index, so rows with
    // equal keys keep their stored order.
    if (!FChaves.isEmpty())
        std::sort(FOrdem.begin(), FOrdem.end(), [this](int a, int b) { return ComparaLinhas(a, b) < 0; });
    FPos = -1;
    if (atual >= 0)
        FPos = int(std::find(FOrdem.begin(), FOrdem.end(), atual) - FOrdem.begin());
}

void TDataSetMem::FechaDados()
{
    FDados.clear();
    // shrink_to_fit releases the memory of a large result on Close, not only the elements.
    FDados.shrink_to_fit();
    FLinhas = 0;
    FOrdem.clear();
    FOrdem.shrink_to_fit();
    FBuffer.clear();
    FPos = -1;
    FEof = FBof = true;
    FChaves.clear();
    FEstado = TEstadoDataSet::Inativo;
    LimpaCampos();
}

void TDataSetMem::AvisaReinicio()
{
    // While controls are disabled the reset is held back; EnableControls emits it when the count
    // returns to zero.
    if (!ControlsDisabled())
        emit Reiniciado();
}

void TDataSetMem::EnableControls()
{
    // Disabling nests: two DisableControls need two EnableControls, and an extra EnableControls at
    // zero does nothing.
    if (FControlesDesligados > 0 && --FControlesDesligados == 0)
        emit Reiniciado();
}

// ---------------------------------------------------------------- order

QList<QPair<QString, bool>> TDataSetMem::PartesIndice(const QString& campos)
{
    QList<QPair<QString, bool>> partes;
    // Example: "Nome; Valor desc" gives ("Nome", false) and ("Valor", true); a lone word such as
    // "DESC" is kept as a field name, since a suffix is only taken when a name precedes it.
    for (const QString& parte : campos.split(u';', Qt::SkipEmptyParts)) {
        QStringList palavras = parte.simplified().split(u' ', Qt::SkipEmptyParts);
        if (palavras.isEmpty())
            continue;
        bool desc = false;
        if (palavras.size() > 1) {
            const QString sufixo = palavras.last().toUpper();
            if (sufixo == QLatin1String("DESC") || sufixo == QLatin1String("ASC")) {
                desc = sufixo == QLatin1String("DESC");
                palavras.removeLast();
            }
        }
        partes.append({palavras.join(u' '), desc});
    }
    return partes;
}

void TDataSetMem::AnalisaIndice()
{
    // Keys are built in a local list and assigned only when every name resolves, so a missing
    // field leaves FChaves empty rather than partial.
    FChaves.clear();
    QList<TChave> chaves;
    for (const auto& [nome, desc] : PartesIndice(FIndexFieldNames))
        chaves.append({FieldByName(nome).Index(), desc});
    FChaves = chaves;
}

void TDataSetMem::SetIndexFieldNames(const QString& campos)
{
    if (!Active()) {
        FIndexFieldNames = campos;
        return;
    }
    // Any pending edit is posted before the rows are reordered.
    VerificaNavegacao();
    const QString anterior = FIndexFieldNames;
    FIndexFieldNames = campos;
    try {
        AnalisaIndice();
    } catch (...) {
        FIndexFieldNames = anterior;
        AnalisaIndice();
        throw;
    }
    Reordena();
    AvisaReinicio();
}

int TDataSetMem::ComparaLinhas(int a, int b) const
{
    for (const TChave& k : FChaves) {
        // The first key that differs decides; a descending key flips the sign.
        int c = TValor::Compara(Celula(a, k.Campo), Celula(b, k.Campo));
        if (c != 0)
            return k.Descendente ? -c : c;
    }
    // Ties fall back to the stored row index, giving a total order that std::sort and
    // std::lower_bound can rely on.
    return a < b ? -1 : (a > b ? 1 : 0);
}

// Position in FOrdem for the stored row `linha`; FOrdem must not hold it.
int TDataSetMem::PosicaoOrdenada(int linha) const
{
    // Binary search requires FOrdem to be sorted by ComparaLinhas, which Reordena and Post
    // maintain.
    const auto it = std::lower_bound(FOrdem.begin(), FOrdem.end(), linha,
                                     [this](int a, int b) { return ComparaLinhas(a, b) < 0; });
    return int(it - FOrdem.begin());
}

// ---------------------------------------------------------------- navigation

void TDataSetMem::MudaPosicao(int pos)
{
    // PosicaoMudou is emitted only on a real change of position.
    if (pos != FPos) {
        FPos = pos;
        if (!ControlsDisabled())
            emit PosicaoMudou(FPos);
    }
}

void TDataSetMem::VerificaNavegacao()
{
    VerificaAtivo();
    if (FEstado == TEstadoDataSet::Editando || FEstado == TEstadoDataSet::Inserindo)
        Post();
}

void TDataSetMem::First()
{
    VerificaNavegacao();
    // An empty dataset has no current row (-1) and starts at Eof.
    MudaPosicao(RecordCount() > 0 ? 0 : -1);
    FBof = true;
    FEof = RecordCount() == 0;
}

void TDataSetMem::LeAte(int posicao)
{
    // Here CanFetchMore is false, so this loop only reads on in subclasses that fetch on demand.
    while (posicao >= RecordCount() && CanFetchMore())
        FetchMore();
}

void TDataSetMem::Next()
{
    VerificaNavegacao();
    LeAte(FPos + 1);
    // At the last row Next sets Eof without moving; example: three rows and FPos 2 leave FPos at 2
    // with Eof true.
    if (FPos + 1 < RecordCount()) {
        MudaPosicao(FPos + 1);
        FEof = false;
    } else {
        FEof = true;
    }
    FBof = false;
}

void TDataSetMem::Prior()
{
    VerificaNavegacao();
    // At the first row Prior sets Bof and stays put.
    if (FPos > 0) {
        MudaPosicao(FPos - 1);
        FBof = false;
    } else {
        FBof = true;
    }
    FEof = false;
}

void TDataSetMem::Last()
{
    VerificaNavegacao();
    LeAte(INT_MAX);
    // With no rows this sets the position to -1.
    MudaPosicao(RecordCount() - 1);
    FEof = true;
    FBof = RecordCount() == 0;
}

void TDataSetMem::SetRecNo(int recNo)
{
    VerificaNavegacao();
    // Reads on until 0-based position recNo-1 exists, then clamps; example: recNo 10 with four
    // rows goes to the fourth, recNo 0 goes to the first. An empty dataset returns leaving the
    // flags unchanged.
    LeAte(recNo - 1);
    if (RecordCount() == 0)
        return;
    MudaPosicao(std::clamp(recNo, 1, RecordCount()) - 1);
    FEof = FBof = false;
}

// ---------------------------------------------------------------- values

const TValor& TDataSetMem::ValorAtual(int campo) const
{
    // While editing or inserting, the buffer is the current record, which is how field assignments
    // become visible before Post.
    if (FEstado == TEstadoDataSet::Editando || FEstado == TEstadoDataSet::Inserindo)
        return FBuffer[size_t(campo)];
    if (FPos < 0)
        return Nulo;
    return Celula(FOrdem[size_t(FPos)], campo);
}

void TDataSetMem::DefineValorAtual(int campo, TValor valor)
{
    if (FEstado != TEstadoDataSet::Editando && FEstado != TEstadoDataSet::Inserindo)
        TDataSet::DefineValorAtual(campo, std::move(valor));
    FBuffer[size_t(campo)] = std::move(valor);
}

const TValor& TDataSetMem::ValorEm(int posicao, int campo) const
{
    // Out-of-range requests return the shared null instead of throwing, so grid painting never
    // raises.
    if (posicao < 0 || posicao >= RecordCount() || campo < 0 || campo >= Largura())
        return Nulo;
    if (posicao == FPos && (FEstado == TEstadoDataSet::Editando))
        return FBuffer[size_t(campo)];
    return Celula(FOrdem[size_t(posicao)], campo);
}

void TDataSetMem::PercorreTodas(const std::function<bool(const TLinha& linha)>& f)
{
    VerificaAtivo();
    // Each row is served through ValorEm at a moving position, so f sees the current order and
    // FPos is never touched.
    struct TNaMemoria : TLinha {
        const TDataSetMem* DataSet;
        int Posicao = 0;
        const TValor& Valor(int campo) const override { return DataSet->ValorEm(Posicao, campo); }
    } linha;
    linha.DataSet = this;
    for (; linha.Posicao < RecordCount(); ++linha.Posicao)
        if (!f(linha))
            return;
}

// ---------------------------------------------------------------- locate

bool TDataSetMem::Casa(int linha, const QList<int>& campos, const QList<TValor>& valores, TOpcaoLocate opcoes) const
{
    for (int i = 0; i < campos.size(); ++i) {
        const TValor& celula = Celula(linha, campos[i]);
        const TValor& valor = valores[i];
        // A null matches only a null.
        if (celula.IsNull() || valor.IsNull()) {
            if (celula.IsNull() != valor.IsNull())
                return false;
            continue;
        }
        const TTipoCampo tipo = FCampos[size_t(campos[i])]->DataType();
        if (tipo == TTipoCampo::Texto || tipo == TTipoCampo::Blob) {
            const Qt::CaseSensitivity cs =
                Tem(opcoes, TOpcaoLocate::CaseInsensitive) ? Qt::CaseInsensitive : Qt::CaseSensitive;
            const QString& a = celula.TextoBruto();
            const QString& b = valor.TextoBruto();
            // PartialKey accepts a cell that starts with the value; example: "Silva" matches
            // "Sil".
            if (Tem(opcoes, TOpcaoLocate::PartialKey) ? !a.startsWith(b, cs) : a.compare(b, cs) != 0)
                return false;
        } else if (TValor::Compara(celula, valor) != 0) {
            return false;
        }
    }
    return true;
}

bool TDataSetMem::Locate(const QString& campos, const QList<TValor>& valores, TOpcaoLocate opcoes)
{
    VerificaNavegacao();
    LeAte(INT_MAX);
    QList<int> indices;
    // Names are trimmed, and an unknown name throws EDatabaseError from FieldByName.
    for (const QString& nome : campos.split(u';', Qt::SkipEmptyParts))
        indices << FieldByName(nome.trimmed()).Index();
    if (indices.isEmpty() || indices.size() != valores.size())
        throw EDatabaseError(QStringLiteral("Locate: %1 campos e %2 valores").arg(indices.size()).arg(valores.size()));
    // The values as the fields hold them (texts as they are, to match prefixes).
    QList<TValor> chave;
    for (int i = 0; i < indices.size(); ++i) {
        const TDefCampo& def = FCampos[size_t(indices[i])]->Definicao();
        const TValor& v = valores[i];
        if (v.IsNull())
            chave << TValor();
        else if (def.Tipo == TTipoCampo::Texto || def.Tipo == TTipoCampo::Blob)
            chave << TValor(v.AsString());
        else
            chave << TCampo::Converte(def, v);
    }
    // When the order begins with the first field, ascending, the rows that
    // match it are neighbours: find the first by halves, stop after the last.
    const int campo0 = indices[0];
    const TValor& k0 = chave[0];
    const TTipoCampo tipo0 = FCampos[size_t(campo0)]->DataType();
    const bool texto0 = tipo0 == TTipoCampo::Texto || tipo0 == TTipoCampo::Blob;
    // Matching rows are contiguous only when the order begins with this field ascending;
    // case-insensitive text matches are excluded because the order compares character codes with
    // letter case.
    const bool vizinhos = !FChaves.isEmpty() && FChaves[0].Campo == campo0 && !FChaves[0].Descendente
                          && !(texto0 && Tem(opcoes, TOpcaoLocate::CaseInsensitive));
    const bool prefixo = texto0 && Tem(opcoes, TOpcaoLocate::PartialKey) && !k0.IsNull();
    int inicio = 0;
    if (vizinhos) {
        // lower_bound finds the first position whose cell is not below the key, so earlier rows
        // are skipped.
        const auto it = std::lower_bound(FOrdem.begin(), FOrdem.end(), 0, [&](int linha, int) {
            return TValor::Compara(Celula(linha, campo0), k0) < 0;
        });
        inicio = int(it - FOrdem.begin());
    }
    for (int pos = inicio; pos < RecordCount(); ++pos) {
        const int linha = FOrdem[size_t(pos)];
        if (vizinhos) {
            const TValor& celula = Celula(linha, campo0);
            // The scan stops once the first field leaves the match; example: order on NOME,
            // partial key "Sil" over Santos, Silva, Silveira, Souza starts at Silva and stops at
            // Souza.
            const bool ainda = prefixo ? (!celula.IsNull() && celula.TextoBruto().startsWith(k0.TextoBruto()))
                                       : TValor::Compara(celula, k0) == 0;
            if (!ainda)
                break;
        }
        // Casa checks every field, the first again, including case and prefix options.
        if (Casa(linha, indices, chave, opcoes)) {
            MudaPosicao(pos);
            FEof = FBof = false;
            return true;
        }
    }
    return false;
}

// ---------------------------------------------------------------- editing

void TDataSetMem::Append()
{
    VerificaNavegacao();
    // A buffer of nulls; FPosInsercao -1 means the stored row goes at the end.
    FBuffer.assign(size_t(Largura()), TValor());
    FPosInsercao = -1;
    FEstado = TEstadoDataSet::Inserindo;
}

void TDataSetMem::Insert()
{
    VerificaNavegacao();
    FBuffer.assign(size_t(Largura()), TValor());
    // Insert remembers the current position so Post stores the row before it.
    FPosInsercao = FPos;
    FEstado = TEstadoDataSet::Inserindo;
}

void TDataSetMem::Edit()
{
    VerificaAtivo();
    // A second Edit keeps the buffer and its unposted changes.
    if (FEstado == TEstadoDataSet::Editando || FEstado == TEstadoDataSet::Inserindo)
        return;
    if (FPos < 0)
        throw EDatabaseError(QStringLiteral("Não há registro corrente para alterar"));
    const int linha = FOrdem[size_t(FPos)];
    // The buffer starts as a copy of the current stored row's cells.
    FBuffer.assign(FDados.begin() + qsizetype(linha) * Largura(), FDados.begin() + qsizetype(linha + 1) * Largura());
    FEstado = TEstadoDataSet::Editando;
}

void TDataSetMem::Post()
{
    VerificaAtivo();
    if (FEstado == TEstadoDataSet::Inserindo) {
        // Stored at the end, or before the current row for Insert.
        int linha = FLinhas;
        if (FPosInsercao >= 0 && FPosInsercao < RecordCount())
            linha = FOrdem[size_t(FPosInsercao)];
        FDados.insert(FDados.begin() + qsizetype(linha) * Largura(), std::make_move_iterator(FBuffer.begin()),
                      std::make_move_iterator(FBuffer.end()));
        // Inserting into FDados shifted later stored rows by one, so their references in FOrdem
        // move too; example: a row stored at 2 of four turns old rows 2 and 3 into 3 and 4.
        if (linha < FLinhas)
            for (int& r : FOrdem)
                if (r >= linha)
                    ++r;
        ++FLinhas;
        // With no keys FOrdem is the identity, so the position equals the stored index;
        // PosicaoOrdenada is called before the row enters FOrdem, as it requires.
        const int pos = FChaves.isEmpty() ? linha : PosicaoOrdenada(linha);
        FOrdem.insert(FOrdem.begin() + pos, linha);
        FBuffer.clear();
        FEstado = TEstadoDataSet::Navegando;
        FPos = pos;
        FEof = FBof = false;
        if (!ControlsDisabled()) {
            emit LinhaInserida(pos);
            emit PosicaoMudou(pos);
        }
    } else if (FEstado == TEstadoDataSet::Editando) {
        const int linha = FOrdem[size_t(FPos)];
        std::move(FBuffer.begin(), FBuffer.end(), FDados.begin() + qsizetype(linha) * Largura());
        FBuffer.clear();
        FEstado = TEstadoDataSet::Navegando;
        const int de = FPos;
        int para = de;
        if (!FChaves.isEmpty()) {
            // The edited row is taken out and placed again by binary search because its key values
            // may have changed.
            FOrdem.erase(FOrdem.begin() + de);
            para = PosicaoOrdenada(linha);
            FOrdem.insert(FOrdem.begin() + para, linha);
        }
        FPos = para;
        if (!ControlsDisabled()) {
            if (para != de) {
                emit LinhaMovida(de, para);
                emit PosicaoMudou(para);
            }
            // LinhaAlterada is emitted after any move, with the row's new position.
            emit LinhaAlterada(para);
        }
    }
}

void TDataSetMem::Cancel()
{
    // Cancel leaves FPos alone; a cancelled insert never entered FDados or FOrdem.
    if (FEstado == TEstadoDataSet::Editando || FEstado == TEstadoDataSet::Inserindo) {
        FBuffer.clear();
        FEstado = TEstadoDataSet::Navegando;
    }
}

void TDataSetMem::Delete()
{
    VerificaAtivo();
    // Deleting while inserting only discards the new row.
    if (FEstado == TEstadoDataSet::Inserindo) {
        Cancel();
        return;
    }
    // An edit in progress is dropped before the stored row is removed.
    Cancel();
    if (FPos < 0 || RecordCount() == 0)
        throw EDatabaseError(QStringLiteral("Não é possível excluir: a tabela está vazia"));
    const int pos = FPos;
    const int linha = FOrdem[size_t(pos)];
    FDados.erase(FDados.begin() + qsizetype(linha) * Largura(), FDados.begin() + qsizetype(linha + 1) * Largura());
    --FLinhas;
    FOrdem.erase(FOrdem.begin() + pos);
    // Stored rows above the removed one slid down, so their references in FOrdem are decremented.
    for (int& r : FOrdem)
        if (r > linha)
            --r;
    // The next row takes the same position, or the new last row when the last was deleted; an
    // empty dataset gets -1.
    FPos = std::min(pos, RecordCount() - 1);
    FEof = RecordCount() == 0;
    FBof = RecordCount() == 0;
    if (!ControlsDisabled()) {
        emit LinhaRemovida(pos);
        emit PosicaoMudou(FPos);
    }
}

void TDataSetMem::AppendRecord(const QList<TValor>& valores) { AcrescentaRegistro(*this, valores); }

void TDataSetMem::Close()
{
    if (!Active())
        return;
    // Close drops the rows, fields and keys, emits the reset, then calls AfterClose.
    Cancel();
    FechaDados();
    AvisaReinicio();
    ChamaAfterClose();
}

void TDataSetMem::EmptyTable()
{
    VerificaAtivo();
    Cancel();
    // Fields, IndexFieldNames and the parsed keys stay; only the rows go.
    FDados.clear();
    FLinhas = 0;
    FOrdem.clear();
    FPos = -1;
    FEof = FBof = true;
    AvisaReinicio();
}

// ---------------------------------------------------------------- in-memory table

void TVirtualTable::AddField(const QString& nome, TTipoCampo tipo, int tamanho, int decimais)
{
    // Fields added this way are never exact.
    AddField(TDefCampo {nome, tipo, tamanho, decimais, false});
}

void TVirtualTable::AddField(const TDefCampo& def)
{
    // Definitions change only while closed, since the open dataset's fields and rows are shaped by
    // them.
    if (Active())
        throw EDatabaseError(QStringLiteral("Não é possível alterar os campos com a tabela aberta"));
    FDefs.append(def);
}

void TVirtualTable::Open()
{
    if (Active())
        return;
    // AbreComCampos rebuilds the fields from the saved definitions each time, so a reopened table
    // starts empty.
    AbreComCampos(FDefs);
    AvisaReinicio();
}

