#pragma once
// Base of the entry windows. It binds the controls of an entry engine
// (QNEntrada.h) to the widgets of the same object name, makes the engine's
// checks on leaving a field checks of the form base's focus controller, and
// runs every user event through the engine:
//
//     widgets -> engine values, the event, engine state -> widgets, focus.
//
// Widgets by kind of control: QLineEdit for a text (its edit mask from the
// control's), TCurrencyEdit for a number, QComboBox or TRadioGroup for a
// choice, QLabel for a caption, any widget for a band or a button (only
// enabled or not). A control without a widget of its name is left out.
//
//     // in the constructor, once the widgets exist:
//     Liga(FMotor);
//     connect(ButtonOK, &QPushButton::clicked, this, [this] { Evento([this] { FMotor.OK(); }); });
//
// FormShow runs the engine's Inicia (set with AoMostrar).

#include "QNCampoMesAno.h"
#include "QNForm.h"

#include "TRegStructDBFTitle.h"

#include "TDataSetMem.h"

#include <QHash>

#include <memory>
#include <span>

#include <functional>

class QBoxLayout;
class QLineEdit;
class QEvent;
class QObject;
class TDBGrid;
class QGridLayout;
class QLabel;
class TCurrencyEdit;
class QPushButton;
class QStatusBar;
class TControleEntrada;
class TDataSetMem;
class TDBNavigator;
class TEntrada;

class TFormEntrada : public TFormBase {
    Q_OBJECT
public:
    // Runs an event of the engine with the screen read before it and shown
    // after it.
    void Evento(const std::function<void()>& evento);
    // The widget of a control; nullptr when it has none.
    QWidget* Widget(const TControleEntrada& controle) const { return FWidgets.value(&controle); }

protected:
    explicit TFormEntrada(QWidget* parent = nullptr);
    ~TFormEntrada() override;

    void Liga(TEntrada& motor);
    // The event run each time the window is shown.
    void AoMostrar(std::function<void()> evento) { FAoMostrar = std::move(evento); }

    void FormShow() override;
    void keyPressEvent(QKeyEvent* evento) override;

private:
    void LeTela();
    void Mostra();
    TControleEntrada* ControleDe(QWidget* widget) const;

    TEntrada* FMotor = nullptr;
    QHash<const TControleEntrada*, QWidget*> FWidgets;
    std::function<void()> FAoMostrar;
};

// The edit mask of a text control as a QLineEdit takes it ("99/9999;0;_"
// gives "00/0000;_"), and the text between the two: with the literals when
// the mask keeps them, the blanks as " ".
QString MascaraQt(const QString& mascara);
QString TextoDaMascara(const QString& mascara, const QString& exibido);
QString TextoParaMascara(const QString& mascara, const QString& texto);

// The foot of the entry's selection windows, added to their layout: a
// navigator over the rows, OK and Cancelar (neither the default button) and a
// status bar.
struct TRodapeSelecao {
    TDBNavigator* Navegador;
    QPushButton* OK;
    QPushButton* Cancelar;
    QStatusBar* Status;
};
TRodapeSelecao CriaRodapeSelecao(QWidget* janela, QBoxLayout* layout, TDataSetMem* linhas);

// Controls of the entry windows, named as the engine's controls: a number
// field, a caption the engine writes, a caption over a control in a row.
TCurrencyEdit* CriaNumero(QWidget* dono, const char* nome, int largura = 130);
QLabel* CriaRotulo(QWidget* dono, const char* nome);
void Rotulado(QBoxLayout* linha, const QString& texto, QWidget* controle, int esticar = 0);
// A caption over a control in a cell of a grid; rotulo is the caption's
// label when the engine writes it.
void CelulaRotulada(QGridLayout* grade, int linha, int coluna, QLabel* rotulo, QWidget* controle);
void CelulaRotulada(QGridLayout* grade, int linha, int coluna, const QString& texto, QWidget* controle);
// A button of the windows: never the default button.
QPushButton* CriaBotao(QWidget* dono, const char* nome, const QString& texto, const QString& dica = QString());
// Labelled fields one under the other in a grid, the caption to the left.
struct TLinhaRotulada {
    const char* Rotulo;
    QWidget* Campo;
};
void LinhasRotuladas(QGridLayout* grade, std::initializer_list<TLinhaRotulada> linhas);
// OK and Cancelar at the right of a row, added to the layout.
void CriaBotoesOKCancelar(QWidget* janela, QBoxLayout* layout, QPushButton*& ok, QPushButton*& cancelar);

// The grid of a list window over its rows: read-only, whole rows, title
// clicks sorting by the column, a hand cursor over the titles; one column per
// field with a width, its title and format.
TDBGrid* CriaGradeLista(QWidget* janela, TDataSetMem* linhas, std::span<const TRegStructDBFTitle> campos);

// A list window over a copy of a table in memory: the grid of the fields
// (CriaGradeLista), the navigator and Incluir, Alterar, Excluir and Fechar.
class TFormListaMemoria : public TFormBase {
    Q_OBJECT
public:
    ~TFormListaMemoria() override;

    TDBGrid* DBGrid;
    TDBNavigator* DBNavigator;
    QPushButton* ButtonIncluir;
    QPushButton* ButtonAlterar;
    QPushButton* ButtonExcluir;
    QPushButton* ButtonFechar;

    TVirtualTable& VT() { return *FVT; }

    virtual void ButtonIncluirClick() = 0;
    virtual void ButtonAlterarClick() = 0;
    virtual void ButtonExcluirClick() = 0;

protected:
    // mesAno: the field shown with the period's mask.
    TFormListaMemoria(const char* nome, const QString& titulo, std::span<const TRegStructDBFTitle> campos,
                      const QString& mesAno, QWidget* parent);

    std::unique_ptr<TVirtualTable> FVT;
};

// The check of the dialogs' period field (QNCampoMesAno): ValidaMesAno's
// message, then "Campo inválido.".
bool MesAnoValidoOuErro(const QLineEdit* campo);
