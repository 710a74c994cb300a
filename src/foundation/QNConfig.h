#pragma once
// Settings file beside the program (quarn-ctb.ini): service addresses and the
// passwords that the program must know. No other unit holds such a value.

#include <QString>

class TClaConfig {
public:
    // Value of "grupo/chave"; EConvertError-free: a missing key gives the default.
    static QString Valor(const QString& chave, const QString& padrao = QString());
    // The file read; tests point it at their own copy. Empty = beside the program.
    static void DefineArquivo(const QString& arquivo);
    static QString Arquivo();
};
