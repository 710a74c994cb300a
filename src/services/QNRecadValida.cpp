/*
 * Checks each registration and contact field and reports the first problem to the user. Three
 * helpers share the work: Requerido tests only for a non-blank value, Regra turns a boolean check
 * into an error box, and Tamanho combines the required test with a length range. Each public check
 * chains them with &&, so once a step fails no later step runs and only one message appears.
 */
#include "QNRecadValida.h"

#include "QNMsg.h"
#include "QNString.h"
#include "QNUtilQN.h"
#include "QNValida.h"
#include "QNValidEmail.h"

namespace {

// Required, then within [minimo, maximo] characters (maximo 0: no limit).
bool Tamanho(const QString& valor, const char* requerido, int minimo, int maximo, const QString& foraDoTamanho)
{
    if (StrVazia(valor)) {
        MsgErro(QString::fromUtf8(requerido));
        return false;
    }
    // Lengths are UTF-16 units of the value as passed, spaces included; " ab" has size 3 and
    // passes a minimum of 2. A minimo of 0 leaves only the upper bound, as for Bairro.
    if (valor.size() < minimo || (maximo > 0 && valor.size() > maximo)) {
        MsgErro(foraDoTamanho);
        return false;
    }
    return true;
}

bool Requerido(const QString& valor, const char* requerido)
{
    if (!StrVazia(valor))
        return true;
    MsgErro(QString::fromUtf8(requerido));
    return false;
}

bool Regra(bool ok, const char* invalido)
{
    if (!ok)
        MsgErro(QString::fromUtf8(invalido));
    return ok;
}

} // namespace

bool ValidaCNPJRecad(const QString& cnpj)
{
    // The validity check runs only for a non-blank value.
    return Requerido(cnpj, "CNPJ requerido.") && Regra(ValidaCNPJ(cnpj), "CNPJ inválido.");
}

bool ValidaCPFRecad(const QString& cpf)
{
    return Requerido(cpf, "CPF requerido.") && Regra(ValidaCPF(cpf), "CPF inválido.");
}

bool ValidaUFRecad(const QString& uf)
{
    return Requerido(uf, "UF requerida.") && Regra(IsUF(uf), "UF inválida.");
}

// The IE is checked against the UF given, so the caller must pass the establishment's UF.
bool ValidaIERecad(const QString& ie, const QString& uf)
{
    return Requerido(ie, "IE requerida.") && Regra(ValidaIE(ie, uf), "IE inválida.");
}

bool ValidaCategoriaRecad(const QString& categoria) { return Requerido(categoria, "Categoria requerida."); }

bool ValidaRazSocialRecad(const QString& razao)
{
    return Tamanho(razao, "Razão Social requerida.", 2, 255,
                   QStringLiteral("Razão Social tamanho mínimo de 2 e máximo de 255 caracteres"));
}

bool ValidaEnderecoRecad(const QString& endereco)
{
    return Tamanho(endereco, "Endereço requerido.", 5, 255,
                   QStringLiteral("Endereço tamanho mínimo de 5 e máximo de 255 caracteres"));
}

bool ValidaBairroRecad(const QString& bairro)
{
    return Tamanho(bairro, "Bairro requerido.", 0, 50,
                   QStringLiteral("Bairro do contribuinte deve conter no máximo 50 caracteres"));
}

bool ValidaMunicipioRecad(const QString& municipio)
{
    return Tamanho(municipio, "Município requerido.", 2, 50,
                   QStringLiteral("Município tamanho mínimo de 2 e máximo de 50 caracteres"));
}

bool ValidaCEPRecad(const QString& cep)
{
    // A minimum and maximum of 8 demand exactly eight characters; digits are not checked here.
    return Tamanho(cep, "CEP requerido.", 8, 8, QStringLiteral("CEP deve conter 8 digitos"));
}

bool ValidaFoneRecad(const QString& fone)
{
    return Tamanho(fone, "Telefone requerido.", 10, 11,
                   QStringLiteral("Telefone mínimo de 10 e máximo de 11 caracteres. Ex.: DD + telefone"));
}

bool ValidaEmailRecad(const QString& email)
{
    // The length check runs first and shows its own error box. Only a value that passes it reaches
    // ValidaEmail, whose reason goes into an information box.
    if (!Tamanho(email, "Email requerido.", 11, 150,
                 QStringLiteral("Email tamanho mínimo de 11 e máximo de 150 caracteres")))
        return false;
    QString motivo;
    if (ValidaEmail(email, motivo))
        return true;
    MsgInformacao(QStringLiteral("Email inválido: ") + motivo);
    return false;
}

bool ValidaNomeRecad(const QString& nome)
{
    return Tamanho(nome, "Nome requerido.", 5, 255, QStringLiteral("Nome tamanho mínimo de 5 e máximo de 255 caracteres"));
}

bool ValidaCargoRecad(const QString& cargo)
{
    return Tamanho(cargo, "Cargo requerido.", 3, 80, QStringLiteral("Cargo mínimo de 3 e máximo de 80 caracteres."));
}
