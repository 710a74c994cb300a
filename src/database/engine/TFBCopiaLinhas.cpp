#include "TFBCopiaLinhas.h"

#include "QNSysUtils.h"
#include "TFBInterno.h"
#include "TParametro.h"

#include <QScopeGuard>

#include <vector>

struct TFBCopiaLinhas::TDados {
    TFBConexao& Origem;
    TFBConexao& Destino;
    TFBTransacao& Transacao;
    // declared in the order they must go: the cursor before its statement
    // and both before the reading's transaction
    TTransacaoFB Leitura;
    TRefFB<Firebird::IStatement> Select;
    TRefFB<Firebird::IStatement> Insert;
    TRefFB<Firebird::IMessageMetadata> Linha;
    TRefFB<Firebird::IResultSet> Cursor;
    std::vector<unsigned char> Buffer;
};

TFBCopiaLinhas::TFBCopiaLinhas(TFBConexao& origem, TFBConexao& destino, TFBTransacao& transacao)
    : F(new TDados {origem, destino, transacao, {}, {}, {}, {}, {}, {}})
{
}

TFBCopiaLinhas::~TFBCopiaLinhas()
{
    try {
        Fecha();
    } catch (...) {
    }
}

void TFBCopiaLinhas::Abre(const QString& select, const QString& insert)
{
    Fecha();
    auto falha = qScopeGuard([this] { Fecha(); });
    TStatusFB st;
    Firebird::IAttachment* origem = AnexoDe(F->Origem);
    F->Leitura = IniciaTransacaoFB(origem, true);
    const QByteArray textoSelect = AnalisaSQL(select).Texto;
    F->Select.reset(origem->prepare(&st, F->Leitura.get(), unsigned(textoSelect.size()), textoSelect.constData(), 3,
                                    Firebird::IStatement::PREPARE_PREFETCH_METADATA));
    st.Verifica();
    F->Linha.reset(F->Select->getOutputMetadata(&st));
    st.Verifica();
    const unsigned colunas = F->Linha->getCount(&st);
    for (unsigned i = 0; i < colunas; ++i)
        if ((F->Linha->getType(&st, i) & ~1u) == SQL_BLOB)
            throw EDatabaseError(QStringLiteral("Cópia direta com coluna blob: ") + select);
    F->Buffer.assign(F->Linha->getMessageLength(&st), 0);
    st.Verifica();

    Firebird::IAttachment* destino = AnexoDe(F->Destino);
    const QByteArray textoInsert = AnalisaSQL(insert).Texto;
    F->Insert.reset(destino->prepare(&st, TransacaoDe(F->Transacao, F->Destino), unsigned(textoInsert.size()),
                                     textoInsert.constData(), 3, Firebird::IStatement::PREPARE_PREFETCH_METADATA));
    st.Verifica();
    const TRefFB<Firebird::IMessageMetadata> parametros(F->Insert->getInputMetadata(&st));
    st.Verifica();
    const unsigned n = parametros->getCount(&st);
    st.Verifica();
    if (n != colunas)
        throw EDatabaseError(QStringLiteral("A cópia lê %1 colunas e grava %2").arg(colunas).arg(n));

    F->Cursor.reset(F->Select->openCursor(&st, F->Leitura.get(), nullptr, nullptr, F->Linha.get(), 0));
    st.Verifica();
    falha.dismiss();
}

qint64 TFBCopiaLinhas::Copia(qint64 n)
{
    if (!F->Cursor)
        return 0;
    auto falha = qScopeGuard([this] { Fecha(); });
    TStatusFB st;
    Firebird::ITransaction* tra = TransacaoDe(F->Transacao, F->Destino);
    unsigned char* buffer = F->Buffer.data();
    qint64 copiadas = 0;
    while (copiadas < n) {
        if (F->Cursor->fetchNext(&st, buffer) != Firebird::IStatus::RESULT_OK) {
            st.Verifica();
            // the last row: the reading ends here
            F->Cursor.reset();
            ConfirmaTransacaoFB(F->Leitura);
            break;
        }
        F->Insert->execute(&st, tra, F->Linha.get(), buffer, nullptr, nullptr);
        st.Verifica();
        ++copiadas;
    }
    falha.dismiss();
    return copiadas;
}

void TFBCopiaLinhas::Fecha()
{
    F->Cursor.reset();
    F->Select.reset();
    F->Insert.reset();
    F->Linha.reset();
    F->Leitura.reset();
}
