#pragma once
// Import of a month's movements from the comma-separated movement file.
//
// One run has two phases. The critique reads every line, hands it to the
// record class of its type and writes every fault into an irregularity
// report; the trailer's counts are compared with the lines read. Only a
// clean file reaches the save: duplicate and counterpart checks across the
// whole file, the optional purge of the file's months, then every record
// type written in a fixed order.
//
// The run needs no window: boxes and progress windows go through the
// interaction seam, the report goes to the given sink.

#include "QNImpVar.h"

#include <QString>

#include <functional>
#include <memory>
#include <vector>

class TClaReg;
class TclaReg90;
class TMyReport;

struct TParamImportacao : TAmbienteImp {
    QString Arquivo;            // the movement file
    bool ExcluirMeses = false;  // purge the file's invoice months before the save
    // Shows a finished irregularity report; ExecutePreview when empty.
    std::function<void(TMyReport&)> MostraRelatorio;
};

enum class TResultadoImp {
    ArquivoInexistente,     // missing or unreadable (a folder): nothing read
    ArquivoUTF8,            // the file is UTF-8 text: refused before the critique
    ContribuinteDiferente,  // the file is another informant's
    Irregular,              // the critique found irregularities
    CriticaCancelada,       // the user stopped the critique
    Limpo,                  // the critique passed: the save comes next
    Inconsistente,          // duplicates or unknown counterparts
    Cancelado,              // the user stopped the save phase
    ErroGravacao,           // the database refused a statement of the save
    Gravado,                // everything written
};

class TImportacaoCTB {
public:
    explicit TImportacaoCTB(const TParamImportacao& param);
    ~TImportacaoCTB();
    TImportacaoCTB(const TImportacaoCTB&) = delete;
    TImportacaoCTB& operator=(const TImportacaoCTB&) = delete;

    // One press of OK: the record objects, the critique and, when the file
    // is clean, the save; the objects are freed at the end either way.
    TResultadoImp Executa();
    // Whether the save phase ran (the window then closes).
    static bool PassouDaCritica(TResultadoImp r);

    // The steps of Executa.
    void CriaRegistros();
    void LiberaRegistros();
    TResultadoImp CriticaArquivo();
    TResultadoImp GravaImportacao();

    // The object of a record type while the objects live; nullptr otherwise.
    TClaReg* Registro(const QString& tipo) const;

private:
    struct TSlot;
    bool ChecaContribuinte();
    void ValidaLinha(const QString& linha);
    void ChecaTotais90();
    void PrintDifTotal(const QString& tipo, qint64 lidos, qint64 declarados);
    void PrintResumo();
    void ChecaConsistencia();
    void ExcluirMovimentosDosMeses();
    TclaReg90& Reg90() const;
    void MostraRelatorio();

    TParamImportacao FParam;
    TImpVar FImp;
    std::vector<TSlot> FRegistros;
    QString FTipoAnterior;
};

// First-line check of a chosen file, with its boxes.
bool ValidaArquivoImportacao(const QString& arquivo);
// Header text of the file's first line: CNPJ, IE, UF and company name.
bool LeCabecalhoArquivo(const QString& arquivo, QString& texto);
