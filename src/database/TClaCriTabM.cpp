// Monophasic annex tables, their indexes and upgrades.

#include "TClaApiFDB.h"
#include "TClaCriTab.h"

void TClaCriTabM::MoveTabela(const QString& antiga, const QString& nova)
{
    TClaApiFDB& db = Banco();
    if (!db.TableExists(antiga))
        return;
    // One statement: every row or none.
    if (db.RunSql(QStringLiteral("INSERT INTO ") + nova + QStringLiteral(" SELECT * FROM ") + antiga))
        db.DeleteTable(antiga);
}

bool TClaCriTabM::Execute()
{
    TClaApiFDB& db = Banco();

    // 1. and 2. Annexes I-M and II-M.
    if (!TabelasComChave(Lista({"TBA1MQ1"})) || !CriaTabela(QStringLiteral("TBA1MQ2"))
        || !Chave(QStringLiteral("TBA1MQ2"), QStringLiteral("TTBA1MQ2_PRI_IDX"))
        || !TabelasComChaveEContraparte(Lista({"TBA1MQ3H", "TBA1MQ3D"})) || !TabelasComChave(Lista({"TBA1MQ4"}))
        || !TabelasComChaveEContraparte(Lista({"TBA2MQ1H", "TBA2MQ1D"})) || !IndiceListagem(QStringLiteral("TBA2MQ1D")))
        return false;
    // Both indexes of the client operations carry the table's name, so the
    // second finds the first in place: the table has the one index.
    const QString oc = QStringLiteral("TBA2MQ1OC");
    if (!CriaTabela(oc) || !Chave(oc, oc) || !CriaIndice(oc, oc + QStringLiteral("(CNPJ, IE, UF)")))
        return false;

    // 3. and 4. Annexes III-M and IV-M part A, which took over the rows of
    // the earlier tables of annex IV-M.
    if (!TabelasComChave(Lista({"TBA3MQ12", "TBA3MQ3", "TBA3MQ4"}))
        || !TabelasComChaveEContraparte(Lista({"TBA4MAQ1H", "TBA4MAQ1D"})))
        return false;
    MoveTabela(QStringLiteral("TBA4MQ1H"), QStringLiteral("TBA4MAQ1H"));
    MoveTabela(QStringLiteral("TBA4MQ1D"), QStringLiteral("TBA4MAQ1D"));

    // 5. Annexes IV-M part B and V-M part A, the latter from its earlier table.
    if (!TabelasComChaveEContraparte(Lista({"TBA4MBQ1H", "TBA4MBQ1D"})) || !IndiceListagem(QStringLiteral("TBA4MBQ1D"))
        || !CriaTabela(QStringLiteral("TBA5MAQ123"))
        || !Chave(QStringLiteral("TBA5MAQ123"), QStringLiteral("TBA5MAQ123_PRI")))
        return false;
    MoveTabela(QStringLiteral("TBA5MQ123"), QStringLiteral("TBA5MAQ123"));

    // 6. Annex V-M part B.
    if (!CriaTabela(QStringLiteral("TBA5MBQ12")) || !Chave(QStringLiteral("TBA5MBQ12"), QStringLiteral("TBA5MBQ12_PRI"))
        || !TabelasComChave(Lista({"TBA5MBQ3", "TBA5MBQ4"})))
        return false;

    // 7. Annex VIII-M.
    if (!TabelasComChave(Lista({"TBA8MQ1", "TBA8MQ21", "TBA8MQ22"})))
        return false;
    AdicionaSeFaltar(QStringLiteral("TBA8MQ22"), QStringLiteral("PRODUTO"),
                     QStringLiteral("ALTER TABLE TBA8MQ22 ADD PRODUTO VARCHAR(03) DEFAULT '' "),
                     QStringLiteral("UPDATE TBA8MQ22 SET PRODUTO = '' "));
    if (!TabelasComChave(Lista({"TBA8MQ3H"})) || !CriaTabela(QStringLiteral("TBA8MQ3D"))
        || !Chave(QStringLiteral("TBA8MQ3D"), QStringLiteral("TBA8MQ3D")) || !TabelasComChave(Lista({"TBA8MQ41", "TBA8MQ42"})))
        return false;

    // 8. Annex IX-M: the months 0 and 1 of quadro 2 came later.
    if (!TabelasComChave(Lista({"TBA9MQ1", "TBA9MQ2"})))
        return false;
    AdicionaSeFaltar(QStringLiteral("TBA9MQ2"), QStringLiteral("MESANO0"),
                     QStringLiteral("ALTER TABLE TBA9MQ2 ADD MESANO0  VARCHAR(06) DEFAULT '', ADD QTD0     NUMERIC(16, 3) DEFAULT 0, "
                                    "ADD QTD0P    NUMERIC(16, 3) DEFAULT 0, ADD QTD0N    NUMERIC(16, 3) DEFAULT 0, "
                                    "ADD QTD0I    NUMERIC(16, 3) DEFAULT 0, ADD PROP0P   NUMERIC(15, 4) DEFAULT 0, "
                                    "ADD PROP0N   NUMERIC(15, 4) DEFAULT 0, ADD PROP0I   NUMERIC(15, 4) DEFAULT 0 "),
                     QStringLiteral("UPDATE TBA9MQ2 SET MESANO0 = '', QTD0 = 0, QTD0P = 0, QTD0N = 0, QTD0I = 0, PROP0P = 0, "
                                    "PROP0N = 0, PROP0I = 0"));
    AdicionaSeFaltar(QStringLiteral("TBA9MQ2"), QStringLiteral("MESANO1"),
                     QStringLiteral("ALTER TABLE TBA9MQ2 ADD MESANO1  VARCHAR(06) DEFAULT '', ADD QTD1     NUMERIC(16, 3) DEFAULT 0, "
                                    "ADD QTD1P    NUMERIC(16, 3) DEFAULT 0, ADD QTD1N    NUMERIC(16, 3) DEFAULT 0, "
                                    "ADD QTD1I    NUMERIC(16, 3) DEFAULT 0, ADD PROP1P   NUMERIC(15, 4) DEFAULT 0, "
                                    "ADD PROP1N   NUMERIC(15, 4) DEFAULT 0, ADD PROP1I   NUMERIC(15, 4) DEFAULT 0 "),
                     QStringLiteral("UPDATE TBA9MQ2 SET MESANO1 = '', QTD1 = 0, QTD1P = 0, QTD1N = 0, QTD1I = 0, PROP1P = 0, "
                                    "PROP1N = 0, PROP1I = 0"));

    // 9. The rest of annex IX-M.
    if (!TabelasComChave(Lista({"TBA9MQ31", "TBA9MQ32", "TBA9MQ4H", "TBA9MQ4D", "TBA9MQ5"})))
        return false;

    // 10. Annex X-M: one index per column in place of the annex key.
    const QStringList colunasX = Lista({"CNPJH", "IEH", "UFH", "MESANO", "ID", "CNPJ", "IE", "UF"});
    for (const char* t : {"TBA10MQ1H", "TBA10MQ1D"}) {
        const QString tabela = QLatin1String(t);
        if (!CriaTabela(tabela))
            return false;
        db.DeleteIndex(tabela + QStringLiteral("_PRI_IDX"));
        if (!Indices(tabela, colunasX))
            return false;
    }
    if (!Indice(QStringLiteral("TBA10MQ1D"), QStringLiteral("NUMNF")))
        return false;

    // 11. Annexes XI-M and XI-M-AJ.
    if (!TabelasComChave(Lista({"TBA11MQ123"})) || !CriaTabela(QStringLiteral("TBA11MAJQ12"))
        || !Chave(QStringLiteral("TBA11MAJQ12"), QStringLiteral("TBA11MAJQ12")))
        return false;

    // 12. Identifiers of four characters, also in tables only older files hold.
    for (const QString& t : Lista({"TBHEADER", "TBA1MQ1",   "TBA1MQ2",   "TBA1MQ3H",   "TBA1MQ3D",  "TBA1MQ4",   "TBA2MQ1H",
                                   "TBA2MQ1D", "TBA2MQ1OC", "TBA3MQ12",  "TBA3MQ3",    "TBA3MQ4",   "TBA35MINC", "TBA4MAQ1H",
                                   "TBA4MAQ1D", "TBA4MBQ1H", "TBA4MBQ1D", "TBA5MAQ123", "TBA5MBQ12", "TBA5MBQ3",  "TBA5MBQ4",
                                   "TBA6MQ1",  "TBA6MQ2",   "TBA6MQ3",   "TBA6MQ4",    "TBA7MQ1",   "TBA7MQ2",   "TBA8MQ1",
                                   "TBA8MQ21", "TBA8MQ22",  "TBA8MQ3H",  "TBA8MQ3D",   "TBA8MQ41",  "TBA8MQ42",  "TBA9MQ1",
                                   "TBA9MQ2",  "TBA9MQ31",  "TBA9MQ32",  "TBA9MQ4H",   "TBA9MQ4D",  "TBA9MQ5",   "TBA10MQ1H",
                                   "TBA10MQ1D", "TBA11MQ123"}))
        VerificaID(t);
    return true;
}
