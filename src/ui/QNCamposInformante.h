#pragma once
// The fields of the informant's identification, shared by the windows that
// show them (the identification form and the deletion dialog): one edit per
// TBID column and the category list, in the order and with the limits each
// window gives.

#include "QNVar.h"

#include <QWidget>

#include <initializer_list>

class QComboBox;
class QLineEdit;

class TCamposInformante : public QWidget {
    Q_OBJECT
public:
    enum TCampo {
        cCNPJ, cUF, cIE, cRazSocial, cEndereco, cBairro, cCep, cMunicipio, cFone, cEmail, cCategoria, cContato,
        cCargoCT, cCPFCT, cRGCT, cUFRGCT
    };
    // One line of the panel: the field, its maximum length (0: none) and
    // whether what is typed goes in upper case.
    struct TLinha {
        TCampo Campo;
        int Tamanho;
        bool Maiusculas;
    };

    TCamposInformante(std::initializer_list<TLinha> linhas, QWidget* parent = nullptr);

    QLineEdit* Edit(TCampo campo) const;
    QComboBox* Categoria() const { return FCategoria; }

    // Shows a TBID row; the identity (CNPJ, IE, UF) is then locked.
    void Mostra(const TRecInformante& inf);
    // The texts as typed; the category its three-letter code.
    TRecInformante Digitado() const;

private:
    QLineEdit* FEdits[cUFRGCT + 1] = {};
    QComboBox* FCategoria = nullptr;
};

// The window's members pointed at the panel's fields.
template <class TForm>
void LigaCamposInformante(TForm& f, const TCamposInformante& c)
{
    using C = TCamposInformante;
    f.EditCNPJ = c.Edit(C::cCNPJ);
    f.EditUF = c.Edit(C::cUF);
    f.EditIE = c.Edit(C::cIE);
    f.EditRazSocial = c.Edit(C::cRazSocial);
    f.EditEndereco = c.Edit(C::cEndereco);
    f.EditBairro = c.Edit(C::cBairro);
    f.EditCep = c.Edit(C::cCep);
    f.EditMunicipio = c.Edit(C::cMunicipio);
    f.EditFone = c.Edit(C::cFone);
    f.EditEmail = c.Edit(C::cEmail);
    f.ComboBoxCategoria = c.Categoria();
    f.EditContato = c.Edit(C::cContato);
    f.EditCargoCT = c.Edit(C::cCargoCT);
    f.EditCPFCT = c.Edit(C::cCPFCT);
    f.EditRGCT = c.Edit(C::cRGCT);
    f.EditUFRGCT = c.Edit(C::cUFRGCT);
}
