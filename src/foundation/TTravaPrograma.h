#pragma once
// One running copy of the program per program tree: two copies on the same
// files overwrite each other's report and work files and fight over the
// databases. The lock is a file lock held while the process lives; the
// system drops it when the process ends, however it ends.

#include <QString>

class TTravaPrograma {
public:
    enum class TResultado { Adquirida, EmUso, Erro };

    TTravaPrograma() = default;
    ~TTravaPrograma();
    TTravaPrograma(const TTravaPrograma&) = delete;
    TTravaPrograma& operator=(const TTravaPrograma&) = delete;

    // Takes the lock of the tree at raiz (<raiz>/.quarn-ctb/programa.lock).
    // EmUso: another process (or another holder) has it. Erro: the file
    // cannot be made or locked; Erro() tells why.
    TResultado Adquire(const QString& raiz);
    void Libera();

    QString Arquivo() const { return FArquivo; }
    QString Erro() const { return FErro; }

private:
    int FDescritor = -1;
    QString FArquivo;
    QString FErro;
};
