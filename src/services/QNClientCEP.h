#pragma once
// Postal-code (CEP) look-up in the public CEP service: GET of
// <[Cep] Endereco, ending in "/ws/"> + the 8 digits + "/json/".

#include "TRESTClient.h"

#include <QString>

#include <memory>

class TEnderecoCep {
public:
    QString Fcep;
    QString Flogradouro;
    QString Fcomplemento;
    QString Funidade;
    QString Fbairro;
    QString Flocalidade;
    QString Fuf;
    QString Festado;
    QString Fregiao;
    QString Fibge;
    QString Fgia;
    QString Fddd;
    QString Fsiafi;

    // An address with street: cep, logradouro, localidade, uf and estado set.
    bool isValidRetorno() const;
};

class TMyRESTCEP : private TObjetosREST {
public:
    TMyRESTCEP();
    ~TMyRESTCEP();

    // True when the service returned a valid address for cep(), then in
    // EnderecoCep(). Shows nothing; an address without street, an unknown CEP
    // or an error status set responseServer to "CEP não encontrado".
    bool GetCep();

    const QString& cep() const { return FCep; }
    void Setcep(const QString& cep) { FCep = cep; }
    const TEnderecoCep& EnderecoCep() const { return FEnderecoCep; }
    const QString& responseServer() const { return FresponseServer; }

private:
    QString FresponseServer;
    QString FCep;
    TEnderecoCep FEnderecoCep;
};
