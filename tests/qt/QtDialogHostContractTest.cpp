// The Qt host against the hosts' common contract, with the handlers on a
// worker thread (modal dialogs) and on the window's thread (modeless ones).
#include "tests/support/DialogHostContract.h"

#include "tests/qt/QtTestDriver.h"

namespace zq::contract {
using QtDrivers = ::testing::Types<qt::testing::WorkerDriver, qt::testing::WindowThreadDriver>;
INSTANTIATE_TYPED_TEST_SUITE_P(Qt, DialogHostContract, QtDrivers);
}  // namespace zq::contract
