/*
 * Describes each servlet as a table entry and builds its request from it. Def finds the entry,
 * CamposServlet walks its keys in order, and Valor takes each value from VarGlobal, from the
 * TDadosServlet given, or from a constant. Requests are sent through TJanelaRecebimento, which
 * opens the transfer window for the length of one call and finalizes it when the call leaves,
 * including on an exception.
 */
#include "QNServlet.h"

#include "QNClaHTTP.h"
#include "QNClaPath.h"
#include "QNConfig.h"
#include "QNSysUtils.h"
#include "QNUtil.h"
#include "QNVar.h"
#include "TFormHTTP.h"
#include "TMyXML.h"

#include <QFile>

#include <initializer_list>

namespace {

// Where the value of a key comes from.
enum class TValor { CNPJ, IE, UF, Categoria, Login, SenhaDigitada, Senha, App, Versao, MesAno, NomeArquivo, TipoEntrada, Retificacao };

struct TChave {
    const char* Nome;
    TValor Valor;
};

struct TDefServlet {
    TServlet Servlet;
    const char* Nome;
    std::initializer_list<TChave> Chaves;
};

// Every TServlet value has an entry here. The order of a servlet's keys is the order of the query
// or form fields it sends.
const TDefServlet Servlets[] = {
    {TServlet::AutenticaUsuario, "AutenticaUsuario",
     {{"cnpj", TValor::CNPJ}, {"ie", TValor::IE}, {"uf", TValor::UF}, {"categoria", TValor::Categoria},
      {"login", TValor::Login}, {"senha", TValor::SenhaDigitada}}},
    {TServlet::ConsultaData, "ConsultaData", {}},
    {TServlet::ConsultaVersoes, "ConsultaVersoes", {}},
    {TServlet::ContribConsulta, "ContribConsulta",
     {{"cnpj", TValor::CNPJ}, {"ie", TValor::IE}, {"uf", TValor::UF}, {"app", TValor::App}, {"senha", TValor::Senha},
      {"versao", TValor::Versao}, {"mes_ano", TValor::MesAno}}},
    {TServlet::ContribAtualizaDataLeitura, "ContribAtualizaDataLeitura",
     {{"cnpj", TValor::CNPJ}, {"ie", TValor::IE}, {"uf", TValor::UF}, {"mes_ano", TValor::MesAno},
      {"senha", TValor::Senha}}},
    // the package request carries an empty month
    {TServlet::DownloadControle, "DownloadControle",
     {{"cnpj", TValor::CNPJ}, {"ie", TValor::IE}, {"uf", TValor::UF}, {"app", TValor::App}, {"senha", TValor::Senha},
      {"versao", TValor::Versao}, {"mes_ano", TValor::MesAno}, {"nome_arquivo", TValor::NomeArquivo}}},
    {TServlet::ContribEnvio, "ContribEnvio",
     {{"cnpj", TValor::CNPJ}, {"ie", TValor::IE}, {"uf", TValor::UF}, {"senha", TValor::Senha}, {"app", TValor::App},
      {"versao", TValor::Versao}, {"mes_ano", TValor::MesAno}, {"tipoEntrada", TValor::TipoEntrada},
      {"retificacao", TValor::Retificacao}}},
};

// Linear search over the seven entries; a servlet missing from the table is treated as
// unreachable.
const TDefServlet& Def(TServlet servlet)
{
    for (const TDefServlet& d : Servlets)
        if (d.Servlet == servlet)
            return d;
    Q_UNREACHABLE();
}

QString Valor(TServlet servlet, TValor valor, const TDadosServlet& dados)
{
    const TRecInformante& inf = VarGlobal.Informante;
    switch (valor) {
    case TValor::CNPJ: return Trim(inf.CNPJ);
    case TValor::IE: return Trim(inf.IE);
    case TValor::UF: return Trim(inf.UF);
    // Only TRR, IMP and DIS map to a number, so REF and GAS informants send an empty category.
    case TValor::Categoria: return GetCategoriaServlet(inf.Categoria);
    case TValor::Login: return Trim(dados.Login);
    case TValor::SenhaDigitada: return Trim(dados.Senha);
    case TValor::Senha: return Trim(VarGlobal.Senha);
    case TValor::App: return QStringLiteral("CTB");
    case TValor::Versao: return GetVersaoServlet();
    case TValor::MesAno:
        if (servlet == TServlet::DownloadControle)
            return QString();
        // Only ContribEnvio keeps the month as given, surrounding spaces included; every other
        // servlet trims it.
        return servlet == TServlet::ContribEnvio ? dados.MesAno : Trim(dados.MesAno);
    case TValor::NomeArquivo: return NomePacoteTabela();
    case TValor::TipoEntrada: return QStringLiteral("N");
    case TValor::Retificacao: return Trim(dados.Retificacao);
    }
    return QString();
}

// A receiving transfer window for one request: shown at once, finalized on
// the way out.
class TJanelaRecebimento {
public:
    // The window is typed and shown at construction, so it is already visible when the request
    // starts.
    TJanelaRecebimento()
    {
        Form.Tipo = QStringLiteral("RECEBER");
        Form.ShowForm();
    }
    ~TJanelaRecebimento() { Form.Finalize(); }
    // Copying is deleted so that Finalize runs exactly once for each window.
    TJanelaRecebimento(const TJanelaRecebimento&) = delete;
    TJanelaRecebimento& operator=(const TJanelaRecebimento&) = delete;

    TFormHTTP Form;
};

} // namespace

QString NomeServlet(TServlet servlet) { return QLatin1String(Def(servlet).Nome); }

TCamposServlet CamposServlet(TServlet servlet, const TDadosServlet& dados)
{
    TCamposServlet campos;
    for (const TChave& c : Def(servlet).Chaves)
        campos.append({QLatin1String(c.Nome), Valor(servlet, c.Valor, dados)});
    return campos;
}

QString ConsultaServlet(TServlet servlet, const TDadosServlet& dados)
{
    return MontaConsulta(CamposServlet(servlet, dados));
}

QString GetCategoriaServlet(const QString& categoria)
{
    if (categoria == QLatin1String("TRR"))
        return QStringLiteral("1");
    if (categoria == QLatin1String("IMP"))
        return QStringLiteral("2");
    if (categoria == QLatin1String("DIS"))
        return QStringLiteral("3");
    return QString();
}

QString GetVersaoServlet()
{
    const QString versao = Trim(TClaConfig::Valor(QStringLiteral("Servlet/Versao")));
    return versao.isEmpty() ? GetVersaoTexto(3) : versao;
}

QString NomePacoteTabela() { return QStringLiteral("quarn_tabela.zip"); }

bool ExecutaServlet(const QString& sServlet, const QString& sParam)
{
    TJanelaRecebimento janela;
    return janela.Form.GetHTTP(sServlet, sParam);
}

bool ConsultaDataServidor()
{
    // Cleared before the request, so every early return leaves 0 rather than a date from an
    // earlier call.
    VarGlobal.DTServidor = 0;
    TJanelaRecebimento janela;
    if (!janela.Form.GetHTTP(NomeServlet(TServlet::ConsultaData), ConsultaServlet(TServlet::ConsultaData)))
        return false;
    TMyXML xml;
    // A reply is used only when both its status for this servlet and its date section read
    // correctly. Time and date are stored only after both succeed.
    if (!xml.GetStatus(NomeServlet(TServlet::ConsultaData)) || !xml.GetData())
        return false;
    VarGlobal.DTServidor = xml.Data;
    VarGlobal.HoraServidor = xml.Hora;
    return true;
}

bool BaixaTabelas()
{
    const QString pacote = TClaPath::GetTemp() + NomePacoteTabela();
    // Any package left in Temp from an earlier run is deleted before the transfer begins.
    QFile::remove(pacote);
    TJanelaRecebimento janela;
    return janela.Form.DownLoad(NomeServlet(TServlet::DownloadControle), ConsultaServlet(TServlet::DownloadControle),
                                pacote);
}
