/*
 * Packs the informant's database file into a password-protected ZIP, and unpacks such a ZIP into
 * the Temp folder, reporting each outcome in a message box. ExportaBancoZip keeps a TBancoFechado
 * alive for the whole zipping block. The connection is closed before the file is read and reopened
 * when the block ends, which is before any outcome message. ImportaBancoZip only hands back the
 * path of the first unpacked entry for the caller to use.
 */
#include "QNBancoZip.h"

#include "QNClaCon.h"
#include "QNClaPath.h"
#include "QNMsg.h"
#include "QNProcArquivos.h"
#include "QNSysUtils.h"
#include "TClaApiFDB.h"
#include "TClaZF.h"

#include <QFileInfo>

namespace {

// The informant's connection is closed while its file is read, and opened
// again on the same file afterwards.
class TBancoFechado {
public:
    TBancoFechado(TClaApiFDB& banco, const QString& arquivo) : FBanco(banco), FArquivo(arquivo)
    {
        // Read before Close so the destructor reopens only a connection that was open; a database
        // that was closed stays closed.
        FReabre = FBanco.IsConnected();
        FBanco.Close();
    }
    ~TBancoFechado()
    {
        if (!FReabre)
            return;
        // A failed reconnect is shown, not thrown, so no exception leaves the destructor and the
        // zip outcome is still reported.
        try {
            FBanco.ConectaBanco(FArquivo);
        } catch (const Exception& e) {
            MsgErro(e.Message());
        }
    }
    TBancoFechado(const TBancoFechado&) = delete;
    TBancoFechado& operator=(const TBancoFechado&) = delete;

private:
    TClaApiFDB& FBanco;
    QString FArquivo;
    bool FReabre = false;
};

} // namespace

QString NomePacoteBanco() { return QStringLiteral("QUARN_CTB_DADOS.zip"); }

TResultadoPacoteBanco ExportaBancoZip(const QString& arquivoZip)
{
    const QString banco = NomeBancoCTB;
    if (banco.isEmpty() || !QFileInfo(banco).isFile()) {
        MsgInformacao(QStringLiteral("Arquivo não encontrado: ") + banco);
        return TResultadoPacoteBanco::Falhou;
    }
    bool ok;
    bool cancelado;
    {
        // The inner block ends the guard and the zip object before any message, so the database is
        // open again when the user is told the outcome.
        TBancoFechado fechado(*ClaCon->FPri, banco);
        TClaZF zf;
        zf.SetShowGauge(true);
        zf.SetFileNameZip(arquivoZip);
        zf.SetPassWord(GetSenhaPacote());
        zf.AddFile(banco);
        ok = zf.ExecZip();
        cancelado = zf.Cancelado();
    }
    // Cancel is tested before ok, so a cancelled run returns Cancelado silently, whatever ExecZip
    // returned.
    if (cancelado)
        return TResultadoPacoteBanco::Cancelado;
    if (!ok) {
        MsgErro(QStringLiteral("Erro ao zipar arquivo: ") + arquivoZip);
        return TResultadoPacoteBanco::Falhou;
    }
    MsgInformacao(QStringLiteral("Arquivo gerado com sucesso: ") + arquivoZip);
    return TResultadoPacoteBanco::Gerado;
}

bool ImportaBancoZip(const QString& arquivoZip, QString& importado)
{
    importado.clear();
    TClaZF zf;
    zf.SetFileNameZip(arquivoZip);
    zf.SetBaseDir(TClaPath::GetTemp());
    zf.SetPassWord(GetSenhaPacote());
    zf.SetShowGauge(false);
    if (!zf.ExecUnZip()) {
        // a missing archive was told by the wrapper
        if (QFileInfo::exists(arquivoZip))
            MsgErro(QStringLiteral("Ocorreu uma exceção na descompactação do arquivo: ") + arquivoZip);
        return false;
    }
    if (zf.Files().isEmpty()) {
        MsgErro(QStringLiteral("O arquivo não contém nenhum arquivo para importar: ") + arquivoZip);
        return false;
    }
    // Only the first entry is returned; any other entries stay unpacked in Temp.
    importado = TClaPath::GetTemp() + zf.Files().first();
    MsgInformacao(QStringLiteral("Arquivo importado com sucesso: ") + arquivoZip + QStringLiteral("\r\r") + importado);
    return true;
}
