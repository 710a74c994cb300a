// Remaining-time and rate texts of the transfer windows.

#include "QNJanelaTransferencia.h"

#include <gtest/gtest.h>

TEST(TextosTransferencia, TempoRestante)
{
    // KB and MB are byte counts and the rate is in KB per second. So 1 KB left of 4 KB at rate 1.0
    // takes 3 seconds, and the 66 KB case leaves 65 KB, that is 65 seconds, shown as 1 min 5 seg.
    constexpr qint64 KB = 1024, MB = 1048576;
    struct TCaso {
        qint64 bytes, total;
        double taxa;
        QString texto;
    };
    // The prefix ends in a space and each time field is padded to two characters, so most
    // expectations start with a second space. The 400 hor case shows that a wider value is not
    // cut.
    const QString t = QStringLiteral("Tempo restante estimado ");
    // Sizes up to exactly 1 MB stay in KB and larger ones switch to MB, always with two decimals
    // and a comma. The last case expects 277777777777 h 46 min 40 s, which is exactly 10^15
    // seconds.
    const QList<TCaso> casos = {
        {1 * KB, 4 * KB, 0.0, ""},                                         // no rate yet
        {1 * KB, 0, 10.0, ""},                                             // size never announced
        {1 * KB, 4 * KB, 1.0, t + " 3 seg  (1,00 KB de 4,00 KB copiados)"},
        {1 * KB, 66 * KB, 1.0, t + " 1 min  5 seg  (1,00 KB de 66,00 KB copiados)"},
        {0, 3600 * KB, 1.0, t + " 1 hor  0 min  0 seg  (0,00 MB de 3,52 MB copiados)"},
        {0, 7384 * KB, 1.0, t + " 2 hor  3 min  4 seg  (0,00 MB de 7,21 MB copiados)"},
        // past 18 hours: seconds no longer fit 16 bits
        {0, 70000 * KB, 1.0, t + "19 hor 26 min 40 seg  (0,00 MB de 68,36 MB copiados)"},
        {0, 400 * 3600 * KB, 1.0, t + "400 hor  0 min  0 seg  (0,00 MB de 1406,25 MB copiados)"},
        {4 * KB, 4 * KB, 1.0, t + "(4,00 KB de 4,00 KB copiados)"},
        {5 * KB, 4 * KB, 1.0, t + "(5,00 KB de 4,00 KB copiados)"},    // more than announced
        {1023, 1536, 1000.0, t + "(1,00 KB de 1,50 KB copiados)"},
        {1 * MB, 3 * MB, 1024.0, t + " 2 seg  (1,00 MB de 3,00 MB copiados)"},
        {MB / 2, MB, 256.0, t + " 2 seg  (512,00 KB de 1024,00 KB copiados)"},  // 1 MB still in KB
        {0, 2 * MB, 1e-300, t + "277777777777 hor 46 min 40 seg  (0,00 MB de 2,00 MB copiados)"},
    };
    // The streamed byte counts name the failing row, since one EXPECT_EQ inside the loop would not
    // say which case it came from.
    for (const TCaso& c : casos)
        EXPECT_EQ(TextoTempoRestante(c.bytes, c.total, c.taxa), c.texto) << c.bytes << " de " << c.total;
}

TEST(TextosTransferencia, Taxa)
{
    EXPECT_EQ(TextoTaxa(0), QStringLiteral("Taxa de Transferência : 0,00 KB/Seg"));
    EXPECT_EQ(TextoTaxa(0.125), QStringLiteral("Taxa de Transferência : 0,13 KB/Seg"));
    EXPECT_EQ(TextoTaxa(12345.5), QStringLiteral("Taxa de Transferência : 12345,50 KB/Seg"));
}

TEST(TextosTransferencia, TamanhoNaoAnunciadoUsaOReservaQueFicaZero)
{
    // Inicia(0) keeps a zero total, so Progride produces a rate text but no remaining time, just
    // as TextoTempoRestante gives nothing for a zero total. A later Inicia after Termina takes the
    // new total and starts the average speed again from zero.
    TMedidorTransferencia m;
    m.Inicia(0);
    EXPECT_EQ(m.TotBytesToTransfer, 0);
    m.Progride(5000);
    EXPECT_TRUE(m.TempoEst.isEmpty());
    EXPECT_TRUE(m.Taxa.startsWith(QStringLiteral("Taxa de Transferência : ")));
    m.Termina();
    m.Inicia(70000);
    EXPECT_EQ(m.TotBytesToTransfer, 70000);
    EXPECT_EQ(m.AverageSpeed, 0);
}
