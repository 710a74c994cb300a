/*
 * Implements the controls and the check registry of the entry engine. Each control appends itself
 * to its engine's FControles as it is built, so Controles follows declaration order. Saida adds
 * one check record to FSaidas; SoAoIrPara and AntesDeVerificar then amend the records already
 * given for a field, so they must come after its Saida. Sai and VerificaCampos walk the records in
 * the order they were added.
 */
#include "QNEntrada.h"

#include "QNMsg.h"

TControleEntrada::TControleEntrada(TEntrada* motor, TTipo tipo, const char* nome, TControleEntrada* banda)
    : FNome(QString::fromLatin1(nome)), FTipo(tipo), FBanda(banda)
{
    // The engine keeps only the pointer; the control is a member of the engine and is built after
    // the TEntrada base, so appending here is safe.
    motor->FControles.append(this);
}

bool TControleEntrada::Usavel() const
{
    // Climbs the chain of bands; a nullptr band ends it, so any disabled level makes the control
    // unusable.
    for (const TControleEntrada* c = this; c; c = c->FBanda)
        if (!c->Habilitado)
            return false;
    return true;
}

TCampoTexto::TCampoTexto(TEntrada* motor, const char* nome, TControleEntrada* banda, int tamanho, bool maiusculo,
                         const char* mascara)
    : TControleEntrada(motor, TTipo::Texto, nome, banda), Tamanho(tamanho), Maiusculo(maiusculo),
      Mascara(QString::fromLatin1(mascara ? mascara : ""))
{
}

void TCampoTexto::Digita(const QString& texto)
{
    // A Tamanho of 0 or less leaves the text whole; the cut happens before the upper-casing.
    Texto = Tamanho > 0 ? texto.left(Tamanho) : texto;
    if (Maiusculo)
        Texto = Texto.toUpper();
}

TCampoNumero::TCampoNumero(TEntrada* motor, const char* nome, TControleEntrada* banda, int decimais,
                           const char* formato, double maximo)
    : TControleEntrada(motor, TTipo::Numero, nome, banda), Decimais(decimais), Formato(QString::fromLatin1(formato)),
      Maximo(maximo)
{
}

TCampoEscolha::TCampoEscolha(TEntrada* motor, const char* nome, TControleEntrada* banda, const QStringList& itens)
    : TControleEntrada(motor, TTipo::Escolha, nome, banda), Itens(itens)
{
}

// Any index out of range, -1 included, gives an empty string.
QString TCampoEscolha::Escolhido() const { return Indice >= 0 && Indice < Itens.size() ? Itens.at(Indice) : QString(); }

TEntrada::~TEntrada() = default;

TControleEntrada* TEntrada::Controle(const QString& nome) const
{
    for (TControleEntrada* c : FControles)
        if (c->Nome() == nome)
            return c;
    return nullptr;
}

void TEntrada::Saida(TControleEntrada& campo, TVerificacao verifica, TAcaoSaida depois,
                     const QList<const TControleEntrada*>& semVerificarPara)
{
    // SoPara and Antes start empty; only SoAoIrPara and AntesDeVerificar set them.
    FSaidas.append({&campo, std::move(verifica), std::move(depois), semVerificarPara, nullptr, {}});
}

void TEntrada::SoAoIrPara(TControleEntrada& campo, const TControleEntrada& destino)
{
    // Every record already given for the field gets the destination; records added later do not.
    for (TSaida& s : FSaidas)
        if (s.Campo == &campo)
            s.SoPara = &destino;
}

void TEntrada::AntesDeVerificar(TControleEntrada& campo, std::function<void()> acao)
{
    for (TSaida& s : FSaidas)
        if (s.Campo == &campo)
            s.Antes = acao;
}

QList<TControleEntrada*> TEntrada::CamposVerificados() const
{
    QList<TControleEntrada*> campos;
    // Each field appears once even with several records, in the order of its first Saida.
    for (const TSaida& s : FSaidas)
        if (!campos.contains(s.Campo))
            campos.append(s.Campo);
    return campos;
}

bool TEntrada::Sai(TControleEntrada& campo, const TControleEntrada* destino)
{
    // A cancel button skips every record of the field, its Antes action included.
    if (destino && BotoesCancelar.contains(destino))
        return true;
    for (const TSaida& s : FSaidas) {
        // With an unknown destino (nullptr), no SemVerificarPara entry matches, but a record with
        // SoPara is always skipped.
        if (s.Campo != &campo || (destino && s.SemVerificarPara.contains(destino)) ||
            (s.SoPara && destino != s.SoPara))
            continue;
        if (s.Antes)
            s.Antes();
        // Depois runs only after Verifica passes; the first failure keeps the focus in the field
        // and later records of it do not run.
        if (!s.Verifica() || (s.Depois && !s.Depois(destino))) {
            Foca(campo);
            return false;
        }
    }
    return true;
}

bool TEntrada::VerificaCampos()
{
    for (const TSaida& s : FSaidas) {
        // Unusable fields are skipped; Antes and Depois never run here, and SoPara and
        // SemVerificarPara are not consulted.
        if (!s.Campo->Usavel() || s.Verifica())
            continue;
        Foca(*s.Campo);
        return false;
    }
    return true;
}

bool TEntrada::Recusa(const QString& texto)
{
    // Static, so it leaves Foco as it was; the focus-taking overload sets it first.
    MsgInformacao(texto);
    return false;
}

bool TEntrada::Recusa(TControleEntrada& foco, const QString& texto)
{
    Foca(foco);
    return Recusa(texto);
}
