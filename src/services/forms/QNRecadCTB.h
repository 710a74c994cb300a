#pragma once
// "Cadastramento QUARN WEB": the registration of the open informant and its
// contact persons with the tax administration's registration service. It
// loads the saved registration at its first activation, and Cadastrar checks
// every field, saves the registration and its contacts, and sends them.

#include "QNForm.h"
#include "TDataSetMem.h"

#include <memory>

class QPushButton;
class TClaDBGrid;
class TDBGrid;
class TDBNavigator;
class TMaskEdit;

class TFormRecadCTB : public TFormBase {
    Q_OBJECT
public:
    explicit TFormRecadCTB(QWidget* parent = nullptr);
    ~TFormRecadCTB() override;

    QPushButton* SpeedButtonCadastrar;
    QPushButton* SpeedButtonCancelar;
    TMaskEdit* MaskEditCNPJ;
    TMaskEdit* EditUF;
    TMaskEdit* MaskEditIE;
    TMaskEdit* EditCategoria;
    TMaskEdit* EditANP;
    TMaskEdit* EditRazSocial;
    TMaskEdit* EditEndereco;
    TMaskEdit* EditNumero;
    TMaskEdit* EditComplemento;
    TMaskEdit* EditBairro;
    TMaskEdit* EditMunicipio;
    QPushButton* SpeedButtonLocalizar;
    TMaskEdit* MaskEditCEP;
    TMaskEdit* MaskEditFone;
    TMaskEdit* EditEmail;
    QPushButton* SpeedButtonIncluirCont;
    QPushButton* SpeedButtonAlterarCont;
    QPushButton* SpeedButtonExcluirCont;
    TDBNavigator* DBNavigator;
    TDBGrid* DBGrid;
    TClaDBGrid* ClaDBGrid;

    // The registration and contacts as loaded and edited.
    TVirtualTable* VTRecad() const { return FVTRecad.get(); }
    TVirtualTable* VTCont() const { return FVTCont.get(); }

    void SpeedButtonLocalizarClick();
    void SpeedButtonIncluirContClick();
    void SpeedButtonAlterarContClick();
    void SpeedButtonExcluirContClick();
    void SpeedButtonCadastrarClick();
    void SpeedButtonCancelarClick();

protected:
    void FormActivate() override;
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    void LimpaCamposRecad();
    // Checks on leaving a field: false keeps the focus there.
    bool EditUFExit();
    void MaskEditIEEnter();
    bool MaskEditIEExit();
    bool EditNumeroExit();
    bool MaskEditCEPExit();
    bool Grava();

    std::unique_ptr<TVirtualTable> FVTRecad;
    std::unique_ptr<TVirtualTable> FVTCont;
    bool FAtivado = false;
};
