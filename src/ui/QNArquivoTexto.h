#pragma once
// A text file of any size opened for viewing: an index of its lines built in
// one pass, lines read on demand through a cache of pages, and text search.
// The file is Windows-1252, one byte per character, so a column is a byte
// position in its line.

#include <QByteArray>
#include <QFile>
#include <QHash>
#include <QString>
#include <functional>
#include <vector>

class TClaArquivoTexto {
public:
    struct TPos {
        qint64 Linha = 0;   // 0-based
        qint64 Coluna = 0;  // 0-based character in the line
        bool operator==(const TPos&) const = default;
        auto operator<=>(const TPos& o) const = default;
    };

    // Told the bytes read so far and the size; answers false to stop.
    using TProgresso = std::function<bool(qint64 lidos, qint64 total)>;

    TClaArquivoTexto() = default;
    TClaArquivoTexto(const TClaArquivoTexto&) = delete;
    TClaArquivoTexto& operator=(const TClaArquivoTexto&) = delete;

    // Opens and indexes the file. False when it cannot be read (Erro() tells
    // why) or when the progress handler stopped it (Erro() empty).
    bool Abre(const QString& nome, const TProgresso& progresso = {});
    void Fecha();
    bool Aberto() const { return FArquivo.isOpen(); }
    QString Nome() const { return FNome; }
    QString Erro() const { return FErro; }
    qint64 Tamanho() const { return FTamanho; }
    qint64 Linhas() const { return FLinhas; }
    qint64 MaiorLinha() const { return FMaiorLinha; }  // characters of the longest line

    qint64 InicioLinha(qint64 linha) const;
    qint64 TamanhoLinha(qint64 linha) const;  // without the line break
    // Up to maximo bytes of a line from a column on.
    QByteArray LinhaBytes(qint64 linha, qint64 coluna = 0, qint64 maximo = -1) const;
    QString Linha(qint64 linha, qint64 coluna = 0, qint64 maximo = -1) const;
    TPos PosicaoDe(qint64 deslocamento) const;
    qint64 Deslocamento(const TPos& pos) const;

    // Case-insensitive search of a text inside one line. Forward: the first
    // match starting at or after de; backward: the last match starting before
    // de. Answers the match's start or -1.
    qint64 Procura(const QString& texto, qint64 de, bool paraTras) const;

    // Windows-1252 in both directions, one byte per character.
    static QChar Caractere(uchar b);
    static QString Decodifica(const QByteArray& bytes);
    // False when a character has no byte in the code page.
    static bool Codifica(const QString& texto, QByteArray& bytes);

private:
    static constexpr qint64 TamPagina = 64 * 1024;
    static constexpr int MaxPaginas = 512;
    static constexpr qint64 LinhasPorMarca = 128;

    QByteArray Le(qint64 de, qint64 tamanho) const;
    const QByteArray& Pagina(qint64 indice) const;
    qint64 ProximaQuebra(qint64 de) const;  // offset of the next LF, or the size

    QString FNome;
    QString FErro;
    mutable QFile FArquivo;
    qint64 FTamanho = 0;
    qint64 FLinhas = 0;
    qint64 FMaiorLinha = 0;
    std::vector<qint64> FMarcas;  // start of every LinhasPorMarca-th line
    mutable QHash<qint64, QByteArray> FPaginas;
    mutable QHash<qint64, quint64> FUsoPagina;
    mutable quint64 FRelogio = 0;
    mutable qint64 FUltLinha = -1;  // last line located, for sequential access
    mutable qint64 FUltInicio = 0;
};
