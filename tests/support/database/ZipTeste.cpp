/*
 * Builds test inputs on disk and inspects archives. Generated text and created files feed the
 * archiver tests, and the sorted recursive listing compares folder trees. libzip is opened
 * read-only to list entries, or in create mode to write raw archives that may hold symbolic-link
 * entries. Each libzip handle is released before returning: discarded after reading, closed after
 * writing.
 */
#include "ZipTeste.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <list>
#include <sys/stat.h>
#include <zip.h>

QByteArray Texto(int linhas, int semente)
{
    QByteArray r;
    for (int i = 0; i < linhas; ++i)
        r += QByteArray::number(semente) + " linha " + QByteArray::number(i * 7919 % 10007) + "\r\n";
    return r;
}

void Cria(const QString& arquivo, const QByteArray& conteudo)
{
    // Missing parent folders are made first; if the open fails, no file is written and nothing is
    // reported.
    QDir().mkpath(QFileInfo(arquivo).path());
    QFile f(arquivo);
    if (f.open(QIODevice::WriteOnly))
        f.write(conteudo);
}

QStringList ArquivosEm(const QString& pasta)
{
    QStringList r;
    // Hidden and System bring in dot files and special entries too; the paths are made relative to
    // pasta and sorted, so the comparison ignores the order of the walk.
    QDirIterator it(pasta, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (it.hasNext())
        r << QDir(pasta).relativeFilePath(it.next());
    r.sort();
    return r;
}

std::vector<TEntradaZip> EntradasZip(const QString& arquivo)
{
    std::vector<TEntradaZip> r;
    int erro = 0;
    zip_t* za = zip_open(QFile::encodeName(arquivo).constData(), ZIP_RDONLY, &erro);
    if (!za)
        return r;
    for (zip_int64_t i = 0; i < zip_get_num_entries(za, 0); ++i) {
        zip_stat_t st;
        zip_stat_init(&st);
        // The per-index stat fills the name, encryption method and compression method copied into
        // each entry.
        zip_stat_index(za, zip_uint64_t(i), 0, &st);
        r.push_back({QString::fromUtf8(st.name), st.encryption_method, int32_t(st.comp_method)});
    }
    zip_discard(za);
    return r;
}

QStringList NomesZip(const QString& arquivo)
{
    QStringList r;
    for (const auto& e : EntradasZip(arquivo))
        r << e.Nome;
    return r;
}

void CriaZipBruto(const QString& arquivo, const QList<QPair<QString, QByteArray>>& entradas, const QStringList& links)
{
    int erro = 0;
    zip_t* za = zip_open(QFile::encodeName(arquivo).constData(), ZIP_CREATE | ZIP_TRUNCATE, &erro);
    if (!za)
        return;
    // A std::list keeps each copy at a fixed address while more are appended, and libzip reads
    // these buffers only when zip_close writes the archive; freep 0 leaves them owned here.
    std::list<QByteArray> copias;  // kept until the archive is written
    for (const auto& [nome, dados] : entradas) {
        const QByteArray& copia = copias.emplace_back(dados);
        zip_source_t* fonte = zip_source_buffer(za, copia.constData(), zip_uint64_t(copia.size()), 0);
        const zip_int64_t i = zip_file_add(za, nome.toUtf8().constData(), fonte, ZIP_FL_ENC_UTF_8);
        if (links.contains(nome))
            zip_file_set_external_attributes(za, zip_uint64_t(i), 0, ZIP_OPSYS_UNIX, (S_IFLNK | 0777u) << 16);
    }
    zip_close(za);
}
