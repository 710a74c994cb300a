/*
 * Checks record 10 against the informant that is open and collects its substitute state
 * registrations, one per entry of the state table. Valida reads fields 02 to 05, reports each
 * mismatch through TClaVal, and then reads the state/registration pairs. GravarBco runs once the
 * file is clean. It replaces the whole content of TBIE with one row that holds a column per state,
 * all in one transaction.
 */
#include "QNClaReg10.h"

#include "QNClaVal.h"
#include "QNValida.h"
#include "TClaApiFDB.h"
#include "TFBComando.h"

namespace {

// TBIE has a column per state, "IE" + code; none for "EX".
constexpr int QtdColunasTBIE = 27;

// Width of the TBIE columns.
constexpr int TamanhoIE = 14;

} // namespace

TClaReg10::TClaReg10(TImpVar& imp) : TClaReg(imp, QStringLiteral("10")) { Clear(); }

void TClaReg10::Clear()
{
    TClaReg::Clear();
    FCNPJ.clear();
    FIE.clear();
    FUF.clear();
    FRS.clear();
    for (QString& ie : FIESubst)
        ie.clear();
}

// Only the first 27 entries of the state table are looked at, the ones that have a TBIE column.
bool TClaReg10::TemIESubst() const
{
    for (int i = 0; i < QtdColunasTBIE; ++i)
        if (!FIESubst[size_t(i)].isEmpty())
            return true;
    return false;
}

void TClaReg10::Valida()
{
    TClaVal& v = Val();
    ++FQtdReg;
    FCNPJ = Trim(Campo(2));
    FIE = Trim(Campo(3));
    FUF = Campo(4);
    FRS = Campo(5);

    v.Obrig(QStringLiteral("02"), FCNPJ, QStringLiteral("CNPJ/MF requerido "));
    if (!ValidaCNPJ(FCNPJ))
        v.PrintErro(QStringLiteral("02"), FCNPJ, QStringLiteral("CNPJ Inválido"));
    v.Obrig(QStringLiteral("03"), FIE, QStringLiteral("Inscrição Estadual requerida"));
    v.Obrig(QStringLiteral("05"), FRS, QStringLiteral("Razão Social requerida"));
    // The fields of the line are compared with the trimmed fields of the open informant, so
    // padding stored in the informant does not count as a difference.
    const TRecInformante& inf = Imp.Ambiente.Informante;
    if (FCNPJ != Trim(inf.CNPJ))
        v.PrintErro(QStringLiteral("02"), FCNPJ, QStringLiteral("CNPJ diferente do Informante aberto."));
    if (FIE != Trim(inf.IE))
        v.PrintErro(QStringLiteral("03"), FIE, QStringLiteral("IE diferente do Informante aberto."));
    if (FUF != Trim(inf.UF))
        v.PrintErro(QStringLiteral("04"), FUF, QStringLiteral("UF diferente do Informante aberto."));
    v.CHKIE(FIE, FUF, QStringLiteral("03"));

    // Pairs from position 6 on, up to the first empty field: a state code
    // takes the field after it as its registration.
    for (int pos = 6; !Campo(pos).isEmpty() && !Campo(pos + 1).isEmpty(); ++pos) {
        // A code that matches no entry of ArrayOfUF is passed over. The registration is cut to the
        // column width, so a 16-character IE keeps its first 14 characters.
        const QString uf = Campo(pos);
        for (int i = 0; i < QtdUF; ++i) {
            if (uf == QLatin1String(ArrayOfUF[size_t(i)])) {
                FIESubst[size_t(i)] = Campo(pos + 1).left(TamanhoIE);
                break;
            }
        }
    }
}

TFimGravacao TClaReg10::GravarBco()
{
    // When the file gives no registration, TBIE is left as it stands.
    if (!TemIESubst())
        return TFimGravacao::Gravado;
    QStringList colunas, marcas;
    for (int i = 0; i < QtdColunasTBIE; ++i) {
        colunas << QStringLiteral("IE") + QLatin1String(ArrayOfUF[size_t(i)]);
        marcas << u':' + colunas.last();
    }
    TFBTransacao tra(Banco().GetConnection());
    TFBSQL cmd(Banco().GetConnection());
    cmd.SetTransaction(&tra);
    tra.StartTransaction();
    // Every stored row is deleted, and exactly one row is then inserted. An engine error raised by
    // Executa leaves the method before the commit.
    cmd.SetSQL(QStringLiteral("DELETE FROM TBIE"));
    Executa(cmd);
    cmd.SetSQL(QStringLiteral("INSERT INTO TBIE (") + colunas.join(QStringLiteral(", ")) + QStringLiteral(") VALUES (")
               + marcas.join(QStringLiteral(", ")) + u')');
    // Every column is bound, and a state without a registration gets an empty text.
    for (int i = 0; i < QtdColunasTBIE; ++i)
        cmd.ParamByName(colunas[i]).SetAsString(FIESubst[size_t(i)]);
    Executa(cmd);
    tra.Commit();
    return TFimGravacao::Gravado;
}
