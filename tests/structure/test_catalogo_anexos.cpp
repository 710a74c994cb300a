// The annex catalogue agrees with the code around it: every code it names
// has a view, every annex a run writes has a generator of its family (and
// every generator writes an annex of the catalogue), every work table has a
// column list in its family's schema, every table of the annex schema
// belongs to the catalogue, the codes counted in the receipt are the codes
// that have receivers, and the declaration files hold the sections of those
// codes.

#include "QNCatalogoAnexos.h"
#include "QNClaViewAnexo.h"
#include "QNGerarAnexoA.h"
#include "QNGerarAnexoM.h"
#include "QNVar.h"
#include "QNXmlDeclaracao.h"
#include "TClaStru.h"

#include <QMap>
#include <QSet>
#include <QStringList>

#include <algorithm>

#include <gtest/gtest.h>

namespace {

// The codes the members of both runners write, with the family of the
// runner.
QMap<QString, TFamiliaAnexo> CodigosDosGeradores()
{
    QMap<QString, TFamiliaAnexo> r;
    for (const TMembroAnexoA& m : MembrosAnexoA())
        r.insert(QLatin1String(m.Anexo), TFamiliaAnexo::AdValorem);
    for (const TMembroAnexoM& m : MembrosAnexoM())
        r.insert(QLatin1String(m.Anexo), TFamiliaAnexo::Monofasico);
    return r;
}

QSet<QString> Conjunto(const QStringList& l) { return {l.begin(), l.end()}; }

} // namespace

TEST(CatalogoAnexos, CadaCodigoTemViewEGeradorDaSuaFamilia)
{
    const QMap<QString, TFamiliaAnexo> geradores = CodigosDosGeradores();
    QSet<QString> codigos;
    VarGlobal.Header.MesAno = QStringLiteral("012024");
    for (const TAnexoCatalogo& a : CatalogoAnexos) {
        const QString codigo = QLatin1String(a.Codigo);
        EXPECT_FALSE(codigos.contains(codigo)) << "código repetido " << a.Codigo;
        codigos << codigo;
        EXPECT_FALSE(TClaViewAnexo::NomeView(codigo).isEmpty()) << "sem view: " << a.Codigo;
        EXPECT_EQ(geradores.contains(codigo), a.Gerado) << "gerador de " << a.Codigo;
        if (geradores.contains(codigo))
            EXPECT_EQ(geradores.value(codigo), a.Familia) << "família do gerador de " << a.Codigo;
    }
    for (const QString& codigo : geradores.keys())
        EXPECT_TRUE(codigos.contains(codigo)) << "gerador de um código fora do catálogo: " << codigo.toStdString();
}

TEST(CatalogoAnexos, TabelasSaoAsDoEsquemaDosAnexos)
{
    const QSet<QString> esquemaA = Conjunto(TClaStruA::Tabelas());
    const QSet<QString> esquemaM = Conjunto(TClaStruM::Tabelas());
    // every work table has its column list in its family's schema, once
    QSet<QString> doCatalogo = {QLatin1String(TabelaCabecalhoAnexos)};
    for (const TAnexoCatalogo& a : CatalogoAnexos)
        for (const char* t : a.Secoes()) {
            const QString tabela = QLatin1String(t);
            EXPECT_FALSE(doCatalogo.contains(tabela)) << "tabela em dois anexos: " << t;
            doCatalogo << tabela;
            EXPECT_TRUE((a.Familia == TFamiliaAnexo::AdValorem ? esquemaA : esquemaM).contains(tabela))
                << "sem lista de colunas na família de " << a.Codigo << ": " << t;
        }
    EXPECT_TRUE(esquemaA.contains(QLatin1String(TabelaCabecalhoAnexos)));
    // and every table of the annex schema is in the catalogue, but the
    // earlier layout of TBA1Q1, kept only for its conversion
    QSet<QString> fora = (esquemaA + esquemaM) - doCatalogo;
    EXPECT_EQ(fora, QSet<QString> {QStringLiteral("TBOLDA1Q1")});
}

TEST(CatalogoAnexos, CadaCodigoContadoTemContadorProprio)
{
    TRecUFDest d;
    const auto contadores = CampoDosAnexos<&TAnexoCatalogo::Contador, &TAnexoCatalogo::Contador>();
    for (int32_t TRecUFDest::*c : contadores)
        ++(d.*c);
    for (int32_t TRecUFDest::*c : contadores)
        EXPECT_EQ(d.*c, 1);
}

TEST(CatalogoAnexos, CodigosContadosSaoOsQueTemDestinos)
{
    QMap<QString, TFamiliaAnexo> familias;  // work table -> family
    for (const TAnexoCatalogo& a : CatalogoAnexos)
        for (const char* t : a.Secoes())
            familias.insert(QLatin1String(t), a.Familia);
    for (const TAnexoCatalogo& a : CatalogoAnexos) {
        EXPECT_EQ(!a.RegraDestinos().empty(), a.Contador != nullptr) << "destinos e contador de " << a.Codigo;
        // a step that reads rows reads a work table of the code's family
        for (const TAcaoDestino& p : a.RegraDestinos())
            if (p.Tabela)
                EXPECT_EQ(familias.value(QLatin1String(p.Tabela), TFamiliaAnexo(-1)), a.Familia)
                    << "tabela dos destinos de " << a.Codigo << ": " << p.Tabela;
    }
}

TEST(CatalogoAnexos, DeclaracaoEscreveAsSecoesDosCodigosComDestinos)
{
    for (const TAnexoCatalogo& a : CatalogoAnexos) {
        const bool comDestinos = !a.RegraDestinos().empty();
        // an annex a run writes with work tables must reach some receiver's file
        if (a.Gerado && !a.Secoes().empty())
            EXPECT_TRUE(comDestinos) << "sem destinos: " << a.Codigo;
        const auto secoes = SecoesDoAnexo(QLatin1String(a.Codigo));
        if (comDestinos)
            EXPECT_TRUE(std::ranges::equal(secoes, a.Secoes())) << "seções de " << a.Codigo;
        else
            EXPECT_TRUE(secoes.empty()) << "seções de " << a.Codigo;
    }
    EXPECT_TRUE(SecoesDoAnexo(QStringLiteral("13")).empty());
}
