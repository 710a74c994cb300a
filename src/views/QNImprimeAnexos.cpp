/*
 * Serves the annex list and print forms. It describes the 30 TBHEADER fields the list keeps, fills
 * an in-memory table from a header query, and copies a listed row into VarGlobal.Header. It also
 * writes the marked rows to PDF one by one. For each row, the batch calls CarregaHeaderAnexo and
 * then TClaViewAnexo::Executa. It steers the view's output into a file through the globals
 * bDirectPDF and FileNameToPDF, set just before each run and cleared just after. The global
 * IsCancelado is both the batch's stop signal and the source of its Cancelado result.
 */
#include "QNImprimeAnexos.h"

#include "QNCarregaContribuinte.h"
#include "QNClaCon.h"
#include "QNClaGauge.h"
#include "QNClaViewAnexo.h"
#include "QNInteracao.h"
#include "QNMsg.h"
#include "QNSysUtils.h"
#include "QNUtilQN.h"
#include "QNVar.h"
#include "TFBQuery.h"

#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>

// Built once on first call. The order is the grid's column order, and the first eight entries
// (MESANO to IEFOR) are the visible ones, so an entry inserted before the ninth moves a field
// across the shown/hidden split. A type of D marks a date.
const std::array<TRegStructDBFTitle, QtdCamposAnexo>& CamposAnexo()
{
    static const std::array<TRegStructDBFTitle, QtdCamposAnexo> campos = {{
        {QStringLiteral("MESANO"), QStringLiteral("C"), 6, 0, 70, QStringLiteral("Mês/Ano")},
        {QStringLiteral("ID"), QStringLiteral("C"), 4, 0, 60, QStringLiteral("ID")},
        {QStringLiteral("ANEXO"), QStringLiteral("C"), 5, 0, 60, QStringLiteral("Anexo")},
        {QStringLiteral("UFDESTINO"), QStringLiteral("C"), 2, 0, 80, QStringLiteral("UF Destino")},
        {QStringLiteral("UFORIGEM"), QStringLiteral("C"), 2, 0, 80, QStringLiteral("UF Origem")},
        {QStringLiteral("PRODUTO"), QStringLiteral("C"), 3, 0, 70, QStringLiteral("Produto")},
        {QStringLiteral("CNPJFOR"), QStringLiteral("C"), 14, 0, 160, QStringLiteral("CNPJ Fornecedor")},
        {QStringLiteral("IEFOR"), QStringLiteral("C"), 14, 0, 160, QStringLiteral("IE Fornecedor")},
        {QStringLiteral("UFOUTRAS"), QStringLiteral("C"), 2, 0, 80, QStringLiteral("UF. Outras")},
        {QStringLiteral("CNPJ"), QStringLiteral("C"), 14, 0, 100, QStringLiteral("CNPJ")},
        {QStringLiteral("IE"), QStringLiteral("C"), 14, 0, 100, QStringLiteral("IE")},
        {QStringLiteral("IEST"), QStringLiteral("C"), 14, 0, 200, QStringLiteral("IE ST")},
        {QStringLiteral("RAZSOCIAL"), QStringLiteral("C"), 60, 0, 200, QStringLiteral("Razão Social")},
        {QStringLiteral("ENDERECO"), QStringLiteral("C"), 60, 0, 100, QStringLiteral("Endereço")},
        {QStringLiteral("BAIRRO"), QStringLiteral("C"), 30, 0, 60, QStringLiteral("Bairro")},
        {QStringLiteral("MUNICIPIO"), QStringLiteral("C"), 40, 0, 60, QStringLiteral("Município")},
        {QStringLiteral("UF"), QStringLiteral("C"), 2, 0, 60, QStringLiteral("UF")},
        {QStringLiteral("CEP"), QStringLiteral("C"), 8, 0, 60, QStringLiteral("CEP")},
        {QStringLiteral("EMAIL"), QStringLiteral("C"), 60, 0, 100, QStringLiteral("Email")},
        {QStringLiteral("CATEGORIA"), QStringLiteral("C"), 3, 0, 60, QStringLiteral("Categoria")},
        {QStringLiteral("FONE"), QStringLiteral("C"), 12, 0, 60, QStringLiteral("Fone")},
        {QStringLiteral("CONTATO"), QStringLiteral("C"), 43, 0, 60, QStringLiteral("Contato")},
        {QStringLiteral("CARGOCT"), QStringLiteral("C"), 43, 0, 60, QStringLiteral("Cargo")},
        {QStringLiteral("CPFCT"), QStringLiteral("C"), 11, 0, 60, QStringLiteral("CPF")},
        {QStringLiteral("RGCT"), QStringLiteral("C"), 14, 0, 60, QStringLiteral("RG")},
        {QStringLiteral("UFRGCT"), QStringLiteral("C"), 2, 0, 60, QStringLiteral("UF RG")},
        {QStringLiteral("LOCALIDADE"), QStringLiteral("C"), 40, 0, 100, QStringLiteral("Local")},
        {QStringLiteral("DATA"), QStringLiteral("D"), 8, 0, 60, QStringLiteral("Data")},
        {QStringLiteral("HORA"), QStringLiteral("C"), 8, 0, 60, QStringLiteral("Hora")},
        {QStringLiteral("ORIGEMANXO"), QStringLiteral("C"), 1, 0, 60, QStringLiteral("Origem")},
    }};
    return campos;
}

QStringList CamposOcultosAnexo()
{
    QStringList r;
    for (int i = QtdCamposVisiveisAnexo; i < QtdCamposAnexo; ++i)
        r << CamposAnexo()[size_t(i)].Nome;
    return r;
}

void CarregaListaAnexos(TDataSetMem& vt, const QString& sql, const TListaParams& params,
                        const TListaParams& valoresExtra)
{
    TFBQuery q(ClaCon->FPri->GetConnection());
    // The query is opened before vt is touched, so a failing query throws while vt still holds its
    // old rows with controls enabled.
    q.Open(sql, params);
    vt.DisableControls();
    // Controls are re-enabled on any exit, including an exception in the middle of the copy.
    const auto religa = qScopeGuard([&vt] { vt.EnableControls(); });
    vt.EmptyTable();
    for (q.First(); !q.Eof(); q.Next()) {
        vt.Append();
        // Extra values go in before the copied fields, so a name that is also a table field ends
        // with the query's value.
        for (const auto& [nome, valor] : valoresExtra)
            vt.FieldByName(nome).SetValue(valor);
        for (const TRegStructDBFTitle& c : CamposAnexo()) {
            const TCampo* origem = q.FindField(c.Nome);
            // A field the query does not return stays as Append left it, so the SQL may select
            // only some columns.
            if (!origem)
                continue;
            TCampo& destino = vt.FieldByName(c.Nome);
            // Dates keep their raw value rather than text. A fixed-width code such as "9M   " is
            // stored as "9M", matching the codes of the view table.
            if (c.Tipo == u"D")
                destino.SetValue(origem->Value());
            else if (c.Nome == u"ID" || c.Nome == u"ANEXO")
                destino.SetAsString(Trim(origem->AsString()));
            else
                destino.SetAsString(origem->AsString());
        }
        vt.Post();
    }
    q.Close();
}

void CarregaHeaderAnexo(const TDataSet& linha)
{
    // Reset to defaults first, so fields that CarregaHeader does not fill from this row carry
    // nothing over from the previous instance.
    VarGlobal.Header = TRecHeader{};
    CarregaHeader(linha);
    TRecHeader& h = VarGlobal.Header;
    for (QString* chave : {&h.MesAno, &h.ID, &h.Anexo, &h.Produto, &h.UFOrigem, &h.UFDestino, &h.UFOutras, &h.CNPJ,
                           &h.IE, &h.UF})
        *chave = Trim(*chave);
    if (h.UFDestino == u"\"" || h.UFDestino == u"\"\"")
        h.UFDestino.clear();
}

TResultadoLotePDF GravaAnexosPDF(TDataSetMem& vt, const std::function<void(const QString&)>& status)
{
    TResultadoLotePDF r;
    // Reset so that a cancel left over from an earlier run does not stop this batch before its
    // first row.
    VarGlobal.IsCancelado = false;
    {
        TClaGauge progresso(vt.RecordCount(), QString(), QString());
        vt.First();
        // The flag is checked before each row, so after a cancel every later row is left untouched
        // and still marked.
        while (!vt.Eof() && !VarGlobal.IsCancelado) {
            progresso.Atualiza(1);
            if (vt.FieldByName(QStringLiteral("USAR")).AsString() == u"S") {
                // The current row of vt becomes VarGlobal.Header, which the view then reads.
                CarregaHeaderAnexo(vt);
                const QString codigo = Trim(vt.FieldByName(QStringLiteral("ANEXO")).AsString());
                const QString arquivo = GetNomeArquivoPDFAnexo(codigo);
                VarGlobal.bDirectPDF = true;
                VarGlobal.FileNameToPDF = arquivo;
                if (status)
                    status(arquivo);
                // Lets the window repaint and a pending cancel be handled before the view runs.
                Interacao().ProcessaMensagens();

                // the PDF writer's own progress window clears the flag: a
                // cancel confirmed before it must stay in force
                const bool cancelado = VarGlobal.IsCancelado;
                QString erro;
                auto resultado = TClaViewAnexo::TResultado::Falhou;
                // Any older file is removed first, so a file found after the run was written by
                // this view. If removal fails, the view does not run and the row fails with that
                // reason.
                if (QFileInfo::exists(arquivo) && !QFile::remove(arquivo))
                    erro = QStringLiteral("o arquivo anterior está em uso e não pôde ser substituído.");
                else
                    resultado = TClaViewAnexo::Executa(codigo, erro);
                // Combines a cancel seen before the run with any cancel confirmed during it.
                VarGlobal.IsCancelado = VarGlobal.IsCancelado || cancelado;
                VarGlobal.bDirectPDF = false;
                VarGlobal.FileNameToPDF.clear();

                const QString nome = arquivo.isEmpty() ? QStringLiteral("Anexo ") + codigo : QFileInfo(arquivo).fileName();
                // SemView counts as neither written nor failed. Such a row is not counted and,
                // unless a cancel was confirmed, loses its mark like a written one.
                bool falhou = resultado == TClaViewAnexo::TResultado::Falhou;
                if (resultado == TClaViewAnexo::TResultado::Executada) {
                    // Executada without a file is a failure only when no cancel was confirmed. A
                    // cancelled write leaves its row marked and out of Falhas.
                    if (QFileInfo::exists(arquivo))
                        ++r.Gravados;
                    else if (!VarGlobal.IsCancelado) {
                        falhou = true;
                        erro = QStringLiteral("o arquivo não foi gravado.");
                    }
                }
                // A failed row keeps USAR "S", so a second batch retries only the failed rows and
                // the rows not reached.
                if (falhou)
                    r.Falhas << nome + QStringLiteral(": ") + erro;
                else if (!VarGlobal.IsCancelado) {
                    vt.Edit();
                    vt.FieldByName(QStringLiteral("USAR")).SetAsString(QStringLiteral("N"));
                    vt.Post();
                }
            }
            vt.Next();
        }
    }
    r.Cancelado = VarGlobal.IsCancelado;
    vt.First();
    return r;
}

void AvisaLoteAnexosPDF(const TResultadoLotePDF& r)
{
    if (!r.Falhas.isEmpty())
        MsgErro(QStringLiteral("Não foi possível gravar estes arquivos PDF:\r\r") + r.Falhas.join(u'\r'));
    MsgInformacao(QStringLiteral("Arquivos PDF foram gravados em: ") + GetDirRelAnexoPDF());
}
