// Tests that drive a pseudo-terminal (zqsim, or a pair the test opens) run
// where the system has them; on Windows they report themselves skipped, with
// the reason, rather than vanishing from the list. The macro opens the test's
// body; a body that calls POSIX itself follows it inside #ifndef _WIN32.
#pragma once

#include <gtest/gtest.h>

#ifdef _WIN32
#define ZQ_SKIP_WITHOUT_PSEUDO_TERMINAL() GTEST_SKIP() << "needs a pseudo-terminal"
#else
#define ZQ_SKIP_WITHOUT_PSEUDO_TERMINAL() static_cast<void>(0)
#endif
