#pragma once
// Reader of the servlets' reply XML, saved by the transfer window as the reply
// file (VarGlobal.FileNameXML). The bytes are parsed as they came, with the
// encoding the document declares. Every failure is told in an error box.

#include "QNVar.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QXmlStreamAttributes>

// Checks that a reply is well-formed XML: the text, or with an empty text the
// file. On failure: error box "function IsValidXML" + CR + the reason, false.
bool IsValidXML(const QString& text, const QString& fileName);

// The text shown under "Servlet X enviou o erro:": the status, the detail
// when there is one, and the hint for the status (exact match; none when the
// status is not listed), each followed by an empty line.
QString GetMsgErroServidor(const QString& status, const QString& exception);

struct TRecVersao {
    QString Versao;
    QString Release;
};

struct TRecOC {
    QString cnpj;
    QString ie;
    QString uf;
    QString mesano;
    QString script;
};

// One element of a loaded reply.
struct TNoXML {
    QString Nome;
    QString TextoProprio;  // character data directly inside it
    QXmlStreamAttributes Atributos;
    QList<TNoXML> Filhos;

    // First child element of that name, null when none.
    const TNoXML* Filho(const QString& nome) const;
    // Its text with that of every descendant, in document order.
    QString Texto() const;
};

class TMyXML : public QObject {
public:
    static constexpr int MaxOC = 20000;

    explicit TMyXML(QObject* owner = nullptr);

    // Loads the reply file; true only when the status is "OK" in any letter
    // case. Otherwise shows the servlet's error with its hint. A missing reply
    // file answers false without a message. Call it before the readers below.
    bool GetStatus(const QString& sNomeServelet);
    // data_hora "dd/mm/yyyy hh:nn:ss" into DataHora, Data and Hora; a date
    // that is not valid is an error.
    bool GetData();
    // The version offered for this program (item with sistema "CTB").
    bool GetVersoes();
    bool GetProtocolo();
    // The client operations, in document order; none is true with NumOC 0;
    // more than MaxOC is an error and stores none.
    bool GetOC();

    QString FNomeServelet;
    TNoXML XMLDoc;  // root of the loaded reply; empty before GetStatus
    TDateTime Data = 0;
    QString Hora;
    QString DataHora;
    QString Protocolo;
    TRecVersao SysCTB;
    int NumOC = 0;
    QList<TRecOC> OC;  // item n of the reply is OC[n - 1]

private:
    const TNoXML* Elemento(const QString& nome, const QString& mensagem);
};
