#pragma once
// Transmission of a generated period to the tax administration: the period
// must have annexes, its archive in Gerados and its receipt file in Temp; a
// period sent before goes as a rectification; then login, the delivery
// deadline, the archive unpacked into Temp, the multipart POST of its files
// to the servlet "ContribEnvio", and on success the receipt stored in
// TBRECIBO and printed, the archive and the receipt file deleted.
//
// The job needs no window (TFormEnviarCTB only gathers the period and the
// kind of sending): boxes and questions go through the interaction seam,
// login through the installed dialog (ExecutaLogin).

#include "QNVar.h"

#include <QString>
#include <QStringList>

class TClaApiFDB;

enum class TTipoEnvio { Nenhum = -1, Normal = 0, Retificadora = 1 };

enum class TResultadoEnvio {
    SemTipoEnvio,        // no kind of sending chosen
    SemAnexos,           // the period has no annexes
    SemPacote,           // the period's archive does not exist
    SemRecibo,           // the period's receipt file does not exist
    NaoRetificar,        // sent before, and the user would not rectify
    SemLogin,            // the login was not confirmed
    ForaDoPrazo,         // refused by the deadline check
    ErroDescompactacao,  // the archive could not be unpacked safely
    ErroEnvio,           // the post or the reply failed: archive and receipt file kept
    Enviado,             // receipt stored and printed; archive and receipt file deleted
};

struct TParamEnvio {
    TClaApiFDB* Banco = nullptr;     // the informant's database; ClaCon->FPri when null
    TClaApiFDB* BancoTab = nullptr;  // the reference tables; ClaCon->FGST when null
    QString MesAno;                  // mmyyyy
    TTipoEnvio TipoEnvio = TTipoEnvio::Nenhum;
};

class TEnvioCTB {
public:
    explicit TEnvioCTB(const TParamEnvio& param);

    // The whole transmission. The unpacked files are deleted whatever the end.
    TResultadoEnvio Executa();
    // Whether the window closes after that result (it stays open without a
    // kind of sending or without the receipt file).
    static bool FechaJanela(TResultadoEnvio r);
    // The kind of sending; Retificadora after a Yes to the question.
    TTipoEnvio TipoEnvio() const { return FParam.TipoEnvio; }

    // The latest earlier receipt of the period (the greatest protocol, read
    // as a number; other protocols count below any number; on ties the one
    // stored first) into Protocolo, HoraTrans and DTTrans. True when there
    // is none, or when sending as a rectification, or when the user answers
    // Yes to sending again as one.
    bool ChkReciboExistente();
    // Posts the fields and FileNameToSend to "ContribEnvio" and reads the
    // reply: true only with status OK and a protocol, then in Protocolo with
    // the server's date and time of the transmission.
    bool EnviarArquivos();
    // Stores the receipt file with Protocolo, DTTrans and HoraTrans as a new
    // TBRECIBO row and prints that row. Nothing without a protocol.
    void GravarImprimirRecibo();

    QString Protocolo;
    QString HoraTrans;
    TDateTime DTTrans = 0;
    QStringList FileNameToSend;  // full paths of the unpacked files to post
    QString sTempRecDat;         // the period's receipt file

private:
    TClaApiFDB& Banco() const;
    bool Descompacta(const QString& pacote);

    TParamEnvio FParam;
};
