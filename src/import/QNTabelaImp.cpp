#include "QNTabelaImp.h"

#include "QNSysUtils.h"

#include <algorithm>
#include <bit>
#include <numeric>

namespace {

// A text cell: where the text starts in the pool (high 40 bits: its block
// and its place in the block) and its length (low 24 bits).
constexpr int BitsTamanho = 24;
constexpr quint64 MascaraTamanho = (quint64(1) << BitsTamanho) - 1;

template <typename T>
int Sinal(T a, T b)
{
    return a < b ? -1 : (b < a ? 1 : 0);
}

} // namespace

void TTabelaImp::AddField(const QString& nome, TTipo tipo, int tamanho)
{
    if (FAtiva)
        throw Exception(QStringLiteral("Tabela em memória aberta: campo ") + nome + QStringLiteral(" não incluído"));
    FCampos.push_back({nome, tipo, tamanho});
}

void TTabelaImp::Open()
{
    Close();
    FAtiva = true;
}

void TTabelaImp::Close()
{
    FBlocosCelulas.clear();
    FBlocosTextos.clear();
    FUsoTexto = 0;
    FOrdem = {};
    FLinhas = 0;
    FIndexFieldNames.clear();
    FOrdenada = true;
    FAtiva = false;
    FAppend = false;
}

int TTabelaImp::FindField(const QString& nome) const
{
    for (size_t i = 0; i < FCampos.size(); ++i)
        if (FCampos[i].Nome.compare(nome, Qt::CaseInsensitive) == 0)
            return int(i);
    return -1;
}

int TTabelaImp::FieldIndex(const QString& nome) const
{
    const int i = FindField(nome);
    if (i < 0)
        throw Exception(QStringLiteral("Campo não encontrado na tabela em memória: ") + nome);
    return i;
}

void TTabelaImp::Append()
{
    if (!FAtiva)
        throw Exception(QStringLiteral("Tabela em memória fechada"));
    if (FAppend)
        Post();
    if ((size_t(FLinhas) & ((size_t(1) << BitsLinhasBloco) - 1)) == 0)
        FBlocosCelulas.push_back(std::make_unique<quint64[]>(FCampos.size() << BitsLinhasBloco));  // zeroed
    ++FLinhas;
    FAppend = true;
}

quint64& TTabelaImp::CelulaNova(int campo)
{
    if (!FAppend)
        throw Exception(QStringLiteral("Tabela em memória fora de inclusão"));
    return const_cast<quint64&>(Celula(FLinhas - 1, campo));
}

void TTabelaImp::VerificaCampo(int campo, TTipo tipo) const
{
    if (campo < 0 || campo >= FieldCount() || FCampos[size_t(campo)].Tipo != tipo)
        throw Exception(QStringLiteral("Campo inválido na tabela em memória: %1").arg(campo));
}

void TTabelaImp::SetTexto(int campo, QStringView valor)
{
    VerificaCampo(campo, TTipo::Texto);
    const int tamanho = FCampos[size_t(campo)].Tamanho;
    if (tamanho > 0 && valor.size() > tamanho)
        valor = valor.left(tamanho);
    if (quint64(valor.size()) > MascaraTamanho)
        valor = valor.left(qsizetype(MascaraTamanho));
    quint64& celula = CelulaNova(campo);
    const qsizetype n = valor.size();
    if (n == 0) {
        celula = 0;
        return;
    }
    constexpr qsizetype Bloco = qsizetype(1) << BitsPosTexto;
    if (n > Bloco) {
        // a text of its own block; the next ones start another
        FBlocosTextos.push_back(std::make_unique_for_overwrite<char16_t[]>(size_t(n)));
        FUsoTexto = Bloco;
        std::copy(valor.utf16(), valor.utf16() + n, FBlocosTextos.back().get());
        celula = (quint64(FBlocosTextos.size() - 1) << (BitsPosTexto + BitsTamanho)) | quint64(n);
        return;
    }
    if (FBlocosTextos.empty() || FUsoTexto + n > Bloco) {
        FBlocosTextos.push_back(std::make_unique_for_overwrite<char16_t[]>(size_t(Bloco)));
        FUsoTexto = 0;
    }
    std::copy(valor.utf16(), valor.utf16() + n, FBlocosTextos.back().get() + FUsoTexto);
    const quint64 inicio = (quint64(FBlocosTextos.size() - 1) << BitsPosTexto) | quint64(FUsoTexto);
    FUsoTexto += n;
    celula = (inicio << BitsTamanho) | quint64(n);
}

void TTabelaImp::SetInteiro(int campo, qint64 valor)
{
    VerificaCampo(campo, TTipo::Inteiro);
    CelulaNova(campo) = quint64(valor);
}

void TTabelaImp::SetNumero(int campo, double valor)
{
    VerificaCampo(campo, TTipo::Numero);
    CelulaNova(campo) = std::bit_cast<quint64>(valor);
}

void TTabelaImp::SetData(int campo, TDateTime valor)
{
    VerificaCampo(campo, TTipo::Data);
    CelulaNova(campo) = std::bit_cast<quint64>(valor);
}

void TTabelaImp::Post()
{
    if (!FAppend)
        return;
    FAppend = false;
    FOrdem.push_back(FLinhas - 1);
    FOrdenada = FIndexFieldNames.isEmpty();
}

QStringView TTabelaImp::Texto(int pos, int campo) const
{
    const quint64 c = Celula(Linha(pos), campo);
    if (FCampos[size_t(campo)].Tipo != TTipo::Texto)
        throw Exception(QStringLiteral("Campo não é texto na tabela em memória: ") + FCampos[size_t(campo)].Nome);
    const qsizetype tamanho = qsizetype(c & MascaraTamanho);
    if (tamanho == 0)
        return {};
    return QStringView(PonteiroTexto(c), tamanho);
}

const char16_t* TTabelaImp::PonteiroTexto(quint64 celula) const
{
    const quint64 inicio = celula >> BitsTamanho;
    if ((celula & MascaraTamanho) == 0)
        return u"";
    return FBlocosTextos[size_t(inicio >> BitsPosTexto)].get() + (inicio & ((quint64(1) << BitsPosTexto) - 1));
}

qint64 TTabelaImp::Inteiro(int pos, int campo) const { return qint64(Celula(Linha(pos), campo)); }

double TTabelaImp::Numero(int pos, int campo) const { return std::bit_cast<double>(Celula(Linha(pos), campo)); }

TDateTime TTabelaImp::Data(int pos, int campo) const { return std::bit_cast<double>(Celula(Linha(pos), campo)); }

QList<int> TTabelaImp::IndiceCampos(const QString& campos) const
{
    QList<int> r;
    for (const QString& parte : campos.split(u';', Qt::SkipEmptyParts)) {
        const QString nome = Trim(parte);
        if (!nome.isEmpty())
            r << FieldIndex(nome);
    }
    return r;
}

int TTabelaImp::ComparaLinhas(int a, int b, const QList<int>& campos) const
{
    for (const int campo : campos) {
        const quint64 ca = Celula(a, campo);
        const quint64 cb = Celula(b, campo);
        int r = 0;
        switch (FCampos[size_t(campo)].Tipo) {
        case TTipo::Texto: {
            const QStringView ta(PonteiroTexto(ca), qsizetype(ca & MascaraTamanho));
            const QStringView tb(PonteiroTexto(cb), qsizetype(cb & MascaraTamanho));
            r = ta.compare(tb, Qt::CaseSensitive);
            r = r < 0 ? -1 : (r > 0 ? 1 : 0);
            break;
        }
        case TTipo::Inteiro: r = Sinal(qint64(ca), qint64(cb)); break;
        case TTipo::Numero:
        case TTipo::Data: r = Sinal(std::bit_cast<double>(ca), std::bit_cast<double>(cb)); break;
        }
        if (r != 0)
            return r;
    }
    return 0;
}

void TTabelaImp::SetIndexFieldNames(const QString& campos)
{
    Post();
    if (FOrdenada && campos == FIndexFieldNames)
        return;
    const QList<int> chaves = IndiceCampos(campos);
    FOrdem.resize(size_t(FLinhas));
    std::iota(FOrdem.begin(), FOrdem.end(), 0);
    if (!chaves.isEmpty())
        std::stable_sort(FOrdem.begin(), FOrdem.end(),
                         [&](int a, int b) { return ComparaLinhas(a, b, chaves) < 0; });
    FIndexFieldNames = campos;
    FOrdenada = true;
}

int TTabelaImp::Compara(int posA, int posB, const QList<int>& campos) const
{
    return ComparaLinhas(Linha(posA), Linha(posB), campos);
}

int TTabelaImp::LocalizaInicio(const QList<int>& campos, const QStringList& valores) const
{
    for (int pos = 0; pos < RecordCount(); ++pos) {
        bool casa = true;
        for (qsizetype i = 0; i < campos.size() && casa; ++i) {
            const QStringView valor = i < valores.size() ? QStringView(valores[i]) : QStringView();
            casa = valor.isEmpty() || Texto(pos, campos[i]).startsWith(valor);
        }
        if (casa)
            return pos;
    }
    return -1;
}
