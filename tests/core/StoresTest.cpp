#include "core/Stores.h"

#include <gtest/gtest.h>

#include <memory>

namespace zq {
namespace {

// The zero-filled stores must start as value-initialised ones, member by member
// (a member given a non-zero start value must be set by MakeStores too).
TEST(StoresTest, MadeStoresStartAsValueInitialisedOnes) {
  const auto expected = std::make_unique<Stores>();
  const StoresPtr made = MakeStores();
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(made->cells.cells, expected->cells.cells);
  EXPECT_EQ(made->cells.startPage, expected->cells.startPage);
  EXPECT_EQ(made->cells.pageCount, expected->cells.pageCount);
  EXPECT_EQ(made->decimal.bytes, expected->decimal.bytes);
  EXPECT_EQ(made->binary.bytes, expected->binary.bytes);
  EXPECT_EQ(made->text.bytes, expected->text.bytes);
  EXPECT_EQ(made->notepad.bytes, expected->notepad.bytes);
  EXPECT_EQ(made->notepad.firstGroup, expected->notepad.firstGroup);
  EXPECT_EQ(made->notepad.lastGroup, expected->notepad.lastGroup);
  EXPECT_EQ(made->notepad.lastGroup, NotepadStore::kGroups - 1);
  EXPECT_EQ(made->screen.bytes, expected->screen.bytes);
  EXPECT_EQ(made->textFormatted, expected->textFormatted);
  EXPECT_EQ(made->screenLoaded, expected->screenLoaded);
}

}  // namespace
}  // namespace zq
