#pragma once
// Monophasic annex view tests: the annex view fixture with every monophasic
// annex table emptied before each test, and the dispatch of one instance.

#include "AnexoTeste.h"
#include "QNClaCon.h"
#include "QNClaViewAnexo.h"
#include "TClaStru.h"

class TAnexoMTeste : public TAnexoTeste {
protected:
    void SetUp() override
    {
        TAnexoTeste::SetUp();
        // the VI-M and VII-M tables exist only in databases that hold them:
        // these tests make them
        for (const QString& t : TClaStruM::Tabelas()) {
            if (!ClaCon->FPri->TableExists(t))
                ASSERT_TRUE(TClaStru().CreateTabela(*ClaCon->FPri, t)) << t.toStdString();
            Executa(QStringLiteral("DELETE FROM ") + t);
        }
    }

    // Loads the header of the instance and runs the view of the code; the
    // report it showed (none: an empty capture).
    TCapturaRel Mostra(const QString& codigo, const QString& mesAno, const QString& id)
    {
        CarregaHeader(mesAno, id);
        const int antes = int(Captura.Relatorios.size());
        TClaViewAnexo::Execute(codigo);
        EXPECT_TRUE(Roteiro.Registros.isEmpty()) << Roteiro.Ultimo().toStdString();
        return Captura.Relatorios.size() > antes ? Captura.Ultimo() : TCapturaRel();
    }

    // Compares the command file with the expected one under tests/fixtures
    // (rewritten when QUARN_GRAVA_ESPERADOS is set).
    static void ComparaEsperado(const TCapturaRel& r, const QString& nome)
    {
        const QString esperado = Fixture(QStringLiteral("views/") + nome);
        if (qEnvironmentVariableIsSet("QUARN_GRAVA_ESPERADOS")) {
            QFile f(esperado);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(r.Bytes);
        }
        QFile f(esperado);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << esperado.toStdString();
        const QByteArray bytes = f.readAll();
        EXPECT_EQ(r.Comandos, LinhasArquivoRel(bytes));
    }

    // The first line that starts with the text; empty when none.
    static QString Linha(const QStringList& linhas, const QString& texto)
    {
        const int i = Inicio(linhas, texto);
        return i < 0 ? QString() : linhas[i];
    }

    // The index of the first line of the page that starts with the text; -1 when none.
    static int Inicio(const QStringList& linhas, const QString& texto)
    {
        for (int i = 0; i < linhas.size(); ++i)
            if (linhas[i].startsWith(texto))
                return i;
        return -1;
    }
};
