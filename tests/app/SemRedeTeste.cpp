// The main window asks the server for a new version when first shown: in this
// suite the machine reports no network unless a test starts the local server.

#include "QNClaHTTP.h"

#include <gtest/gtest.h>

namespace {

class TSemRede : public ::testing::Environment {
    void SetUp() override { DefineVerificaConexao([] { return false; }); }
};

[[maybe_unused]] const ::testing::Environment* const semRede = ::testing::AddGlobalTestEnvironment(new TSemRede);

} // namespace
