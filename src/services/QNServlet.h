#pragma once
// The servlets of the tax administration's server: their names, the values
// each request carries (query keys of a GET, form fields of the POST) and the
// requests sent from here: the server's date and the reference-table package.
// Everything goes through a receiving transfer window (TFormHTTP); failures
// are told there or by the reply reader, and answer false.

#include <QList>
#include <QPair>
#include <QString>

enum class TServlet {
    AutenticaUsuario,
    ConsultaData,
    ConsultaVersoes,
    ContribConsulta,
    ContribAtualizaDataLeitura,
    DownloadControle,
    ContribEnvio,
};

// The servlet's name as appended to the base address ("ConsultaData").
QString NomeServlet(TServlet servlet);

// What a request carries besides the open informant, the password of the
// last login (VarGlobal.Senha) and the program version.
struct TDadosServlet {
    QString Login;        // AutenticaUsuario: the login typed
    QString Senha;        // AutenticaUsuario: the password typed
    QString MesAno;       // mmyyyy of the run; ContribEnvio sends it untrimmed
    QString Retificacao;  // ContribEnvio: "1" rectifying, "0" first sending
};

using TCamposServlet = QList<QPair<QString, QString>>;

// Keys and values of the servlet's request, in the order sent: CNPJ, IE and
// UF of VarGlobal.Informante, the category code, VarGlobal.Senha, "CTB", the
// version, the package name, and the values given. Values are trimmed, except the month
// of ContribEnvio. ConsultaData and ConsultaVersoes carry none.
TCamposServlet CamposServlet(TServlet servlet, const TDadosServlet& dados = {});
// The query text of a GET ("?cnpj=...&ie=..."), values percent-encoded.
QString ConsultaServlet(TServlet servlet, const TDadosServlet& dados = {});

// Category code sent to the server: TRR "1", IMP "2", DIS "3", else empty.
QString GetCategoriaServlet(const QString& categoria);
// Version sent as "versao": [Servlet] Versao of the settings when set, else
// the program's major.minor.release.
QString GetVersaoServlet();

// Name of the reference-table package, downloaded into the Temp folder.
QString NomePacoteTabela();

// GET of the servlet in a receiving transfer window; true when a well-formed
// reply was saved to the reply file (VarGlobal.FileNameXML).
bool ExecutaServlet(const QString& sServlet, const QString& sParam);
// Asks "ConsultaData": on success VarGlobal.DTServidor holds the server's
// date and VarGlobal.HoraServidor its time ("hh:nn:ss"). DTServidor is 0
// after a failure.
bool ConsultaDataServidor();
// Downloads the reference-table package into Temp (an old one is deleted
// first); true when the transfer completed. The body is not examined.
bool BaixaTabelas();
