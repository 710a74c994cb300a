/*
 * Aguarda waits at least the asked milliseconds; zero and negative values return.
 */
#include "QNSystem.h"

#include <QElapsedTimer>
#include <gtest/gtest.h>

TEST(Aguarda, EsperaOTempoPedido)
{
    QElapsedTimer relogio;
    relogio.start();
    Aguarda(30);
    EXPECT_GE(relogio.elapsed(), 30);
    Aguarda(0);
    Aguarda(-5);
}
