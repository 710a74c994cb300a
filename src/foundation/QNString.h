#pragma once
// Text helpers: blanks and digits, fixed-width columns, paths for display,
// percent coding and the list held in one text field. Positions are 1-based
// characters.

#include <QString>
#include <QStringList>
#include <cstdint>

// True when the text is empty once blanks and control characters are trimmed.
bool StrVazia(const QString& texto);
// True when the text is not empty and holds only the digits 0-9.
bool IsNumerico(const QString& texto);
QString SomenteNumeros(const QString& texto);
// True when the text equals one of the items exactly (case counts).
bool StrInArray(const QString& texto, const QStringList& itens);

QString Replica(QChar c, int quantidade);
QString Espacos(int quantidade);
// The last quantidade characters (the whole text when it is shorter).
QString Direita(const QString& texto, int quantidade);
// Right-aligned in the width: blanks in front of a shorter text, a longer text
// cut to its first largura characters.
QString PadLeft(const QString& texto, int largura);
QString AlinhaDireita(const QString& texto, int largura);

// Puts the text at the column of a fixed-width line: a shorter line is filled
// with blanks up to the column; otherwise what stands there moves right.
void InsereNaColuna(QString& linha, uint16_t coluna, const QString& texto);

// Replaces Ã Ç Ê ã ç ê by their plain letters and the apostrophe by a blank.
QString TiraAcentos(const QString& texto);

// Appends the text to the list in pieces of tamanho characters (the last one
// may be shorter). A size below 1 appends the text whole.
void QuebraEmPedacos(const QString& texto, QStringList& lista, int tamanho);

// A path shortened for display: the leading folders that fit in maximo
// characters, then "..\" (or "../") and the file name.
QString EncurtaCaminho(const QString& caminho, int maximo);

// Percent coding of a query-string value: letters A-Z a-z and digits copied,
// every other character as "%" and its upper-case hexadecimal code.
QString CodificaURL(const QString& texto);
// CodificaURL appended as bytes (its text is ASCII).
void AcrescentaURL(QByteArray& destino, QStringView texto);
// "%" followed by two upper-case hexadecimal digits becomes that character;
// anything else is copied; the result is trimmed.
QString DecodificaURL(const QString& texto);

// A list in one text field: items separated by "@", or by line breaks when
// the text holds no "@".
void StrToLista(const QString& texto, QStringList& lista);
QString ListaToStr(const QStringList& lista);
// Either form as one "@"-separated line.
QString NormalizaLista(const QString& texto);
