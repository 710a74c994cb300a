#pragma once
// Field checks of the registration and of its contact persons. Each shows its
// failure in an error box (an invalid e-mail in an information box) and
// answers false; the caller decides where the focus goes. A required value
// must not be blank after trimming; lengths count the text as typed.

#include <QString>

bool ValidaCNPJRecad(const QString& cnpj);
bool ValidaCPFRecad(const QString& cpf);
bool ValidaUFRecad(const QString& uf);
bool ValidaIERecad(const QString& ie, const QString& uf);
bool ValidaCategoriaRecad(const QString& categoria);
bool ValidaRazSocialRecad(const QString& razao);       // 2 to 255
bool ValidaEnderecoRecad(const QString& endereco);     // 5 to 255
bool ValidaBairroRecad(const QString& bairro);         // up to 50
bool ValidaMunicipioRecad(const QString& municipio);   // 2 to 50
bool ValidaCEPRecad(const QString& cep);               // 8
bool ValidaFoneRecad(const QString& fone);             // 10 to 11
bool ValidaEmailRecad(const QString& email);           // 11 to 150, then ValidaEmail
bool ValidaNomeRecad(const QString& nome);             // 5 to 255
bool ValidaCargoRecad(const QString& cargo);           // 3 to 80
