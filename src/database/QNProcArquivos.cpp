#include "QNProcArquivos.h"

#include "QNClaPath.h"
#include "QNConfig.h"
#include "QNMsg.h"
#include "QNSysUtils.h"
#include "QNUtil.h"
#include "QNUtilQN.h"
#include "QNVar.h"
#include "TClaZF.h"
#include "TDeflateParalelo.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>
#include <QThread>

#include <algorithm>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>
#include <vector>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

struct TAmpulhetaLigada {
    TAmpulhetaLigada() { Ampulheta(true); }
    ~TAmpulhetaLigada() { Ampulheta(false); }
};

bool SoLetrasEDigitos(const QString& texto)
{
    if (texto.isEmpty())
        return false;
    for (const QChar c : texto) {
        const char16_t u = c.unicode();
        if (!((u >= u'0' && u <= u'9') || (u >= u'A' && u <= u'Z') || (u >= u'a' && u <= u'z')))
            return false;
    }
    return true;
}

bool ComecaComOC(const QString& arquivo) { return QFileInfo(arquivo).fileName().startsWith(QStringLiteral("OC")); }

}  // namespace

QString NomePacoteMes(const QString& mesAno)
{
    return TClaPath::GetGerados() + GetNomeArquivoGerado(QString(), QStringLiteral("ZIP"), mesAno);
}

QString GetNomeArquivoGerado(const QString& prefixo, const QString& extensao, const QString& sufixo)
{
    const TRecInformante& inf = VarGlobal.Informante;
    return prefixo + Trim(inf.CNPJ) + u'_' + Trim(inf.IE) + u'_' + inf.UF + u'_' + sufixo + u'.' + extensao;
}

QString GetNomeBancoCTB(const QString& cnpj, const QString& ie, const QString& uf)
{
    const QString c = Trim(cnpj);
    const QString i = Trim(ie);
    const QString u = Trim(uf);
    if (!SoLetrasEDigitos(c) || !SoLetrasEDigitos(i) || !IsUF(u))
        return {};
    const QString dados = TClaPath::GetDados();
    const QString nome = dados + c + u'_' + i + u'_' + u + QStringLiteral("_QUARNCTB.FDB");
    // The file must lie right in the data folder.
    if (QDir::cleanPath(QFileInfo(nome).absolutePath()) != QDir::cleanPath(QFileInfo(dados).absoluteFilePath()))
        return {};
    return nome;
}

QString GetSenhaPacote() { return TClaConfig::Valor(QStringLiteral("Zip/SenhaPacote")); }

bool ReescreveArquivo(QFile& arquivo, const QString& nome)
{
    if (arquivo.isOpen())
        arquivo.close();
    arquivo.setFileName(nome);
    try {
        const int fd = ::open(QFile::encodeName(nome).constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
        if (fd < 0) {
            const int e = errno;
            throw EInOutError(e, QStringLiteral("Erro de E/S %1").arg(e));
        }
        if (!arquivo.open(fd, QIODevice::WriteOnly, QFileDevice::AutoCloseHandle)) {
            ::close(fd);
            throw EInOutError(EIO, arquivo.errorString());
        }
    } catch (const EInOutError& e) {
        MsgErro(QStringLiteral("ReWrite - Erro ao abrir o arquivo para gravar: ") + nome + QStringLiteral("\r\r") +
                e.Message() + QStringLiteral("\r\r") + QStringLiteral("Erro Nro: ") + QString::number(e.ErrorCode) +
                QStringLiteral(" - ") + SysErrorMessage(e.ErrorCode));
        return false;
    }
    return true;
}

void CriaVirtualTable(std::unique_ptr<TVirtualTable>& vt, std::span<const TRegStructDBFTitle> campos)
{
    vt.reset();
    auto nova = std::make_unique<TVirtualTable>();
    for (const TRegStructDBFTitle& c : campos) {
        if (c.Tipo == QStringLiteral("D"))
            nova->AddField(c.Nome, TTipoCampo::Data);
        else if (c.Tipo == QStringLiteral("C"))
            nova->AddField(c.Nome, TTipoCampo::Texto, c.Tamanho);
        else if (c.Tipo == QStringLiteral("I"))
            nova->AddField(c.Nome, TTipoCampo::Inteiro);
        else if (c.Tipo == QStringLiteral("N"))
            nova->AddField(c.Nome, TTipoCampo::Numero, 0, c.Decimal);
        else if (c.Tipo == QStringLiteral("B"))
            nova->AddField(c.Nome, TTipoCampo::Blob);
    }
    nova->Open();
    vt = std::move(nova);
}

void CopiaLinha(TVirtualTable& vt, const TDataSet& origem, std::span<const TRegStructDBFTitle> campos)
{
    vt.Append();
    for (const TRegStructDBFTitle& c : campos)
        vt.FieldByName(c.Nome).SetValue(origem.FieldByName(c.Nome).Value());
    vt.Post();
}

int64_t GetTamanhoArquivo(const QString& nome)
{
    const int fd = ::open(QFile::encodeName(nome).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        const int e = errno;
        throw EInOutError(e, QStringLiteral("Não foi possível abrir o arquivo ") + nome + QStringLiteral(": ") +
                                 SysErrorMessage(e));
    }
    struct stat st {};
    const bool ok = ::fstat(fd, &st) == 0;
    const int e = errno;
    ::close(fd);
    if (!ok)
        throw EInOutError(e, QStringLiteral("Não foi possível ler o arquivo ") + nome + QStringLiteral(": ") +
                                 SysErrorMessage(e));
    if (S_ISDIR(st.st_mode))
        throw EInOutError(EISDIR, QStringLiteral("Não foi possível abrir o arquivo ") + nome + QStringLiteral(": ") +
                                      SysErrorMessage(EISDIR));
    return int64_t(st.st_size);
}

int ContaLinhas(const QString& nome)
{
    TAmpulhetaLigada ampulheta;
    QFile f(nome);
    if (!f.exists() || !f.open(QIODevice::ReadOnly))
        return 0;
    // CR LF, LF and a lone CR end a line; text after the last break is a line too.
    int linhas = 0;
    bool noMeio = false;   // characters read since the last break
    bool aposCR = false;   // the last character was a CR
    QByteArray bloco;
    while (!(bloco = f.read(1 << 16)).isEmpty()) {
        for (const char c : bloco) {
            if (c == '\n') {
                if (!aposCR)
                    ++linhas;
                aposCR = false;
                noMeio = false;
            } else if (c == '\r') {
                ++linhas;
                aposCR = true;
                noMeio = false;
            } else {
                aposCR = false;
                noMeio = true;
            }
        }
    }
    if (noMeio)
        ++linhas;
    return linhas;
}

bool ExcluiPacoteMes(const QString& mesAno)
{
    const QString pacote = NomePacoteMes(mesAno);
    if (QFileInfo::exists(pacote))
        QFile::remove(pacote);
    return true;
}

namespace {

// A file's deflate and what the file was when it was kept.
struct TDeflateGuardado {
    std::shared_ptr<TDeflateParalelo> Deflate;
    struct stat Estado {};
};

std::mutex TravaGuardados;
QHash<QString, TDeflateGuardado>& Guardados()
{
    static QHash<QString, TDeflateGuardado> guardados;
    return guardados;
}

bool MesmoEstado(const struct stat& a, const struct stat& b)
{
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino && a.st_size == b.st_size
           && a.st_mtim.tv_sec == b.st_mtim.tv_sec && a.st_mtim.tv_nsec == b.st_mtim.tv_nsec
           && a.st_ctim.tv_sec == b.st_ctim.tv_sec && a.st_ctim.tv_nsec == b.st_ctim.tv_nsec;
}

}  // namespace

void GuardaDeflateArquivo(const QString& arquivo, std::shared_ptr<TDeflateParalelo> deflate)
{
    TDeflateGuardado g;
    g.Deflate = std::move(deflate);
    const bool ok = g.Deflate && ::stat(QFile::encodeName(arquivo).constData(), &g.Estado) == 0;
    std::lock_guard<std::mutex> trava(TravaGuardados);
    if (ok)
        Guardados().insert(arquivo, std::move(g));
    else
        Guardados().remove(arquivo);
}

// The deflate kept for the file while the file is as it was; taken, with tira.
static std::shared_ptr<TDeflateParalelo> DeflateArquivo(const QString& arquivo, bool tira)
{
    TDeflateGuardado g;
    {
        std::lock_guard<std::mutex> trava(TravaGuardados);
        g = tira ? Guardados().take(arquivo) : Guardados().value(arquivo);
    }
    struct stat agora {};
    if (!g.Deflate || ::stat(QFile::encodeName(arquivo).constData(), &agora) != 0 || !MesmoEstado(agora, g.Estado))
        return nullptr;
    return g.Deflate;
}

std::shared_ptr<TDeflateParalelo> TomaDeflateArquivo(const QString& arquivo) { return DeflateArquivo(arquivo, true); }

bool CrcDeflateArquivo(const QString& arquivo, uint32_t& crc, int64_t& tamanho)
{
    const std::shared_ptr<TDeflateParalelo> d = DeflateArquivo(arquivo, false);
    if (!d || !d->Espera())
        return false;
    crc = d->Crc();
    tamanho = int64_t(d->Tamanho());
    return true;
}

void DescartaDeflatesArquivos()
{
    std::lock_guard<std::mutex> trava(TravaGuardados);
    Guardados().clear();
}

int ExcluiSobrasArquivos()
{
    if (Trim(VarGlobal.Informante.CNPJ).isEmpty())
        return 0;
    // GetNomeArquivoGerado without its code: the informant, then any month
    const QString nucleo =
        QRegularExpression::escape(GetNomeArquivoGerado(QString(), QStringLiteral("x"), QString()).chopped(2)) +
        QStringLiteral("[0-9]{6}");
    QStringList codigos;
    for (const char* c : ArrayOfDestino)
        codigos << QRegularExpression::escape(QLatin1String(c));
    const QString codigo = u'(' + codigos.join(u'|') + u')';
    const QRegularExpression temp(u'^' + codigo + nucleo +
                                  QStringLiteral("(\\.(xml|txt|zip|pgp)|\\.zip\\.[A-Za-z0-9]{6}|\\.pgp\\.[0-9]+\\.[0-9]+\\.tmp)$"));
    const QRegularExpression gerados(u'^' + nucleo + QStringLiteral("\\.ZIP\\.[A-Za-z0-9]{6}$"));
    int excluidos = 0;
    for (const auto& [pasta, padrao] : {std::pair {TClaPath::GetTemp(), &temp}, std::pair {TClaPath::GetGerados(), &gerados}}) {
        QDir dir(pasta);
        for (const QString& nome : dir.entryList(QDir::Files | QDir::Hidden | QDir::System))
            if (padrao->match(nome).hasMatch() && dir.remove(nome))
                ++excluidos;
    }
    return excluidos;
}

bool ZipArquivosGerados(const QString& mesAno)
{
    TAmpulhetaLigada ampulheta;
    ExcluiPacoteMes(mesAno);
    const QString pacote = NomePacoteMes(mesAno);
    const QString recibo = TClaPath::GetTemp() + QStringLiteral("XXREC") + mesAno + QStringLiteral(".DBF");
    const QString estoque = TClaPath::GetTemp() + QStringLiteral("XXEST") + mesAno + QStringLiteral(".TXT");

    bool ok = false;
    try {
        TClaZF zf;
        zf.SetFileNameZip(pacote);
        zf.SetPassWord(GetSenhaPacote());
        zf.SetShowGauge(false);
        for (const TRecUFDest& d : ArrayOfUFDest) {
            if (d.TotalAnexo <= 0)
                continue;
            // the client-operations list goes in as text; the rest enciphered
            const QString arquivo = ComecaComOC(d.FileNamePGP) ? d.FileNameTXT : d.FileNamePGP;
            if (std::shared_ptr<TDeflateParalelo> deflate = TomaDeflateArquivo(arquivo))
                zf.AddFile(arquivo, std::move(deflate));
            else
                zf.AddFile(arquivo);
        }
        if (QFileInfo::exists(recibo))
            zf.AddFile(recibo);
        if (QFileInfo::exists(estoque))
            zf.AddFile(estoque);
        ok = zf.ExecZip();
    } catch (...) {
        ok = false;
    }
    if (!ok) {
        MsgErro(QStringLiteral("Erro ao zipar arquivo: ") + pacote);
        QFile::remove(pacote);
    }
    return ok;
}

bool ZipCadaArquivoGerado()
{
    TAmpulhetaLigada ampulheta;
    TZipaDestinos zips;
    for (const TRecUFDest& d : ArrayOfUFDest)
        if (d.TotalAnexo > 0)
            zips.Acrescenta(d);
    return zips.Conclui();
}

struct TZipaDestinos::TEstado {
    struct TArquivo {
        QString Texto, Zip, Senha;
        std::shared_ptr<TDeflateParalelo> Deflate;
        std::function<bool()> Gravado;
        std::function<void()> Feito;
        int Resultado = -1;  // -1 pending, 0 failed, 1 made
    };
    QString Senha;
    std::mutex Trava;
    std::condition_variable Aviso;
    std::deque<TArquivo> Arquivos;  // references stay valid as it grows
    size_t Proximo = 0;
    bool Fim = false;
    std::vector<std::thread> Trabalhadores;
};

TZipaDestinos::TZipaDestinos() : F(std::make_unique<TEstado>()) { F->Senha = GetSenhaPacote(); }

TZipaDestinos::~TZipaDestinos() { Espera(); }

void TZipaDestinos::Acrescenta(const TRecUFDest& destino, std::shared_ptr<TDeflateParalelo> deflate,
                               std::function<bool()> gravado, std::function<void()> feito)
{
    {
        std::lock_guard<std::mutex> trava(F->Trava);
        F->Arquivos.push_back({destino.FileNameTXT, destino.FileNameZIP,
                               ComecaComOC(destino.FileNameZIP) ? QString() : F->Senha, std::move(deflate),
                               std::move(gravado), std::move(feito)});
    }
    if (F->Trabalhadores.size() < size_t(std::max(1, QThread::idealThreadCount())))
        F->Trabalhadores.emplace_back([this] { Trabalha(); });
    F->Aviso.notify_one();
}

void TZipaDestinos::Trabalha()
{
    std::unique_lock<std::mutex> trava(F->Trava);
    for (;;) {
        F->Aviso.wait(trava, [this] { return F->Fim || F->Proximo < F->Arquivos.size(); });
        if (F->Proximo >= F->Arquivos.size())
            return;
        TEstado::TArquivo& a = F->Arquivos[F->Proximo++];
        trava.unlock();
        // an error here fails the archive: Conclui gives its box
        bool ok = false;
        try {
            ok = !a.Gravado || a.Gravado();
            if (ok) {
                TClaZF zf;
                zf.SetAmpulheta(false);
                zf.SetFileNameZip(a.Zip);
                if (a.Deflate)
                    zf.AddFile(a.Texto, a.Deflate);
                else
                    zf.AddFile(a.Texto);
                zf.SetPassWord(a.Senha);
                ok = zf.ExecZip();
            }
        } catch (...) {
            ok = false;
        }
        // what is made ahead after the archive is only a help
        if (ok && a.Feito) {
            try {
                a.Feito();
            } catch (...) {
            }
        }
        trava.lock();
        a.Resultado = ok ? 1 : 0;
        a.Deflate.reset();
    }
}

void TZipaDestinos::Espera()
{
    {
        std::lock_guard<std::mutex> trava(F->Trava);
        F->Fim = true;
    }
    F->Aviso.notify_all();
    for (std::thread& t : F->Trabalhadores)
        t.join();
    F->Trabalhadores.clear();
}

bool TZipaDestinos::Conclui()
{
    Espera();
    for (size_t i = 0; i < F->Arquivos.size(); ++i) {
        if (F->Arquivos[i].Resultado == 1)
            continue;
        for (size_t j = i + 1; j < F->Arquivos.size(); ++j)
            if (F->Arquivos[j].Resultado == 1)
                QFile::remove(F->Arquivos[j].Zip);
        MsgErro(QStringLiteral("Erro ao zipar arquivo: ") + F->Arquivos[i].Texto);
        return false;
    }
    return true;
}

void TZipaDestinos::Descarta()
{
    {
        std::lock_guard<std::mutex> trava(F->Trava);
        for (TEstado::TArquivo& a : F->Arquivos)
            if (a.Deflate)
                a.Deflate->Cancela();
    }
    Espera();
    for (const TEstado::TArquivo& a : F->Arquivos)
        if (a.Resultado == 1)
            QFile::remove(a.Zip);
}

bool ZipArquivo(const QString& arquivo, const QString& arquivoZip, const QString& senha)
{
    TAmpulhetaLigada ampulheta;
    QFile::remove(arquivoZip);
    TClaZF zf;
    zf.SetFileNameZip(arquivoZip);
    zf.SetPassWord(senha);
    zf.AddFile(arquivo);
    const bool ok = zf.ExecZip();
    if (!ok)
        MsgErro(QStringLiteral("Erro ao zipar arquivo: ") + arquivoZip);
    return ok;
}

bool UnZipTabelas()
{
    const QString pacote = TClaPath::GetTemp() + QStringLiteral("quarn_tabela.zip");
    if (!QFileInfo::exists(pacote)) {
        MsgInformacao(QStringLiteral("Arquivo não encontrado: ") + pacote);
        return false;
    }
    TClaZF zf;
    zf.SetFileNameZip(pacote);
    zf.SetBaseDir(TClaPath::GetTemp());
    zf.SetPassWord(GetSenhaPacote());
    zf.SetShowGauge(false);
    const bool ok = zf.ExecUnZip();
    if (!ok)
        MsgErro(pacote + QStringLiteral(" -> Erro ao descompactar o arquivo!"));
    return ok;
}
