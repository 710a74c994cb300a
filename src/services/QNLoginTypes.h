#pragma once
// The token reply of the identity server and the reading of JSON replies into
// the data classes: a key fills the field of the same name (or of the JSON
// name a class declares); numbers and other values are held as their text; a
// key that is missing leaves its field empty.

#include <QJsonObject>
#include <QString>

#include <optional>

class TAutenticator {
public:
    QString FToken;       // "access_token"
    QString FTimeExpire;  // "expires_in"
    QString FTimeAtu;     // "refresh_expires_in"
    QString FTokenTipo;   // "token_type"
    QString FPolicy;      // "not-before-policy"
    QString FScope;       // "scope"

    // None for an empty text, the literal null or a text that is not a JSON
    // object.
    static std::optional<TAutenticator> FromJSON(const QByteArray& texto);
};

// The JSON object of a reply body; none for an empty body, null, or anything
// that is not one object.
std::optional<QJsonObject> ObjetoJSON(const QByteArray& texto);
// A member as text: strings as they are, numbers in their shortest decimal
// form, true/false, arrays and objects as compact JSON; empty when missing or
// null.
QString TextoJSON(const QJsonObject& objeto, const QString& chave);
