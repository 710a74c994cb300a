/*
 * Builds the backup dialog: a folder edit with a chooser, OK and Cancel. On OK it zips the files
 * matched under the program root, stored with paths relative to the root, into the day's archive
 * in the chosen folder. Before zipping, the folder is rejected if, once links are resolved, it
 * lies inside the root. The folder is created if missing, and an earlier archive of the same name
 * is deleted. TBancosFechados closes the program's open databases while the zip runs and
 * reconnects them afterwards. Cancel during the zip only sets bCancel; afterwards a set bCancel,
 * or a zip that cancelled itself, removes the archive and closes with mrCancel.
 */
#include "QNCopiaSeg.h"

#include "QNClaCon.h"
#include "QNClaPath.h"
#include "QNInteracao.h"
#include "QNTarefas.h"
#include "QNMsg.h"
#include "QNSysUtils.h"
#include "TClaZF.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QToolButton>
#include <QVBoxLayout>

#include <vector>

namespace {

// The program root, with a final "/".
QString Raiz()
{
    // When GetApp gives nothing, the current folder plus "/" is used instead, so the root ends in
    // "/" either way.
    QString raiz = TClaPath::GetApp();
    if (raiz.isEmpty())
        raiz = QDir::currentPath() + u'/';
    return raiz;
}

// The folder as the file system resolves it (links followed), also when its
// last steps do not exist yet.
QString CaminhoReal(const QString& pasta)
{
    QString caminho = QDir::cleanPath(QFileInfo(pasta).absoluteFilePath());
    QStringList faltam;
    // Example: for /h/u/lnk/a/b where only /h/u/lnk exists, a and b go into faltam, lnk is
    // resolved to its target T, and the result is T/a/b.
    while (!QFileInfo::exists(caminho)) {
        const QFileInfo info(caminho);
        const QString pai = info.path();
        // At the top of the tree path() returns the path itself, so the loop stops there instead
        // of running forever.
        if (pai == caminho)
            break;
        faltam.prepend(info.fileName());
        caminho = pai;
    }
    QString real = QFileInfo(caminho).canonicalFilePath();
    // canonicalFilePath is empty when even the reached path does not exist; the cleaned path is
    // then kept as it is.
    if (real.isEmpty())
        real = caminho;
    for (const QString& f : faltam)
        real += u'/' + f;
    return QDir::cleanPath(real);
}

bool DentroDe(const QString& caminho, const QString& pasta)
{
    // The added "/" keeps /a/prog2 from counting as inside /a/prog, while /a/prog/x does count.
    return caminho == pasta || caminho.startsWith(pasta.endsWith(u'/') ? pasta : pasta + u'/');
}

// The program's databases are closed while their files are read, and opened
// again on the same files afterwards.
class TBancosFechados {
public:
    TBancosFechados()
    {
        EsperaArremates();  // connections detached in the background
        if (!ClaCon)
            return;
        // Only connected databases are recorded, each with the file it had open, so Reabre
        // reconnects exactly those.
        for (TClaApiFDB* db : {ClaCon->FPri, ClaCon->FGST, ClaCon->FManBco, ClaCon->FTemp}) {
            if (db && db->IsConnected()) {
                FBancos.push_back({db, db->GetConnection()->Database()});
                db->Close();
            }
        }
    }
    ~TBancosFechados() { Reabre(); }
    TBancosFechados(const TBancosFechados&) = delete;
    TBancosFechados& operator=(const TBancosFechados&) = delete;

    void Reabre()
    {
        // Moving the list out first makes a second call, explicit and then from the destructor, do
        // nothing.
        const auto bancos = std::move(FBancos);
        FBancos.clear();
        for (const TBanco& b : bancos) {
            try {
                b.Db->ConectaBanco(b.Arquivo);
            } catch (const Exception& e) {
                MsgErro(e.Message());
            }
        }
    }

private:
    struct TBanco {
        TClaApiFDB* Db;
        QString Arquivo;
    };
    std::vector<TBanco> FBancos;
};

}  // namespace

QString GetNomeCopiaSeguranca(TDateTime hoje)
{
    // The day goes in as ddmmyyyy, so the name is the same all day, and a second copy that day
    // replaces the first.
    return QStringLiteral("copia_quarn_ctb_") + FormatDateTime(QStringLiteral("ddmmyyyy"), hoje) + QStringLiteral(".zip");
}

QString GetNomeCopiaSeguranca() { return GetNomeCopiaSeguranca(Date()); }

TFormCopiaSeg::TFormCopiaSeg(QWidget* parent) : TFormBase(parent)
{
    setObjectName(QStringLiteral("FormCopiaSeg"));
    setWindowTitle(QStringLiteral("Cópia de Segurança"));

    auto* v = new QVBoxLayout(this);
    Label1 = new QLabel(
        QStringLiteral("A cópia de segurança será gerada no drive/pasta indicado, utilizando compactador 'ZIP'. "), this);
    Label1->setWordWrap(true);
    v->addWidget(Label1);
    Label2 = new QLabel(QStringLiteral("Pasta onde o arquivo %1 será gravado").arg(GetNomeCopiaSeguranca()), this);
    v->addWidget(Label2);
    auto* linha = new QHBoxLayout;
    DirectoryEdit = new QLineEdit(this);
    DirectoryEdit->setObjectName(QStringLiteral("DirectoryEdit"));
    // no drive letters here: the default folder is in the user's home
    DirectoryEdit->setText(QDir::homePath() + QStringLiteral("/Backup_QUARN/"));
    ButtonPasta = new QToolButton(this);
    ButtonPasta->setText(QStringLiteral("..."));
    ButtonPasta->setToolTip(QStringLiteral("Selecionar pasta"));
    ButtonPasta->setFocusPolicy(Qt::NoFocus);
    linha->addWidget(DirectoryEdit, 1);
    linha->addWidget(ButtonPasta);
    v->addLayout(linha);

    auto* botoes = new QHBoxLayout;
    botoes->addStretch();
    ButtonOK = new QPushButton(QStringLiteral("&OK"), this);
    ButtonOK->setDefault(true);
    ButtonCancelar = new QPushButton(QStringLiteral("&Cancelar"), this);
    botoes->addWidget(ButtonOK);
    botoes->addWidget(ButtonCancelar);
    v->addLayout(botoes);
    StatusBar = new QStatusBar(this);
    StatusBar->setSizeGripEnabled(false);
    v->addWidget(StatusBar);

    connect(ButtonPasta, &QToolButton::clicked, this, &TFormCopiaSeg::EscolhePasta);
    connect(ButtonOK, &QPushButton::clicked, this, &TFormCopiaSeg::ButtonOKClick);
    connect(ButtonCancelar, &QPushButton::clicked, this, &TFormCopiaSeg::ButtonCancelarClick);
    DefineBotaoCancelar(ButtonCancelar);
    // Leaving the edit empty or blank gives this message; an empty string means the value passes.
    VerificaAoSair(DirectoryEdit, [this]() -> QString {
        return Trim(DirectoryEdit->text()).isEmpty() ? QStringLiteral("Drive e pasta requerido.") : QString();
    });
}

TFormCopiaSeg::~TFormCopiaSeg()
{
    // A copy that ended cancelled leaves no archive behind once the form is destroyed.
    if (bCancel && !sZipName.isEmpty() && QFileInfo::exists(sZipName))
        QFile::remove(sZipName);
}

void TFormCopiaSeg::FormActivate() { DirectoryEdit->setFocus(); }

void TFormCopiaSeg::EscolhePasta()
{
    const QString pasta =
        Interacao().EscolheArquivo(TTipoArquivo::Pasta, QStringLiteral("Selecionar pasta"), DirectoryEdit->text(), QString());
    if (!pasta.isEmpty())
        DirectoryEdit->setText(pasta.endsWith(u'/') ? pasta : pasta + u'/');
}

void TFormCopiaSeg::ButtonOKClick()
{
    // The default button may fire without the focus leaving the folder edit.
    if (!VerificaCampos())
        return;
    const QString pasta = Trim(DirectoryEdit->text());
    const QString raiz = Raiz();
    // The archive would be part of what it copies.
    if (DentroDe(CaminhoReal(pasta), CaminhoReal(raiz))) {
        MsgInformacao(QStringLiteral("A cópia de segurança não pode ser gravada na pasta do programa:\r") + raiz
                      + QStringLiteral("\r\rEscolha uma pasta fora dela."));
        DirectoryEdit->setFocus(Qt::OtherFocusReason);
        return;
    }

    ButtonOK->setEnabled(false);
    // Cancel stays enabled during the zip, where it only asks the copy to stop.
    ButtonCancelar->setEnabled(true);
    bCancel = false;
    bZipando = true;
    // mkpath also returns true when the folder already exists.
    if (!QDir().mkpath(pasta)) {
        bZipando = false;
        ButtonOK->setEnabled(true);
        MsgErro(QStringLiteral("Não foi possível criar a pasta: ") + pasta);
        DirectoryEdit->setFocus(Qt::OtherFocusReason);
        return;
    }
    // A folder /mnt/b becomes /mnt/b/ plus the day's archive name; a folder that already ends in
    // "/" gets no second one.
    sZipName = pasta + (pasta.endsWith(u'/') ? QString() : QStringLiteral("/")) + GetNomeCopiaSeguranca();
    DirectoryEdit->setText(sZipName);
    if (QFileInfo::exists(sZipName))
        QFile::remove(sZipName);

    bool ok = false;
    {
        // From here until Reabre the databases are closed, so no connection of the program holds
        // their files while they are read.
        TBancosFechados bancos;
        TClaZF zf;
        zf.SetShowGauge(true);
        zf.SetFileNameZip(sZipName);
        zf.SetBaseDir(raiz);
        // With the root as the base dir and relative paths, each entry is stored under its path
        // below the root.
        zf.SetStorePath(TStorePath::spRelativePath);
        zf.AddFile(raiz + QStringLiteral("*.*"));
        ok = zf.ExecZip();
        if (zf.Cancelado())
            bCancel = true;
        // Reopened here, before any message is shown; the destructor then finds nothing left to
        // reopen.
        bancos.Reabre();
    }
    bZipando = false;
    StatusBar->clearMessage();
    if (bCancel) {
        // A user cancel and the zip's own cancel both end here, with neither a success nor an
        // error message.
        QFile::remove(sZipName);
        SetModalResult(mrCancel);
        return;
    }
    if (ok)
        MsgInformacao(QStringLiteral("Arquivo zip criado com sucesso:\r") + sZipName);
    else
        MsgErro(QStringLiteral("Erro ao zipar arquivo: ") + sZipName);
    SetModalResult(ok ? mrOk : mrCancel);
}

void TFormCopiaSeg::ButtonCancelarClick()
{
    // During the zip only the flag is set and the dialog stays open; ButtonOKClick finishes the
    // work and closes the dialog.
    if (bZipando) {
        StatusBar->showMessage(QStringLiteral("Cancelando. Aguarde ..."));
        bCancel = true;
        return;
    }
    SetModalResult(mrCancel);
}
