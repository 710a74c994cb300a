// Test main shared by every suite: offscreen platform, one application object
// per process, the program's regional formats.

#include "QNError.h"
#include "QNVar.h"

#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    ::testing::InitGoogleTest(&argc, argv);
    ::testing::GTEST_FLAG(death_test_style) = "threadsafe";
    TQuarnApplication app(argc, argv);
    AplicaFormatosRegionais();
    return RUN_ALL_TESTS();
}
