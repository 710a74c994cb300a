#pragma once
// The informant's identification row, TBID, of an informant database: read,
// inserted, updated, and the creation of a new informant's database with it.
// The identification window, the deletion dialog and the loaders reach TBID
// only through here.

#include "QNVar.h"
#include "TClaCriTab.h"

#include <QList>

class TClaApiFDB;

class TClaInformante {
public:
    // Every row of TBID, as stored (TBID holds one; an unknown file may hold
    // none or several). Errors of the engine reach the caller.
    static QList<TRecInformante> Linhas(TClaApiFDB& banco);
    // The first row; false, with inf emptied, when there is none.
    static bool Le(TClaApiFDB& banco, TRecInformante& inf);

    // The row of an informant from the texts of its window: RazSocial,
    // Endereco, Bairro and Municipio without accents, the others as given.
    // On an engine error the database box is shown and the answer is false.
    static bool Insere(TClaApiFDB& banco, const TRecInformante& inf);
    // Updates the row of the same CNPJ, IE and UF with the other fields.
    static bool Atualiza(TClaApiFDB& banco, const TRecInformante& inf);

    // A new informant: banco is closed, its database file created with every
    // table (progress to status), banco connected to it and the row
    // inserted. On any failure the half-made file is deleted, "Erro na
    // criação do banco de dados." is shown and the answer is false.
    static bool Cria(TClaApiFDB& banco, const QString& arquivo, const TRecInformante& inf,
                     const TBarraStatus& status = {});
};
