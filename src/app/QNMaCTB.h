#pragma once
// Main window: menus, speed bar and popup menu, and the life cycle of the
// open informant. Menus and speed buttons are declared as data; what needs an
// informant is enabled only while one is open.

#include <QMainWindow>
#include <QMap>
#include <QPointer>

class QLabel;
class QMenu;
class QStatusBar;
class QToolBar;
class TClaImagensBR;
class TClaPanelCTB;
class TEnterAsTab;
class TSpeedListButton;

class TMainFormCTB : public QMainWindow {
    Q_OBJECT
public:
    enum class THabilita { Sempre, SemInformante, ComInformante };

    explicit TMainFormCTB(QWidget* parent = nullptr);
    ~TMainFormCTB() override;

    bool IsOpen() const { return FIsOpen; }
    // A menu command by its path ("Arquivos/Exportar/Anexo III (Texto)"), a
    // speed button by its hint, a popup item by its caption.
    QAction* AcaoMenu(const QString& caminho) const;
    QAction* AcaoBotao(const QString& dica) const;
    QAction* AcaoPopup(const QString& item) const;
    QMenu* Menu(const QString& titulo) const;
    TSpeedListButton* BotaoNotas() const { return FSpeedListButtonNF; }
    TClaPanelCTB* PainelInformante() const { return FPanelCTB; }

    void AtualizarMenus();
    void WMInicializacao();
    // True when a newer version was found and its installation started.
    bool VerificaNovaVersao();

    // Commands that act in the main window itself.
    void Novo();
    void Abrir();
    void Fechar();
    void Compactar();
    void ExcluirContribuinte();
    void Identificacao();
    void AtualizarTabelas();
    void ConsultarAnexos();
    void Cfop();
    void Produtos();
    void VisualizarArquivoTexto();
    void AtualizacaoVersao();
    void Sair();
    // SIGINT or SIGTERM: the windows over this one close as with Esc, then Sair.
    void EncerraPorSinal();
    void AbreManualQuarn();
    void AbreManualImportacao();
    void DescricaoAnexoIII();

    template <typename TForm>
    void Roda();

    // Opens the informant whose CNPJ, IE and UF stand in VarGlobal.Informante.
    bool AbrirInformante();
    // The program is ending (failed database creation, cancelled conversion, new version).
    bool Encerrando() const { return FEncerrando; }

protected:
    void showEvent(QShowEvent* evento) override;

private:
    struct TComando {
        QAction* Acao;
        THabilita Hab;
        bool Existe;  // its form or action is built
    };

    void CriaMenus();
    void CriaBarra();
    void CriaPopup();
    QAction* Registra(QAction* acao, THabilita hab, void (TMainFormCTB::*metodo)());
    bool Existe(const QAction* acao) const;
    void Encerra();
    void ErroCriacaoBanco();
    bool ConverteBlobToDet();
    void MostraInformante();

    QList<TComando> FComandos;
    QList<QMenu*> FMenusComInformante;
    QMap<QString, QAction*> FPorCaminho;
    QMap<QString, QAction*> FPorDica;
    QMap<QString, QAction*> FPorPopup;
    QMap<QString, QMenu*> FMenus;
    QMenu* FPopupMenu = nullptr;
    QMenu* FPopupMenuNF = nullptr;
    QToolBar* FPanelMenu = nullptr;
    TSpeedListButton* FSpeedListButtonNF = nullptr;
    QLabel* FLabelModulo = nullptr;
    TClaImagensBR* FImagens = nullptr;
    TClaPanelCTB* FPanelCTB = nullptr;
    TEnterAsTab* FEnterAsTab = nullptr;
    bool bFirst = true;
    bool FIsOpen = false;
    bool FEncerrando = false;
};
