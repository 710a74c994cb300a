#pragma once
// The answers of the test server as a program gives them: success replies of
// every servlet, the client operations of an operations file, the token,
// health and registration requests of the registration service and the CEP
// 01001-000. The tests of the roads from the main window use the same.

#include <QString>

class TServidorTeste;

struct TOpcoesRespostas {
    // A file NAME here answers /quarn/servlet/NAME and /download/NAME (the
    // table package as "DownloadControle").
    QString PastaRespostas;
    // A client-operations list as the program writes it for the receiver OC
    // (66-character prefix, then the record): "ContribConsulta" answers with
    // the records whose client CNPJ (positions 37-50) and month (31-36) are
    // those asked, the declaring informant (1-30) as their origin.
    QString ArquivoOperacoes;
    // data_hora of the replies ("dd/mm/yyyy hh:nn:ss"); empty: the clock's.
    QString DataHora;
};

// False when a file cannot be read.
bool DefineRespostasPadrao(TServidorTeste& servidor, const TOpcoesRespostas& opcoes = {});

// Makes every servlet misbehave, for trying the failure roads by hand:
// "laco" (redirects to itself without end), "porta" (redirects to the same
// path on naoConfiavel, a server whose certificate the program does not
// trust), "http" (redirects down to plain http) or "vazia" (200 without a
// body). False for another name.
bool DefineFalhaServlets(TServidorTeste& servidor, const QString& falha, const TServidorTeste& naoConfiavel);
