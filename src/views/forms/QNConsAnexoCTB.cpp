/*
 * The annex consult window, built on the shared list frame. The constructor passes that frame the
 * annex names taken from the catalogue and adds the view, XML and close buttons. Pesquisa turns
 * the three filters into a parameterised SELECT over TBHEADER, loads the rows into the frame's
 * in-memory table and shows the count. Viewing copies the current row into VarGlobal.Header and
 * opens the preview, with a PDF file name set only while that call runs. AbreConsultaAnexos opens
 * the window only when TBHEADER has records.
 */
#include "QNConsAnexoCTB.h"

#include "QNCatalogoAnexos.h"
#include "QNClaCon.h"
#include "QNClaViewAnexo.h"
#include "QNEnterAsTab.h"
#include "QNImprimeAnexos.h"
#include "QNMsg.h"
#include "QNSysUtils.h"
#include "QNUtil.h"
#include "QNUtilQN.h"
#include "QNVar.h"
#include "TDBGrid.h"

#include <QComboBox>
#include <QLocale>
#include <QPushButton>
#include <QStatusBar>

namespace {

// Keeps only the first element of each pair, in the same order; an empty list gives an empty list.
QStringList Nomes(const QList<QPair<QString, QString>>& tipos)
{
    QStringList r;
    for (const auto& t : tipos)
        r << t.first;
    return r;
}

} // namespace

const QList<QPair<QString, QString>>& TFormConsAnexoCTB::TiposAnexo()
{
    // Built once, on the first call, and kept for the program's life. Combo index i (from 1) maps
    // to entry i-1, so this order must match the names that Nomes handed to the combo.
    static const QList<QPair<QString, QString>> tipos = [] {
        QList<QPair<QString, QString>> r;
        for (const TAnexoCatalogo& a : CatalogoAnexos)
            r.append({QStringLiteral("Anexo ") + QLatin1String(a.Titulo), QLatin1String(a.Codigo)});
        return r;
    }();
    return tipos;
}

// The frame's field list is a copy of the CamposAnexo entries.
TFormConsAnexoCTB::TFormConsAnexoCTB(QWidget* parent)
    : TFormListaAnexos(QStringLiteral("Consultar Anexos"), {CamposAnexo().begin(), CamposAnexo().end()},
                       Nomes(TiposAnexo()), parent)
{
    setObjectName(QStringLiteral("FormConsAnexoCTB"));
    // Not editable, so the index always points at a listed entry, and the lookup in Pesquisa stays
    // in range.
    ComboBoxTipoAnexo->setEditable(false);
    SpeedButtonVerAnexo = Botao(QStringLiteral("SpeedButtonVerAnexo"), QStringLiteral("Visualizar"));
    SpeedButtonXML = Botao(QStringLiteral("SpeedButtonXML"), QStringLiteral("&XML"));
    SpeedButtonXML->setEnabled(false);
    SpeedButtonFechar = Botao(QStringLiteral("SpeedButtonFechar"), QStringLiteral("&Fechar"));
    connect(SpeedButtonVerAnexo, &QPushButton::clicked, this, &TFormConsAnexoCTB::SpeedButtonVerAnexoClick);
    // Fechar closes the dialog with a rejected result.
    connect(SpeedButtonFechar, &QPushButton::clicked, this, &QDialog::reject);
    connect(DBGrid, &QAbstractItemView::doubleClicked, this, &TFormConsAnexoCTB::SpeedButtonVerAnexoClick);
    // Enter on the grid does the same as a double click.
    EnterEscolhe(DBGrid, [this] { SpeedButtonVerAnexoClick(); });
}

void TFormConsAnexoCTB::Pesquisa()
{
    // WHERE is always followed by an annex clause, so each later condition can start with AND.
    QString sql = QStringLiteral("SELECT * FROM TBHEADER WHERE ");
    TListaParams params;
    const int tipo = ComboBoxTipoAnexo->currentIndex();
    if (tipo <= 0)
        sql += QStringLiteral(" TBHEADER.ANEXO <> '@' ");
    else {
        sql += QStringLiteral(" TBHEADER.ANEXO = :ANEXO ");
        // Example: index 2 binds TiposAnexo()[1].second, the code of the second catalogue row.
        params << qMakePair(QStringLiteral("ANEXO"), TValor(TiposAnexo()[tipo - 1].second));
    }
    // An item such as "03/2024" binds as "032024".
    if (const QString m = MesAnoEscolhido(); !m.isEmpty()) {
        sql += QStringLiteral(" AND TBHEADER.MESANO = :MESANO ");
        params << qMakePair(QStringLiteral("MESANO"), TValor(m));
    }
    if (const QString p = ProdutoEscolhido(); !p.isEmpty()) {
        sql += QStringLiteral(" AND TBHEADER.PRODUTO = :PRODUTO ");
        params << qMakePair(QStringLiteral("PRODUTO"), TValor(p));
    }
    sql += QStringLiteral(" ORDER BY MESANO, ANEXO");
    CarregaListaAnexos(*FVT, sql, params);
    MostraLista(QStringLiteral("MESANO;ANEXO"), true);
    // thousands grouped, and 0 written as such
    StatusBar->showMessage(QLocale(QLocale::Portuguese, QLocale::Brazil).toString(FVT->RecordCount()) +
                           QStringLiteral(" Anexos."));
}

void TFormConsAnexoCTB::SpeedButtonVerAnexoClick()
{
    Ampulheta(true);
    // Fills VarGlobal.Header from the current row and yields its annex code. An empty list gives
    // an empty code and a reset header.
    const QString codigo = CopiaLinhaAtual();
    // The PDF file name is held in VarGlobal only while the preview runs and is cleared right
    // after, so later code sees no stale name.
    VarGlobal.FileNameToPDF = GetNomeArquivoPDFAnexo(codigo);
    TClaViewAnexo::Execute(codigo);
    VarGlobal.FileNameToPDF.clear();
    Ampulheta(false);
    DBGrid->setFocus();
}

void AbreConsultaAnexos(QWidget* owner)
{
    // The check runs on the informant connection. When it has no header rows, the user gets the
    // message and no window opens.
    if (!ClaCon->FPri->RecordExists(QStringLiteral("TBHEADER"))) {
        MsgInformacao(QStringLiteral("Nenhum Anexo encontrado.\rFavor executar procedimento Gerar Anexo."));
        return;
    }
    ExecutaForm<TFormConsAnexoCTB>(owner);
}
