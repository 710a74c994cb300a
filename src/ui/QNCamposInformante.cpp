/*
 * Builds a grid of labelled fields for a chosen list of informant record fields, each row taken
 * from Campos. Mostra copies a record into the fields that were created, and Digitado reads them
 * back into a new record. Fields left out of the list stay null and are skipped both ways. Campos
 * is indexed by TCampo values, so its order must follow that enumeration.
 */
#include "QNCamposInformante.h"

#include "QNCampoMaiusculo.h"
#include "QNTabelas.h"
#include "QNUtilQN.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>

namespace {

// Each field: its object name, its label and its member of the record.
struct TDefCampo {
    const char* Nome;
    const char16_t* Rotulo;
    QString TRecInformante::*Membro;
};

const TDefCampo Campos[] = {
    {"EditCNPJ", u"CNPJ", &TRecInformante::CNPJ},
    {"EditUF", u"UF", &TRecInformante::UF},
    {"EditIE", u"Inscrição Estadual", &TRecInformante::IE},
    {"EditRazSocial", u"Razão Social", &TRecInformante::RazSocial},
    {"EditEndereco", u"Endereço", &TRecInformante::Endereco},
    {"EditBairro", u"Bairro", &TRecInformante::Bairro},
    {"EditCep", u"CEP", &TRecInformante::CEP},
    {"EditMunicipio", u"Município", &TRecInformante::Municipio},
    {"EditFone", u"Telefone", &TRecInformante::Fone},
    {"EditEmail", u"Endereço Eletrônico ( Email)", &TRecInformante::Email},
    {"ComboBoxCategoria", u"Categoria", &TRecInformante::Categoria},
    {"EditContato", u"Responsável", &TRecInformante::Contato},
    {"EditCargoCT", u"Cargo", &TRecInformante::CargoCT},
    {"EditCPFCT", u"CPF", &TRecInformante::CPFCT},
    {"EditRGCT", u"Cédula de Identidade", &TRecInformante::RGCT},
    {"EditUFRGCT", u"UF", &TRecInformante::UFRGCT},
};

} // namespace

TCamposInformante::TCamposInformante(std::initializer_list<TLinha> linhas, QWidget* parent) : QWidget(parent)
{
    auto* grade = new QGridLayout(this);
    grade->setContentsMargins(0, 0, 0, 0);
    int linha = 0;
    for (const TLinha& l : linhas) {
        const TDefCampo& d = Campos[l.Campo];
        QWidget* w;
        if (l.Campo == cCategoria) {
            FCategoria = new QComboBox(this);
            for (const auto& c : ArrayOfCategoriaCTB)
                FCategoria->addItem(QString::fromUtf8(c[0]) + u' ' + QString::fromUtf8(c[1]));
            // No category is selected until Mostra sets one.
            FCategoria->setCurrentIndex(-1);
            w = FCategoria;
        } else {
            auto* e = new QLineEdit(this);
            if (l.Maiusculas)
                CampoMaiusculo(e, l.Tamanho > 0 ? l.Tamanho : e->maxLength());
            else if (l.Tamanho > 0)
                e->setMaxLength(l.Tamanho);
            // Only line edits are stored here; the category combo box is kept apart in FCategoria.
            FEdits[l.Campo] = e;
            w = e;
        }
        w->setObjectName(QLatin1String(d.Nome));
        auto* rotulo = new QLabel(QString::fromUtf16(d.Rotulo), this);
        rotulo->setBuddy(w);
        grade->addWidget(rotulo, linha, 0);
        grade->addWidget(w, linha, 1);
        ++linha;
    }
}

QLineEdit* TCamposInformante::Edit(TCampo campo) const { return FEdits[campo]; }

void TCamposInformante::Mostra(const TRecInformante& inf)
{
    for (int i = 0; i <= cUFRGCT; ++i)
        if (FEdits[i])
            FEdits[i]->setText(inf.*Campos[i].Membro);
    if (FCategoria)
        FCategoria->setCurrentIndex(IndiceCategoriaInformante(inf.Categoria));
    // Once a record is shown, CNPJ, IE and UF can no longer be edited.
    for (TCampo c : {cCNPJ, cIE, cUF})
        if (FEdits[c])
            FEdits[c]->setEnabled(false);
}

TRecInformante TCamposInformante::Digitado() const
{
    TRecInformante inf;
    for (int i = 0; i <= cUFRGCT; ++i)
        if (FEdits[i])
            inf.*Campos[i].Membro = FEdits[i]->text();
    if (FCategoria)
        inf.Categoria = FCategoria->currentText().left(3);
    return inf;
}
