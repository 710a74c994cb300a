#pragma once
// Tests of the checks of one record type: a line in an otherwise clean file
// and the irregularities it draws (position|content|description).

#include "ImpTeste.h"

#include "QNClaReg.h"

#include <memory>

// Valid lines of records 41 to 80, as in the clean fixture file.
inline const QString L41 = QStringLiteral(
    "41,012016,11444777000161,110042490000,SP,20160115,55,1,124,6102,1,,,ABC1234,,,1000.000,600.000,400.000,"
    "1200.00,144.00,800.00,96.00,0,0.00,0.00,0.00,0.00,");
inline const QString L42 = QStringLiteral(
    "42,012016,11444777000161,110042490000,SP,20160115,55,1,125,6102,1,,,ABC1234,,,22500,1000.000,500.000,300.000,"
    "200.000,1.50,1000.00,120.00,600.00,72.00,400.00,48.00,1,0.00,0.00,0.00,0.00,0.00,0.00");
inline const QString L60 = QStringLiteral("60,GLN,20160131,1500.000,3000.00,200.000,12.00,360.00");
inline const QString L62 = QStringLiteral("62,GLN,20160131,1500.000,0,11444777000161,SP,110042490000");
inline const QString L70 = QStringLiteral("70,GLN,10.500,012016,P");
inline const QString L80 = QStringLiteral(
    "80,11222333000181,110042490000,20160120,SP,SP,00001,1234,123456789012345,1500.00,20160209,012016,GLN");

struct TCaso {
    QString Linha;
    QStringList Esperadas;
};

class TRegistroTeste : public TImpTeste {
protected:
    // The irregularities one line draws in the critique of a file that is
    // otherwise clean;
    // the frame's lines about a type-10 line out of place are left out.
    QStringList Checa(const QString& linha)
    {
        Relatorio.clear();
        Critica({linha}, QStringLiteral("10"));
        QStringList r = Resumos();
        r.removeAll(QStringLiteral("--|Registro|Registro fora de posição"));
        r.removeAll(QStringLiteral("--|Registro|Tipo de Registro fora de Ordem"));
        return r;
    }

    void Confere(const QList<TCaso>& casos)
    {
        for (const TCaso& c : casos)
            EXPECT_EQ(Checa(c.Linha), c.Esperadas) << qPrintable(c.Linha);
    }

    // Runs the critique alone and keeps the record objects.
    TClaReg& Critica(const QStringList& linhas, const QString& tipo)
    {
        GravaArquivo(ComMoldura(linhas));
        FImp = std::make_unique<TImportacaoCTB>(Param);
        FImp->CriaRegistros();
        FImp->CriticaArquivo();
        return *FImp->Registro(tipo);
    }

    std::unique_ptr<TImportacaoCTB> FImp;
};
