// Test main shared by every suite: offscreen platform, one application object
// per process, the program's regional formats and its connection holder.

#include "QNClaCon.h"
#include "QNClaTab.h"
#include "QNError.h"
#include "QNVar.h"
#include "TFBMotor.h"

#include <gtest/gtest.h>

namespace {
// Every test starts with the connection holder in place (a test may free it).
class TUnidades : public ::testing::EmptyTestEventListener {
    void OnTestStart(const ::testing::TestInfo&) override
    {
        InicializaQNClaCon();
        InicializaQNClaTab();
    }
};
} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    ::testing::InitGoogleTest(&argc, argv);
    ::testing::GTEST_FLAG(death_test_style) = "threadsafe";
    ::testing::UnitTest::GetInstance()->listeners().Append(new TUnidades);
    TQuarnApplication app(argc, argv);
    AplicaFormatosRegionais();
    const int resultado = RUN_ALL_TESTS();
    FinalizaQNClaTab();
    FinalizaQNClaCon();
    TFBMotor::Finaliza();
    return resultado;
}
