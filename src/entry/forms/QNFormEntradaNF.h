#pragma once
// What the invoice entry windows share: the bands of key, CFOP, counterpart and
// carrier, the row of buttons (OK, Localizar, Excluir, Nova NF, Cancelar,
// Fechar) and what they do through the window's engine (TEntradaNF), the
// counterpart chosen or added through the client/supplier windows.
//
// A register's window builds its own bands, lays out the bands in its order
// and calls Liga:
//
//     QGroupBox* chave = CriaPanelChave();
//     ...
//     DispoeBandas({chave, ..., minha banda});
//     Liga(FMotor);

#include "QNFormEntrada.h"

#include <initializer_list>

class QComboBox;
class QGroupBox;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class TEntradaNF;

class TFormEntradaNF : public TFormEntrada {
    Q_OBJECT
public:
    QLineEdit* MaskEditMesAno;
    QLineEdit* DateEditEmissao;
    QLineEdit* EditModelo;
    QLineEdit* EditSerie;
    QLineEdit* EditNumNF;
    QLineEdit* EditCFOP;
    QLabel* LabelDescCFOP;
    QLineEdit* EditUFConsumo;
    QLineEdit* EditCNPJ;
    QLineEdit* EditUF;
    QLineEdit* EditIE;
    QLineEdit* EditCategoria;
    QLineEdit* EditRazSocial;
    QPushButton* ButtonLocForCli;
    QPushButton* ButtonNovoForCli;
    QComboBox* ComboBoxTipoFrete;
    QLineEdit* EditCNPJTransp;
    QLineEdit* EditUFTransp;
    QLineEdit* EditPlaca1;
    QLineEdit* EditPlaca2;
    QLineEdit* EditPlaca3;
    QPushButton* ButtonOK;
    QPushButton* ButtonLocalizar;
    QPushButton* ButtonExcluir;
    QPushButton* ButtonNovaNF;
    QPushButton* ButtonCancelar;
    QPushButton* ButtonFechar;

protected:
    explicit TFormEntradaNF(QWidget* parent = nullptr);

    QGroupBox* CriaPanelChave();
    QGroupBox* CriaPanelCFOP();
    QGroupBox* CriaPanelForCli();
    QGroupBox* CriaPanelTransportador();
    // The bands one under the other, and the row of buttons, made here; Tab
    // goes through the bands in this order, then the buttons.
    void DispoeBandas(std::initializer_list<QWidget*> bandas);
    // Binds the engine, wires the buttons to it and lays out the window: the
    // bands in a scroll area (TAreaCampos), for a screen lower than they are,
    // and below it the row of buttons.
    void Liga(TEntradaNF& motor);
    // The product field whose picker abre shows (through Evento): on a click
    // into it, on F4 or Alt+Down in it as a list opens, and on the space bar
    // when it takes no typing (filled only by the picker). Taking the focus
    // opens nothing.
    void SeletorNoCampo(QLineEdit* campo, std::function<void()> abre);

    bool eventFilter(QObject* objeto, QEvent* evento) override;


private:
    void LocalizaForCli();
    void NovoForCli();

    TEntradaNF* FMotor = nullptr;
    QLineEdit* FCampoSeletor = nullptr;
    std::function<void()> FAbreSeletor;
    QWidget* FBandas = nullptr;
    QHBoxLayout* FBotoes = nullptr;
};
