// Every class a header defines at namespace scope has a name of its own in
// the program: two headers that define one name differently break the one
// definition rule, and the linker then keeps one copy of the inline members
// (constructors, list operations) for both layouts, which corrupts memory.

#include <QDirIterator>
#include <QFile>
#include <QMap>
#include <QRegularExpression>
#include <QStringList>

#include <gtest/gtest.h>

namespace {

// Qualified name of each class defined at namespace scope -> the headers
// that define it.
QMap<QString, QStringList> DefinicoesNosCabecalhos()
{
    static const QRegularExpression abre(QStringLiteral(R"(^namespace\s+(\w+)\s*\{)"));
    static const QRegularExpression fecha(QStringLiteral(R"(^\}\s*//\s*namespace\b)"));
    static const QRegularExpression tipo(
        QStringLiteral(R"(^(?:struct|class|union)\s+(\w+)\s*(?:final\s*)?(?:\{|:(?!:)|$))"));
    const QString raiz = QStringLiteral(QUARN_SOURCE_DIR "/src/");
    QMap<QString, QStringList> definicoes;
    QDirIterator it(raiz, {QStringLiteral("*.h")}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString caminho = it.next();
        QFile f(caminho);
        if (!f.open(QIODevice::ReadOnly | QIODevice::Text))
            continue;
        QStringList espacos;
        for (const QString& linha : QString::fromUtf8(f.readAll()).split(u'\n')) {
            if (const auto m = abre.match(linha); m.hasMatch()) {
                espacos.append(m.captured(1));
            } else if (fecha.match(linha).hasMatch()) {
                if (!espacos.isEmpty())
                    espacos.removeLast();
            } else if (const auto t = tipo.match(linha); t.hasMatch() && !linha.trimmed().endsWith(u';')) {
                QStringList nome = espacos;
                nome.append(t.captured(1));
                definicoes[nome.join(QStringLiteral("::"))].append(caminho.mid(raiz.size()));
            }
        }
    }
    return definicoes;
}

TEST(TiposUnicos, CadaClasseDeCabecalhoTemNomeProprio)
{
    const QMap<QString, QStringList> definicoes = DefinicoesNosCabecalhos();
    ASSERT_TRUE(definicoes.contains(QStringLiteral("TRecOC")));  // the scan reads the headers
    QStringList repetidas;
    for (auto it = definicoes.cbegin(); it != definicoes.cend(); ++it)
        if (it.value().size() > 1)
            repetidas.append(it.key() + QStringLiteral(": ") + it.value().join(QStringLiteral(", ")));
    EXPECT_EQ(repetidas, QStringList());
}

} // namespace
