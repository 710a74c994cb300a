// General tables of the informant's database, their indexes and upgrades.

#include "TClaApiFDB.h"
#include "TClaCriTab.h"

// Creates or upgrades each table in a fixed order and stops at the first step that reports
// failure, returning false so that later tables are left untouched. The column additions and
// removals and the receipt statements have their results ignored, so they never stop the run.
bool TClaCriTabG::Execute()
{
    // db is used directly only for the TBRECIBO columns; every other step goes through the class
    // helpers.
    TClaApiFDB& db = Banco();
    const QString nf = QStringLiteral("TBNF");
    // Builds the search index of an invoice table, such as TBNF_BUSCA_IDX over TBNF(...) with the
    // columns in ColunasBuscaNF. It is used for TBNF and for the four tables of the loop below.
    const auto indiceBusca = [this](const QString& tabela) {
        return CriaIndice(tabela + QStringLiteral("_BUSCA_IDX"), tabela + u'(' + ColunasBuscaNF + u')');
    };

    for (const QString& t : Lista({"TBLOGIN", "TBID", "TBIE"})) {
        if (!CriaTabela(t))
            return false;
    }

    if (!CriaTabela(QStringLiteral("TBFORCLI"))
        || !Indices(QStringLiteral("TBFORCLI"), Lista({"CNPJ", "IE", "UF"})))
        return false;

    if (!CriaTabela(nf))
        return false;
    // Passes both the statement that adds the column and the one that sets it on the existing
    // rows; the result is not checked.
    AdicionaSeFaltar(nf, QStringLiteral("UFCONSUMO"), QStringLiteral("ALTER TABLE TBNF ADD UFCONSUMO VARCHAR(02) DEFAULT '' "),
                     QStringLiteral("UPDATE TBNF SET UFCONSUMO = '' "));
    // The month index keeps the name it has in every existing file.
    if (!CriaIndice(QStringLiteral("TBNF_MEANOAPU_IDX"), QStringLiteral("TBNF(MESANOAPU)"))
        || !Indices(nf, Lista({"NUMNF", "MODELO", "SERIE", "CNPJ", "IE", "UF", "DTEMISSAO", "PRODUTO"}))
        || !indiceBusca(nf))
        return false;

    if (!CriaTabela(QStringLiteral("TBEST"))
        || !Indices(QStringLiteral("TBEST"), Lista({"PRODUTO", "DTESTOQUE"}))
        || !CriaTabela(QStringLiteral("TBESTFO")) || !CriaTabela(QStringLiteral("TBVAREST")))
        return false;

    if (!CriaTabela(QStringLiteral("TBGNRE")))
        return false;
    AdicionaSeFaltar(QStringLiteral("TBGNRE"), QStringLiteral("OBS"), QStringLiteral("ALTER TABLE TBGNRE ADD OBS VARCHAR(10) DEFAULT '' "),
                     QStringLiteral("UPDATE TBGNRE SET OBS = '' "));

    if (!CriaTabela(QStringLiteral("TBOC")))
        return false;
    RemoveSeExistir(QStringLiteral("TBOC"), QStringLiteral("TIPOENTREGA"));
    AdicionaSeFaltar(QStringLiteral("TBOC"), QStringLiteral("VLRICMSBIO"),
                     QStringLiteral("ALTER TABLE TBOC ADD VLRICMSBIO NUMERIC(15, 2) DEFAULT 0 "),
                     QStringLiteral("UPDATE TBOC SET VLRICMSBIO = 0 "));
    if (!Indices(QStringLiteral("TBOC"), Lista({"MESANO", "CNPJ", "IE", "UF", "PRODUTO"}))
        || !CriaIndice(QStringLiteral("TBOC_UFEST_IDX"), QStringLiteral("TBOC(UFDEST)")))
        return false;

    if (!CriaTabela(QStringLiteral("TBOCPR")))
        return false;
    RemoveSeExistir(QStringLiteral("TBOCPR"), QStringLiteral("TIPOENTREGA"));
    if (!Indices(QStringLiteral("TBOCPR"), Lista({"CNPJ", "IE", "UF", "MESANO", "CNPJPR"})))
        return false;

    if (!CriaTabela(QStringLiteral("TBOCM"))
        || !Indices(QStringLiteral("TBOCM"), Lista({"CNPJ", "IE", "UF", "MESANO"})))
        return false;

    // Receipts: the texts DADOS39 to DADOS58 came in later versions, and
    // every text is 150 characters wide.
    const QString recibo = QStringLiteral("TBRECIBO");
    if (!CriaTabela(recibo))
        return false;
    // Only DADOS39 is checked: when it exists, DADOS40 is taken to exist too, so the two are added
    // as a pair.
    if (!db.FieldExists(recibo, QStringLiteral("DADOS39"))) {
        db.RunSql(QStringLiteral("ALTER TABLE TBRECIBO ADD DADOS39    VARCHAR(150)"));
        db.RunSql(QStringLiteral("ALTER TABLE TBRECIBO ADD DADOS40    VARCHAR(150)"));
    }
    // Each of DADOS41 to DADOS58 is checked and added alone. The padding puts four spaces after
    // the name up to DADOS50 and three from DADOS51 on, as in "ADD DADOS45    VARCHAR(150)" and
    // "ADD DADOS55   VARCHAR(150)".
    for (int i = 41; i <= 58; ++i) {
        const QString coluna = QStringLiteral("DADOS%1").arg(i);
        if (!db.FieldExists(recibo, coluna))
            db.RunSql(QStringLiteral("ALTER TABLE TBRECIBO ADD ") + coluna + QString(i <= 50 ? 4 : 3, u' ')
                      + QStringLiteral("VARCHAR(150)"));
    }
    if (!Indice(recibo, QStringLiteral("ID")))
        return false;
    // Runs from DADOS00 to DADOS58 with the number padded to two digits, so i = 7 gives DADOS07.
    // Each column, including those added above, goes to the size check with 150.
    for (int i = 0; i <= 58; ++i)
        db.CheckFieldSizeVarChar(recibo, QStringLiteral("DADOS%1").arg(i, 2, 10, QLatin1Char('0')), QStringLiteral("150"));
    // the protocol is the server's, kept whole
    db.CheckFieldSizeVarChar(recibo, QStringLiteral("PROTOCOLO"), QStringLiteral("255"));

    if (!CriaTabela(QStringLiteral("TBPERCENT")))
        return false;
    AdicionaSeFaltar(QStringLiteral("TBPERCENT"), QStringLiteral("PERCGLP"),
                     QStringLiteral("ALTER TABLE TBPERCENT ADD PERCGLP NUMERIC(16,4) DEFAULT 0 "),
                     QStringLiteral("UPDATE TBPERCENT SET PERCGLP = 0 "));

    // Invoice tables of registers 41, 42, 45 and 47.
    const QStringList notaSemMes = Lista({"NUMNF", "MODELO", "SERIE", "CNPJ", "IE", "UF", "DTEMISSAO"});
    const QStringList notaMonofasica = Lista({"NUMNF", "MODELO", "SERIE", "CNPJ", "DTEMISSAO", "PRODUTO"});
    // The reference member binds to notaSemMes or notaMonofasica, which outlive the loop, so no
    // list is copied for each table.
    const struct {
        const char* Tabela;
        const QStringList& Colunas;
    } notas[] = {{"TBNFGLN", notaSemMes}, {"TBNFGLPGLN", notaSemMes}, {"TB45", notaMonofasica}, {"TB47", notaMonofasica}};
    for (const auto& n : notas) {
        const QString tabela = QLatin1String(n.Tabela);
        // Each table gets, in this order, its month index named like TBNF's (_MEANOAPU_IDX over
        // MESANOAPU), its column indexes and its search index; the first failure ends Execute.
        if (!CriaTabela(tabela)
            || !CriaIndice(tabela + QStringLiteral("_MEANOAPU_IDX"), tabela + QStringLiteral("(MESANOAPU)"))
            || !Indices(tabela, n.Colunas) || !indiceBusca(tabela))
            return false;
    }

    if (!CriaTabela(QStringLiteral("TBPRUF"))
        || !CriaIndice(QStringLiteral("TBPRUF_MEANO_IDX"), QStringLiteral("TBPRUF(MESANO)"))
        || !Indice(QStringLiteral("TBPRUF"), QStringLiteral("PRODUTO")))
        return false;

    if (!CriaTabela(QStringLiteral("TBRECADCTB")))
        return false;
    AdicionaSeFaltar(QStringLiteral("TBRECADCTB"), QStringLiteral("NUMERO"),
                     QStringLiteral("ALTER TABLE TBRECADCTB ADD NUMERO VARCHAR(20) DEFAULT '' "),
                     QStringLiteral("UPDATE TBRECADCTB SET NUMERO = '' "));
    AdicionaSeFaltar(QStringLiteral("TBRECADCTB"), QStringLiteral("COMPLEMENTO"),
                     QStringLiteral("ALTER TABLE TBRECADCTB ADD COMPLEMENTO VARCHAR(60) DEFAULT '' "),
                     QStringLiteral("UPDATE TBRECADCTB SET COMPLEMENTO = '' "));
    if (!Indice(QStringLiteral("TBRECADCTB"), QStringLiteral("CNPJ")))
        return false;

    // The last table's creation and its CPF index give Execute's answer directly.
    return CriaTabela(QStringLiteral("TBRECADCONT")) && Indice(QStringLiteral("TBRECADCONT"), QStringLiteral("CPF"));
}
