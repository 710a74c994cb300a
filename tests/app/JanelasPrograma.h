#pragma once
// Every window of the program, for the tests that open them all: the table
// of the window classes the sources declare (a test checks it against them),
// the command the user works each one through, and a fixture with an
// informant's databases open for the windows that read them.

#include "QuarnTeste.h"
#include "TInteracaoRoteiro.h"

#include <QRect>
#include <QString>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <span>

class QWidget;

struct TJanela {
    const char* Classe;
    // The caption of the button the window is used through: OK, its default
    // button, else Fechar or Cancelar.
    const char* Botao;
    std::function<std::unique_ptr<QWidget>()> CriaJanela;
};

std::span<const TJanela> JanelasDoPrograma();

// Where the user finds the command of that caption (its shortcut's "&"
// aside): a button of the window, or an item of its menu bar; the widget and
// the command's rectangle in it. No widget when the window has neither.
struct TComando {
    QWidget* Dono = nullptr;
    QRect Area;
};
TComando ComandoDe(QWidget& janela, const QString& texto);

// An informant's databases and the reference tables open, the CFOP table in
// the tree.
class TJanelasPrograma : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    TArvoreTeste Arvore;
    TInteracaoRoteiro Roteiro;
};
