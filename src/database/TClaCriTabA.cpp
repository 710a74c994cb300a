// TBHEADER and the ad-valorem annex tables, their indexes and upgrades.

#include "TClaApiFDB.h"
#include "TClaCriTab.h"

// TBA1Q1 of the earlier layout (column QTD1) goes to TBOLDA1Q1, the current
// TBA1Q1 is made and the old rows are carried into it. Each stage starts only
// when the one before went through, so no run loses the old rows: TBA1Q1 is
// dropped only when TBOLDA1Q1 holds all its rows, and TBOLDA1Q1 only when
// its rows are in the new TBA1Q1. A run that stops half way is finished by
// the next one.
bool TClaCriTabA::ConverteTBA1Q1()
{
    TClaApiFDB& db = Banco();
    const QString a1q1 = QStringLiteral("TBA1Q1");
    const QString antiga = QStringLiteral("TBOLDA1Q1");
    bool seguir = true;
    if (db.TableExists(a1q1) && db.FieldExists(a1q1, QStringLiteral("QTD1"))) {
        if (!db.TableExists(antiga)) {
            if (!CriaTabela(antiga))
                return false;
        }
        // An earlier copy that did not finish is made again.
        if (db.GetQtdRecord(antiga) != db.GetQtdRecord(a1q1)) {
            seguir = db.RunSql(QStringLiteral("DELETE FROM TBOLDA1Q1")) && CopiaTabela(a1q1, antiga)
                     && db.GetQtdRecord(antiga) == db.GetQtdRecord(a1q1);
        }
        if (seguir)
            seguir = db.RunSql(QStringLiteral("DROP TABLE TBA1Q1"));
    }
    if (!seguir)
        return true;  // the conversion waits for the next run; the other tables go on
    if (!CriaTabela(a1q1) || !Chave(a1q1))
        return false;
    if (db.TableExists(antiga) && !db.FieldExists(a1q1, QStringLiteral("QTD1")) && MigraTBOLDA1Q1())
        db.RunSql(QStringLiteral("DROP TABLE TBOLDA1Q1"));
    return true;
}

bool TClaCriTabA::Execute()
{
    TClaApiFDB& db = Banco();

    // 1. Header of the annex instances.
    const QString header = QStringLiteral("TBHEADER");
    if (!CriaTabela(header) || !CriaIndice(QStringLiteral("TBHEADER_PRI_IDX"), QStringLiteral("TBHEADER(CNPJ, IE, UF, MESANO, ID)")))
        return false;
    RemoveSeExistir(header, QStringLiteral("TIPOENTREGA"));
    db.CheckFieldSizeVarChar(header, QStringLiteral("ANEXO"), QStringLiteral("05"));
    if (db.FieldExists(header, QStringLiteral("LOCAL")))
        db.RunSql(QStringLiteral("ALTER TABLE TBHEADER ALTER LOCAL TO LOCALIDADE"));
    db.RunSql(QStringLiteral("UPDATE TBHEADER SET UFDESTINO = '' WHERE UFDESTINO = '\"' OR UFDESTINO = '\"\"'"));

    // 2. Annex I quadro 1, converted from the earlier layout.
    if (!ConverteTBA1Q1())
        return false;

    // 3. Annexes I and II.
    if (!TabelasComChave(Lista({"TBA1Q2"})) || !TabelasComChaveEContraparte(Lista({"TBA1Q3H", "TBA1Q3D"}))
        || !TabelasComChave(Lista({"TBA1Q4"})) || !TabelasComChaveEContraparte(Lista({"TBA2Q2H", "TBA2Q2D"}))
        || !IndiceListagem(QStringLiteral("TBA2Q2D")))
        return false;

    // 4. Client operations of annex II.
    if (!CriaTabela(QStringLiteral("TBA2OPECLI")))
        return false;
    RemoveSeExistir(QStringLiteral("TBA2OPECLI"), QStringLiteral("TIPOENTREGA"));
    if (!ChaveEContraparte(QStringLiteral("TBA2OPECLI")))
        return false;

    // 5. Annex III.
    if (!TabelasComChave(Lista({"TBA3Q23", "TBA3Q4"})))
        return false;
    AdicionaSeFaltar(QStringLiteral("TBA3Q4"), QStringLiteral("VLRICMSBIO"),
                     QStringLiteral("ALTER TABLE TBA3Q4 ADD VLRICMSBIO NUMERIC(15, 2) DEFAULT 0 "),
                     QStringLiteral("UPDATE TBA3Q4 SET VLRICMSBIO = 0 "));
    if (!TabelasComChave(Lista({"TBA3Q5"})))
        return false;

    // 6. Annexes IV and V.
    if (!TabelasComChaveEContraparte(Lista({"TBA4Q2H", "TBA4Q2D"})) || !IndiceListagem(QStringLiteral("TBA4Q2D"))
        || !CriaTabela(QStringLiteral("TBA5Q23"))
        || !Chave(QStringLiteral("TBA5Q23"), QStringLiteral("TBA5Q23_PRI")) || !TabelasComChave(Lista({"TBA5Q4", "TBA5Q5"})))
        return false;

    // 7. Annex VIII.
    if (!TabelasComChave(Lista({"TBA8Q1", "TBA8Q2"})))
        return false;
    AdicionaSeFaltar(QStringLiteral("TBA8Q2"), QStringLiteral("TIPOQUADRO"),
                     QStringLiteral("ALTER TABLE TBA8Q2 ADD TIPOQUADRO VARCHAR(03) DEFAULT '' "),
                     QStringLiteral("UPDATE TBA8Q2 SET TIPOQUADRO = 'Q2' "));
    if (!TabelasComChave(Lista({"TBA8Q3"})))
        return false;
    AdicionaSeFaltar(QStringLiteral("TBA8Q3"), QStringLiteral("TIPOQUADRO"),
                     QStringLiteral("ALTER TABLE TBA8Q3 ADD TIPOQUADRO VARCHAR(03) DEFAULT '' "),
                     QStringLiteral("UPDATE TBA8Q3 SET TIPOQUADRO = 'Q2' "));
    AdicionaSeFaltar(QStringLiteral("TBA8Q3"), QStringLiteral("PRODUTO"),
                     QStringLiteral("ALTER TABLE TBA8Q3 ADD PRODUTO VARCHAR(03) DEFAULT '' "),
                     QStringLiteral("UPDATE TBA8Q3 SET PRODUTO = '' "));
    if (!TabelasComChave(Lista({"TBA8Q4H", "TBA8Q4D", "TBA8Q6"})))
        return false;

    // 8. Annexes IX, X and XI. Tables of an earlier layout are made again
    // empty: their rows are not kept.
    if (db.FieldExists(QStringLiteral("TBA9Q1"), QStringLiteral("VLRMEDENT")))
        db.RunSql(QStringLiteral("DROP TABLE TBA9Q1"));
    if (!TabelasComChave(Lista({"TBA9Q1", "TBA9Q2", "TBA9Q3H"})))
        return false;
    if (db.FieldExists(QStringLiteral("TBA9Q3D"), QStringLiteral("ALIQUOTA")))
        db.RunSql(QStringLiteral("DROP TABLE TBA9Q3D"));
    if (!TabelasComChave(Lista({"TBA9Q3D", "TBA9Q4", "TBA10Q1H", "TBA10Q1D"})) || !IndiceListagem(QStringLiteral("TBA10Q1D")))
        return false;
    db.CheckFieldSizeVarChar(QStringLiteral("TBA10Q1D"), QStringLiteral("PRODUTO"), QStringLiteral("05"));
    if (!TabelasComChave(Lista({"TBA11Q12", "TBA11Q3", "TBA11Q4"})))
        return false;

    // 9. Annexes IXa, Xa and XIa.
    if (!TabelasComChave(Lista({"TBA9AQ1", "TBA9AQ2", "TBA9AQ3H", "TBA9AQ3D", "TBA9AQ4", "TBA10AQ1H", "TBA10AQ1D"}))
        || !IndiceListagem(QStringLiteral("TBA10AQ1D")))
        return false;
    db.CheckFieldSizeVarChar(QStringLiteral("TBA10AQ1D"), QStringLiteral("PRODUTO"), QStringLiteral("05"));
    AdicionaSeFaltar(QStringLiteral("TBA10AQ1D"), QStringLiteral("VLRPARTIDA"),
                     QStringLiteral("ALTER TABLE TBA10AQ1D ADD VLRPARTIDA NUMERIC(14, 2) DEFAULT 0 "),
                     QStringLiteral("UPDATE TBA10AQ1D SET VLRPARTIDA = 0"));
    if (!CriaTabela(QStringLiteral("TBA11AQ1")) || !Chave(QStringLiteral("TBA11AQ1"), QStringLiteral("TBA11AQ11_PRI_IDX")))
        return false;
    for (const char* t : {"TBA11AQ2", "TBA11AQ3"}) {
        if (!TabelasComChave(Lista({t})))
            return false;
        db.CheckFieldSizeVarChar(QLatin1String(t), QStringLiteral("PRODUTO"), QStringLiteral("05"));
    }

    // 10. Identifiers of four characters, also in tables only older files hold.
    for (const QString& t : Lista({"TBHEADER", "TBOLDA1Q1", "TBA1Q1",   "TBA1Q2",   "TBA1Q3H",   "TBA1Q3D",   "TBA1Q4",
                                   "TBA2Q2H",  "TBA2Q2D",   "TBA2OPECLI", "TBA3Q23", "TBA3Q4",   "TBA3Q5",    "TBA35INC",
                                   "TBA4Q2H",  "TBA4Q2D",   "TBA5Q23",  "TBA5Q4",   "TBA5Q5",    "TBA6Q1",    "TBA6Q2",
                                   "TBA6Q3",   "TBA6Q4",    "TBA7Q1",   "TBA7Q2",   "TBA8Q1",    "TBA8Q2",    "TBA8Q3",
                                   "TBA8Q4H",  "TBA8Q4D",   "TBA8Q6",   "TBA9Q1",   "TBA9Q2",    "TBA9Q3H",   "TBA9Q3D",
                                   "TBA9Q4",   "TBA10Q1H",  "TBA10Q1D", "TBA11Q12", "TBA11Q3",   "TBA11Q4",   "TBA12Q1",
                                   "TBA12Q2",  "TBA12Q7",   "TBA9AQ1",  "TBA9AQ2",  "TBA9AQ3H",  "TBA9AQ3D",  "TBA9AQ4",
                                   "TBA10AQ1H", "TBA10AQ1D", "TBA11AQ1", "TBA11AQ2", "TBA11AQ3"}))
        VerificaID(t);
    return true;
}
