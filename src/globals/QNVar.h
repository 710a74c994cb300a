#pragma once
// Globals unit: mode bytes, the program-wide record VarGlobal, the destination
// table of a generated month and the regional formats.

#include <QChar>
#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <array>
#include <atomic>
#include <cstdint>

// Days since 30/12/1899, fraction = time of day.
using TDateTime = double;

extern uint8_t ModoVersao;     // 1 = production build
extern uint8_t ModuloSistema;  // 1 = this edition

struct TRecInformante {
    QString ID, CNPJ, IE, RazSocial, Endereco, Bairro, Municipio, UF, CEP, Fone, Contato, Email,
        Categoria, CargoCT, CPFCT, RGCT, UFRGCT;
};

struct TRecHeader {
    QString MesAno, ID, Anexo, Produto, UFOrigem, UFDestino, UFOutras, CNPJ, IE, IEST, RazSocial,
        Endereco, Bairro, Municipio, UF, CEP, Email, Categoria, Fone, Contato, CargoCT, CPFCT, RGCT,
        UFRGCT, Local, Hora;
    TDateTime Data = 0;
};

struct TSelRegForCli {
    QString CNPJ, IE, UF, RazSocial, Endereco, Bairro, Municipio, Cep, Categoria;
};

struct TKeyNF {
    QString Modelo, Serie, NumNF, CNPJ, Produto;
    TDateTime DTEmissao = 0;
};

// One column of a table structure. Tipo: "C" VARCHAR(Tamanho), "N"
// NUMERIC(Tamanho,Decimal), "I" INTEGER, "D" DATE (Tamanho 8), "B" text BLOB
// (Tamanho = segment size). Obs, when set, replaces the default clause.
struct TRecStru {
    QString Tabela;  // left empty by the list builders
    QString Nome;
    QString Tipo;
    int Tamanho = 0;
    int Decimal = 0;
    QString Obs;
};

// A table structure: its columns in table order.
using TArrayOfStru = QList<TRecStru>;

enum class TPrinterType { pMATRIX, pGRAPHIC };

// A flag set on one thread while another reads it (the interface thread sets
// the cancel, a worker tests it in its loop): every read and write is
// atomic, sequentially consistent. Copying takes the value.
class TBandeira {
public:
    TBandeira(bool valor = false) : FValor(valor) {}
    TBandeira(const TBandeira& outra) : FValor(outra.FValor.load()) {}
    TBandeira& operator=(const TBandeira& outra)
    {
        FValor.store(outra.FValor.load());
        return *this;
    }
    TBandeira& operator=(bool valor)
    {
        FValor.store(valor);
        return *this;
    }
    operator bool() const { return FValor.load(); }

private:
    std::atomic<bool> FValor;
};

struct TRecVarGlobal {
    QString SystemName;
    QString sServletPath;
    TDateTime TimeInicial = 0;
    TRecInformante Informante;
    TRecHeader Header;
    TBandeira IsCancelado = false;       // set on the interface thread, read by the workers too
    TBandeira GaugeIsCancelado = false;
    TSelRegForCli SelRegForCli;
    bool SelecionouProduto = false;
    bool SelecionouNF = false;
    QString produto;
    QString descricao;
    QString unidade;
    TPrinterType PrinterType = TPrinterType::pMATRIX;
    QString FileNameXML;
    QString Login;
    QString Senha;
    TDateTime DTServidor = 0;
    TDateTime DTAtuTabela = 0;
    TDateTime DTGeracao = 0;
    QString HoraServidor;
    TKeyNF KeyNF;
    QString VersaoWeb;
    QString ReleaseWeb;
    QString VersaoUser;
    QString ReleaseUser;
    bool bDirectPDF = false;
    QString FileNameToPDF;
};

extern TRecVarGlobal VarGlobal;

// Zeroes the whole record: every text empty, every flag false, every date 0.
void ZeraVarGlobal();

struct TRecUFDest {
    QString FileNameTXT;
    QString FileNameZIP;
    QString FileNamePGP;
    int64_t nSize = 0;
    QString SCRC32;
    QString UF;
    int32_t TotalAnexo = 0;
    int32_t QTDA0 = 0, QTDA1 = 0, QTDA2 = 0, QTDA3 = 0, QTDA4 = 0, QTDA5 = 0, QTDA6 = 0, QTDA7 = 0,
            QTDA8 = 0, QTDA9 = 0, QTDA10 = 0, QTDA11 = 0, QTDA9A = 0, QTDA10A = 0, QTDA11A = 0,
            QTDA1M = 0, QTDA2M = 0, QTDA3M = 0, QTDA4M = 0, QTDA4MA = 0, QTDA4MB = 0, QTDA5M = 0,
            QTDA5MA = 0, QTDA5MB = 0, QTDA6M = 0, QTDA7M = 0, QTDA8M = 0, QTDA9M = 0, QTDA10M = 0,
            QTDA11M = 0, QTDA11MAJ = 0;
    QStringList Anexos;  // identifiers in the order given; TotalAnexo of them
};

constexpr int QtdDestinos = 59;
extern const std::array<const char*, QtdDestinos> ArrayOfDestino;
extern std::array<TRecUFDest, QtdDestinos> ArrayOfUFDest;

// Regional formats of the whole program (pt-BR), fixed whatever the
// environment says. Conversions that do not pass explicit settings use these.
struct TFormatSettings {
    QChar DecimalSeparator = u',';
    QChar ThousandSeparator = u'.';
    QChar DateSeparator = u'/';
    QString ShortDateFormat = QStringLiteral("dd/mm/yyyy");
    QString CurrencyString;
    int CurrencyDecimals = 2;
};
extern TFormatSettings FormatSettings;

// Initialization of the globals unit: regional formats (also Qt's default
// locale, so widgets show "1,5" and dd/MM/yyyy).
void AplicaFormatosRegionais();
