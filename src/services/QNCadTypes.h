#pragma once
// The registration body sent to the registration service, with its contact
// persons, and the error body of the services.

#include <QByteArray>
#include <QList>
#include <QString>

#include <optional>

class TContato {
public:
    QString Fcpf;
    QString Fnome;
    QString Fcargo;
    QString Femail;
    QString Ftelefone;
};

class TContribuinte {
public:
    int FtipoIdentificador = 0;  // 2: the identifier is the CNPJ
    QString FidContribuinte;
    QString FinscricaoEstadual;
    QString FregistroANP;
    QString FrazaoSocial;
    QString Femail;
    QString Ftelefone;
    QString Flogradouro;  // street, number and complement
    QString Fbairro;
    QString Fcidade;
    QString Fuf;
    QString Fcep;
    int Fcategoria = 0;
    QList<TContato> FlistContatos;  // in the order added
};

class TErrorObject {
public:
    QString FName;
    QString FUserMessage;
};

class TErrorResponse {
public:
    int FStatus = 0;
    QString FTipo;
    QString Ftitle;
    QString Fdetail;
    QString FUserMessage;
    QList<TErrorObject> FObjetos;

    // None when the body is not a JSON object (empty, null, anything else).
    static std::optional<TErrorResponse> FromJSON(const QByteArray& texto);
};

// The JSON text of a registration: its members in a fixed order, written
// compactly, every character above code 127 and every control character as
// a \uXXXX escape, so the text is pure ASCII.
QByteArray ContribuinteToJSON(const TContribuinte& contribuinte);

// What an error reply tells the user: the userMessage of its body, or the
// body itself when it is no error object.
QString MensagemErroResposta(const QByteArray& corpo);

// The statuses whose error body is reported: 400, 401, 404, 406 and 500.
bool StatusComMensagem(int status);
