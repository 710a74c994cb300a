#pragma once
// What the two edit windows of clients and suppliers share: the fields of a
// TBFORCLI row, the two stages (the key CNPJ, UF and IE first, then the
// rest), the field checks, and the read and the save of one row.

#include "QNForm.h"
#include "TFBQuery.h"

#include <QList>
#include <QPointer>

#include <initializer_list>

class QComboBox;
class QGridLayout;
class QHBoxLayout;
class QLabel;
class QLineEdit;

class TFormBaseForCli : public TFormBase {
    Q_OBJECT
public:
    ~TFormBaseForCli() override;

    QLineEdit* EditCNPJ;
    QLineEdit* EditUF;
    QLineEdit* EditIE;
    QLineEdit* EditRazSocial;
    QLineEdit* EditEndereco;
    QLineEdit* EditBairro;
    QLineEdit* EditCep;
    QLineEdit* EditMunicipio;
    QLineEdit* EditEmail;
    QComboBox* ComboBoxCategoria;

    // True in the key stage: only CNPJ, UF and IE are open.
    bool IsGetKey = true;

    // The category code of the selected item, empty when none is.
    QString Categoria() const;

protected:
    explicit TFormBaseForCli(QWidget* parent = nullptr);
    // Every show starts over (Inicia).
    void FormShow() override;

    // Emptied, categories filled again, key stage.
    void Inicia();

    // Which fields LimpaCampos keeps.
    enum TManter { mNada, mCNPJ, mCNPJUF, mChave };
    void LimpaCampos(TManter manter);
    // The 13 categories ("ARM ARMAZENADOR" ...), none selected.
    void PreencheCategorias();
    // Key stage (true: focus in the CNPJ) or data stage (false).
    void DefineEtapa(bool chave);
    virtual void AoMudarEtapa() {}
    // Every field from the current row of the dataset.
    void PreencheDe(const TDataSet& q);
    // Reads the row of the key and fills the fields from it; true when found.
    bool LeRegistro(const QString& cnpj, const QString& ie, const QString& uf);
    // Writes the fields: an update of the row that the key finds, or an
    // insert, in one transaction.
    void Grava(const QString& cnpj, const QString& ie, const QString& uf);

    // Texts of the field checks; empty when the field passes.
    QString ChecaCNPJ() const;
    QString ChecaUF() const;
    QString ChecaRazSocial() const;
    QString ChecaEndereco() const;
    QString ChecaCep() const;
    QString ChecaCategoria() const;
    QString ChecaMunicipio() const;
    // Categoria and município are checked on leaving them, whatever the focus
    // goes to.
    void VerificaCategoriaEMunicipio();
    // The IE passes its state's check digits; "ISENTO" passes when isento.
    bool IEValida(bool isento) const;

    // Whether the check of the field being left runs: not when the focus goes
    // to one of the controls given, nor while a window opened over this one
    // is up.
    bool DeveVerificar(std::initializer_list<const QWidget*> exceto) const;

    QHBoxLayout* FBotoes;  // the window's buttons, below the fields
    TFBQuery FQry;

private:
    QList<QLabel*> FRotulosDados;
};
