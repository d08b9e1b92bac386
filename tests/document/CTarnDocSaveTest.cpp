/*
 * Drives the document's Save and Save As with scripted dialog answers and compares the bytes that
 * reach the disk with the view's text or the document's image. Load opens a real file, SaveAs
 * queues the dialog's answer and runs the command, and ExpectWriteError reads the latest error
 * message. Save As chooses the format from the chosen extension together with the kind and view,
 * while Save goes by the kind alone. A successful save clears the modified flags; a cancelled or
 * failed one must leave them set.
 */
#include <gtest/gtest.h>

#include <string>

#include "core/Cp1251.h"
#include "DocumentFixture.h"
#include "document/DocumentTitle.h"

#ifndef _WIN32
#include <csignal>
#include <sys/resource.h>
#endif

namespace zq {
namespace {

using namespace std::string_literals;

/// A screen image whose first pixel (x 0, y 0) is dark.
const std::string kScreen = "\0\0\x80\x40\x01"s + std::string(1023, '\0');

class SaveTest : public DocumentTest {
 protected:
  /// A document of `kind` opened from `bytes` and shown in `mode`.
  void Load(FileKind kind, std::string_view bytes, ViewMode mode = kViewText) {
    // The kind's value doubles as the last letter of the extension, so the name alone tells
    // OpenByName what to load.
    std::string name = std::string("in.zq") + static_cast<char>(kind);
    // A failed ASSERT here leaves only Load, not the test that called it.
    ASSERT_TRUE(doc->OpenByName(Put(name, bytes)));
    if (mode == kViewHtml) doc->OnViewHtml();
  }
  bool SaveAs(const std::string& name) {
    // The answer must be queued before OnSaveAs asks for it. The filter index stays 1 whatever the
    // name, so the format written can only come from the extension.
    prompts.saveChoices.push_back(framework::FileChoice{Path(name), 1});
    return doc->OnSaveAs();
  }
  void ExpectWriteError(std::size_t messages = 1) {
    // Messages accumulate over a test, so a second failure in the same test has to pass 2, a third
    // 3.
    ASSERT_EQ(prompts.messages.size(), messages);
    EXPECT_EQ(prompts.messages.back().text, "Файл не сохранен!"_cp);
    EXPECT_EQ(prompts.messages.back().caption, "Ошибка записи"_cp);
    EXPECT_EQ(prompts.messages.back().icon, framework::Icon::Error);
    EXPECT_EQ(prompts.beeps.back(), framework::Sound::Asterisk);
  }
};

TEST_F(SaveTest, SaveAsOffersTheFiltersOfKindAndView) {
  struct Case {
    FileKind kind;
    ViewMode mode;
    std::vector<std::string> patterns;
    const char* extension;
  };
  const Case cases[] = {
      {kKindProgram, kViewText, {"*.zqp", "*.txt", "*.*"}, "txt"},
      {kKindProgram, kViewHtml, {"*.zqp", "*.htm", "*.*"}, "htm"},
      {kKindDecimal, kViewHtml, {"*.zqd", "*.htm", "*.*"}, "htm"},
      {kKindSource, kViewText, {"*.zql", "*.txt", "*.*"}, "txt"},
      {kKindText, kViewText, {"*.zqt", "*.txt", "*.*"}, "txt"},
      {kKindScreen, kViewText, {"*.zqi", "*.txt", "*.bmp", "*.png", "*.*"}, "bmp"},
      {kKindUnknown, kViewText, {"*.txt", "*.*"}, "txt"},
      {kKindNotepad, 'X', {"*.zqn", "*.*"}, "zqn"},
  };
  for (const Case& c : cases) {
    doc->kind = c.kind;
    doc->viewMode = c.mode;
    doc->SetTitle("/t/name.zqd");
    // Typing sets the modified flag, which lets the check after the cancelled dialog show that it
    // survives.
    view.Type("x");
    EXPECT_FALSE(doc->OnSaveAs());  // cancelled: nothing written, nothing cleared
    EXPECT_TRUE(view.Modified());
    const auto& r = prompts.saveRequests.back();
    std::vector<std::string> patterns;
    for (const auto& f : r.filters) patterns.push_back(f.pattern);
    EXPECT_EQ(patterns, c.patterns) << c.kind << c.mode;
    EXPECT_EQ(r.defaultExtension, c.extension) << c.kind << c.mode;
    EXPECT_EQ(r.filterIndex, 1);
    EXPECT_EQ(r.fileName, "/t/name");
    EXPECT_TRUE(r.confirmOverwrite && r.confirmCreate);
  }
  doc->kind = kKindScreen;
  doc->viewMode = kViewText;
  doc->OnSaveAs();
  // This refers into the last saved request, so it has to be read before the next OnSaveAs adds
  // another one.
  const auto& labels = prompts.saveRequests.back().filters;
  EXPECT_EQ(labels[0].label, "Графический экран (*.zqi)"_cp);
  EXPECT_EQ(labels[1].label, "Текстовый файл (*.txt)"_cp);
  EXPECT_EQ(labels[2].label, "Рисунок BMP (*.bmp)"_cp);
  EXPECT_EQ(labels[3].label, "Рисунок PNG (*.png)"_cp);
  doc->kind = kKindBinary;
  doc->viewMode = kViewHtml;
  doc->OnSaveAs();
  EXPECT_EQ(prompts.saveRequests.back().filters[1].label, "Файл HTML (*.htm)"_cp);
}

TEST_F(SaveTest, SaveAsWritesWhatTheExtensionAsks) {
  enum What { Text, Image, Bmp, Png };
  struct Case {
    FileKind kind;
    ViewMode mode;
    const char* name;
    What what;
  };
  const Case cases[] = {
      {kKindSource, kViewText, "prog.zql", Text},  {kKindSource, kViewText, "PROG.ZQL", Text},
      {kKindSource, kViewText, "prog.Txt", Text},  {kKindSource, kViewText, "prog.zqp", Image},
      {kKindDecimal, kViewText, "data.txt", Text}, {kKindDecimal, kViewText, "data.zqd", Image},
      {kKindDecimal, kViewHtml, "data.HTM", Text}, {kKindDecimal, kViewText, "data.bmp", Image},
      {kKindDecimal, kViewText, "data", Image},    {kKindDecimal, kViewText, ".txt", Text},
      {kKindScreen, kViewText, "pic.bmp", Bmp},    {kKindScreen, kViewText, "PIC.BMP", Bmp},
      {kKindScreen, kViewText, "pic.txt", Text},   {kKindScreen, kViewText, "pic.zqi", Image},
      {kKindProgram, kViewText, "p.ZQP", Image},   {kKindDecimal, kViewText, "data.png", Image},
#ifdef ZQ_HAVE_PNG
      {kKindScreen, kViewText, "pic.png", Png},    {kKindScreen, kViewText, "PIC.Png", Png},
#endif
  };
  for (const Case& c : cases) {
    std::string bytes = c.kind == kKindScreen ? kScreen : c.kind == kKindSource ? "src\r\n" : "\x01\x02\x03";
    Load(c.kind, bytes, c.mode);
    // Makes the view differ from the loaded bytes, so writing those back unchanged would fail the
    // Text cases.
    if (c.kind == kKindSource) view.Type("typed\r\n");
    view.SetModified(true);
    doc->typedChange = true;
    // Taken before saving: the same string is checked against the file and, for every format,
    // against doc->text.
    std::string shown = view.Text();
    ASSERT_TRUE(SaveAs(c.name)) << c.name;
    std::string written = Get(Path(c.name));
    switch (c.what) {
      case Text: EXPECT_EQ(written, shown) << c.name; break;
      case Image: EXPECT_EQ(written, doc->image.View()) << c.name; break;
      case Bmp:
        // 62 bytes of headers and palette plus 64 rows of 16 bytes make 1086. The ASSERT also
        // guards the index used below.
        ASSERT_EQ(written.size(), 1086u) << c.name;
        EXPECT_EQ(written.substr(0, 2), "BM");
        // Rows are stored bottom up, so y 0 is the last one, at 62 + 63 * 16 = 1070. A dark pixel
        // is a 0 bit and x 0 is bit 7, hence 0x7F.
        EXPECT_EQ(static_cast<std::uint8_t>(written[62 + 63 * 16]), 0x7F);  // x 0, y 0 is dark
        break;
      case Png:  // its pixels are compared with the BMP's by zq bmp's tests
        EXPECT_EQ(written.substr(0, 8), "\x89PNG\r\n\x1a\n") << c.name;
        break;
    }
    EXPECT_EQ(doc->savePath, Path(c.name));
    EXPECT_EQ(doc->title, TitleFromPath(Path(c.name)));
    EXPECT_EQ(doc->text, shown);
    EXPECT_EQ(shell.recent.back(), Path(c.name));
    EXPECT_FALSE(view.Modified() || doc->typedChange) << c.name;
  }
}

TEST_F(SaveTest, SaveLooksOnlyAtTheKind) {
  Load(kKindDecimal, std::string(8000, '\x01'));
  ASSERT_TRUE(SaveAs("data.txt"));
  EXPECT_EQ(Get(Path("data.txt")).substr(0, 4), "000 ");  // the listing
  view.SetModified(true);
  ASSERT_TRUE(doc->OnSave());
  EXPECT_EQ(Get(Path("data.txt")).size(), 8000u);  // then the image, into the same file
  EXPECT_FALSE(view.Modified());

  Load(kKindSource, "a");
  view.Type("changed");
  // A source document saves its text even under a .zqd name, since Save ignores the extension.
  doc->savePath = Path("s.zqd");
  ASSERT_TRUE(doc->OnSave());
  EXPECT_EQ(Get(Path("s.zqd")), "changed");
  EXPECT_EQ(doc->text, "changed");
}

TEST_F(SaveTest, SaveOfANewDocumentWritesNonameInTheCurrentFolder) {
  auto old = std::filesystem::current_path();
  std::filesystem::current_path(dir);
  // Set before OnFileNew, which keeps the kind: that is where the "d" of noname.zqd comes from.
  doc->kind = kKindDecimal;
  doc->OnFileNew();
  doc->image.Assign(std::string(8000, '\x07'));
  view.Type("x");
  bool saved = doc->OnSave();
  // The current folder belongs to the whole process, so it is restored before an ASSERT can leave
  // the test.
  std::filesystem::current_path(old);
  ASSERT_TRUE(saved);
  EXPECT_TRUE(prompts.saveRequests.empty());  // no question asked
  EXPECT_EQ(Get(Path("noname.zqd")), std::string(8000, '\x07'));

  doc->savePath.clear();  // no save path: Save asks as Save As does
  prompts.saveChoices.push_back(std::nullopt);
  EXPECT_FALSE(doc->OnSave());
  EXPECT_EQ(prompts.saveRequests.size(), 1u);
}

TEST_F(SaveTest, FailedSaveKeepsTheOldFileAndTheFlags) {
  std::string old = Put("old.zqd", "old contents");
  Load(kKindDecimal, std::string(8000, '\x05'));
  view.Type("typed");
  // The folder "missing" does not exist, so the file cannot be created.
  doc->savePath = Path("missing/x.zqd");
  EXPECT_FALSE(doc->OnSave());
  ExpectWriteError();
  EXPECT_TRUE(view.Modified());

  prompts.saveChoices.push_back(framework::FileChoice{Path("missing/y.zqd"), 1});
  EXPECT_FALSE(doc->OnSaveAs());
  ExpectWriteError(2);
  EXPECT_EQ(doc->savePath, Path("missing/x.zqd"));  // unchanged by the failed Save As
  EXPECT_TRUE(view.Modified());

#ifndef _WIN32
  // A write cut short (the file size limit stands in for a full disk) leaves the old file whole.
  std::signal(SIGXFSZ, SIG_IGN);
  rlimit saved{};
  getrlimit(RLIMIT_FSIZE, &saved);
  rlimit small = saved;
  // Only the soft limit drops, so it can be raised again afterwards. The 8000-byte image exceeds
  // 100 bytes, and with SIGXFSZ ignored the write returns an error instead of ending the process.
  small.rlim_cur = 100;
  setrlimit(RLIMIT_FSIZE, &small);
  auto countFiles = [&] {
    std::size_t n = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(dir)) ++n;
    return n;
  };
  std::size_t before = countFiles();
  doc->savePath = old;
  bool ok = doc->OnSave();
  // Restored before any check, because the limit would also cut short whatever else the process
  // writes to a file.
  setrlimit(RLIMIT_FSIZE, &saved);
  EXPECT_FALSE(ok);
  ExpectWriteError(3);
  // Writing straight into the old file would have left a piece of the new image here.
  EXPECT_EQ(Get(old), "old contents");
  EXPECT_TRUE(view.Modified());
  EXPECT_EQ(countFiles(), before);  // no temporary file left behind
#endif
}

}  // namespace
}  // namespace zq
