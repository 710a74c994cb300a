#pragma once
// "Localizar Município": the municipalities of one state from the list
// "SF_UF_MUNICIPIOS.TXT" in Tabelas, narrowed by the beginning of the name.
// OK (or a double click) leaves the chosen name in Municipio.

#include "QNForm.h"
#include "TDataSetMem.h"

#include <QStringList>
#include <memory>

class QPushButton;
class TClaDBGrid;
class TDBGrid;
class TMaskEdit;

class TFormLocalizarMunicipio : public TFormBase {
    Q_OBJECT
public:
    explicit TFormLocalizarMunicipio(QWidget* parent = nullptr);
    ~TFormLocalizarMunicipio() override;

    QString UF;         // in
    QString Municipio;  // out

    TMaskEdit* EditMun;
    TDBGrid* DBGrid;
    TClaDBGrid* ClaDBGrid;
    QPushButton* SpeedButtonOK;
    QPushButton* SpeedButtonCancelar;

    TVirtualTable* VT() const { return FVT.get(); }

    void EditMunChange();
    void DBGridDblClick();
    void SpeedButtonOKClick();
    void SpeedButtonCancelarClick();

protected:
    void FormActivate() override;

private:
    void CarregaMunicipios();

    std::unique_ptr<TVirtualTable> FVT;
    QStringList FMunicipios;  // every name of the state, in file order
    bool FAtivado = false;
};
