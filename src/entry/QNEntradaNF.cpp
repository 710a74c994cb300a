/*
 * Shared engine of the nota fiscal entry forms: the key fields (period, emission date, model,
 * series, number), the CFOP, the client or supplier and the transport fields. SaidasChave,
 * SaidasCFOP and SaidasTransportador register their checks on leaving in that group's order, so
 * the caller sets the window order by the order it calls them. On an OK, VerificaLinha runs
 * VerificaCampos, then VerificaCabecalho, then the item's product and quantity. The row is read,
 * saved and deleted through Tabela, Chave, ChaveExclusao and ValoresCabecalho. Pick windows report
 * back through VarGlobal flags, which are cleared before the window runs and read after it.
 */
#include "QNEntradaNF.h"

#include "QNCFOP.h"
#include "QNClaCon.h"
#include "QNGravaChave.h"
#include "QNMesAno.h"
#include "QNMsg.h"
#include "QNNumeric.h"
#include "QNString.h"
#include "QNSysUtils.h"
#include "QNUtilQN.h"
#include "QNValida.h"
#include "TClaApiFDB.h"

TEntradaNF::TEntradaNF(const QStringList& modelos, const QStringList& fretes, TClaApiFDB* banco)
    : FQry((banco ? banco : ClaCon->FPri)->GetConnection()), FForCli(banco),
      FBanco(banco ? banco : ClaCon->FPri), FModelos(modelos)
{
    ComboBoxTipoFrete.Itens = fretes;
    // Any pick drops a stored freight code the list does not show, so TipoFrete then takes the
    // chosen item.
    ComboBoxTipoFrete.AoEscolher = [this] { FTipoFreteGravado.clear(); };
    BotoesCancelar = {&ButtonCancelar, &ButtonFechar};
    // UF of consumption opens only for CFOP 6667; the client or supplier fields are filled only by
    // EscolheForCli or CarregaCabecalho.
    EditUFConsumo.Habilitado = false;
    for (TCampoTexto* c : {&EditCNPJ, &EditUF, &EditIE, &EditCategoria, &EditRazSocial})
        c->Habilitado = false;
}

// The query is closed before its members are destroyed.
TEntradaNF::~TEntradaNF() { FQry.Close(); }

TClaApiFDB& TEntradaNF::Banco() const { return *FBanco; }

// The earliest emission date DataValida takes; that day itself passes.
QDate TEntradaNF::DataMinima() { return QDate(2001, 1, 1); }

QString TEntradaNF::DescricaoPRDPV(TClaApiFDB& tabelas, const QString& codigo)
{
    // A blank code, or one with no TBPRDPV row, gives an empty text.
    if (Trim(codigo).isEmpty())
        return QString();
    TFBQuery q(tabelas.GetConnection());
    if (!LeChave(q, QStringLiteral("TBPRDPV"), {{QStringLiteral("PRODUTO"), Trim(codigo)}}))
        return QString();
    const QString unidade = Trim(q.FieldByName(QStringLiteral("UNIDADE")).AsString());
    // Only units L and KG get a suffix; any other unit ends the text in " - ", e.g. "GASOLINA -
    // [Litros]" against "GRAXA - ".
    QString sufixo;
    if (unidade == QLatin1String("L"))
        sufixo = QStringLiteral("[Litros]");
    else if (unidade == QLatin1String("KG"))
        sufixo = QStringLiteral("[Quilos]");
    return Trim(q.FieldByName(QStringLiteral("DESCRICAO")).AsString()) + QStringLiteral(" - ") + sufixo;
}

// For example 7 gives "Ítem 007".
QString TEntradaNF::TextoItem(int numero) { return QStringLiteral("Ítem ") + StrZero(numero, 3); }

// ---------------------------------------------------------------- events

void TEntradaNF::Inicia()
{
    Limpa();
    Foca(MaskEditMesAno);
}

void TEntradaNF::Limpa()
{
    // The key fields are re-enabled so a new note can be typed; the other bands keep their state.
    HabilitaChave(true);
    for (TCampoTexto* c : {&MaskEditMesAno, &DateEditEmissao, &EditModelo, &EditSerie, &EditNumNF, &EditCFOP,
                           &EditUFConsumo, &EditCNPJ, &EditIE, &EditUF, &EditRazSocial, &EditCategoria,
                           &EditCNPJTransp, &EditUFTransp, &EditPlaca1, &EditPlaca2, &EditPlaca3})
        c->Texto.clear();
    LabelDescCFOP.Texto.clear();
    // The first freight item is chosen, not the -1 of no choice.
    ComboBoxTipoFrete.Indice = 0;
    FTipoFreteGravado.clear();
    // Excluir and NovaNF stay off until a note is found.
    ButtonExcluir.Habilitado = false;
    ButtonNovaNF.Habilitado = false;
    ButtonLocalizar.Habilitado = true;
    ExisteNF = false;
    NumItem = 0;
    // With NumItem at 0 this writes "Ítem 000".
    EscreveItem();
    Foca(MaskEditMesAno);
}

void TEntradaNF::HabilitaBandas()
{
    for (TBanda* b : {&PanelChave, &PanelCFOP, &PanelForCli, &PanelTransportador})
        b->Habilitado = true;
}

void TEntradaNF::HabilitaChave(bool habilitada)
{
    for (TControleEntrada* c : std::initializer_list<TControleEntrada*> {&PanelChave, &MaskEditMesAno,
                                                                        &DateEditEmissao, &EditModelo, &EditSerie,
                                                                        &EditNumNF})
        c->Habilitado = habilitada;
}

void TEntradaNF::EscreveItem()
{
    // The caption is found by name; without a caption of that name nothing is written.
    if (TControleEntrada* c = Controle(QStringLiteral("LabelItemNF")); c && c->Tipo() == TControleEntrada::TTipo::Rotulo)
        static_cast<TRotulo*>(c)->Texto = TextoItem(NumItem);
}

void TEntradaNF::Cancelar()
{
    // Bands are re-enabled here because Limpa re-enables only the key.
    HabilitaBandas();
    Limpa();
    Foca(MaskEditMesAno);
}

void TEntradaNF::NovaNF() { Cancelar(); }

bool TEntradaNF::Fechar()
{
    // With no number typed, closing needs no confirmation.
    return Trim(EditNumNF.Texto).isEmpty() || MsgConfirma(QStringLiteral("Abandona esta Nota Fiscal?"));
}

void TEntradaNF::Excluir()
{
    if (!MsgConfirma(QStringLiteral("Exclui esta Nota Fiscal?")))
        return;
    // Deletes the row of ChaveExclusao in Tabela, then shows the success box and empties the form.
    ApagaPorChave(Banco(), Tabela(), ChaveExclusao());
    MsgInformacao(QStringLiteral("Nota Fiscal excluída com sucesso."));
    Limpa();
    Foca(MaskEditMesAno);
}

void TEntradaNF::EscolheForCli(const TSelRegForCli& escolhido)
{
    // These fields are disabled, so this is the way a pick reaches them.
    EditCNPJ.Texto = escolhido.CNPJ;
    EditIE.Texto = escolhido.IE;
    EditUF.Texto = escolhido.UF;
    EditRazSocial.Texto = escolhido.RazSocial;
    EditCategoria.Texto = GetDescricaoCategoria(escolhido.Categoria);
    AposForCli();
    // Set after AposForCli, so this focus replaces any focus that call set.
    Foca(ComboBoxTipoFrete);
}

// ---------------------------------------------------------------- checks on leaving

void TEntradaNF::SaidasChave()
{
    Saida(MaskEditMesAno, [this] { return ValidaMesAno(MaskEditMesAno.Texto); });
    // The period is checked on leaving only when the focus goes to the emission date;
    // VerificaCampos still checks it on an OK.
    SoAoIrPara(MaskEditMesAno, DateEditEmissao);
    Saida(DateEditEmissao, [this] { return DataValida(); });
    Saida(EditModelo, [this] { return ModeloValido(); });
    // The series has no check.
    Saida(EditNumNF, [this] { return NumeroValido(); });
}

void TEntradaNF::SaidasCFOP()
{
    // The CFOP action runs only when CFOPValido passed.
    Saida(EditCFOP, [this] { return CFOPValido(); }, [this](const TControleEntrada*) { return AposSairCFOP(); });
    Saida(EditUFConsumo, [this] { return UFConsumoValida(); });
}

void TEntradaNF::SaidasTransportador()
{
    Saida(ComboBoxTipoFrete, [this] { return TipoFreteValido(); });
    Saida(EditCNPJTransp, [this] { return CNPJTranspValido(); });
    Saida(EditUFTransp, [this] { return UFTranspValida(); });
}

bool TEntradaNF::MesAnoValido() const
{
    const QString t = Trim(MaskEditMesAno.Texto);
    const int mes = t.left(2).toInt();
    // "052023" gives month 5 and passes; a non-numeric month gives 0 and fails the range.
    return t.size() == 6 && IsNumerico(t) && mes >= 1 && mes <= 12;
}

bool TEntradaNF::DataValida()
{
    QString t = Trim(DateEditEmissao.Texto);
    // Fewer than nine characters are refused, so "01/05/23" and "1/5/2023" both fail.
    if (t.size() <= 8)
        return Recusa(QStringLiteral("Digitar a data no formato dd/mm/aaaa"));
    TDateTime data;
    if (!TryStrToDate(t, data))
        return Recusa(QStringLiteral("Data inválida ou requerida!"));
    // Made to agree with the period, when there is one to agree with.
    if (MesAnoValido()) {
        const QString periodo = Trim(MaskEditMesAno.Texto);
        // Characters 3-4 are the month of dd/mm/yyyy: "15/04/2023" with period "052023" becomes
        // "15/05/2023" if the user agrees; declining fails with no further message.
        if (t.mid(3, 2) != periodo.left(2)) {
            if (!MsgConfirma(QStringLiteral("Mês da data diferente do mês de apuração, Deseja corrigir automaticamente ?")))
                return false;
            t = t.left(3) + periodo.left(2) + u'/' + t.mid(6);
            DateEditEmissao.Texto = t;
        }
        // Rebuilding from the first six characters drops anything after the year.
        if (t.mid(6, 4) != periodo.mid(2, 4)) {
            if (!MsgConfirma(QStringLiteral("Ano da data diferente do ano de apuração, Deseja corrigir automaticamente ?")))
                return false;
            t = t.left(6) + periodo.mid(2, 4);
            DateEditEmissao.Texto = t;
        }
        // 31/03 moved to April is no date
        if (!TryStrToDate(t, data))
            return Recusa(QStringLiteral("Data inválida ou requerida!"));
    }
    const QDate dia = QDateFromDateTime(data);
    // The day is compared with the minimum, the full value with today's date.
    if (dia < DataMinima() || data > Date())
        return Recusa(QStringLiteral("A data deve ser posterior a ") + DataMinima().toString(QStringLiteral("dd/MM/yyyy"))
                      + QStringLiteral(" e menor que ") + DateToStr(Date()));
    return true;
}

bool TEntradaNF::ModeloValido()
{
    QString t = Trim(EditModelo.Texto);
    // Only "1" gets its leading zero; "6" stays as it is and fails.
    if (t == QLatin1String("1"))
        t = QStringLiteral("01");
    // A model not in FModelos is also erased from the field.
    if (!FModelos.contains(t)) {
        EditModelo.Texto.clear();
        return Recusa(QStringLiteral("Modelo impróprio para Nota Fiscal.\r\rModelos válidos são: 01, 03, 06, 22 e 55"));
    }
    EditModelo.Texto = t;
    return true;
}

bool TEntradaNF::NumeroValido()
{
    const QString t = Trim(EditNumNF.Texto);
    if (t.isEmpty())
        return Recusa(QStringLiteral("Número da Nota Fiscal requerido!"));
    if (!IsNumerico(t))
        return Recusa(QStringLiteral("Conteudo inválido."));
    // "123" becomes "000000123"; a longer number is kept whole, since rightJustified does not
    // truncate.
    EditNumNF.Texto = t.rightJustified(9, u'0');
    return true;
}

bool TEntradaNF::CFOPValido()
{
    const QString codigo = Trim(EditCFOP.Texto);
    if (codigo.isEmpty())
        return Recusa(QStringLiteral("CFOP requerido!"));
    // An unknown CFOP is erased from the field.
    if (!FCFOP.ExisteCFOP(codigo)) {
        EditCFOP.Texto.clear();
        return Recusa(QStringLiteral("CFOP inválido: ") + codigo);
    }
    // The description, cut to 100 characters, is written before the storage test, which erases it
    // again on failure.
    LabelDescCFOP.Texto = FCFOP.GetDescricao(codigo).left(100);
    int numero;
    // A CFOP that exists but is not numeric skips the storage test.
    if (CFOPNumero(numero) && IsCFOPArmazenagem(numero)) {
        EditCFOP.Texto.clear();
        LabelDescCFOP.Texto.clear();
        return Recusa(QStringLiteral("CFOP de Armazenamento inválido: ") + codigo);
    }
    return true;
}

bool TEntradaNF::AposSairCFOP()
{
    // The form's own CFOP action runs first; then the 6667 rule opens the UF of consumption and
    // moves the focus there, or closes and empties it.
    AposCFOP();
    if (Trim(EditCFOP.Texto) == QLatin1String("6667")) {
        EditUFConsumo.Habilitado = true;
        Foca(EditUFConsumo);
    } else {
        EditUFConsumo.Habilitado = false;
        EditUFConsumo.Texto.clear();
    }
    return true;
}

bool TEntradaNF::UFConsumoValida()
{
    // For any CFOP but 6667 the field passes, whatever it holds.
    if (Trim(EditCFOP.Texto) != QLatin1String("6667"))
        return true;
    if (Trim(EditUFConsumo.Texto).isEmpty())
        return Recusa(QStringLiteral("UF de consumo requerida."));
    if (!IsUF(EditUFConsumo.Texto))
        return Recusa(QStringLiteral("UF inválida."));
    return true;
}

bool TEntradaNF::TipoFreteValido()
{
    // No choice (-1) gives an empty item and fails.
    if (ComboBoxTipoFrete.Escolhido().isEmpty())
        return Recusa(QStringLiteral("Tipo de Frete requerido."));
    return true;
}

bool TEntradaNF::CNPJTranspValido()
{
    const QString t = Trim(EditCNPJTransp.Texto);
    // The trimmed text is written back; an empty one passes, since the transporter is optional.
    EditCNPJTransp.Texto = t;
    if (t.isEmpty())
        return true;
    // 14 digits are tested as CNPJ, 11 as CPF.
    if (t.size() != 14 && t.size() != 11)
        return Recusa(QStringLiteral("Este campo não tem 14 dígitos para CNPJ ou 11 para CPF"));
    if (t.size() == 14 && !ValidaCNPJ(t))
        return Recusa(QStringLiteral("CNPJ inválido."));
    if (t.size() == 11 && !ValidaCPF(t))
        return Recusa(QStringLiteral("CPF inválido."));
    return true;
}

bool TEntradaNF::UFTranspValida()
{
    // An empty UF passes.
    if (!Trim(EditUFTransp.Texto).isEmpty() && !IsUF(EditUFTransp.Texto))
        return Recusa(QStringLiteral("UF inválida."));
    return true;
}

// ---------------------------------------------------------------- OK

bool TEntradaNF::VerificaCabecalho()
{
    // On a failed period only the focus is moved here.
    if (!ValidaMesAno(MaskEditMesAno.Texto)) {
        Foca(MaskEditMesAno);
        return false;
    }
    QDate data;
    // The date must parse; its range was tested on leaving the field.
    if (!DataEmissao(data))
        return Recusa(DateEditEmissao, QStringLiteral("Data requerida!"));
    if (Trim(EditModelo.Texto).isEmpty())
        return Recusa(EditModelo, QStringLiteral("Modelo requerido!"));
    if (Trim(EditNumNF.Texto).isEmpty())
        return Recusa(EditNumNF, QStringLiteral("Número da Nota Fiscal requerido!"));
    if (Trim(EditCFOP.Texto).isEmpty())
        return Recusa(EditCFOP, QStringLiteral("CFOP requerido!"));
    // For any CFOP but 6667 the UF of consumption is emptied so it is not saved; with 6667 it is
    // required.
    if (Trim(EditCFOP.Texto) != QLatin1String("6667"))
        EditUFConsumo.Texto.clear();
    else if (Trim(EditUFConsumo.Texto).isEmpty())
        return Recusa(EditUFConsumo, QStringLiteral("UF de consumo requerida!"));
    if (Trim(EditCNPJ.Texto).isEmpty())
        return Recusa(ButtonLocForCli, QStringLiteral("Cliente/Fornecedor requerido!"));
    return true;
}

bool TEntradaNF::VerificaLinha(TCampoTexto* produto, TCampoNumero& qtd)
{
    // The header is checked only after every field check passed.
    if (!VerificaCampos() || !VerificaCabecalho())
        return false;
    // A nullptr product skips this test.
    if (produto && Trim(produto->Texto).isEmpty())
        return Recusa(*produto, QStringLiteral("Produto requerido!"));
    // Only exactly 0 is refused.
    if (qtd.Valor == 0)
        return Recusa(qtd, QStringLiteral("Quantidade requerida!"));
    return true;
}

bool TEntradaNF::VerificaPeriodo()
{
    const QString data = Trim(DateEditEmissao.Texto);
    const QString periodo = Trim(MaskEditMesAno.Texto);
    // Both sides become yyyymm: "15/05/2023" and "052023" both give "202305".
    if (data.mid(6, 4) + data.mid(3, 2) == periodo.mid(2, 4) + periodo.left(2))
        return true;
    const QString texto = QStringLiteral("Data Emissão diferente do Mês/Ano de Apuração.");
    int cfop;
    // For an outgoing CFOP the mismatch is refused; any other CFOP, a non-numeric one included,
    // may go on after the user confirms.
    if (CFOPNumero(cfop) && IsCFOPSaida(cfop))
        return Recusa(DateEditEmissao, texto);
    if (!MsgContinua(texto)) {
        Foca(DateEditEmissao);
        return false;
    }
    return true;
}

// ---------------------------------------------------------------- helpers

bool TEntradaNF::DataEmissao(QDate& data) const
{
    TDateTime d;
    // On failure data is left as it was.
    if (!TryStrToDate(Trim(DateEditEmissao.Texto), d))
        return false;
    data = QDateFromDateTime(d);
    return true;
}

bool TEntradaNF::CFOPNumero(int& codigo) const
{
    const QString t = Trim(EditCFOP.Texto);
    // A non-numeric CFOP gives 0 and false.
    codigo = IsNumerico(t) ? t.toInt() : 0;
    return IsNumerico(t);
}

bool TEntradaNF::IsEntrada() const
{
    int cfop;
    return CFOPNumero(cfop) && IsCFOPEntrada(cfop);
}

int TEntradaNF::IndiceTipoFrete(const QString& codigo) const
{
    // The first item whose first character equals the code wins; -1 when none does.
    for (int i = 0; i < ComboBoxTipoFrete.Itens.size(); ++i)
        if (ComboBoxTipoFrete.Itens.at(i).left(1) == codigo)
            return i;
    return -1;
}

QString TEntradaNF::TipoFrete() const
{
    // A stored code the list does not show takes precedence until the user picks an item.
    return FTipoFreteGravado.isEmpty() ? ComboBoxTipoFrete.Escolhido().left(1) : FTipoFreteGravado;
}

TListaParams TEntradaNF::ValoresCabecalho() const
{
    return {{QStringLiteral("MESANOAPU"), MaskEditMesAno.Texto}, {QStringLiteral("CFOP"), EditCFOP.Texto},
            {QStringLiteral("TIPOFRETE"), TipoFrete()},          {QStringLiteral("CNPJFRETE"), EditCNPJTransp.Texto},
            {QStringLiteral("UFFRETE"), EditUFTransp.Texto},     {QStringLiteral("PLACA1"), EditPlaca1.Texto},
            {QStringLiteral("PLACA2"), EditPlaca2.Texto},        {QStringLiteral("PLACA3"), EditPlaca3.Texto},
            {QStringLiteral("UFCONSUMO"), EditUFConsumo.Texto}};
}

void TEntradaNF::CarregaCabecalho(const TDataSet& q)
{
    const auto texto = [&q](const char* coluna) { return q.FieldByName(QString::fromLatin1(coluna)).AsString(); };
    MaskEditMesAno.Texto = texto("MESANOAPU");
    DateEditEmissao.Texto = DateToStr(DateTimeFromQDate(q.FieldByName(QStringLiteral("DTEMISSAO")).AsDate()));
    EditModelo.Texto = texto("MODELO");
    EditSerie.Texto = texto("SERIE");
    EditNumNF.Texto = texto("NUMNF");
    // Trimmed so the comparisons with "6667" hold for a padded column.
    EditCFOP.Texto = Trim(texto("CFOP"));
    LabelDescCFOP.Texto = FCFOP.GetDescricao(EditCFOP.Texto).left(100);
    EditCNPJ.Texto = texto("CNPJ");
    EditIE.Texto = texto("IE");
    EditUF.Texto = texto("UF");
    EditUFConsumo.Texto = texto("UFCONSUMO");
    // a stored CFOP 6667 must be able to take its UF of consumption
    EditUFConsumo.Habilitado = EditCFOP.Texto == QLatin1String("6667");
    EditCNPJTransp.Texto = texto("CNPJFRETE");
    EditUFTransp.Texto = texto("UFFRETE");
    EditPlaca1.Texto = texto("PLACA1");
    EditPlaca2.Texto = texto("PLACA2");
    EditPlaca3.Texto = texto("PLACA3");

    const QString frete = Trim(texto("TIPOFRETE"));
    // A code the list does not show leaves the index as it was, 0 after Limpa.
    if (const int indice = IndiceTipoFrete(frete); indice >= 0)
        ComboBoxTipoFrete.Indice = indice;
    // A code the list does not show is kept until the user picks an item.
    FTipoFreteGravado = ComboBoxTipoFrete.Escolhido().left(1) == frete ? QString() : frete;

    // An unregistered key leaves the name and category empty.
    const bool registrado = FForCli.Find(Trim(EditCNPJ.Texto), Trim(EditIE.Texto), Trim(EditUF.Texto));
    EditRazSocial.Texto = registrado ? FForCli.RazSocial() : QString();
    EditCategoria.Texto = registrado ? GetDescricaoCategoria(FForCli.Categoria()) : QString();
}

bool TEntradaNF::Procura(TFBQuery& q)
{
    QDate data;
    // An unparseable date closes the query and reports no row without reading.
    if (!DataEmissao(data)) {
        q.Close();
        return false;
    }
    return LeChave(q, Tabela(), Chave());
}

bool TEntradaNF::EscolheProduto(const std::function<void()>& mostra, TCampoTexto& produto, TRotulo& descricao)
{
    // Cleared first so a pick from an earlier window is not taken; a missing mostra gives false.
    VarGlobal.SelecionouProduto = false;
    if (mostra)
        mostra();
    if (!VarGlobal.SelecionouProduto)
        return false;
    produto.Texto = VarGlobal.produto;
    // The description is "description - unit".
    descricao.Texto = Trim(VarGlobal.descricao) + QStringLiteral(" - ") + VarGlobal.unidade;
    return true;
}

bool TEntradaNF::MostraBusca(bool exigeLinhas)
{
    // When rows are required, an empty table stops before the window opens.
    if (exigeLinhas && !Banco().RecordExists(Tabela())) {
        MsgInformacao(QStringLiteral("Nenhum registro encontrado."));
        return false;
    }
    VarGlobal.SelecionouNF = false;
    if (MostraLocalizar)
        MostraLocalizar();
    // The form is emptied whether or not a note was picked; the caller loads the pick after this.
    Limpa();
    return VarGlobal.SelecionouNF;
}
