/*
 * Supports the annex view tests: it captures each report preview's command file and header cells,
 * redirects HOME to a temporary folder, and runs pdftotext on generated PDFs. It also manages the
 * informant's database. SetUpTestSuite creates the database once from the model. SetUp reconnects,
 * empties the annex tables and resets the globals before each test, and TearDown closes the
 * connection. Helpers insert header and annex rows, load a header into the annex globals, and
 * print every annex to PDF through the main window's menu.
 */
#include "AnexoTeste.h"
#include "ModelosBanco.h"

#include "ApoioJanelas.h"
#include "QNImprimirAnexo.h"
#include "QNMaCTB.h"

#include "QNAnsi.h"
#include "QNClaCon.h"
#include "QNImprimeAnexos.h"
#include "QNProcArquivos.h"
#include "QNSysUtils.h"
#include "TClaCriTab.h"
#include "TClaStru.h"
#include "TFBQuery.h"

#include <QAction>
#include <QFile>
#include <QPushButton>
#include <QProcess>
#include <QTest>

const QString CNPJInf = QStringLiteral("11222333000181");
const QString IEInf = QStringLiteral("0623079040081");
const QString UFInf = QStringLiteral("MG");

// ---------------------------------------------------------------- capture

QList<QStringList> TCapturaRel::PorPagina() const
{
    // The list starts with one empty page. A new-page command before any text does not open
    // another, so [NewPage, a, NewPage, b] gives [[a], [b]]. After that first command, every new
    // page opens a page even if the previous one had no text: [a, NewPage, NewPage] gives [[a],
    // [], []].
    QList<QStringList> paginas{{}};
    bool algumTexto = false;
    for (const QString& l : Comandos) {
        QString arg;
        const int c = GetComandoRel(l, arg);
        if (c == cmdNewPage) {
            if (algumTexto)
                paginas.append(QStringList());
            algumTexto = true;
        } else if (c == cmdTextoRel) {
            paginas.last() << l;
            algumTexto = true;
        }
    }
    return paginas;
}

QStringList TCapturaRel::Texto() const
{
    QStringList r;
    for (const QStringList& p : PorPagina())
        r += p;
    return r;
}

QStringList TCapturaRel::Negritos() const
{
    QStringList r;
    // The bold state carries across pages and across commands that are not text, until a
    // normal-style command turns it off.
    bool negrito = false;
    for (const QString& l : Comandos) {
        QString arg;
        const int c = GetComandoRel(l, arg);
        if (c == cmdSetFontStyleNegrito)
            negrito = true;
        else if (c == cmdSetFontStyleNormal)
            negrito = false;
        else if (c == cmdTextoRel && negrito)
            r << l;
    }
    return r;
}

QString TCapturaRel::Celula(int linha, int coluna) const
{
    // The first cell at that line and column is returned, with "*" put in front when it is bold.
    // An empty string means no such cell.
    for (const TRegCabAnexo& c : Celulas)
        if (c.Linha == linha && c.Coluna == coluna)
            return (c.IsBold ? QStringLiteral("*") : QString()) + c.Text;
    return {};
}

// Matches a whole line exactly against the text of all pages, returning -1 when it is absent.
int TCapturaRel::Indice(const QString& linha) const { return int(Texto().indexOf(linha)); }

int TCapturaRel::IndiceInicio(const QString& inicio) const
{
    const QStringList t = Texto();
    for (int i = 0; i < t.size(); ++i)
        if (t[i].startsWith(inicio))
            return i;
    return -1;
}

QStringList LinhasArquivoRel(const QByteArray& bytes)
{
    // The bytes are decoded from ANSI and split on CRLF. A final CRLF leaves one empty entry,
    // which is removed so the list holds only real lines.
    QStringList l = AnsiToStr(bytes).split(QStringLiteral("\r\n"));
    if (!l.isEmpty() && l.last().isEmpty())
        l.removeLast();
    return l;
}

TCapturaPreview::TCapturaPreview()
{
    // The previous executor is kept so the destructor can put it back. Nested captures must
    // therefore be destroyed in reverse order of creation.
    FAnterior = DefineExecutorPreview([this](const TPedidoPreview& p) {
        TCapturaRel r;
        QFile f(p.Arquivo);
        // A preview file that cannot be opened is recorded with empty bytes and no commands, not
        // as a failure.
        if (f.open(QIODevice::ReadOnly))
            r.Bytes = f.readAll();
        r.Comandos = LinhasArquivoRel(r.Bytes);
        for (int linha = 1; linha <= 6; ++linha)
            for (int id = 1; ClaCabAnexo.Find(linha, id); ++id)
                r.Celulas << ClaCabAnexo.Get();
        r.Paginas = p.TotalPage;
        Relatorios << r;
    });
}

TCapturaPreview::~TCapturaPreview() { DefineExecutorPreview(FAnterior); }

// HOME points at the temporary folder FDir for as long as the object lives, and the previous value
// is put back on destruction.
THomeTeste::THomeTeste() : FAnterior(qgetenv("HOME")) { qputenv("HOME", QFile::encodeName(FDir.path())); }

THomeTeste::~THomeTeste() { qputenv("HOME", FAnterior); }

QString Regra(int n, QChar c) { return QString(n, c); }

// Checks both the decoded command lines and the raw bytes against the expected file. When
// QUARN_GRAVA_ESPERADOS is set, the capture is written over the expected file first, so the
// comparison then only confirms the write.
void ComparaEsperado(const TCapturaRel& r, const QString& nome)
{
    const QString esperado = Fixture(QStringLiteral("views/") + nome);
    if (qEnvironmentVariableIsSet("QUARN_GRAVA_ESPERADOS")) {
        QFile f(esperado);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(r.Bytes);
    }
    QFile f(esperado);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << esperado.toStdString();
    const QByteArray bytes = f.readAll();
    EXPECT_EQ(r.Comandos, LinhasArquivoRel(bytes));
    EXPECT_EQ(r.Bytes, bytes);
}

QStringList TextoPdf(const QString& arquivo)
{
    QProcess p;
    // The -layout option keeps the page layout, and "-" sends the text to standard output. The
    // process is given up to 120 s.
    p.start(QStringLiteral("pdftotext"),
            {QStringLiteral("-layout"), QStringLiteral("-enc"), QStringLiteral("UTF-8"), arquivo, QStringLiteral("-")});
    p.waitForFinished(120000);
    QStringList linhas = QString::fromUtf8(p.readAllStandardOutput()).split(u'\n');
    // Each line is simplified, collapsing runs of whitespace, so the tests do not depend on how
    // far apart pdftotext places columns.
    for (QString& l : linhas)
        l = l.simplified();
    return linhas;
}

void Ativa(QWidget& janela)
{
    janela.show();
    // The ASSERTs return from this function at the first failure, so the window is never activated
    // unless it was exposed.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&janela));
    janela.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&janela));
}

// ---------------------------------------------------------------- database

TArvoreTeste* TAnexoTeste::FArvore = nullptr;
QString TAnexoTeste::FArquivo;

void TAnexoTeste::SetUpTestSuite()
{
    FArvore = new TArvoreTeste;
    InicializaQNClaCon();
    TInteracaoRoteiro r;
    // where the main window looks for the informant's database
    FArquivo = GetNomeBancoCTB(CNPJInf, IEInf, UFInf);
    ASSERT_TRUE(CriaBancoCTBDoModelo(FArquivo)) << r.Ultimo().toStdString();
}

void TAnexoTeste::TearDownTestSuite()
{
    // ClaCon may be null if setup failed before the connection was made.
    if (ClaCon)
        ClaCon->FPri->Close();
    delete FArvore;
    FArvore = nullptr;
}

void TAnexoTeste::SetUp()
{
    ASSERT_TRUE(ClaCon->FPri->ConectaBanco(FArquivo));
    // Only annex tables that exist are emptied, since a database may lack some of them.
    for (const QString& t : TClaStruA::Tabelas())
        if (ClaCon->FPri->TableExists(t))
            Executa(QStringLiteral("DELETE FROM ") + t);
    // The globals are reset before the informant is filled in. The opposite order would wipe the
    // informant.
    ZeraVarGlobal();
    VarGlobal.Informante.CNPJ = CNPJInf;
    VarGlobal.Informante.IE = IEInf;
    VarGlobal.Informante.UF = UFInf;
    ClaCabAnexo.Clear();
}

void TAnexoTeste::TearDown()
{
    ClaCon->FPri->Close();
    ZeraVarGlobal();
    ClaCabAnexo.Clear();
}

QString TAnexoTeste::Raiz() { return FArvore->Raiz(); }

void TAnexoTeste::Executa(const QString& sql, const TListaParams& valores)
{
    TFBSQL cmd(ClaCon->FPri->GetConnection());
    cmd.Execute(sql, valores);
}

void TAnexoTeste::InsereHeader(const TLinhaHeader& h)
{
    // Only a null value takes the default. An empty but non-null string is inserted as given,
    // which lets a test store blank fields.
    auto ou = [](const QString& v, const QString& padrao) { return v.isNull() ? padrao : v; };
    Executa(QStringLiteral(
                "INSERT INTO TBHEADER (MESANO, ID, ANEXO, PRODUTO, UFORIGEM, CNPJFOR, IEFOR, UFDESTINO, UFOUTRAS, "
                "CNPJ, IE, IEST, RAZSOCIAL, ENDERECO, BAIRRO, MUNICIPIO, UF, CEP, EMAIL, CATEGORIA, FONE, CONTATO, "
                "CARGOCT, CPFCT, RGCT, UFRGCT, LOCALIDADE, DATA, HORA, ORIGEMANXO) VALUES (:MESANO, :ID, :ANEXO, "
                ":PRODUTO, :UFORIGEM, '', '', :UFDESTINO, '', :CNPJ, :IE, '', 'DISTRIBUIDORA EXEMPLO LTDA', "
                ":ENDERECO, 'CENTRO', :MUNICIPIO, :UF, '30110000', 'FISCAL@EXEMPLO.COM', 'DIS', '3133334444', "
                "'MARIA SOUZA', 'CONTADORA', '52998224725', 'MG1234567', 'MG', 'BELO HORIZONTE', :DATA, "
                "'10:20:30', '')"),
            {{QStringLiteral("MESANO"), h.MesAno},
             {QStringLiteral("ID"), h.ID},
             {QStringLiteral("ANEXO"), h.Anexo},
             {QStringLiteral("PRODUTO"), h.Produto},
             {QStringLiteral("UFORIGEM"), h.UFOrigem},
             {QStringLiteral("UFDESTINO"), h.UFDestino},
             {QStringLiteral("CNPJ"), ou(h.CNPJ, CNPJInf)},
             {QStringLiteral("IE"), ou(h.IE, IEInf)},
             {QStringLiteral("UF"), ou(h.UF, UFInf)},
             {QStringLiteral("ENDERECO"), ou(h.Endereco, QStringLiteral(" RUA DOS GUAJAJARAS, 100 "))},
             {QStringLiteral("MUNICIPIO"), ou(h.Municipio, QStringLiteral(" BELO HORIZONTE "))},
             {QStringLiteral("DATA"), TValor(QDate(2016, 9, 15))}});
}

void TAnexoTeste::Insere(const QString& tabela, const QString& mesAno, const QString& id, const TListaParams& valores)
{
    // Every row gets the informant's keys plus the month and id, followed by the caller's columns
    // in order. Each parameter is named after its column.
    QStringList colunas{QStringLiteral("CNPJH"), QStringLiteral("IEH"), QStringLiteral("UFH"), QStringLiteral("MESANO"),
                        QStringLiteral("ID")};
    TListaParams params{{QStringLiteral("CNPJH"), CNPJInf},
                        {QStringLiteral("IEH"), IEInf},
                        {QStringLiteral("UFH"), UFInf},
                        {QStringLiteral("MESANO"), mesAno},
                        {QStringLiteral("ID"), id}};
    for (const auto& [nome, valor] : valores) {
        colunas << nome;
        params << qMakePair(nome, valor);
    }
    QStringList marcas;
    for (const QString& c : colunas)
        marcas << u':' + c;
    Executa(QStringLiteral("INSERT INTO ") + tabela + QStringLiteral(" (") + colunas.join(QStringLiteral(", ")) +
                QStringLiteral(") VALUES (") + marcas.join(QStringLiteral(", ")) + u')',
            params);
}

void TAnexoTeste::CarregaHeader(const QString& mesAno, const QString& id)
{
    TFBQuery q(ClaCon->FPri->GetConnection());
    q.Open(QStringLiteral("SELECT * FROM TBHEADER WHERE MESANO = :M AND ID = :I"),
           {{QStringLiteral("M"), mesAno}, {QStringLiteral("I"), id}});
    // The header row must already exist. The assertion stops here before CarregaHeaderAnexo runs
    // on an empty query.
    ASSERT_FALSE(q.IsEmpty());
    CarregaHeaderAnexo(q);
}

QStringList TAnexoTeste::ImprimeTodosPeloMenu()
{
    // TBID is reduced to the single informant row, so that opening the informant finds exactly
    // this company.
    Executa(QStringLiteral("DELETE FROM TBID"));
    Executa(QStringLiteral("INSERT INTO TBID (CNPJ, IE, RAZSOCIAL, UF) VALUES (:C, :I, 'DISTRIBUIDORA EXEMPLO LTDA', 'MG')"),
            {{QStringLiteral("C"), CNPJInf}, {QStringLiteral("I"), IEInf}});
    TMainFormCTB janela;
    VarGlobal.Informante.CNPJ = CNPJInf;
    VarGlobal.Informante.IE = IEInf;
    VarGlobal.Informante.UF = UFInf;
    EXPECT_TRUE(janela.AbrirInformante());
    // Every modal dialog is rejected. The print dialog first marks all annexes and clicks PDF,
    // which produces the files before the dialog closes.
    TModalRoteiro modal([&](QDialog& d) {
        if (auto* f = dynamic_cast<TFormImprimirAnexo*>(&d)) {
            Ativa(*f);
            f->SpeedButtonMarcarTodos->click();
            f->SpeedButtonPDF->click();
        }
        return int(QDialog::Rejected);
    });
    janela.AcaoMenu(QStringLiteral("Anexos/Imprimir"))->trigger();
    // Returns the texts of the messages shown during the run. Tests compare this with
    // SoAvisoDoLote, the single notice naming the PDF folder.
    return Roteiro.Textos();
}

QStringList TAnexoTeste::SoAvisoDoLote() const
{
    return {QStringLiteral("Arquivos PDF foram gravados em: ") + Home.PastaPDF()};
}

QString TAnexoTeste::TextoPdfAnexo(const QString& nome) const
{
    // Each annex PDF is named CNPJ_IE_MG_<name>.pdf in the PDF folder under the redirected HOME.
    // Its extracted lines are joined with newlines.
    return TextoPdf(Home.PastaPDF() + CNPJInf + u'_' + IEInf + QStringLiteral("_MG_") + nome + QStringLiteral(".pdf"))
        .join(u'\n');
}
