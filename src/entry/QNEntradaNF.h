#pragma once
// What the invoice entry forms (registers 40, 41, 42, 45 and 47) share: the key
// band (period, date of entry or exit, model, series, number), the CFOP band,
// the counterpart band, the carrier band and the buttons, with their checks on
// leaving a field, the first steps of OK, the period against the date, the
// look-up of the line on screen, Excluir, Fechar, Cancelar and Nova NF.
//
// An invoice register derives its engine from this one: it declares its
// product and value bands, calls the Saidas... routines and its own Saida in
// the order of its window, and gives its table, its key and its row. Its OK is
//
//     if (!VerificaCampos() || !VerificaCabecalho()) return;  // steps 1 to 7
//     ... its own required fields ...
//     if (!VerificaPeriodo()) return;                         // date against period
//     ... then it saves with GravaPorChave.
//
// Database errors of a look-up, a save or a delete reach the caller.

#include "QNClaCFOP.h"
#include "QNClaForCli.h"
#include "QNEntrada.h"
#include "QNVar.h"
#include "TFBQuery.h"

#include <functional>

class TClaApiFDB;
class TDataSet;

class TEntradaNF : public TEntrada {
public:
    ~TEntradaNF() override;

    // Events of the window.
    // The window is shown: a new invoice.
    virtual void Inicia();
    void Cancelar();
    void NovaNF();
    // Fechar: true when the window may close (asks when a number is typed).
    bool Fechar();
    void Excluir();
    // The counterpart chosen or added through the client/supplier windows.
    void EscolheForCli(const TSelRegForCli& escolhido);
    virtual void OK() = 0;
    virtual void Localizar() = 0;

    // Shows the search grid; its answer is in VarGlobal.SelecionouNF and
    // VarGlobal.KeyNF.
    std::function<void()> MostraLocalizar;

    // The line on screen is stored: OK updates it.
    bool ExisteNF = false;
    int NumItem = 0;

    TBanda PanelChave {this, "PanelChave"};
    TCampoTexto MaskEditMesAno {this, "MaskEditMesAno", &PanelChave, 6, false, "99/9999;0;_"};
    TCampoTexto DateEditEmissao {this, "DateEditEmissao", &PanelChave, 10, false, "!99/99/9999;1;_"};
    TCampoTexto EditModelo {this, "EditModelo", &PanelChave, 2, true};
    TCampoTexto EditSerie {this, "EditSerie", &PanelChave, 3};
    TCampoTexto EditNumNF {this, "EditNumNF", &PanelChave, 9, true};

    TBanda PanelCFOP {this, "PanelCFOP"};
    TCampoTexto EditCFOP {this, "EditCFOP", &PanelCFOP, 4, true};
    TRotulo LabelDescCFOP {this, "LabelDescCFOP", &PanelCFOP};
    TCampoTexto EditUFConsumo {this, "EditUFConsumo", &PanelCFOP, 2, true};

    TBanda PanelForCli {this, "PanelForCli"};
    TCampoTexto EditCNPJ {this, "EditCNPJ", &PanelForCli, 14};
    TCampoTexto EditUF {this, "EditUF", &PanelForCli, 2};
    TCampoTexto EditIE {this, "EditIE", &PanelForCli, 14};
    TCampoTexto EditCategoria {this, "EditCategoria", &PanelForCli};
    TCampoTexto EditRazSocial {this, "EditRazSocial", &PanelForCli, 60};
    TBotao ButtonLocForCli {this, "ButtonLocForCli", &PanelForCli};
    TBotao ButtonNovoForCli {this, "ButtonNovoForCli", &PanelForCli};

    TBanda PanelTransportador {this, "PanelTransportador"};
    TCampoEscolha ComboBoxTipoFrete {this, "ComboBoxTipoFrete", &PanelTransportador};
    TCampoTexto EditCNPJTransp {this, "EditCNPJTransp", &PanelTransportador, 14, true};
    TCampoTexto EditUFTransp {this, "EditUFTransp", &PanelTransportador, 2, true};
    TCampoTexto EditPlaca1 {this, "EditPlaca1", &PanelTransportador, 7, true};
    TCampoTexto EditPlaca2 {this, "EditPlaca2", &PanelTransportador, 7, true};
    TCampoTexto EditPlaca3 {this, "EditPlaca3", &PanelTransportador, 7, true};

    TBotao ButtonOK {this, "ButtonOK"};
    TBotao ButtonLocalizar {this, "ButtonLocalizar"};
    TBotao ButtonExcluir {this, "ButtonExcluir"};
    TBotao ButtonNovaNF {this, "ButtonNovaNF"};
    TBotao ButtonCancelar {this, "ButtonCancelar"};
    TBotao ButtonFechar {this, "ButtonFechar"};

    // "DESCRICAO - [Litros]" (or "[Quilos]") of a product of TBPRDPV; empty
    // when the code is not there.
    static QString DescricaoPRDPV(TClaApiFDB& tabelas, const QString& codigo);

    // The lowest date of entry or exit.
    static QDate DataMinima();
    // The item caption: "Ítem " and the number in three digits.
    static QString TextoItem(int numero);

protected:
    // modelos: the models the model field takes; fretes: the items of the
    // freight list; banco: the informant's database (nullptr: ClaCon->FPri).
    TEntradaNF(const QStringList& modelos, const QStringList& fretes, TClaApiFDB* banco);

    TClaApiFDB& Banco() const;
    // The invoice table, the key of the line on screen and the key Excluir
    // deletes by.
    virtual QString Tabela() const = 0;
    virtual TListaParams Chave() const = 0;
    virtual TListaParams ChaveExclusao() const = 0;
    // Fills the form from the row at which q stands.
    virtual void Carrega(const TDataSet& q) = 0;

    // The form emptied for a new invoice; the bands of CFOP, counterpart and
    // carrier are not enabled here.
    virtual void Limpa();
    // Rules after a good CFOP has been left (before the UF of consumption).
    virtual void AposCFOP() {}
    // Rules after a counterpart was chosen.
    virtual void AposForCli() {}
    // The freight item that shows a stored code; -1 leaves the list as it is.
    virtual int IndiceTipoFrete(const QString& codigo) const;

    // Checks on leaving, in the order of the bands.
    void SaidasChave();
    void SaidasCFOP();
    void SaidasTransportador();

    // OK, steps 1 to 7: period, date, model, number, CFOP, UF of consumption,
    // counterpart.
    bool VerificaCabecalho();
    // OK up to the line: the field checks repeated, steps 1 to 7, then the
    // product (when the register has one) and the quantity required.
    bool VerificaLinha(TCampoTexto* produto, TCampoNumero& qtd);
    // The date's month against the period: an exit CFOP is refused, any other
    // asks to go on.
    bool VerificaPeriodo();

    // The date on screen; false when it is none.
    bool DataEmissao(QDate& data) const;
    // The CFOP as a whole number; false when it is empty or not digits.
    bool CFOPNumero(int& codigo) const;
    bool IsEntrada() const;

    // Shows a product picker (mostra) and puts its answer into the product
    // field and its description ("description - unit"); false when nothing
    // was chosen.
    static bool EscolheProduto(const std::function<void()>& mostra, TCampoTexto& produto, TRotulo& descricao);
    // Localizar up to the search grid: refused when the table has no row
    // (exigeLinhas); the grid shown, the form emptied. True when a line was chosen.
    bool MostraBusca(bool exigeLinhas);

    // The header columns a save writes, and the freight code to store.
    TListaParams ValoresCabecalho() const;
    QString TipoFrete() const;
    // Header fields of the row at which q stands.
    void CarregaCabecalho(const TDataSet& q);
    // The line on screen looked up; true when stored (q is left on it).
    bool Procura(TFBQuery& q);
    void HabilitaBandas();
    void HabilitaChave(bool habilitada);
    void EscreveItem();

    TFBQuery FQry;
    TClaCFOP FCFOP;
    TClaForCli FForCli;

private:
    bool MesAnoValido() const;
    bool DataValida();
    bool ModeloValido();
    bool NumeroValido();
    bool CFOPValido();
    bool AposSairCFOP();
    bool UFConsumoValida();
    bool TipoFreteValido();
    bool CNPJTranspValido();
    bool UFTranspValida();

    TClaApiFDB* FBanco;
    QStringList FModelos;
    QString FTipoFreteGravado;  // a stored freight code the list does not show
};
