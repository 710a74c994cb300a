#include "QNInteracaoQt.h"

#include "QNForm.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDesktopServices>
#include <QDialog>
#include <QPointer>
#include <QFileDialog>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QGridLayout>
#include <QHeaderView>
#include <QHBoxLayout>
#include <QIdentityProxyModel>
#include <QInputDialog>
#include <QLabel>
#include <QLocale>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <QTreeView>
#include <QUrl>
#include <QVBoxLayout>
#include <QWindow>
#include <cstdio>

namespace {

// Boxes show "\r" line breaks as the program writes them.
QString ParaTela(QString texto)
{
    texto.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    texto.replace(u'\r', u'\n');
    return texto;
}

// A box is at least as wide as its caption as the title bar shows it.
void AlargaParaOTitulo(QMessageBox& box)
{
    if (auto* grade = qobject_cast<QGridLayout*>(box.layout()))
        grade->addItem(new QSpacerItem(LarguraDoTitulo(box), 0, QSizePolicy::Fixed, QSizePolicy::Fixed),
                       grade->rowCount(), 0, 1, grade->columnCount());
}

// A call off the interface thread is a programming error: fatal in a debug
// build; in a release build it is told on stderr and brought to the
// interface thread, so that the program goes on.
template <typename F>
auto NaInterface(const char* chamada, F&& f) -> decltype(f())
{
    if (!NaThreadDaInterface()) {
#ifndef QT_NO_DEBUG
        qFatal("%s chamada fora da thread da interface", chamada);
#else
        std::fprintf(stderr, "QUARN: %s chamada fora da thread da interface; levada a ela\n", chamada);
#endif
    }
    return ExecutaNaThreadDaInterface(std::forward<F>(f));
}

// The window a top-level window is shown above: its parent's, else its
// transient parent's.
QWidget* Abaixo(const QWidget* janela)
{
    if (QWidget* pai = janela->parentWidget())
        return pai->window();
    const QWindow* w = janela->windowHandle();
    const QWindow* t = w ? w->transientParent() : nullptr;
    if (t)
        for (QWidget* outra : QApplication::topLevelWidgets())
            if (outra->windowHandle() == t)
                return outra;
    return nullptr;
}

// The progress window closes only through Cancelar or the end of the work:
// Esc and the window manager's close are ignored. Closed by its owner, it
// stays a moment on screen (Encerrada) with Cancelar inert; the window it
// was over is given back at once.
class TDialogoProgresso : public QDialog {
public:
    TDialogoProgresso() : QDialog(nullptr, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
    {
        setAttribute(Qt::WA_QuitOnClose, false);
        setFixedSize(453, 123);
        auto* v = new QVBoxLayout(this);
        Mensagem = new QLabel(this);
        Mensagem->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        Contagem = new QLabel(this);
        Barra = new QProgressBar(this);
        Barra->setRange(0, 100);
        auto* h = new QHBoxLayout;
        h->addWidget(new QLabel(QStringLiteral(" Registro: "), this));
        h->addWidget(Contagem, 1);
        Cancelar = new QPushButton(QStringLiteral("&Cancelar"), this);
        v->addWidget(Mensagem);
        v->addLayout(h);
        v->addWidget(Barra);
        v->addWidget(Cancelar, 0, Qt::AlignHCenter);
        QObject::connect(Cancelar, &QPushButton::clicked, this, [this] {
            if (std::function<void()> handler = AoCancelar)  // a copy: the handler may close this window
                handler();
        });
    }
    void reject() override {}

    QLabel* Mensagem;
    QLabel* Contagem;
    QProgressBar* Barra;
    QPushButton* Cancelar;
    std::function<void()> AoCancelar;
    QPointer<QWidget> Dono;  // the window it disabled
    bool Encerrada = false;

protected:
    void closeEvent(QCloseEvent* evento) override { evento->ignore(); }
};

// How long a closed progress window stays on screen with its full bar.
constexpr int DemoraAoFechar = 500;

// The file list's dates and sizes in the program's regional format: the
// file model writes them in the system's.
class TModeloArquivos : public QIdentityProxyModel {
public:
    using QIdentityProxyModel::QIdentityProxyModel;

    QVariant data(const QModelIndex& indice, int papel) const override
    {
        const auto* arquivos = qobject_cast<const QFileSystemModel*>(sourceModel());
        if (papel != Qt::DisplayRole || !arquivos)
            return QIdentityProxyModel::data(indice, papel);
        const QModelIndex origem = mapToSource(indice);
        if (indice.column() == ColunaData)
            return QLocale().toString(arquivos->lastModified(origem), QLocale::ShortFormat);
        if (indice.column() == ColunaTamanho && !arquivos->isDir(origem))
            return QLocale().formattedDataSize(arquivos->size(origem), 1, QLocale::DataSizeTraditionalFormat);
        return QIdentityProxyModel::data(indice, papel);
    }

private:
    static constexpr int ColunaTamanho = 1;
    static constexpr int ColunaData = 3;
};

// The closed progress window still on screen, if any: one at a time.
QPointer<TDialogoProgresso> Demorando;

// Hides a closed progress window and frees it; one with a box of its own
// still open waits for it.
void AcabaDemora(TDialogoProgresso* janela)
{
    if (Demorando == janela)
        Demorando = nullptr;
    janela->hide();
    for (const QWidget* filha : janela->findChildren<QWidget*>())
        if (filha->isWindow() && filha->isVisible()) {
            QTimer::singleShot(100, janela, [janela] { AcabaDemora(janela); });
            return;
        }
    janela->deleteLater();
}

// A new progress window takes the place of a closed one still on screen.
void EncerraDemora()
{
    if (TDialogoProgresso* janela = Demorando)
        AcabaDemora(janela);
}

// Gives the window below its input back, and its focus when the window
// above had it (or nothing has it).
void DevolveDono(QWidget* dono, bool eraAtiva)
{
    if (!dono || dono->isEnabled())
        return;
    dono->setEnabled(true);
    if (eraAtiva || !QApplication::activeWindow())
        dono->activateWindow();
}

QWidget* MostraSobre(QWidget* janela, QWidget* dono)
{
    if (dono == janela)
        dono = nullptr;
    if (dono) {
        dono->setEnabled(false);
        const QRect g = dono->frameGeometry();
        janela->move(g.left() + (g.width() - janela->width()) / 2, g.top() + g.height() - janela->height() - 25);
    } else if (QScreen* tela = QApplication::primaryScreen()) {
        janela->move(tela->availableGeometry().center() - janela->rect().center());
    }
    // transient for the window below: kept above it by the window manager,
    // and reachable while it is a modal dialog
    janela->winId();
    if (QWindow* w = janela->windowHandle())
        w->setTransientParent(dono ? dono->windowHandle() : nullptr);
    janela->show();
    return dono;
}

class TJanelaProgressoQt : public IJanelaProgresso {
public:
    TJanelaProgressoQt() : FJanela(new TDialogoProgresso) {}
    ~TJanelaProgressoQt() override
    {
        NaInterface("TJanelaProgressoQt::~TJanelaProgressoQt", [this] {
            if (!FJanela)
                return;
            DevolveJanelaAtiva(FJanela, FJanela->Dono);
            delete FJanela;
        });
    }

    void Mostra(const QString& caption, const QString& mensagem) override
    {
        NaInterface("TJanelaProgressoQt::Mostra", [&] {
            FJanela->setWindowTitle(caption);
            FJanela->Mensagem->setText(mensagem);
            QWidget* dono = JanelaDeCima();
            EncerraDemora();
            FJanela->Dono = MostraSobre(FJanela, dono);
            QApplication::processEvents();
        });
    }
    void SetMensagem(const QString& mensagem) override
    {
        NaInterface("TJanelaProgressoQt::SetMensagem", [&] { FJanela->Mensagem->setText(mensagem); });
    }
    void SetContagem(const QString& texto, int percentual) override
    {
        NaInterface("TJanelaProgressoQt::SetContagem", [&] {
            FJanela->Contagem->setText(texto);
            // no maximum yet: a busy bar
            FJanela->Barra->setRange(0, percentual < 0 ? 0 : 100);
            FJanela->Barra->setValue(qBound(0, percentual, 100));
            FJanela->raise();
        });
    }
    void SetBotaoCancelarVisivel(bool visivel) override
    {
        NaInterface("TJanelaProgressoQt::SetBotaoCancelarVisivel", [&] { FJanela->Cancelar->setVisible(visivel); });
    }
    void SetAoCancelar(std::function<void()> handler) override
    {
        NaInterface("TJanelaProgressoQt::SetAoCancelar", [&] { FJanela->AoCancelar = std::move(handler); });
    }
    void Esconde() override
    {
        NaInterface("TJanelaProgressoQt::Esconde", [&] { FJanela->hide(); });
    }
    // The caller goes on at once: the window below gets its input back now,
    // the window stays DemoraAoFechar ms on screen (unless a new progress
    // window comes first) and then goes. Nothing of the caller is kept.
    void Fecha() override
    {
        NaInterface("TJanelaProgressoQt::Fecha", [&] {
            if (!FJanela)
                return;
            TDialogoProgresso* janela = FJanela;
            FJanela = nullptr;
            janela->AoCancelar = nullptr;
            janela->Cancelar->setEnabled(false);
            DevolveDono(janela->Dono, QApplication::activeWindow() == janela);
            if (!janela->isVisible()) {
                delete janela;
                return;
            }
            EncerraDemora();
            janela->Encerrada = true;
            Demorando = janela;
            QTimer::singleShot(DemoraAoFechar, janela, [janela] { AcabaDemora(janela); });
        });
    }

private:
    TDialogoProgresso* FJanela;  // empty once closed
};

} // namespace

QWidget* JanelaDeCima()
{
    QWidget* janela = QApplication::activeWindow();
    // a closed progress window still on screen stands for the window it was over
    if (auto* p = dynamic_cast<TDialogoProgresso*>(janela); p && p->Encerrada)
        janela = p->Dono;
    if (janela && !janela->isVisible())
        janela = nullptr;
    if (!janela && Demorando && Demorando->Dono && Demorando->Dono->isVisible())
        janela = Demorando->Dono;
    // while a modal dialog holds the input, the window is it or one above it
    if (QWidget* modal = QApplication::activeModalWidget()) {
        QWidget* w = janela;
        while (w && w != modal)
            w = Abaixo(w);
        if (!w)
            janela = modal;
    }
    // a disabled window is below a progress window that took its input:
    // that one, else the nearest enabled one below
    while (janela && !janela->isEnabled()) {
        QWidget* acima = nullptr;
        for (QWidget* outra : QApplication::topLevelWidgets()) {
            const auto* p = dynamic_cast<TDialogoProgresso*>(outra);
            if (outra->isVisible() && outra->isEnabled() && !(p && p->Encerrada) && Abaixo(outra) == janela)
                acima = outra;
        }
        janela = acima ? acima : Abaixo(janela);
    }
    return janela;
}

QWidget* MostraSobreJanelaAtiva(QWidget* janela) { return MostraSobre(janela, JanelaDeCima()); }

void DevolveJanelaAtiva(QWidget* janela, QWidget* ativa)
{
    const bool eraAtiva = QApplication::activeWindow() == janela;
    janela->hide();
    DevolveDono(ativa, eraAtiva);
}

void TInteracaoQt::Mensagem(TTipoMensagem tipo, const QString& titulo, const QString& texto)
{
    NaInterface("TInteracaoQt::Mensagem", [&] {
        const QMessageBox::Icon icone = tipo == TTipoMensagem::Erro    ? QMessageBox::Critical
                                        : tipo == TTipoMensagem::Aviso ? QMessageBox::Warning
                                                                       : QMessageBox::Information;
        QMessageBox box(icone, titulo, ParaTela(texto), QMessageBox::Ok, JanelaDeCima());
        AlargaParaOTitulo(box);
        box.exec();
    });
}

bool TInteracaoQt::Pergunta(const QString& titulo, const QString& texto)
{
    return NaInterface("TInteracaoQt::Pergunta", [&] {
        QMessageBox box(QMessageBox::Question, titulo, ParaTela(texto), QMessageBox::NoButton, JanelaDeCima());
        QPushButton* sim = box.addButton(QStringLiteral("&Sim"), QMessageBox::YesRole);
        QPushButton* nao = box.addButton(QStringLiteral("&Não"), QMessageBox::NoRole);
        box.setDefaultButton(sim);
        box.setEscapeButton(nao);
        AlargaParaOTitulo(box);
        box.exec();
        return box.clickedButton() == sim;
    });
}

QFileDialog* CriaDialogoArquivo(TTipoArquivo tipo, const QString& titulo, const QString& inicial,
                                const QString& filtro, QWidget* pai)
{
    auto* dialogo = new QFileDialog(pai, titulo, QString(), filtro);
    // Qt's own dialog speaks the program's language, whatever the desktop's
    dialogo->setOption(QFileDialog::DontUseNativeDialog);
    dialogo->setProxyModel(new TModeloArquivos(dialogo));
    // the size, type and date columns whole
    dialogo->resize(860, 520);
    if (auto* lista = dialogo->findChild<QTreeView*>(QStringLiteral("treeView"))) {
        const QFontMetrics medida(lista->font());
        QHeaderView* colunas = lista->header();
        colunas->resizeSection(0, 300);
        colunas->resizeSection(1, medida.horizontalAdvance(QStringLiteral("999,9 MB")) + 24);
        colunas->resizeSection(2, medida.horizontalAdvance(QStringLiteral("Documento de texto simples")) + 24);
        colunas->resizeSection(3, medida.horizontalAdvance(QStringLiteral("00/00/0000 00:00")) + 24);
    }
    switch (tipo) {
    case TTipoArquivo::Abrir:
        dialogo->setAcceptMode(QFileDialog::AcceptOpen);
        dialogo->setFileMode(QFileDialog::ExistingFile);
        break;
    case TTipoArquivo::Salvar:
        dialogo->setAcceptMode(QFileDialog::AcceptSave);
        dialogo->setFileMode(QFileDialog::AnyFile);
        break;
    case TTipoArquivo::Pasta:
        dialogo->setFileMode(QFileDialog::Directory);
        dialogo->setOption(QFileDialog::ShowDirsOnly);
        break;
    }
    const QString inicio = InicioDaEscolha(tipo, inicial);
    const QFileInfo info(inicio);
    if (tipo == TTipoArquivo::Pasta || info.isDir()) {
        dialogo->setDirectory(inicio);
    } else {
        dialogo->setDirectory(info.absolutePath());
        dialogo->selectFile(info.fileName());
    }
    return dialogo;
}

QString TInteracaoQt::EscolheArquivo(TTipoArquivo tipo, const QString& titulo, const QString& inicial,
                                     const QString& filtro)
{
    return NaInterface("TInteracaoQt::EscolheArquivo", [&]() -> QString {
        const std::unique_ptr<QFileDialog> dialogo(CriaDialogoArquivo(tipo, titulo, inicial, filtro, JanelaDeCima()));
        if (dialogo->exec() != QDialog::Accepted)
            return {};
        const QString escolhido = dialogo->selectedFiles().value(0);
        GuardaPastaEscolhida(tipo, escolhido);
        return escolhido;
    });
}

bool TInteracaoQt::PedeTexto(const QString& titulo, const QString& rotulo, QString& valor)
{
    return NaInterface("TInteracaoQt::PedeTexto", [&] {
        bool ok = false;
        const QString r = QInputDialog::getText(JanelaDeCima(), titulo, rotulo, QLineEdit::Normal, valor, &ok);
        if (ok)
            valor = r;
        return ok;
    });
}

void TInteracaoQt::Ampulheta(bool ligada)
{
    NaInterface("TInteracaoQt::Ampulheta", [&] {
        if (ligada) {
            if (!QApplication::overrideCursor())
                QApplication::setOverrideCursor(Qt::WaitCursor);
        }
        else
            while (QApplication::overrideCursor())
                QApplication::restoreOverrideCursor();
    });
}

void TInteracaoQt::ProcessaMensagens()
{
    if (NaThreadDaInterface())
        QApplication::processEvents();
}

std::unique_ptr<IJanelaProgresso> TInteracaoQt::CriaProgresso()
{
    return NaInterface("TInteracaoQt::CriaProgresso",
                       [] { return std::unique_ptr<IJanelaProgresso>(std::make_unique<TJanelaProgressoQt>()); });
}

bool TInteracaoQt::AbreNoShell(const QString& caminho)
{
    return NaInterface("TInteracaoQt::AbreNoShell",
                       [&] { return QDesktopServices::openUrl(QUrl::fromLocalFile(caminho)); });
}
