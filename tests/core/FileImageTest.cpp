// The checked operations on a file image.
#include "core/FileImage.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define ZQ_TEST_UNDER_ASAN 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__) && !defined(ZQ_TEST_UNDER_ASAN)
#define ZQ_TEST_UNDER_ASAN 1
#endif

namespace zq {
namespace {

constexpr std::size_t kHuge = std::numeric_limits<std::size_t>::max();

TEST(FileImageChecks, OperationsThatWouldReachPastTheBytesHeldDoNothing) {
  struct Case {
    std::size_t offset, count;
    bool fits;
  };
  const Case cases[] = {
      {0, 10, true},     {6, 4, true},      {10, 0, true},  // the whole image, its tail, nothing at its end
      {7, 4, false},     {11, 0, false},                    // one byte out; an offset past the end
      {kHuge, 2, false}, {2, kHuge, false},                 // sums that would wrap around
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.offset) + "+" + std::to_string(c.count));
    FileImage image = FileImage::Lean(std::string(10, 'a'));
    if (c.count != kHuge) {  // no unit of that size can be made
      const std::string unit(c.count, 'b');
      const std::span<const std::uint8_t> bytes{reinterpret_cast<const std::uint8_t*>(unit.data()), unit.size()};
      EXPECT_EQ(image.Write(c.offset, bytes), c.fits);
      EXPECT_EQ(image.View(), c.fits ? std::string(c.offset, 'a') + unit + std::string(10 - c.offset - c.count, 'a')
                                     : std::string(10, 'a'));
    }
    image.Assign(std::string(10, 'a'));
    EXPECT_EQ(image.Fill(c.offset, c.count, 'c'), c.fits);
    if (!c.fits) {
      EXPECT_EQ(image.View(), std::string(10, 'a'));
    }
    EXPECT_EQ(image.Read(c.offset, c.count).size(), c.fits ? c.count : 0u);
    EXPECT_EQ(image.Room(c.offset, c.count).size(), c.fits ? c.count : 0u);
    EXPECT_EQ(image.Size(), 10u);  // nothing grew
  }
}

TEST(FileImageChecks, LengthAndGrowthStayWithinWhatIsHeld) {
  FileImage image = FileImage::Lean("abc");
  EXPECT_EQ(image.Length(), 3u);
  EXPECT_FALSE(image.SetLength(4));
  EXPECT_EQ(image.Length(), 3u);
  EXPECT_TRUE(image.SetLength(1));
  EXPECT_EQ(image.View(), "a");

  EXPECT_FALSE(image.MakeRoom(FileImage::kCapacity + 1));
  EXPECT_EQ(image.Size(), 3u);
  ASSERT_TRUE(image.MakeRoom(8));
  EXPECT_EQ(image.Size(), 8u);
  EXPECT_TRUE(image.SetLength(8));
  EXPECT_EQ(image.View(), std::string("abc") + std::string(5, '\0'));

  // A file longer than the capacity is cut, and Assign says so.
  EXPECT_TRUE(image.Assign(std::string(FileImage::kCapacity, 'x')));
  EXPECT_FALSE(image.Assign(std::string(FileImage::kCapacity + 1, 'y')));
  EXPECT_EQ(image.Length(), FileImage::kCapacity);
}

// A lean image given another file keeps its buffer: it still holds just that
// file's bytes, and what it grows reads as zero, not as what an earlier, longer
// file left in the buffer. Under AddressSanitizer the kept spare capacity is marked as
// outside the image, so a read there is caught as one past a buffer of just
// the file's bytes.
TEST(FileImageChecks, ALeanImageGivenAnotherFileHoldsJustItsBytes) {
  FileImage image = FileImage::Lean(std::string(1000, 'x'));
  ASSERT_TRUE(image.Assign("abc"));
  EXPECT_EQ(image.Size(), 3u);
  EXPECT_EQ(image.View(), "abc");
  ASSERT_TRUE(image.MakeRoom(100));
  EXPECT_EQ(image.Size(), 100u);
  EXPECT_TRUE(image.SetLength(100));
  EXPECT_EQ(image.View(), "abc" + std::string(97, '\0'));

  FileImage copy = image;
  image.Assign("d");
  EXPECT_EQ(copy.Size(), 100u);
  copy.Assign("ef");
  EXPECT_EQ(copy.View(), "ef");
  FileImage moved = std::move(copy);
  EXPECT_EQ(moved.View(), "ef");
  EXPECT_EQ(copy.Size(), 0u);  // a moved image holds nothing
#ifdef ZQ_TEST_UNDER_ASAN
  const std::uint8_t* bytes = image.Read(0, 1).data();
  EXPECT_DEATH((void)*(volatile const std::uint8_t*)(bytes + 50), "container-overflow");
#endif
}

}  // namespace
}  // namespace zq
