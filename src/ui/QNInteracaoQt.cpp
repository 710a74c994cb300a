#include "QNInteracaoQt.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDesktopServices>
#include <QDialog>
#include <QElapsedTimer>
#include <QThread>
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
#include <QTreeView>
#include <QUrl>
#include <QVBoxLayout>

namespace {

// Boxes show "\r" line breaks as the program writes them.
QString ParaTela(QString texto)
{
    texto.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    texto.replace(u'\r', u'\n');
    return texto;
}

// A box is at least as wide as its caption as the title bar shows it (the
// desktop adds the program's name), with room for the bar's icon and buttons.
void LarguraDoTitulo(QMessageBox& box)
{
    QString titulo = box.windowTitle();
    const QString programa = QGuiApplication::applicationDisplayName();
    if (!programa.isEmpty() && !titulo.contains(programa))
        titulo += QStringLiteral(" \u2014 ") + programa;
    QFont fonte = box.font();
    fonte.setBold(true);
    const int largura = QFontMetrics(fonte).horizontalAdvance(titulo) + 150;
    if (auto* grade = qobject_cast<QGridLayout*>(box.layout()))
        grade->addItem(new QSpacerItem(largura, 0, QSizePolicy::Fixed, QSizePolicy::Fixed), grade->rowCount(), 0, 1,
                       grade->columnCount());
}

// The progress window closes only through Cancelar or the end of the work:
// Esc and the window manager's close are ignored.
class TDialogoProgresso : public QDialog {
public:
    TDialogoProgresso() : QDialog(nullptr, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint) {}
    void reject() override {}

protected:
    void closeEvent(QCloseEvent* evento) override { evento->ignore(); }
};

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

class TJanelaProgressoQt : public IJanelaProgresso {
public:
    TJanelaProgressoQt()
    {
        FJanela = new TDialogoProgresso;
        FJanela->setFixedSize(453, 123);
        auto* v = new QVBoxLayout(FJanela);
        FMensagem = new QLabel(FJanela);
        FMensagem->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        FContagem = new QLabel(FJanela);
        FBarra = new QProgressBar(FJanela);
        FBarra->setRange(0, 100);
        auto* h = new QHBoxLayout;
        h->addWidget(new QLabel(QStringLiteral(" Registro: "), FJanela));
        h->addWidget(FContagem, 1);
        FCancelar = new QPushButton(QStringLiteral("&Cancelar"), FJanela);
        v->addWidget(FMensagem);
        v->addLayout(h);
        v->addWidget(FBarra);
        v->addWidget(FCancelar, 0, Qt::AlignHCenter);
        QObject::connect(FCancelar, &QPushButton::clicked, [this] {
            if (FAoCancelar)
                FAoCancelar();
        });
    }
    ~TJanelaProgressoQt() override { delete FJanela; }

    void Mostra(const QString& caption, const QString& mensagem) override
    {
        FJanela->setWindowTitle(caption);
        FMensagem->setText(mensagem);
        FAtiva = MostraSobreJanelaAtiva(FJanela);
        QApplication::processEvents();
    }
    void SetMensagem(const QString& mensagem) override { FMensagem->setText(mensagem); }
    void SetContagem(const QString& texto, int percentual) override
    {
        FContagem->setText(texto);
        FBarra->setValue(qBound(0, percentual, 100));
        FJanela->raise();
    }
    void SetBotaoCancelarVisivel(bool visivel) override { FCancelar->setVisible(visivel); }
    void SetAoCancelar(std::function<void()> handler) override { FAoCancelar = std::move(handler); }
    void Esconde() override { FJanela->hide(); }
    void Fecha() override
    {
        // lets the user see the full bar for a moment
        QElapsedTimer relogio;
        relogio.start();
        while (relogio.elapsed() < 500) {
            QApplication::processEvents(QEventLoop::AllEvents, 20);
            QThread::msleep(10);
        }
        DevolveJanelaAtiva(FJanela, FAtiva);
        FAtiva = nullptr;
    }

private:
    QDialog* FJanela;
    QLabel* FMensagem;
    QLabel* FContagem;
    QProgressBar* FBarra;
    QPushButton* FCancelar;
    QPointer<QWidget> FAtiva;
    std::function<void()> FAoCancelar;
};

} // namespace

QWidget* MostraSobreJanelaAtiva(QWidget* janela)
{
    QWidget* ativa = QApplication::activeWindow();
    if (ativa == janela)
        ativa = nullptr;
    if (ativa) {
        ativa->setEnabled(false);
        const QRect g = ativa->frameGeometry();
        janela->move(g.left() + (g.width() - janela->width()) / 2, g.top() + g.height() - janela->height() - 25);
    } else if (QScreen* tela = QApplication::primaryScreen()) {
        janela->move(tela->availableGeometry().center() - janela->rect().center());
    }
    janela->show();
    return ativa;
}

void DevolveJanelaAtiva(QWidget* janela, QWidget* ativa)
{
    const bool eraAtiva = QApplication::activeWindow() == janela;
    janela->hide();
    if (ativa && !ativa->isEnabled()) {
        ativa->setEnabled(true);
        if (eraAtiva || !QApplication::activeWindow())
            ativa->activateWindow();
    }
}

void TInteracaoQt::Mensagem(TTipoMensagem tipo, const QString& titulo, const QString& texto)
{
    const QMessageBox::Icon icone = tipo == TTipoMensagem::Erro    ? QMessageBox::Critical
                                    : tipo == TTipoMensagem::Aviso ? QMessageBox::Warning
                                                                   : QMessageBox::Information;
    QMessageBox box(icone, titulo, ParaTela(texto), QMessageBox::Ok, QApplication::activeWindow());
    LarguraDoTitulo(box);
    box.exec();
}

bool TInteracaoQt::Pergunta(const QString& titulo, const QString& texto)
{
    QMessageBox box(QMessageBox::Question, titulo, ParaTela(texto), QMessageBox::NoButton,
                    QApplication::activeWindow());
    QPushButton* sim = box.addButton(QStringLiteral("&Sim"), QMessageBox::YesRole);
    QPushButton* nao = box.addButton(QStringLiteral("&Não"), QMessageBox::NoRole);
    box.setDefaultButton(sim);
    box.setEscapeButton(nao);
    LarguraDoTitulo(box);
    box.exec();
    return box.clickedButton() == sim;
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
    const std::unique_ptr<QFileDialog> dialogo(
        CriaDialogoArquivo(tipo, titulo, inicial, filtro, QApplication::activeWindow()));
    if (dialogo->exec() != QDialog::Accepted)
        return {};
    const QString escolhido = dialogo->selectedFiles().value(0);
    GuardaPastaEscolhida(tipo, escolhido);
    return escolhido;
}

bool TInteracaoQt::PedeTexto(const QString& titulo, const QString& rotulo, QString& valor)
{
    bool ok = false;
    const QString r = QInputDialog::getText(QApplication::activeWindow(), titulo, rotulo,
                                            QLineEdit::Normal, valor, &ok);
    if (ok)
        valor = r;
    return ok;
}

void TInteracaoQt::Ampulheta(bool ligada)
{
    if (ligada) {
        if (!QApplication::overrideCursor())
            QApplication::setOverrideCursor(Qt::WaitCursor);
    }
    else
        while (QApplication::overrideCursor())
            QApplication::restoreOverrideCursor();
}

void TInteracaoQt::ProcessaMensagens() { QApplication::processEvents(); }

std::unique_ptr<IJanelaProgresso> TInteracaoQt::CriaProgresso()
{
    return std::make_unique<TJanelaProgressoQt>();
}

bool TInteracaoQt::AbreNoShell(const QString& caminho)
{
    return QDesktopServices::openUrl(QUrl::fromLocalFile(caminho));
}
