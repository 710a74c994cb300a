/*
 * Main window of the program: builds the menu, the speed bar and the shared popup from static
 * tables and runs the command each item names. Every menu item and bar button is recorded in
 * FComandos with its enabling rule and whether it has a command; bar buttons and the invoice
 * drop-down only trigger the menu action found by its path in FPorCaminho, so CriaMenus must run
 * before CriaBarra. AtualizarMenus re-applies every rule whenever FIsOpen changes. Opening an
 * informant builds its database name, creates and connects the database, loads it and converts it;
 * startup work waits until after the window is first shown.
 */
#include "QNMaCTB.h"

#include "QNAboutCTB.h"
#include "QNAtualizaVersao.h"
#include "QNUtilQN.h"
#include "QNCarregaContribuinte.h"
#include "QNConsAnexoCTB.h"
#include "QNImprimirAnexo.h"
#include "QNSelCTB.h"
#include "QNProcArquivos.h"
#include "QNID.h"
#include "QNExcInf.h"
#include "QNCopiaSeg.h"
#include "QNAlteraBlobToDet.h"
#include "TClaCriTab.h"
#include "QNClaParam.h"
#include "QNClaCon.h"
#include "Firebird.GBak.h"
#include "QNAvisoCTB2.h"
#include "QNClaImagensBR.h"
#include "QNClaPanelCTB.h"
#include "QNClaPath.h"
#include "QNConfig.h"
#include "QNConsTabela.h"
#include "QNEnterAsTab.h"
#include "QNError.h"
#include "QNFerramentas.h"
#include "QNForm.h"
#include "QNIE.h"
#include "QNManuFC.h"
#include "QNEstByFor.h"
#include "QNEstPR.h"
#include "QNExcluirEst.h"
#include "QNGNRECTB.h"
#include "QNNF.h"
#include "QNNF45.h"
#include "QNNF47.h"
#include "QNNFGLN.h"
#include "QNNFGLPGLN.h"
#include "QNMsg.h"
#include "QNPRUFSel.h"
#include "QNPacoteTabela.h"
#include "QNPercEnt.h"
#include "QNPrazCo.h"
#include "QNReBaCo.h"
#include "QNRecadCTB.h"
#include "QNTabDPV.h"
#include "QNUtil.h"
#include "QNVarEst.h"
#include "QNVar.h"
#include "QNVerRTF.h"
#include "QNViewTxt.h"
#include "SpeedListButton.h"
#include "TFormBancoZip.h"
#include "TFormEnviarCTB.h"
#include "TFormExcluirAnexos.h"
#include "TFormExportarTxt.h"
#include "TFormGerarAnexo.h"
#include "TFormImportarCTB.h"
#include "TFormRecibosCTB.h"
#include "TFormRelNF.h"
#include "TFormRelA9MQ3.h"
#include "TFormRelOIA.h"
#include "TFormRelTexto.h"

#include <QApplication>
#include <QFileInfo>
#include <QIcon>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QScopeGuard>
#include <QMenuBar>
#include <QStatusBar>
#include <QStyle>
#include <QTimer>
#include <QToolBar>

using THab = TMainFormCTB::THabilita;
using TAcao = void (TMainFormCTB::*)();

// Lets a menu line name a form type as a member pointer: each instantiation opens that form with
// this window as parent.
template <typename TForm>
void TMainFormCTB::Roda()
{
    ExecutaForm<TForm>(this);
}

namespace {

// One line of the main menu: "-" is a separator; a null action is a command
// whose window is not part of this build yet (shown, never enabled).
struct TDefMenu {
    // A menu path with '/' between levels; each level becomes a submenu.
    const char* Menu;
    const char* Item;
    THab Hab;
    TAcao Acao;
};

// Table order is menu order, and a submenu is added where its path first appears:
// "Arquivos/Exportar" is first met after the first separator of "Arquivos", so the submenu sits
// there, and later "Arquivos/Exportar" lines fill it.
const TDefMenu DefMenus[] = {
    {"Arquivos", "Novo", THab::SemInformante, &TMainFormCTB::Novo},
    {"Arquivos", "Abrir", THab::SemInformante, &TMainFormCTB::Abrir},
    {"Arquivos", "Fechar", THab::ComInformante, &TMainFormCTB::Fechar},
    {"Arquivos", "-", THab::Sempre, nullptr},
    {"Arquivos/Exportar", "Anexo III (Texto)", THab::ComInformante, &TMainFormCTB::Roda<TFormExportarA3>},
    {"Arquivos/Exportar", "Anexo VIII (Texto)", THab::ComInformante, &TMainFormCTB::Roda<TFormExportarA8>},
    {"Arquivos/Exportar", "Banco de Dados (Zip)", THab::ComInformante, &TMainFormCTB::Roda<TFormExportaBanco>},
    {"Arquivos/Importar", "Via Arquivo Texto", THab::ComInformante, &TMainFormCTB::Roda<TFormImportarCTB>},
    {"Arquivos/Importar", "Banco de Dados (Zip)", THab::SemInformante, &TMainFormCTB::Roda<TFormImportaBanco>},
    {"Arquivos", "-", THab::Sempre, nullptr},
    {"Arquivos", "Compactar", THab::ComInformante, &TMainFormCTB::Compactar},
    {"Arquivos", "Cópia de Segurança", THab::Sempre, &TMainFormCTB::Roda<TFormCopiaSeg>},
    {"Arquivos", "Excluir Contribuinte", THab::ComInformante, &TMainFormCTB::ExcluirContribuinte},
    {"Arquivos", "Excluir Anexos", THab::ComInformante, &TMainFormCTB::Roda<TFormExcluirAnexos>},
    {"Arquivos", "-", THab::Sempre, nullptr},
    {"Arquivos", "Sair", THab::Sempre, &TMainFormCTB::Sair},
    {"Contribuinte", "Identificação do Informante", THab::Sempre, &TMainFormCTB::Identificacao},
    {"Contribuinte", "Inscrição Estadual Substituta", THab::ComInformante, &TMainFormCTB::Roda<TFormIESubstituta>},
    {"Contribuinte", "Cliente / Fornecedor", THab::Sempre, &TMainFormCTB::Roda<TFormManuForCli>},
    {"Contribuinte/Nota Fiscal", "Tributação Monofásica Registro 45", THab::Sempre, &TMainFormCTB::Roda<TFormNF45>},
    {"Contribuinte/Nota Fiscal", "GLP e GLGN Tributação Monofásica Registro 47", THab::Sempre, &TMainFormCTB::Roda<TFormNF47>},
    {"Contribuinte/Nota Fiscal", "-", THab::Sempre, nullptr},
    {"Contribuinte/Nota Fiscal", "GLN - Gás Liquefeito de Gás Natural Registro 41", THab::Sempre, &TMainFormCTB::Roda<TFormManuNFGLN>},
    {"Contribuinte/Nota Fiscal", "GLP / GLN Registro 42", THab::Sempre, &TMainFormCTB::Roda<TFormManuNFGLPGLN>},
    {"Contribuinte/Nota Fiscal", "Demais Produtos Registro 40", THab::Sempre, &TMainFormCTB::Roda<TFormManuNF>},
    {"Contribuinte", "GNRE", THab::Sempre, &TMainFormCTB::Roda<TFormManuGNRECTB>},
    {"Contribuinte", "-", THab::Sempre, nullptr},
    {"Contribuinte", "Estoque", THab::Sempre, &TMainFormCTB::Roda<TFormEstoquePR>},
    {"Contribuinte", "Estoque por Fornecedor", THab::Sempre, &TMainFormCTB::Roda<TFormEstoqueBy>},
    {"Contribuinte", "Variação de Estoque", THab::Sempre, &TMainFormCTB::Roda<TFormVariacaoEstoque>},
    {"Contribuinte", "Excluir Estoque", THab::Sempre, &TMainFormCTB::Roda<TFormExcluirEstoque>},
    {"Contribuinte", "GLN - Percentual de Entradas", THab::Sempre, &TMainFormCTB::Roda<TFormPercEnt>},
    {"Contribuinte", "Percentual do Produto por UF de Origem", THab::Sempre, &TMainFormCTB::Roda<TFormPRUFSel>},
    {"Contribuinte", "-", THab::Sempre, nullptr},
    {"Contribuinte", "Cadastramento QUARN WEB", THab::Sempre, &TMainFormCTB::Roda<TFormRecadCTB>},
    {"Contribuinte", "Aviso Manutenção e Variação de Estoque", THab::Sempre, &TMainFormCTB::Roda<TFormAvisoCTB2>},
    {"Tabelas", "Produtos", THab::Sempre, &TMainFormCTB::Produtos},
    {"Tabelas", "CFOP", THab::Sempre, &TMainFormCTB::Cfop},
    {"Tabelas", "-", THab::Sempre, nullptr},
    {"Tabelas", "Alíquota Interna", THab::Sempre, &TMainFormCTB::Roda<TFormTabAliqCons>},
    {"Tabelas", "FCV - Fator de Conversão do Volume", THab::Sempre, &TMainFormCTB::Roda<TFormFCVCons>},
    {"Tabelas", "MVA - Produtor Nacional ( Anexo II - Conv.03/99)", THab::Sempre, &TMainFormCTB::Roda<TFormMVA2Cons>},
    {"Tabelas", "MVA - Importador (Anexo III Conv.03/99)", THab::Sempre, &TMainFormCTB::Roda<TFormMVA3Cons>},
    {"Tabelas", "PMPF - Preço Medio Ponderado a Consumidor Final", THab::Sempre, &TMainFormCTB::Roda<TFormPMPFCons>},
    {"Tabelas", "Percentual AEAC - Álcool Etílico Anidro Carburante", THab::Sempre, &TMainFormCTB::Roda<TFormTabPercAEACCons>},
    {"Tabelas", "Percentual BX - Bio Diesel", THab::Sempre, &TMainFormCTB::Roda<TFormTabPercBXCons>},
    {"Tabelas", "Prazos de Transmissão", THab::Sempre, &TMainFormCTB::Roda<TFormPrazoCon>},
    {"Tabelas", "Redução de Base de Cálculo", THab::Sempre, &TMainFormCTB::Roda<TFormTabRedBCCons>},
    {"Tabelas", "Refinarias / Base", THab::Sempre, &TMainFormCTB::Roda<TFormRefBaseCons>},
    {"Tabelas", "Valor Médio", THab::Sempre, &TMainFormCTB::Roda<TFormTabVlrMedCons>},
    {"Tabelas", "Produtos ANP Monofásico", THab::Sempre, &TMainFormCTB::Roda<TFormPRANPMoCons>},
    {"Tabelas", "Alíquota Ad Rem", THab::Sempre, &TMainFormCTB::Roda<TFormAliqAdRemCons>},
    {"Tabelas", "-", THab::Sempre, nullptr},
    {"Tabelas", "Atualizar Tabelas", THab::ComInformante, &TMainFormCTB::AtualizarTabelas},
    {"Relatórios", "Cliente / Fornecedor", THab::Sempre, &TMainFormCTB::Roda<TFormRelForCli>},
    {"Relatórios", "Estoques", THab::Sempre, &TMainFormCTB::Roda<TFormRelEstoque>},
    {"Relatórios", "G N R E", THab::Sempre, &TMainFormCTB::Roda<TFormRelGNRE>},
    {"Relatórios/Notas Fiscais", "GLN - Gás Liquefeito de Gás Natural", THab::Sempre, &TMainFormCTB::Roda<TFormRelNFGLN>},
    {"Relatórios/Notas Fiscais", "GLP / GLN", THab::Sempre, &TMainFormCTB::Roda<TFormRelNFGLPGLN>},
    {"Relatórios/Notas Fiscais", "Demais Produtos", THab::Sempre, &TMainFormCTB::Roda<TFormRelNF>},
    {"Relatórios/Operações Interestaduais", "Anexo II", THab::Sempre, &TMainFormCTB::Roda<TFormRelOIAII>},
    {"Relatórios/Operações Interestaduais", "Anexo II-M", THab::Sempre, &TMainFormCTB::Roda<TFormRelOIAIIM>},
    {"Relatórios/Operações Interestaduais", "Anexo IV", THab::Sempre, &TMainFormCTB::Roda<TFormRelOIAIV>},
    {"Relatórios/Operações Interestaduais", "Anexo IV-M B", THab::Sempre, &TMainFormCTB::Roda<TFormRelOIA4MB>},
    {"Relatórios/Operações Interestaduais", "Anexo X", THab::Sempre, &TMainFormCTB::Roda<TFormRelOIAX>},
    {"Relatórios/Operações Interestaduais", "Anexo Xa", THab::Sempre, &TMainFormCTB::Roda<TFormRelOIAXa>},
    {"Relatórios/Operações Interestaduais", "Anexo X-M", THab::Sempre, &TMainFormCTB::Roda<TFormRelOIA10M>},
    {"Relatórios/Operações Realizadas por Clientes", "AEAC e B100 - Anexo V", THab::Sempre, &TMainFormCTB::Roda<TFormRelOCA5>},
    {"Relatórios/Operações Realizadas por Clientes", "Demais Produtos - Anexo III", THab::Sempre, &TMainFormCTB::Roda<TFormRelOCA3>},
    {"Relatórios/Operações Realizadas por Clientes", "Demais Produtos - Anexo III-M", THab::Sempre, &TMainFormCTB::Roda<TFormRelOCA3M>},
    {"Relatórios", "Variação de Estoques", THab::Sempre, &TMainFormCTB::Roda<TFormRelVarEstoque>},
    {"Relatórios", "Quadro 5 - Anexo III", THab::Sempre, &TMainFormCTB::Roda<TFormRelQ5A3>},
    {"Relatórios", "Quadro 4 - Anexo XI", THab::Sempre, &TMainFormCTB::Roda<TFormRelQ4A11>},
    {"Relatórios", "Quadro 3 - Anexo XIa", THab::Sempre, &TMainFormCTB::Roda<TFormRelQ3A11A>},
    {"Relatórios", "Quadro 3.1 - Anexo 9M", THab::Sempre, &TMainFormCTB::Roda<TFormRelA9MQ31>},
    {"Relatórios", "Quadro 3.2 - Anexo 9M", THab::Sempre, &TMainFormCTB::Roda<TFormRelA9MQ32>},
    {"Anexos", "Gerar", THab::Sempre, &TMainFormCTB::Roda<TFormGerarAnexo>},
    {"Anexos", "Consultar", THab::Sempre, &TMainFormCTB::ConsultarAnexos},
    {"Anexos", "Imprimir", THab::Sempre, &TMainFormCTB::Roda<TFormImprimirAnexo>},
    {"Anexos", "Enviar", THab::Sempre, &TMainFormCTB::Roda<TFormEnviarCTB>},
    {"Anexos", "-", THab::Sempre, nullptr},
    {"Anexos", "Recibos", THab::Sempre, &TMainFormCTB::Roda<TFormRecibosCTB>},
    {"Ajuda", "Manual do Quarn", THab::Sempre, &TMainFormCTB::AbreManualQuarn},
    {"Ajuda", "Manual de Importação", THab::Sempre, &TMainFormCTB::AbreManualImportacao},
    {"Ajuda", "Descrição Anexo III Texto", THab::Sempre, &TMainFormCTB::DescricaoAnexoIII},
    {"Ajuda", "-", THab::Sempre, nullptr},
    {"Ajuda", "Atualização de Versão", THab::Sempre, &TMainFormCTB::AtualizacaoVersao},
    {"Ajuda", "Sobre", THab::Sempre, &TMainFormCTB::Roda<TFormAboutCTB>},
};

// Whole menus that need an informant.
const char* const MenusComInformante[] = {"Contribuinte", "Relatórios", "Anexos"};

// The speed bar, left to right; the menu command it runs (by path) and its rule.
struct TDefBotao {
    // The tooltip text, also the key under which the button's action is kept in FPorDica.
    const char* Dica;
    const char* Comando;  // path in the main menu; null for the invoice list button
    THab Hab;
    QStyle::StandardPixmap Figura;
};

// A button is usable only if the menu item its path names has a command; the one entry with a null
// command becomes the invoice list button.
const TDefBotao DefBotoes[] = {
    {"Novo", "Arquivos/Novo", THab::SemInformante, QStyle::SP_FileIcon},
    {"Abrir", "Arquivos/Abrir", THab::SemInformante, QStyle::SP_DialogOpenButton},
    {"Fechar", "Arquivos/Fechar", THab::ComInformante, QStyle::SP_DialogCloseButton},
    {"Identificação do Informante", "Contribuinte/Identificação do Informante", THab::ComInformante, QStyle::SP_FileDialogInfoView},
    {"Clientes / Fornecedor", "Contribuinte/Cliente / Fornecedor", THab::ComInformante, QStyle::SP_DirHomeIcon},
    {"Produtos", "Tabelas/Produtos", THab::ComInformante, QStyle::SP_FileDialogListView},
    {"Notas Fiscais", nullptr, THab::ComInformante, QStyle::SP_FileDialogDetailedView},
    {"GNRE", "Contribuinte/GNRE", THab::ComInformante, QStyle::SP_DriveFDIcon},
    {"Estoques", "Contribuinte/Estoque", THab::ComInformante, QStyle::SP_DriveHDIcon},
    {"Estoques por Fornecedor", "Contribuinte/Estoque por Fornecedor", THab::ComInformante, QStyle::SP_DriveNetIcon},
    {"Variação do Estoque", "Contribuinte/Variação de Estoque", THab::ComInformante, QStyle::SP_BrowserReload},
    {"Gerar Anexos", "Anexos/Gerar", THab::ComInformante, QStyle::SP_MediaPlay},
    {"Consultar Anexos", "Anexos/Consultar", THab::ComInformante, QStyle::SP_FileDialogContentsView},
    {"Enviar Anexos", "Anexos/Enviar", THab::ComInformante, QStyle::SP_ArrowUp},
    {"Ajuda", "Ajuda/Manual do Quarn", THab::Sempre, QStyle::SP_DialogHelpButton},
    {"Sair", "Arquivos/Sair", THab::Sempre, QStyle::SP_DialogCancelButton},
};

// The drop-down of the invoice list button.
const char* const ItensNotas[][2] = {
    {"Tributação Monofásica Registro 45", "Contribuinte/Nota Fiscal/Tributação Monofásica Registro 45"},
    {"GLP e GLGN Tributação Monofásica Registro 47", "Contribuinte/Nota Fiscal/GLP e GLGN Tributação Monofásica Registro 47"},
    {"-", nullptr},
    {"GLN - Gás Liquefeito de Gás Natural Registro 41", "Contribuinte/Nota Fiscal/GLN - Gás Liquefeito de Gás Natural Registro 41"},
    {"GLP / GLN Registro 42", "Contribuinte/Nota Fiscal/GLP / GLN Registro 42"},
    {"Demais Produtos", "Contribuinte/Nota Fiscal/Demais Produtos Registro 40"},
};

// The drawing of a button the user cannot press: the glyph in grey, faint.
QPixmap Apagado(const QPixmap& original)
{
    // ARGB32 lets each scanline be read and written as QRgb values.
    QImage imagem = original.toImage().convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < imagem.height(); ++y) {
        auto* linha = reinterpret_cast<QRgb*>(imagem.scanLine(y));
        for (int x = 0; x < imagem.width(); ++x) {
            const int cinza = qGray(linha[x]);
            // Keeps the grey level and cuts alpha to 35% with integer arithmetic: a fully opaque
            // pixel (255) becomes 89.
            linha[x] = qRgba(cinza, cinza, cinza, qAlpha(linha[x]) * 35 / 100);
        }
    }
    QPixmap r = QPixmap::fromImage(imagem);
    // Keeping the device pixel ratio keeps the drawing's logical size on high-DPI screens.
    r.setDevicePixelRatio(original.devicePixelRatio());
    return r;
}

// A speed-bar glyph at the bar's sizes, with its disabled drawing: the
// style's own barely differs from the enabled one for grey glyphs.
QIcon IconeBarra(const QIcon& icone)
{
    QIcon r;
    // 24 is the list button's icon size and 32 the bar's, so both draw from a prepared pixmap in
    // each state.
    for (const int lado : {24, 32}) {
        const QPixmap normal = icone.pixmap(QSize(lado, lado));
        r.addPixmap(normal, QIcon::Normal);
        r.addPixmap(Apagado(normal), QIcon::Disabled);
    }
    return r;
}

} // namespace

TMainFormCTB::TMainFormCTB(QWidget* parent) : QMainWindow(parent)
{
    setObjectName(QStringLiteral("MainFormCTB"));
    statusBar()->clearMessage();
    bFirst = true;
    FImagens = new TClaImagensBR(this);
    FEnterAsTab = new TEnterAsTab(this);
    setWindowTitle(QStringLiteral("QUARN CTB Versão ") + TClaGetVersao::Get(4));

    // Globals are reset before the fields set below, so nothing from an earlier value survives.
    ZeraVarGlobal();
    VarGlobal.FileNameXML = TClaPath::GetTemp() + QStringLiteral("temp.xml");
    VarGlobal.SystemName = GetTituloSistema();
    VarGlobal.Header.UF = QStringLiteral("MG");
    VarGlobal.sServletPath = TClaConfig::Valor(QStringLiteral("Servlet/Endereco"));

    // The popup comes first so FPorPopup is filled, and the menus before the bar, whose buttons
    // look up menu actions by path.
    CriaPopup();
    CriaMenus();
    CriaBarra();
    // the informant strip goes under the speed bar
    FPanelCTB = new TClaPanelCTB(this);
    auto* faixa = new QToolBar(QStringLiteral("PanelCTB"), this);
    faixa->setMovable(false);
    faixa->addWidget(FPanelCTB);
    FPanelCTB->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // The break puts the informant strip on its own row below the speed bar.
    addToolBarBreak();
    addToolBar(faixa);
    // The resize gives the size used when the window is restored from maximized.
    resize(911, 629);
    setWindowState(windowState() | Qt::WindowMaximized);
    // With no informant open, AtualizarMenus leaves only the Sempre commands and "Novo"/"Abrir"
    // enabled.
    FIsOpen = false;
    AtualizarMenus();
}

TMainFormCTB::~TMainFormCTB()
{
    // The primary connection is closed only if the connection object exists and is connected; the
    // last informant is saved only when one is loaded.
    if (ClaCon && ClaCon->FPri->IsConnected())
        ClaCon->FPri->Close();
    if (!VarGlobal.Informante.CNPJ.isEmpty())
        TClaParam::GravarLast();
}

// Every action is recorded with its rule; a null method gives Existe false, so AtualizarMenus
// never enables it and no slot is connected.
QAction* TMainFormCTB::Registra(QAction* acao, THabilita hab, TAcao metodo)
{
    FComandos.append({acao, hab, metodo != nullptr});
    if (metodo)
        connect(acao, &QAction::triggered, this, [this, metodo] { (this->*metodo)(); });
    return acao;
}

void TMainFormCTB::CriaMenus()
{
    for (const auto& d : DefMenus) {
        const QString caminho = QString::fromUtf8(d.Menu);
        QMenu* menu = FMenus.value(caminho);
        if (!menu) {
            QString pai;
            // Builds each missing level from the top: for "Relatórios/Notas Fiscais" after
            // "Relatórios" exists, only "Relatórios/Notas Fiscais" is made, under
            // FMenus["Relatórios"], which the previous pass of the loop guarantees.
            for (const QString& parte : caminho.split(u'/')) {
                const QString atual = pai.isEmpty() ? parte : pai + u'/' + parte;
                if (!FMenus.contains(atual))
                    FMenus[atual] = pai.isEmpty() ? menuBar()->addMenu(parte) : FMenus[pai]->addMenu(parte);
                pai = atual;
            }
            menu = FMenus[caminho];
        }
        const QString item = QString::fromUtf8(d.Item);
        if (item == QStringLiteral("-")) {
            menu->addSeparator();
            continue;
        }
        QAction* acao = Registra(menu->addAction(item), d.Hab, d.Acao);
        // Items are keyed by full path, such as "Relatórios/Notas Fiscais/GLP / GLN", the form
        // DefBotoes and ItensNotas use.
        FPorCaminho[caminho + u'/' + item] = acao;
    }
    for (const char* m : MenusComInformante)
        FMenusComInformante << FMenus.value(QString::fromUtf8(m));
}

// Linear search over FComandos; an action not recorded there, null included, counts as having no
// command.
bool TMainFormCTB::Existe(const QAction* acao) const
{
    for (const auto& c : FComandos)
        if (c.Acao == acao)
            return c.Existe;
    return false;
}

void TMainFormCTB::CriaBarra()
{
    FPanelMenu = addToolBar(QStringLiteral("PanelMenu"));
    FPanelMenu->setObjectName(QStringLiteral("PanelMenu"));
    FPanelMenu->setMovable(false);
    FPanelMenu->setIconSize(QSize(32, 32));
    FPanelMenu->setStyleSheet(QStringLiteral("QToolBar { background: white; }"));
    FPopupMenuNF = new QMenu(this);
    // Drop-down items get their enabled state only here; they are not in FComandos, so
    // AtualizarMenus never changes them and their menu item's rule still applies when triggered.
    for (const auto& item : ItensNotas) {
        if (QString::fromUtf8(item[0]) == QStringLiteral("-")) {
            FPopupMenuNF->addSeparator();
            continue;
        }
        QAction* menu = FPorCaminho.value(QString::fromUtf8(item[1]));
        QAction* a = FPopupMenuNF->addAction(QString::fromUtf8(item[0]));
        a->setEnabled(Existe(menu));
        connect(a, &QAction::triggered, menu, &QAction::trigger);
    }
    for (const auto& b : DefBotoes) {
        const QString dica = QString::fromUtf8(b.Dica);
        const QIcon icone = IconeBarra(style()->standardIcon(b.Figura));
        QAction* acao;
        // The list button is recorded as the bar's widget action with its rule and Existe true, so
        // AtualizarMenus enables it only while an informant is open.
        if (!b.Comando) {
            FSpeedListButtonNF = new TSpeedListButton(FPanelMenu);
            FSpeedListButtonNF->setObjectName(QStringLiteral("SpeedListButtonNF"));
            FSpeedListButtonNF->setFixedSize(35 + 15, 40);
            FSpeedListButtonNF->SetFlat(true);
            FSpeedListButtonNF->setIcon(icone);
            FSpeedListButtonNF->setIconSize(QSize(24, 24));
            FSpeedListButtonNF->setToolTip(dica);
            FSpeedListButtonNF->SetHistoryListMenu(FPopupMenuNF);
            acao = FPanelMenu->addWidget(FSpeedListButtonNF);
            FComandos.append({acao, b.Hab, true});
        } else {
            QAction* menu = FPorCaminho.value(QString::fromUtf8(b.Comando));
            acao = FPanelMenu->addAction(icone, dica);
            acao->setToolTip(dica);
            // Each plain button takes Existe from its menu item, then follows its own rule in
            // AtualizarMenus.
            FComandos.append({acao, b.Hab, Existe(menu)});
            connect(acao, &QAction::triggered, menu, &QAction::trigger);
        }
        FPorDica[dica] = acao;
    }
    // The expanding spacer pushes the "CTB" label to the right end of the bar.
    auto* espaco = new QWidget(FPanelMenu);
    espaco->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    FPanelMenu->addWidget(espaco);
    FLabelModulo = new QLabel(QStringLiteral("CTB"), FPanelMenu);
    FLabelModulo->setObjectName(QStringLiteral("LabelModulo"));
    QFont f = FLabelModulo->font();
    f.setPixelSize(19);
    f.setBold(true);
    f.setItalic(true);
    FLabelModulo->setFont(f);
    FLabelModulo->setStyleSheet(QStringLiteral("color: red; margin-right: 15px;"));
    FPanelMenu->addWidget(FLabelModulo);
}

void TMainFormCTB::CriaPopup()
{
    FPopupMenu = new QMenu(this);
    // Records each item in FPorPopup by its exact text; an item with no method is shown disabled.
    auto item = [this](const QString& texto, TAcao metodo) {
        QAction* a = FPopupMenu->addAction(texto);
        FPorPopup[texto] = a;
        if (metodo)
            connect(a, &QAction::triggered, this, [this, metodo] { (this->*metodo)(); });
        else
            a->setEnabled(false);
        return a;
    };
    item(QStringLiteral("Produto"), &TMainFormCTB::Produtos);
    // The key keeps its trailing space, and Cfop looks the item up with the same text.
    item(QStringLiteral("CFOP "), &TMainFormCTB::Cfop);
    FPopupMenu->addSeparator();
    item(QStringLiteral("Visualizar Arquivo Texto"), &TMainFormCTB::VisualizarArquivoTexto);
    FPopupMenu->addSeparator();
    QAction* calc = FPopupMenu->addAction(QStringLiteral("Calculadora"));
    connect(calc, &QAction::triggered, this, [this] { MostraCalculadora(this); });
    FPorPopup[calc->text()] = calc;
    QAction* cal = FPopupMenu->addAction(QStringLiteral("Calendário"));
    connect(cal, &QAction::triggered, this, [this] { MostraCalendario(this); });
    FPorPopup[cal->text()] = cal;
    SetPopupMenu(this, FPopupMenu);
    // CustomContextMenu makes the window emit the request signal, and the popup opens at the click
    // point mapped to screen coordinates.
    setContextMenuPolicy(Qt::CustomContextMenu);
    connect(this, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& p) { FPopupMenu->exec(mapToGlobal(p)); });
}

void TMainFormCTB::AtualizarMenus()
{
    for (const auto& c : std::as_const(FComandos)) {
        // Enabled means having a command and meeting the rule: SemInformante only with nothing
        // open, ComInformante only with an informant open, Sempre always; "Novo" turns off once an
        // informant opens.
        bool ligado = c.Existe;
        if (c.Hab == THab::SemInformante)
            ligado = ligado && !FIsOpen;
        else if (c.Hab == THab::ComInformante)
            ligado = ligado && FIsOpen;
        c.Acao->setEnabled(ligado);
    }
    for (QMenu* m : std::as_const(FMenusComInformante))
        m->menuAction()->setEnabled(FIsOpen);
    // Pending events run so the new states are drawn before the caller goes on.
    QApplication::processEvents();
}

// Each lookup gives null for a key that was never registered.
QAction* TMainFormCTB::AcaoMenu(const QString& caminho) const { return FPorCaminho.value(caminho); }
QAction* TMainFormCTB::AcaoBotao(const QString& dica) const { return FPorDica.value(dica); }
QAction* TMainFormCTB::AcaoPopup(const QString& item) const { return FPorPopup.value(item); }
QMenu* TMainFormCTB::Menu(const QString& titulo) const { return FMenus.value(titulo); }

void TMainFormCTB::showEvent(QShowEvent* evento)
{
    QMainWindow::showEvent(evento);
    // bFirst makes the startup run once; the zero-time timer runs it after the show event returns,
    // so the window is visible first.
    if (bFirst) {
        bFirst = false;
        QTimer::singleShot(0, this, &TMainFormCTB::WMInicializacao);
    }
}

void TMainFormCTB::WMInicializacao()
{
    Ampulheta(true);
    LimpaInformante();
    // a newer version is only announced: the program goes on
    VerificaNovaVersaoAoIniciar();
    TClaParam::GetRegLast();
    // The last informant is reopened only if one was saved; a failed opening returns before the
    // GST database is touched, with the program already set to end.
    if (!RegLast.CNPJ.isEmpty()) {
        VarGlobal.Informante.CNPJ = RegLast.CNPJ;
        VarGlobal.Informante.IE = RegLast.IE;
        VarGlobal.Informante.UF = RegLast.UF;
        VarGlobal.Informante.RazSocial = RegLast.RazSocial;
        if (!AbrirInformante()) {
            Ampulheta(false);
            return;
        }
    }
    CriaBancoGST(TClaPath::GetFileNameBcoGST());
    ClaCon->FGST->ConectaBanco(TClaPath::GetFileNameBcoGST());
    Ampulheta(false);
}

void TMainFormCTB::Encerra()
{
    FEncerrando = true;
    // Closing and quitting wait for the next pass of the event loop, so the caller returns first;
    // the flag is set at once.
    QTimer::singleShot(0, this, [this] {
        close();
        QCoreApplication::quit();
    });
}

void TMainFormCTB::ErroCriacaoBanco()
{
    MsgInformacao(QStringLiteral("Erro na criação do banco de dados.\r\rA aplicação será encerrada."));
    Encerra();
}

bool TMainFormCTB::AbrirInformante()
{
    const TRecInformante& inf = VarGlobal.Informante;
    // An empty name or a failed creation counts as a failed creation; creation progress goes to
    // the status bar.
    NomeBancoCTB = GetNomeBancoCTB(inf.CNPJ, inf.IE, inf.UF);
    if (NomeBancoCTB.isEmpty() || !CriaBancoCTB(NomeBancoCTB, [this](const QString& t) { statusBar()->showMessage(t); })) {
        ErroCriacaoBanco();
        return false;
    }
    // Any previous database is closed before the new one is connected.
    ClaCon->FPri->Close();
    if (!ClaCon->FPri->ConectaBanco(NomeBancoCTB)) {
        ErroCriacaoBanco();
        return false;
    }
    CarregaContribuinte();
    // The informant is marked open and the menus updated before the conversion; if it fails the
    // program ends. Every failure here returns false with the program set to end.
    FIsOpen = true;
    AtualizarMenus();
    MostraInformante();
    if (!ConverteBlobToDet()) {
        Encerra();
        return false;
    }
    return true;
}

bool TMainFormCTB::ConverteBlobToDet()
{
    TClaBlotToDet conversao(ClaCon->FPri, NomeBancoCTB);
    return conversao.Execute();
}

void TMainFormCTB::MostraInformante()
{
    const TRecInformante& inf = VarGlobal.Informante;
    FPanelCTB->Atualizar(inf.UF, inf.IE, inf.CNPJ, QString(), inf.RazSocial);
    QApplication::processEvents();
}

void TMainFormCTB::Novo()
{
    {
        TFormIDCont form(this);
        SetPopupMenu(&form, FPopupMenu);
        form.bIsNovoID = true;
        if (ExecutaModal(form) != mrOk)
            return;
    }
    // Marked open before its database exists, so the substitute-IE form runs with the informant's
    // commands enabled; unlike AbrirInformante no conversion runs and the last informant is not
    // saved here.
    FIsOpen = true;
    AtualizarMenus();
    ExecutaForm<TFormIESubstituta>(this);
    const TRecInformante& inf = VarGlobal.Informante;
    NomeBancoCTB = GetNomeBancoCTB(inf.CNPJ, inf.IE, inf.UF);
    ClaCon->FPri->Close();
    if (NomeBancoCTB.isEmpty() || !CriaBancoCTB(NomeBancoCTB, [this](const QString& t) { statusBar()->showMessage(t); })) {
        ErroCriacaoBanco();
        return;
    }
    ClaCon->FPri->ConectaBanco(NomeBancoCTB);
    MostraInformante();
}

void TMainFormCTB::Abrir()
{
    // an informant created in this run is not listed yet: look in Dados first
    if (!TClaParam::ExisteRec())
        TClaParam::AtualizarTBCTB();
    if (!TClaParam::ExisteRec()) {
        MsgInformacao(QStringLiteral("Não existe informante cadastrado!\r\rUtilize a opção Novo e cadastre um informante."));
        return;
    }
    {
        TFormSelCTB form(this);
        SetPopupMenu(&form, FPopupMenu);
        form.InicializarVT();
        if (ExecutaModal(form) != mrOk)
            return;
    }
    // Only a successful opening is saved as the last informant, to be reopened at the next start.
    if (AbrirInformante())
        TClaParam::GravarLast();
}

void TMainFormCTB::Fechar()
{
    // the database import may replace the file: nothing of it stays attached
    ClaCon->FPri->Close();
    VarGlobal.Informante = TRecInformante{};
    FIsOpen = false;
    AtualizarMenus();
    FPanelCTB->Clear();
    QApplication::processEvents();
}

void TMainFormCTB::Compactar()
{
    // The database is closed while the compaction form works on its file and reconnected to the
    // same name afterwards, whatever the form's result.
    ClaCon->FPri->Close();
    {
        TFormGBak form;
        form.setWindowTitle(QStringLiteral("Compactar. Aguarde ..."));
        form.SetFileNameBco(NomeBancoCTB);
        ExecutaModal(form);
    }
    ClaCon->FPri->ConectaBanco(NomeBancoCTB);
}
void TMainFormCTB::ExcluirContribuinte()
{
    {
        TFormExcluirInformante form(this);
        SetPopupMenu(&form, FPopupMenu);
        if (ExecutaModal(form) != mrOk)
            return;
    }
    // A copy is taken because Fechar resets the informant before the record and file are removed.
    const TRecInformante inf = VarGlobal.Informante;
    TClaParam::Excluir(inf.CNPJ, inf.IE, inf.UF);
    ClaCon->FPri->Close();
    Fechar();
    // The file is removed after the connection is closed; a failure is only reported and the
    // record stays deleted.
    if (QFileInfo::exists(NomeBancoCTB) && !QFile::remove(NomeBancoCTB))
        MsgErro(QStringLiteral("Não foi possível excluir o arquivo: ") + NomeBancoCTB);
}

void TMainFormCTB::Identificacao()
{
    {
        TFormIDCont form(this);
        SetPopupMenu(&form, FPopupMenu);
        form.bIsNovoID = false;
        // The fields that build the database name cannot change, so reconnecting to NomeBancoCTB
        // reaches the same file; the reconnect and the strip refresh run whatever the form's
        // result.
        form.EditCNPJ->setEnabled(false);
        form.EditUF->setEnabled(false);
        form.EditIE->setEnabled(false);
        ExecutaModal(form);
    }
    ClaCon->FPri->Close();
    ClaCon->FPri->ConectaBanco(NomeBancoCTB);
    MostraInformante();
}
void TMainFormCTB::AtualizarTabelas()
{
    // The GST connection is closed while the tables are updated and then reopened; the scope
    // operator calls the free function, not this member.
    ClaCon->FGST->Close();
    ::AtualizarTabelas();
    ClaCon->FGST->ConectaBanco(TClaPath::GetFileNameBcoGST());
}
void TMainFormCTB::ConsultarAnexos() { AbreConsultaAnexos(this); }
void TMainFormCTB::Cfop()
{
    const QString nome = TClaPath::GetFileNameCFOP();
    if (!QFileInfo::exists(nome)) {
        MsgInformacao(QStringLiteral("Arquivo não encontrado: ") + nome);
        return;
    }
    // the popup item stays off while the window is open, so the popup that
    // every window shares cannot open it twice
    QAction* item = AcaoPopup(QStringLiteral("CFOP "));
    item->setEnabled(false);
    // The guard re-enables the item on every way out, a thrown exception included.
    const auto religa = qScopeGuard([item] { item->setEnabled(true); });
    TFormViewRTF form;
    form.setWindowTitle(QStringLiteral("Código Fiscal de Operações e Prestações"));
    form.StartText.clear();
    form.FileNameRTF = nome;
    ExecutaModal(form);
}
void TMainFormCTB::Produtos()
{
    // Same guard as in Cfop: the popup cannot open the products window a second time while it
    // runs.
    QAction* item = AcaoPopup(QStringLiteral("Produto"));
    item->setEnabled(false);
    const auto religa = qScopeGuard([item] { item->setEnabled(true); });
    ExecutaForm<TFormConsultaTabDpv>(this);
}
void TMainFormCTB::VisualizarArquivoTexto()
{
    QAction* item = AcaoPopup(QStringLiteral("Visualizar Arquivo Texto"));
    item->setEnabled(false);
    const auto religa = qScopeGuard([item] { item->setEnabled(true); });
    TFormViewText form(this);
    // The viewer is shown only if it initializes with an empty file name.
    if (form.Inicialize(QString()))
        ExecutaModal(form);
}

void TMainFormCTB::AtualizacaoVersao()
{
    Ampulheta(true);
    VerificaNovaVersao();
    Ampulheta(false);
}

void TMainFormCTB::Sair() { close(); }

// Closes an open popup, then the top modal window, and asks again every 100 ms until no modal is
// left: with two nested modal windows, Sair runs on the third call.
void TMainFormCTB::EncerraPorSinal()
{
    if (QWidget* popup = QApplication::activePopupWidget())
        popup->close();
    if (QWidget* modal = QApplication::activeModalWidget()) {
        // a window busy with its work refuses to close: asked again shortly
        modal->close();
        QTimer::singleShot(100, this, &TMainFormCTB::EncerraPorSinal);
        return;
    }
    Sair();
}

// Each help command opens a file from the documentation folder.
void TMainFormCTB::AbreManualQuarn() { AbreManual(TClaPath::GetDoc() + QStringLiteral("manual_quarn_ctb.pdf")); }
void TMainFormCTB::AbreManualImportacao() { AbreManual(TClaPath::GetDoc() + QStringLiteral("quarnimp.pdf")); }
void TMainFormCTB::DescricaoAnexoIII() { VisualizaArquivoTexto(TClaPath::GetDoc() + QStringLiteral("DESCAN3.TXT")); }
