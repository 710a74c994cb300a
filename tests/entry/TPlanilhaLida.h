#pragma once
// A workbook read back from its files: the first sheet's cells with their
// text or number, the number format and the bold of their style. Strings may
// be shared or inline.

#include <QMap>
#include <QString>
#include <QStringList>

struct TCelulaLida {
    bool Texto = false;   // a string cell; otherwise a number
    QString Valor;        // the string, or the number as written in the file
    QString Formato;      // number format code; "General" for none
    bool Negrito = false;
    double Numero() const { return Valor.toDouble(); }
};

class TPlanilhaLida {
public:
    explicit TPlanilhaLida(const QString& arquivo);

    QString Erro;  // empty when read
    QMap<QString, TCelulaLida> Celulas;  // by reference, "A1"

    bool Tem(const QString& ref) const { return Celulas.contains(ref); }
    TCelulaLida Celula(const QString& ref) const { return Celulas.value(ref); }
    QString Valor(const QString& ref) const { return Celulas.value(ref).Valor; }
    // The values of a row from column A to its last cell, "" for gaps.
    QStringList Linha(int linha) const;
    // Rows holding at least one cell.
    QList<int> Linhas() const;
};

// "A".."Z", "AA".. of a 1-based column.
QString LetraColuna(int coluna);
