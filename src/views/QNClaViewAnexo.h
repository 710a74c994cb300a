#pragma once
// The annex view dispatcher: shows or prints the annex instance of
// VarGlobal.Header by the view of its annex code. The table of codes and
// view classes (three codes choose by the period of the header) is in the
// .cpp; a code whose view is not part of this build opens nothing.

#include <QString>

class TClaViewAnexo {
public:
    // Runs the view of the code (exact comparison: no trimming, letter case
    // counts) on the instance of VarGlobal.Header, which the caller has
    // filled first. An unknown code does nothing. A view that fails (a
    // broken row, a query error) ends with an error box. Always false.
    static bool Execute(const QString& aAnexo);

    // The view class the code and the header's period choose ("TClaViewA3Ver2"),
    // empty for an unknown code. EConvertError when a code that chooses by
    // period meets a header period that is no period.
    static QString NomeView(const QString& aAnexo);

    enum class TResultado { SemView, Executada, Falhou };
    // Execute without the error box: the outcome and, on failure, its text.
    static TResultado Executa(const QString& aAnexo, QString& erro);
};
