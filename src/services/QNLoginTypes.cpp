/*
 * Reads JSON reply bodies. ObjetoJSON accepts only a body that parses to one object, and TextoJSON
 * turns any member into text. TAutenticator::FromJSON uses both to fill the token fields.
 */
#include "QNLoginTypes.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonParseError>

#include <cmath>

std::optional<QJsonObject> ObjetoJSON(const QByteArray& texto)
{
    QJsonParseError erro{};
    const QJsonDocument doc = QJsonDocument::fromJson(texto, &erro);
    // An empty body or "null" is either a parse error or not an object, so both give none, as does
    // an array.
    if (erro.error != QJsonParseError::NoError || !doc.isObject())
        return std::nullopt;
    return doc.object();
}

QString TextoJSON(const QJsonObject& objeto, const QString& chave)
{
    const QJsonValue v = objeto.value(chave);
    switch (v.type()) {
    case QJsonValue::String:
        return v.toString();
    case QJsonValue::Double: {
        const double d = v.toDouble();
        // Whole values under 9e15 in magnitude print as integers, so 3600.0 gives "3600". Other
        // values use 17 significant digits, enough for the double to read back unchanged.
        if (std::trunc(d) == d && std::fabs(d) < 9.0e15)
            return QString::number(qint64(d));
        return QString::number(d, 'g', 17);
    }
    case QJsonValue::Bool:
        return v.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    case QJsonValue::Array:
        return QString::fromUtf8(QJsonDocument(v.toArray()).toJson(QJsonDocument::Compact));
    case QJsonValue::Object:
        return QString::fromUtf8(QJsonDocument(v.toObject()).toJson(QJsonDocument::Compact));
    // Null and a missing key (Undefined) both give an empty text.
    default:
        return {};
    }
}

std::optional<TAutenticator> TAutenticator::FromJSON(const QByteArray& texto)
{
    const std::optional<QJsonObject> o = ObjetoJSON(texto);
    if (!o)
        return std::nullopt;
    TAutenticator a;
    a.FToken = TextoJSON(*o, QStringLiteral("access_token"));
    // The durations come as JSON numbers and are kept as their integer text, for example "300".
    a.FTimeExpire = TextoJSON(*o, QStringLiteral("expires_in"));
    a.FTimeAtu = TextoJSON(*o, QStringLiteral("refresh_expires_in"));
    a.FTokenTipo = TextoJSON(*o, QStringLiteral("token_type"));
    a.FPolicy = TextoJSON(*o, QStringLiteral("not-before-policy"));
    a.FScope = TextoJSON(*o, QStringLiteral("scope"));
    return a;
}
