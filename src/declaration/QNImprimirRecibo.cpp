/*
 * Prints one transmission receipt row. The up to QtdDestinos DADOS fields are parsed by
 * LeDadosRecibo into per-receiver data, and ClaCabAnexo is filled with the informant's
 * identification for the page header. A fixed-width landscape report then lays out each line by
 * placing text at set columns with InsereNaColuna. The first table shows the ad-valorem counts,
 * the second the monophasic counts with the totals, and a second page lists the files and the
 * protocol data.
 */
#include "QNImprimirRecibo.h"

#include "QNCatalogoAnexos.h"
#include "QNNumeric.h"
#include "QNReportBase.h"
#include "QNReportCabAnexo.h"
#include "QNReportLinha.h"
#include "QNString.h"
#include "QNSysUtils.h"
#include "QNUtilQN.h"
#include "QNVar.h"
#include "TDataSet.h"
#include "TRecibo.h"

#include <QList>

namespace {

// Pairs of a receiver code and its printed name, searched in order by GetNomeDestino. The names
// are UTF-8 literals.
const char* const NomesDestino[][2] = {
    {"OC", "OC - Operações de Clientes"},
    {"R0", "R0 - Refinaria Petrobrás"},
    {"R1", "R1 - Refinaria Manguinhos"},
    {"R2", "R2 - Refinaria Ipiranga"},
    {"R3", "R3 - Braskem SA"},
    {"R4", "R4 - Copesul"},
    {"R5", "R5 - PetroQuimica União SA"},
    {"R6", "R6"},
    {"R7", "R7 - Univen Petroquímica LTDA"},
    {"R8", "R8 - Refinaria Teste"},
    {"R9", "R9 - Quattro Quimica SA"},
    {"RA", "RA - DAX OIL Refino S.A"},
    {"RB", "RB - Quattor Participações S/A"},
    {"RC", "RC – Refinaria de Mataripe S/A"},
    {"RD", "RD – COPAPE Produtos de Petróleo Ltda"},
    {"RE", "RE – SSOIL ENERGY S/A"},
    {"RF", "RF – POTIGUAR E&P S/A"},
    {"RG", "RG – ORIGEM ENERGIA ALAGOAS S.A."},
    {"RH", "RH – PETROGAL BRASIL COMERCIALIZADORA LTDA."},
    {"RI", "RI – REFINARIA DE MANAUS S.A."},
    {"RK", "RK - PARANA XISTO S.A."},
    {"RL", "RL - NEOVG DERIVADOS DE PETROLEO S/A"},
    {"RM", "RM - 3R POTIGUAR S.A."},
    {"RP", "RP - REFINARIA DE MUCURIPE S.A."},
};

// The first table holds the ad-valorem codes (0 to 11A), the second the
// monophasic ones and the receiver's total.
constexpr int QtdCodigosAdValorem = [] {
    // The count of AdValorem families is computed at compile time. The receipt counts with an
    // index below it go to the first table, and the rest go to the second.
    int n = 0;
    for (TFamiliaAnexo f : CampoDosAnexos<&TAnexoCatalogo::Contador, &TAnexoCatalogo::Familia>())
        n += f == TFamiliaAnexo::AdValorem;
    return n;
}();
// These are the lengths of the dashed rules drawn above, between and below each table.
constexpr int LarguraTabela1 = 118;
constexpr int LarguraTabela2 = 132;
// 127 = 29 + 7 × 14 is where a fifteenth cell would start after the fourteen monophasic columns
// headed in Cabecalho2.
constexpr int ColunaTotal = 127;

const QString Cabecalho1 = QStringLiteral(
    "Destino                     | S/M  |    I |   II |  III |   IV |    V | VIII |   IX |    X |   XI |  IXa |   Xa |  XIa");
const QString Cabecalho2 = QStringLiteral(
    "Destino                     | I-M  | II-M |III-M | IV-M | IV-MA| IV-MB| V-M  | V-MA | V-MB |VIII-M| IX-M |  X-M | XI-M |XIMAJ |Total");
const QString CabecalhoArquivos =
    QStringLiteral("Arquivo                                          |  Tam.(Bytes)  |         CRC32");

// A count cell at column c: "|" there and the count in the five places after.
void Celula(QString& linha, int coluna, qint64 valor)
{
    // The count is formatted by the "#####" pattern and placed one column after the bar.
    InsereNaColuna(linha, uint16_t(coluna), QStringLiteral("|"));
    InsereNaColuna(linha, uint16_t(coluna + 1), FormataValor(QStringLiteral("#####"), double(valor)));
}

// Cells start seven columns apart: k = 0 gives 29, k = 1 gives 36, and k = 13 gives 120.
int ColunaCelula(int k) { return 29 + 7 * k; }

QString NomeImpresso(const QString& arquivo)
{
    const QString codigo = arquivo.left(2);
    const QString nome = GetNomeDestino(codigo);
    // The first two characters of the file name are the receiver code. An unlisted code such as
    // "SP" prints "Unidade Federada SP". The name is cut to 28 characters, the width before the
    // first cell at column 29.
    return (nome.isEmpty() ? QStringLiteral("Unidade Federada ") + codigo : nome).left(28);
}

} // namespace

QString GetNomeDestino(const QString& codigo)
{
    for (const auto& n : NomesDestino)
        if (codigo == QLatin1String(n[0]))
            return QString::fromUtf8(n[1]);
    return {};
}

void ImprimirRecibo(const TDataSet& recibo)
{
    const auto campo = [&recibo](const char* nome) { return recibo.FieldByName(QLatin1String(nome)).AsString(); };
    QList<TDadosRecibo> destinos;
    for (int i = 0; i < QtdDestinos; ++i) {
        TDadosRecibo d;
        // The field names are zero-padded to two digits, so i = 3 reads "DADOS03". Receivers whose
        // line LeDadosRecibo rejects are skipped.
        if (LeDadosRecibo(recibo.FieldByName(QStringLiteral("DADOS%1").arg(i, 2, 10, QLatin1Char('0'))).AsString(), d))
            destinos << d;
    }

    ClaCabAnexo.Clear();
    ClaCabAnexo.Add(1, 1, false, QStringLiteral("Razao Social: ") + campo("RAZSOCIAL"));
    ClaCabAnexo.Add(2, 1, false, QStringLiteral("Endereço....: ") + campo("ENDERECO"));
    ClaCabAnexo.Add(3, 1, false, QStringLiteral("Bairro......: ") + campo("BAIRRO"));
    ClaCabAnexo.Add(3, 59, false, QStringLiteral("CEP") + campo("CEP"));
    ClaCabAnexo.Add(4, 1, false, QStringLiteral("Município...: ") + campo("MUNICIPIO"));
    ClaCabAnexo.Add(4, 60, false, QStringLiteral("UF: ") + campo("UF"));
    ClaCabAnexo.Add(5, 1, false, LinhaDocumento(campo("CNPJ"), campo("IE"), campo("UF")));
    ClaCabAnexo.Add(6, 1, false, QStringLiteral("Responsável.: ") + campo("CONTATO"));
    ClaCabAnexo.Add(6, 58, false, QStringLiteral("Fone: ") + campo("FONE"));

    TMyReport r;
    r.SetTitle(QStringLiteral("Recibo de Transmissão dos Anexos de Combustíveis - QUARN CTB"));
    r.SetUF(VarGlobal.Header.UF);
    r.SetOrientation(poPaisagem);
    r.SetLeftMargin(500);
    r.SetRightMargin(500);
    // A fixed-width font keeps the character columns used by InsereNaColuna aligned on paper.
    r.SetFont(QStringLiteral("Courier New"), 0, 7, clBlack);
    r.NewPage();

    QString linha = QStringLiteral("Mês/Ano de Referência: ") + MesAnoComBarra(campo("MESANO"));
    InsereNaColuna(linha, 44,
                   QStringLiteral("Total de Anexos Gerados: ") +
                       QString::number(recibo.FieldByName(QStringLiteral("TOTALANEXO")).AsLargeInt()));
    r.LinePrintNeg(linha);
    r.LinePrint(QString());
    r.LinePrintNeg(QStringLiteral("Distribuição dos Anexos"));

    // This array holds one sum per receipt code across both tables. The first loop fills the
    // ad-valorem indices and the second loop fills the rest.
    std::array<qint64, QtdCodigosRecibo> somas {};
    r.LinePrint(Replica(u'-', LarguraTabela1));
    r.LinePrint(Cabecalho1);
    r.LinePrint(Replica(u'-', LarguraTabela1));
    for (const TDadosRecibo& d : destinos) {
        linha = NomeImpresso(d.Arquivo);
        for (int k = 0; k < QtdCodigosAdValorem; ++k) {
            Celula(linha, ColunaCelula(k), d.Qtd[k]);
            somas[k] += d.Qtd[k];
        }
        r.LinePrint(linha);
    }
    r.LinePrint(Replica(u'-', LarguraTabela1));
    linha = QStringLiteral("Total");
    for (int k = 0; k < QtdCodigosAdValorem; ++k)
        Celula(linha, ColunaCelula(k), somas[k]);
    r.LinePrint(linha);
    r.LinePrint(Replica(u'-', LarguraTabela1));
    r.LinePrint(QString());

    r.LinePrint(Replica(u'-', LarguraTabela2));
    r.LinePrint(Cabecalho2);
    r.LinePrint(Replica(u'-', LarguraTabela2));
    for (const TDadosRecibo& d : destinos) {
        linha = NomeImpresso(d.Arquivo);
        for (int k = QtdCodigosAdValorem; k < QtdCodigosRecibo; ++k) {
            // The index is shifted so that the first monophasic code lands in the first cell at
            // column 29.
            Celula(linha, ColunaCelula(k - QtdCodigosAdValorem), d.Qtd[k]);
            somas[k] += d.Qtd[k];
        }
        // The row's Total is the receiver's own TotalAnexo, not a sum of the cells printed on that
        // row.
        Celula(linha, ColunaTotal, d.TotalAnexo);
        r.LinePrint(linha);
    }
    r.LinePrint(Replica(u'-', LarguraTabela2));
    linha = QStringLiteral("Total");
    qint64 geral = 0;
    // The grand total adds the sums of every code, ad-valorem included, rather than the receivers'
    // TotalAnexo values.
    for (int k = 0; k < QtdCodigosRecibo; ++k)
        geral += somas[k];
    for (int k = QtdCodigosAdValorem; k < QtdCodigosRecibo; ++k)
        Celula(linha, ColunaCelula(k - QtdCodigosAdValorem), somas[k]);
    Celula(linha, ColunaTotal, geral);
    r.LinePrint(linha);
    r.LinePrint(Replica(u'-', LarguraTabela2));

    r.NewPage();
    r.LinePrint(QString());
    r.LinePrintNeg(QStringLiteral("Arquivos gerados e transmitidos"));
    r.LinePrint(QString());
    r.LinePrint(Replica(u'-', 80));
    r.LinePrint(CabecalhoArquivos);
    r.LinePrint(Replica(u'-', 80));
    for (const TDadosRecibo& d : destinos) {
        linha = d.Arquivo;
        InsereNaColuna(linha, 50, QStringLiteral("|"));
        // The size is stored as text. QString::toLongLong turns text that is not a number into 0.
        InsereNaColuna(linha, 53, FormataValor(QStringLiteral("###,###,###"), double(d.Tamanho.toLongLong())));
        InsereNaColuna(linha, 66, QStringLiteral("|"));
        InsereNaColuna(linha, 73, d.CRC32);
        r.LinePrint(linha);
    }
    r.LinePrint(Replica(u'-', 80));
    r.LinePrint(QString());

    r.LinePrint(Replica(u'-', 80));
    r.LinePrint(QStringLiteral("Numero do Protocolo.......: ") + campo("PROTOCOLO"));
    r.LinePrint(QStringLiteral("Data e Hora da Transmissão: ") +
                DateToStr(recibo.FieldByName(QStringLiteral("DTTRANS")).AsDateTime()) + QStringLiteral("   ") +
                campo("HORATRANS"));
    r.LinePrint(QStringLiteral("Versão QUARN-CTB..........: ") + campo("VERSAO"));
    r.LinePrint(Replica(u'-', 80));
    r.LinePrint(QStringLiteral("O arquivo recepcionado está sujeito a verificações posteriores."));
    r.ExecutePreview();
}
