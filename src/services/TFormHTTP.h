#pragma once
// The transfer of one servlet request with its progress window: a GET whose
// reply is saved as the reply file "temp.xml" of the Temp folder, a GET into
// a file, or the multipart POST of a transmission. The window (installed by
// the program, see QNJanelaTransferencia.h) shows progress, rate, remaining
// time and Cancelar; without ShowForm the transfer runs unseen.
//
// Use: create, set Tipo, add the parts of a POST, ShowForm, one transfer call,
// Finalize, destroy. A transfer call blocks until the transfer ends. Failures
// are told in a box and answer false; no text shows the request's address.

#include "QNClaHTTP.h"
#include "QNJanelaTransferencia.h"

#include <QObject>
#include <QString>
#include <memory>

class QHttpMultiPart;

class TFormHTTP : public QObject {
public:
    // Deletes an old reply file.
    explicit TFormHTTP(QObject* owner = nullptr);
    ~TFormHTTP() override;

    QString FileNameXML;  // Temp folder + "temp.xml"
    QString Tipo;         // "ENVIAR" for the transmission, "RECEBER" otherwise
    TClaHTTP* HTTP;
    QHttpMultiPart* mpfSource;
    TMedidorTransferencia Medidor;

    // Parts of the POST, sent in the order added. A file part is named "file"
    // and typed by the file's extension.
    void mpfAddFormField(const QString& name, const QString& value);
    void mpfAddFile(const QString& fileName);

    void ShowForm();
    // GET of the servlet; true when a non-empty reply was saved as the reply
    // file and is well-formed XML. An empty reply is told in a box and leaves
    // no reply file.
    bool GetHTTP(const QString& sServlet, const QString& sParam);
    // GET of the servlet with the body written to FileDest; true when the
    // transfer completed. A cancelled download leaves no file.
    bool DownLoad(const QString& sServlet, const QString& sParam, const QString& FileDest);
    // POST of the multipart body; true as for GetHTTP.
    bool Postmpf(const QString& sServlet);
    void Finalize();

    // Bar and panels as last shown.
    qint64 Posicao() const { return FPosicao; }
    qint64 Maximo() const { return FMaximo; }
    QString PanelTempoEst() const { return FPanelTempoEst; }
    QString PanelTaxaTransf() const { return FPanelTaxaTransf; }

    // MIME type of a file part by its extension.
    static QByteArray TipoMIME(const QString& fileName);

private:
    bool PodeEnviar();
    bool SalvaResposta();
    void Cancelar();
    void MostraBarra();

    std::unique_ptr<IJanelaTransferencia> FJanela;
    QString FFalhaParte;  // why a file part could not be added
    qint64 FPosicao = 0;
    qint64 FMaximo = 0;
    QString FPanelTempoEst;
    QString FPanelTaxaTransf;
};
