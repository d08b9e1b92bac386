/*
 * Runs zq bmp on small screen files and judges the picture it writes, its exit status and what it
 * prints. The tests build their input in a scratch folder held by the fixture and pass the paths
 * to RunZq. The BMP is checked from outside with ImageMagick's identify, and it also serves as the
 * reference for the PNG, which libpng decodes back to one byte per pixel. Each of these two checks
 * is skipped where its tool is absent. The last tests cover an empty screen and the calls that
 * must be refused.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#ifdef ZQ_HAVE_PNG
#include <png.h>
#endif

#include "tests/support/RunZq.h"
#include "tests/support/ScratchFolder.h"

namespace zq::cli {
namespace {

namespace fs = std::filesystem;
using namespace std::string_literals;

class BmpCommandTest : public testing::Test {
 protected:
  std::string Path(const std::string& name) const { return folder_.Path(name); }
  std::string Put(const std::string& name, std::string_view bytes) const { return folder_.Put(name, bytes); }

  ScratchFolder folder_{"zq-bmp"};
};

#ifdef _WIN32
// A stream from OpenPipe has to be closed with ClosePipe, not fclose, because the pipe's own close
// call also waits for the child process.
std::FILE* OpenPipe(const char* command) { return ::_popen(command, "r"); }
void ClosePipe(std::FILE* pipe) { ::_pclose(pipe); }
#else
std::FILE* OpenPipe(const char* command) { return ::popen(command, "r"); }
void ClosePipe(std::FILE* pipe) { ::pclose(pipe); }
#endif

/// What ImageMagick's identify says of a picture: "width height depth pixel(0,0) pixel(1,0)".
std::string Identify(const std::string& path) {
  // The single quotes keep the shell away from the braces and from spaces in the path; a single
  // quote inside the path would end them early. Error output is merged in, so a failing identify
  // shows its message in the failed comparison.
  std::string command = "identify -format '%w %h %z %[pixel:p{0,0}] %[pixel:p{1,0}]' '" + path + "' 2>&1";
  std::FILE* pipe = OpenPipe(command.c_str());
  // No expected text equals this one, so a pipe that does not open fails the comparison.
  if (!pipe) return "<no identify>";
  std::string out;
  char buffer[256];
  while (std::fgets(buffer, sizeof buffer, pipe)) out += buffer;
  ClosePipe(pipe);
  return out;
}

TEST_F(BmpCommandTest, WritesAPictureThatImageToolsRead) {
  if (std::system("command -v identify >/dev/null 2>&1") != 0)
    GTEST_SKIP() << "ImageMagick's identify is not installed (make deps installs it)";
  // Named like no screen file: zq bmp takes it as one all the same.
  std::string screen = Put("screen.bin", "\0\0\x80\x40\x01"s + std::string(1023, '\0'));
  std::string picture = Path("pic.bmp");
  ZqRun run = RunZq({"bmp", screen, "-o", picture});
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.out + run.err, "");
  EXPECT_EQ(ReadWholeFile(picture).size(), 1086u);
  // The screen byte after the four leading ones is 0x01. Its lowest bit is the leftmost pixel and
  // a set bit is black, so pixel 0 is black and pixel 1 white; a reversed bit order or swapped
  // colours would fail here.
  EXPECT_EQ(Identify(picture), "128 64 1 srgb(0,0,0) srgb(255,255,255)");
}

#ifdef ZQ_HAVE_PNG
/// The pixels of a 128 × 64 BMP as zq writes it: one byte per pixel, rows from the top, 255
/// for white (a 1 bit), 0 for black.
std::string BmpPixels(const std::string& bmp) {
  std::string pixels;
  for (int y = 0; y < 64; ++y)
    for (int x = 0; x < 128; ++x) {
      // Rows are stored from the bottom up, hence 63 - y, and the highest bit is the leftmost
      // pixel. For x = 9, y = 0 this reads byte 62 + 1008 + 1 = 1071 with mask 0x40. On a file cut
      // short at() throws instead of reading past the end.
      const auto byte = static_cast<unsigned char>(bmp.at(62 + (63 - y) * 16 + x / 8));
      pixels += (byte & (0x80 >> (x % 8))) ? '\xFF' : '\0';
    }
  return pixels;
}
#endif

TEST_F(BmpCommandTest, APngNameGivesAPngOfTheSamePixels) {
#ifndef ZQ_HAVE_PNG
  GTEST_SKIP() << "built without libpng";
#else
  // A screen of every byte value, so every pattern of eight pixels is in it.
  std::string screen = "\0\0\x80\x40"s;
  // 37 is odd, so each run of 256 steps gives every byte value once. Adding i / 256 shifts each
  // run by one, so the four runs differ: i = 0 gives 0, i = 256 gives 1.
  for (int i = 0; i < 1024; ++i) screen += static_cast<char>(i * 37 + i / 256);
  const std::string input = Put("s.zqi", screen);
  for (const char* name : {"pic.png", "PIC.PNG"}) {
    SCOPED_TRACE(name);
    ZqRun bmpRun = RunZq({"bmp", input, "-o", Path("pic.bmp")});
    ZqRun pngRun = RunZq({"bmp", input, "-o", Path(name)});
    ASSERT_EQ(bmpRun.status, 0) << bmpRun.err;
    ASSERT_EQ(pngRun.status, 0) << pngRun.err;
    const std::string png = ReadWholeFile(Path(name));
    ASSERT_GE(png.size(), 8u);
    EXPECT_EQ(png.substr(0, 8), "\x89PNG\r\n\x1a\n");

    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    ASSERT_TRUE(png_image_begin_read_from_memory(&image, png.data(), png.size())) << image.message;
    EXPECT_EQ(image.width, 128u);
    EXPECT_EQ(image.height, 64u);
    // The format is set between the two read calls: the first fills in the file's own, the second
    // converts to the one asked for. Grey takes one byte per pixel, 128 × 64 = 8192 in all, the
    // layout BmpPixels returns.
    image.format = PNG_FORMAT_GRAY;
    std::string pixels(PNG_IMAGE_SIZE(image), '\0');
    ASSERT_TRUE(png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr)) << image.message;
    const std::string expected = BmpPixels(ReadWholeFile(Path("pic.bmp")));
    EXPECT_EQ(pixels, expected);
    EXPECT_NE(expected.find('\0'), std::string::npos);  // the picture is not all white
  }
#endif
}

TEST_F(BmpCommandTest, ShortScreenGivesAWhitePicture) {
  std::string picture = Path("pic.bmp");
  ZqRun run = RunZq({"bmp", Put("s.zqi", ""), "-o", picture});
  ASSERT_EQ(run.status, 0) << run.err;
  std::string bytes = ReadWholeFile(picture);
  ASSERT_EQ(bytes.size(), 1086u);
  // The input has neither header nor pixels; what is missing counts as zero bits, which are white,
  // so each of the 1024 picture bytes is 0xFF.
  EXPECT_EQ(bytes.substr(62), std::string(1024, '\xFF'));
}

TEST_F(BmpCommandTest, UsageAndFileErrors) {
  std::string screen = Put("s.zqi", "");
  Put("old.bmp", "old");
  struct Case {
    std::vector<std::string> args;
    std::string message;  // empty: a "cannot" line
  };
  const Case cases[] = {
      {{"bmp"}, "zq: bmp needs a SCREEN (see zq bmp --help)\n"},
      {{"bmp", screen}, "zq: bmp needs -o PICTURE\n"},
      {{"bmp", screen, "-o"}, "zq: option -o needs a value\n"},
      {{"bmp", screen, "--big", "-o", Path("p.bmp")}, "zq: unknown option '--big' (see zq bmp --help)\n"},
      {{"bmp", Path("none.zqi"), "-o", Path("p.bmp")}, ""},
      {{"bmp", screen, "-o", Path("no/such/p.bmp")}, ""},
      {{"bmp", screen, "-o", folder_.Dir().string()}, ""},
  };
  for (const Case& c : cases) {
    ZqRun run = RunZq(c.args);
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.out, "");
    if (!c.message.empty()) {
      EXPECT_EQ(run.err, c.message);
    } else {
      EXPECT_TRUE(run.err.starts_with("zq: cannot ")) << run.err;
      EXPECT_EQ(run.err.find('\n'), run.err.size() - 1) << run.err;
    }
  }
  // Two of the refused calls name p.bmp as their output, one with an unknown option and one with a
  // missing screen; neither may leave a file behind.
  EXPECT_FALSE(fs::exists(Path("p.bmp")));
  EXPECT_EQ(ReadWholeFile(Path("old.bmp")), "old");
  ZqRun help = RunZq({"bmp", "--help"});
  EXPECT_EQ(help.status, 0);
  EXPECT_TRUE(help.out.starts_with("usage: zq bmp"));
}

}  // namespace
}  // namespace zq::cli
