#include "QNClaVal.h"

#include "QNImpVar.h"
#include "QNNumeric.h"
#include "QNReportBase.h"
#include "QNString.h"
#include "QNSysUtils.h"
#include "QNUtilQN.h"
#include "QNValida.h"
#include "TClaApiFDB.h"
#include "TClaStru.h"
#include "TFBQuery.h"

#include <cmath>

TClaVal::TClaVal(TImpVar& imp) : Imp(imp) {}

TClaVal::~TClaVal() = default;

void TClaVal::PrintErro(const QString& spos, const QString& sconteudo, const QString& sirreg)
{
    QString linha = FormataValor(QStringLiteral("#########"), Imp.NumLinha);
    linha += QStringLiteral("   ");
    linha += Imp.TipoRegistro;
    linha += u' ';
    linha += spos.left(2).leftJustified(2);
    linha += QStringLiteral("  ");
    linha += sconteudo.left(20).leftJustified(20);
    linha += u' ';
    linha += sirreg;
    Imp.ReportImp->LinePrint(linha);
    ++Imp.QtdIrregularidades;
}

void TClaVal::Obrig(const QString& spos, const QString& valor, const QString& sirreg)
{
    if (Trim(valor).isEmpty())
        PrintErro(spos, valor, sirreg);
}

void TClaVal::UF(const QString& spos, const QString& valor)
{
    if (!IsUF(valor))
        PrintErro(spos, valor, QStringLiteral("UF inválida ou requerida"));
}

bool TClaVal::SoCaracteres(const QString& valor, bool ponto, bool sinal)
{
    for (const QChar c : valor) {
        const char16_t u = c.unicode();
        if (!((u >= u'0' && u <= u'9') || (ponto && u == u'.') || (sinal && u == u'-')))
            return false;
    }
    return true;
}

void TClaVal::Caracteres(const QString& spos, const QString& valor, bool ponto, bool sinal)
{
    if (!SoCaracteres(valor, ponto, sinal))
        PrintErro(spos, valor, QStringLiteral("Conteúdo não numérico"));
}

void TClaVal::Numerico(const QString& spos, const QString& valor) { Caracteres(spos, valor, false, false); }

void TClaVal::NumericoPto(const QString& spos, const QString& valor) { Caracteres(spos, valor, true, false); }

void TClaVal::NumericoSinalPto(const QString& spos, const QString& valor) { Caracteres(spos, valor, true, true); }

bool TClaVal::IsNumeroPto(const QString& valor) { return SoCaracteres(valor, true, false); }

bool TClaVal::IsNumeroSinalPto(const QString& valor) { return SoCaracteres(valor, true, true); }

void TClaVal::CHKIE(const QString& ie, const QString& uf, const QString& spos)
{
    if (!ValidaIE(Trim(ie), uf))
        PrintErro(spos, ie, QStringLiteral("IE ") + uf + QStringLiteral(" inválida"));
}

bool TClaVal::DataValida(const QString& sdt) const
{
    TDateTime d = 0;
    return TryStrToDate(sdt.mid(6, 2) + u'/' + sdt.mid(4, 2) + u'/' + sdt.mid(0, 4), d);
}

bool TClaVal::ExisteProduto(const QString& produto)
{
    const auto it = FProdutos.constFind(produto);
    if (it != FProdutos.constEnd())
        return *it;
    if (!FProduto) {
        TClaStru stru;
        stru.SetEstruTo(QStringLiteral("TBPRDPV"));
        for (const TRecStru& c : stru.Data())
            if (c.Nome == QLatin1String("PRODUTO"))
                FTamanhoProduto = c.Tamanho;
        FProduto = std::make_unique<TFBQuery>(Imp.Ambiente.BancoTab->GetConnection());
        FProduto->SetSQL(QStringLiteral("SELECT PRODUTO FROM TBPRDPV WHERE PRODUTO = :PRODUTO"));
        FProduto->Prepare();
    }
    // a code longer than the column is no stored code (nor a valid value to bind)
    bool existe = false;
    if (Trim(produto).size() <= FTamanhoProduto) {
        FProduto->ParamByName(QStringLiteral("PRODUTO")).SetAsString(Trim(produto));
        FProduto->Open();
        existe = !FProduto->IsEmpty();
        FProduto->Close();
    }
    FProdutos.insert(produto, existe);
    return existe;
}

bool TClaVal::ConvertePto(const QString& valor, double& numero)
{
    if (valor.isEmpty() || !SoCaracteres(valor, true, true))
        return false;
    return TryStrToFloat(valor, numero, u'.');
}

bool TClaVal::ValorPto(const QString& spos, const QString& valor, double& numero)
{
    if (!IsNumeroPto(valor)) {
        PrintErro(spos, valor, QStringLiteral("Conteúdo não numérico"));
        return false;
    }
    if (valor.isEmpty())
        return false;
    if (!ConvertePto(valor, numero)) {
        PrintErro(spos, valor, QStringLiteral("Conteúdo não numérico"));
        return false;
    }
    return true;
}

bool TClaVal::ValorSinalPto(const QString& spos, const QString& valor, double& numero)
{
    if (!IsNumeroSinalPto(valor)) {
        PrintErro(spos, valor, QStringLiteral("Conteúdo não numérico"));
        return false;
    }
    if (valor.isEmpty())
        return false;
    if (!ConvertePto(valor, numero)) {
        PrintErro(spos, valor, QStringLiteral("Conteúdo não numérico"));
        return false;
    }
    return true;
}

QString TClaVal::TextoNumero(double numero)
{
    if (!std::isfinite(numero))
        return QStringLiteral("0");
    QString t = QString::number(numero, 'g', 15);
    if (t.contains(u'e')) {
        // no exponent: fixed decimals, trailing zeros dropped
        t = QString::number(numero, 'f', 15);
        if (t.contains(u'.')) {
            while (t.endsWith(u'0'))
                t.chop(1);
            if (t.endsWith(u'.'))
                t.chop(1);
        }
    }
    if (t == QLatin1String("-0"))
        t = QStringLiteral("0");
    return t;
}

void TClaVal::MesAno(const QString& spos, const QString& valor, int anoMinimo, const QString& sMenor,
                     const QString& sInvalido)
{
    Numerico(spos, valor);
    if (valor.size() == 6 && SoCaracteres(valor, false, false)) {
        const int mes = valor.left(2).toInt();
        const int ano = valor.mid(2).toInt();
        if (ano < anoMinimo)
            PrintErro(spos, valor, sMenor);
        else if (ano > Imp.AnoAtual())
            PrintErro(spos, valor, QStringLiteral("Ano Inválido (maior que ano atual)"));
        if (mes < 1 || mes > 12)
            PrintErro(spos, valor, QStringLiteral("Mes Inválido (01 a 12)"));
    } else {
        PrintErro(spos, valor, sInvalido);
    }
}

void TClaVal::CNPJCPF(const QString& spos, const QString& valor, const QString& sTamanho)
{
    if (valor.size() != 14 && valor.size() != 11)
        PrintErro(spos, valor, sTamanho);
    else if (valor.size() == 14 && !ValidaCNPJ(valor))
        PrintErro(spos, valor, QStringLiteral("CNPJ Inválido"));
    else if (valor.size() == 11 && !ValidaCPF(valor))
        PrintErro(spos, valor, QStringLiteral("CPF Inválido"));
}

bool TClaVal::ConteudoLista(const QString& spos, const QString& valor)
{
    for (const QChar c : valor) {
        if (c == u'@' || c == u'|' || c == u'\r' || c == u'\n') {
            PrintErro(spos, valor, QStringLiteral("Conteúdo inválido."));
            return false;
        }
    }
    return true;
}

QString TClaVal::Pos(int posicao) { return QStringLiteral("%1").arg(posicao, 2, 10, QChar(u'0')); }
