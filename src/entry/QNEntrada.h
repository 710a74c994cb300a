#pragma once
// The headless core of the entry forms.
//
// An entry engine holds as data what its window shows: one object per control,
// named as the widget that shows it, with the value the user types, whether it
// is enabled, its caption, and where the focus goes after an event. Its field
// checks and buttons are functions of those values; they ask the user only
// through the message boxes of the interaction seam (QNMsg), so the rules of a
// form run and are tested without a window. The window (TFormEntrada, in
// forms/) binds every control to the widget of the same object name, runs each
// user event through the engine and shows the engine's state after it.
//
// A derived engine declares its controls as members in the order of the window
// (a control inside a band names the band), then lists its checks on leaving a
// field with Saida, in the order of the window:
//
//     TBanda PanelChave {this, "PanelChave"};
//     TCampoTexto EditNumNF {this, "EditNumNF", &PanelChave, 9, true};
//     ...
//     Saida(EditNumNF, [this] { return NumeroValido(); });
//     Saida(EditProduto, [this] { return ProdutoValido(); },
//           [this](const TControleEntrada*) { return AposProduto(); }, {&ButtonNovaNF});
//
// The check validates the field: it shows its messages, may make the field's
// own text right ("1" becomes "01") and answers whether the field is good.
// The action after it applies the rules that follow leaving the field (other
// fields enabled, filled or looked up) and may still refuse. Sai runs both on
// leaving a field; VerificaCampos, the first step of an OK, repeats the checks
// alone, in order, for every usable field (enabled, in enabled bands), and
// stops at the first failure with the focus on that field. A field may also
// have an action that runs on leaving it before its check (AntesDeVerificar).
//
// No check runs when the focus goes to a button of BotoesCancelar, to a
// control given with the check, or (for a check given SoPara) to any control
// but that one.

#include "TParametro.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

class TEntrada;

// One control of an entry form as its engine sees it.
class TControleEntrada {
public:
    enum class TTipo { Banda, Botao, Rotulo, Texto, Numero, Escolha };

    TControleEntrada(TEntrada* motor, TTipo tipo, const char* nome, TControleEntrada* banda);
    virtual ~TControleEntrada() = default;
    TControleEntrada(const TControleEntrada&) = delete;
    TControleEntrada& operator=(const TControleEntrada&) = delete;

    const QString& Nome() const { return FNome; }
    TTipo Tipo() const { return FTipo; }
    TControleEntrada* Banda() const { return FBanda; }

    bool Habilitado = true;
    // Enabled, and so are its band and the bands around it.
    bool Usavel() const;

private:
    QString FNome;
    TTipo FTipo;
    TControleEntrada* FBanda;
};

// A panel of controls; disabling it disables what it holds.
class TBanda : public TControleEntrada {
public:
    TBanda(TEntrada* motor, const char* nome, TControleEntrada* banda = nullptr)
        : TControleEntrada(motor, TTipo::Banda, nome, banda)
    {
    }
};

class TBotao : public TControleEntrada {
public:
    TBotao(TEntrada* motor, const char* nome, TControleEntrada* banda = nullptr)
        : TControleEntrada(motor, TTipo::Botao, nome, banda)
    {
    }
};

// A caption the engine writes (a description, an item number).
class TRotulo : public TControleEntrada {
public:
    TRotulo(TEntrada* motor, const char* nome, TControleEntrada* banda = nullptr, const char* texto = "")
        : TControleEntrada(motor, TTipo::Rotulo, nome, banda), Texto(QString::fromUtf8(texto))
    {
    }
    QString Texto;
};

// A text field. Tamanho: the most characters it takes (0: no limit);
// Maiusculo: what is typed turns upper case. Mascara: an edit mask as the
// system writes it ("99/9999;0;_": the text holds the six digits only;
// "!99/99/9999;1;_": the text holds the separators, blanks as " ").
class TCampoTexto : public TControleEntrada {
public:
    TCampoTexto(TEntrada* motor, const char* nome, TControleEntrada* banda, int tamanho = 0,
                bool maiusculo = false, const char* mascara = nullptr);

    QString Texto;
    const int Tamanho;
    const bool Maiusculo;
    const QString Mascara;

    // The text as the widget takes it when typed: cut to Tamanho, upper case
    // when Maiusculo.
    void Digita(const QString& texto);
};

// A number field (quantities, values).
class TCampoNumero : public TControleEntrada {
public:
    TCampoNumero(TEntrada* motor, const char* nome, TControleEntrada* banda, int decimais,
                 const char* formato, double maximo = 0);

    double Valor = 0;
    const int Decimais;
    const QString Formato;  // display format ("##,#0.000")
    const double Maximo;    // 0: no limit
};

// A choice among items (a drop-down list, a group of radio buttons); -1 is
// no choice.
class TCampoEscolha : public TControleEntrada {
public:
    TCampoEscolha(TEntrada* motor, const char* nome, TControleEntrada* banda, const QStringList& itens = {});

    int Indice = -1;
    QStringList Itens;
    // The text of the chosen item; empty when none.
    QString Escolhido() const;
    // Runs when the user picks an item (also the one already chosen).
    std::function<void()> AoEscolher;
};

class TEntrada {
public:
    TEntrada() = default;
    virtual ~TEntrada();
    TEntrada(const TEntrada&) = delete;
    TEntrada& operator=(const TEntrada&) = delete;

    // Every control, in declaration order.
    const QList<TControleEntrada*>& Controles() const { return FControles; }
    TControleEntrada* Controle(const QString& nome) const;

    // Where the focus goes after the event being run; nullptr: it stays.
    TControleEntrada* Foco = nullptr;
    void Foca(TControleEntrada& controle) { Foco = &controle; }

    // The check on leaving campo for destino (nullptr: not known); false
    // keeps the focus in the field.
    bool Sai(TControleEntrada& campo, const TControleEntrada* destino);
    // The checks of every usable field, in order, without their actions; false
    // at the first failure, with the focus on that field.
    bool VerificaCampos();

    // The fields that have a check on leaving.
    QList<TControleEntrada*> CamposVerificados() const;
    // Buttons towards which no field is checked (Cancelar, Fechar).
    QList<const TControleEntrada*> BotoesCancelar;

protected:
    using TVerificacao = std::function<bool()>;
    using TAcaoSaida = std::function<bool(const TControleEntrada* destino)>;
    void Saida(TControleEntrada& campo, TVerificacao verifica, TAcaoSaida depois = {},
               const QList<const TControleEntrada*>& semVerificarPara = {});
    // The check runs on leaving the field only when the focus goes to destino.
    void SoAoIrPara(TControleEntrada& campo, const TControleEntrada& destino);
    // On leaving the field (not in VerificaCampos), acao runs before its check.
    void AntesDeVerificar(TControleEntrada& campo, std::function<void()> acao);

    // A refusal in the information box; false, for "return Recusa(...)".
    static bool Recusa(const QString& texto);
    // The same with the focus on the control named.
    bool Recusa(TControleEntrada& foco, const QString& texto);

private:
    friend class TControleEntrada;
    struct TSaida {
        TControleEntrada* Campo;
        TVerificacao Verifica;
        TAcaoSaida Depois;
        QList<const TControleEntrada*> SemVerificarPara;
        const TControleEntrada* SoPara = nullptr;
        std::function<void()> Antes;
    };
    QList<TControleEntrada*> FControles;
    QList<TSaida> FSaidas;
};
