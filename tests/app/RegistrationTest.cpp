// File-type registration into a data folder: the desktop entry at start-up, the question, the
// mime package and the desktop entry's types, and the warning per extension that fails.
#include <gtest/gtest.h>

#include "app/CommandIds.h"
#include "core/Cp1251.h"
#include "tests/app/AppHarness.h"

namespace zq {
namespace {

TEST(RegistrationTest, TheQuestionAndNoWritesNothing) {
  AppHarness h;
  ASSERT_EQ(h.Start(), StartResult::kRun);
  // The start-up has already written a desktop entry, so "writes nothing" is checked by comparing
  // with this copy at the end, not by the file's absence.
  std::string entry = ReadWholeFile(h.scratch.Path("data/applications/zq-gui.desktop"));
  h.prompts.answers = {framework::Answer::No};
  h.app->OnCommand(command::kRegisterFileTypes);
  // An assertion rather than an expectation, because the next line takes a reference to the first
  // message.
  ASSERT_EQ(h.prompts.messages.size(), 1u);
  const framework::MessageRequest& q = h.prompts.messages[0];
  EXPECT_EQ(q.text, "Для регистрации типа файла в ОС требуются полномочия администратора системы. Продолжить?"_cp);
  EXPECT_EQ(q.caption, "Регистрация в ОС"_cp);
  EXPECT_EQ(q.buttons, framework::Buttons::YesNo);
  EXPECT_EQ(q.icon, framework::Icon::Question);
  // The second of the Yes and No buttons is No, so confirming the question without choosing leaves
  // the system as it was.
  EXPECT_EQ(q.defaultButton, 2);
  EXPECT_TRUE(q.taskModal);
  EXPECT_FALSE(std::filesystem::exists(h.scratch.Path("data/mime")));
  EXPECT_EQ(ReadWholeFile(h.scratch.Path("data/applications/zq-gui.desktop")), entry);
}

TEST(RegistrationTest, YesWritesTheSixTypesAndTheDesktopEntryTakesThem) {
  AppHarness h;
  ASSERT_EQ(h.Start(), StartResult::kRun);
  h.prompts.answers = {framework::Answer::Yes};
  h.app->OnCommand(command::kRegisterFileTypes);
  EXPECT_EQ(h.prompts.messages.size(), 1u);  // no warning
  std::string package = ReadWholeFile(h.scratch.Path("data/mime/packages/zq-gui.xml"));
  // The glob is matched together with its case-sensitive attribute, so a file named in capitals,
  // such as X.ZQD, gets its type too.
  for (const char* ext : {"zql", "zqd", "zqb", "zqt", "zqn", "zqi"})
    EXPECT_NE(package.find(std::string("<glob pattern=\"*.") + ext + "\" case-sensitive=\"false\"/>"),
              std::string::npos)
        << ext;
  EXPECT_EQ(package.find(".zqp"), std::string::npos);  // programs are not mapped
  EXPECT_NE(package.find("<icon name=\"zq-gui-document\"/>"), std::string::npos);
  std::string entry = ReadWholeFile(h.scratch.Path("data/applications/zq-gui.desktop"));
  // The whole line is compared, so the order of the six types and the closing semicolon count as
  // well.
  EXPECT_NE(entry.find("MimeType=text/x-zq-source;application/x-zq-decimal;application/x-zq-binary;"
                       "application/x-zq-text;application/x-zq-notepad;application/x-zq-screen;\n"),
            std::string::npos)
      << entry;
  // Besides opening, the entry offers a command with /p before the file, the switch that prints
  // the file and ends the program.
  EXPECT_NE(entry.find("Exec=/opt/zq/bin/zq-gui /p %f\n"), std::string::npos);

  // A later start keeps the types in the entry it writes again.
  AppHarness again("app-again");
  // The second harness has a data folder of its own, so the registered state is copied in before
  // its start; copied later, the start would find no types to keep.
  std::filesystem::copy(h.scratch.Path("data"), again.scratch.Path("data"), std::filesystem::copy_options::recursive);
  ASSERT_EQ(again.Start(), StartResult::kRun);
  // Both harnesses run under the same program path, so the rewritten entry can be compared byte
  // for byte.
  EXPECT_EQ(ReadWholeFile(again.scratch.Path("data/applications/zq-gui.desktop")), entry);
}

TEST(RegistrationTest, TheIconsThatTheEntryAndTheTypesNameLieInTheSameDataFolder) {
  AppHarness h;
  ASSERT_EQ(h.Start(), StartResult::kRun);
  const std::string appIcon = ReadWholeFile(std::string(ZQ_SOURCE_DIR) + "/data/zq-gui.svg");
  const std::string documentIcon = ReadWholeFile(std::string(ZQ_SOURCE_DIR) + "/data/zq-gui-document.svg");
  // Two empty strings would compare equal, so the icons' sources must have content before the
  // installed copies are held against them.
  ASSERT_FALSE(appIcon.empty());
  ASSERT_FALSE(documentIcon.empty());
  // The start-up's entry already names the program's icon.
  EXPECT_NE(ReadWholeFile(h.scratch.Path("data/applications/zq-gui.desktop")).find("\nIcon=zq-gui\n"),
            std::string::npos);
  EXPECT_EQ(ReadWholeFile(h.scratch.Path("data/icons/hicolor/scalable/apps/zq-gui.svg")), appIcon);

  // An icon removed meanwhile comes back with the types that name the documents' icon.
  std::filesystem::remove_all(h.scratch.Path("data/icons"));
  // Answering Yes has to put back both icons: the documents' one under mimetypes, which the
  // start-up's checks above did not cover, and the program's one under apps.
  h.prompts.answers = {framework::Answer::Yes};
  h.app->OnCommand(command::kRegisterFileTypes);
  EXPECT_EQ(h.prompts.messages.size(), 1u);  // no warning
  EXPECT_NE(ReadWholeFile(h.scratch.Path("data/mime/packages/zq-gui.xml")).find("<icon name=\"zq-gui-document\"/>"),
            std::string::npos);
  EXPECT_EQ(ReadWholeFile(h.scratch.Path("data/icons/hicolor/scalable/mimetypes/zq-gui-document.svg")), documentIcon);
  EXPECT_EQ(ReadWholeFile(h.scratch.Path("data/icons/hicolor/scalable/apps/zq-gui.svg")), appIcon);
}

TEST(RegistrationTest, AnUnwritableFolderWarnsOncePerExtension) {
  AppHarness h;
  // The data folder lies below a plain file, so nothing can be made in it, not even by root.
  h.scratch.Put("file", "");
  framework::XdgShellRegistry blocked(h.scratch.Path("file/data"), false);
  // A fresh program replaces the harness's own and is started by hand, because the platform must
  // point at the blocked registry. The frame, view, prompts, host and profile are still the
  // harness's, so its records can be checked as usual.
  h.app = std::make_unique<CTarnApp>();
  AppPlatform platform{h.frame,
                       h.view,
                       h.prompts,
                       h.host,
                       h.profile,
                       &blocked,
                       DevicePathOpener("/nonexistent"),
                       "/opt/zq/bin/zq-gui"};
  // A desktop entry that cannot be written does not stop the start-up: it still returns kRun.
  ASSERT_EQ(h.app->InitInstance({}, platform), StartResult::kRun);
  EXPECT_TRUE(h.prompts.messages.empty());  // the start-up is silent
  h.prompts.answers = {framework::Answer::Yes};
  h.app->OnCommand(command::kRegisterFileTypes);
  // One question and six warnings, one for each mapped extension, make seven. The failure for one
  // extension does not keep the next from being tried.
  ASSERT_EQ(h.prompts.messages.size(), 7u);
  // Message 0 is the question, so the warnings start at 1.
  for (std::size_t i = 1; i < 7; ++i) {
    EXPECT_EQ(h.prompts.messages[i].text, "Warning: registration database update failed for key");
    EXPECT_EQ(h.prompts.messages[i].caption, "ZQ");
    EXPECT_EQ(h.prompts.messages[i].buttons, framework::Buttons::Ok);
  }
}

// Two layers of escaping meet here. Inside quotes a dollar sign, a double quote or a backslash
// takes a backslash before it, and then the entry's string value doubles each backslash: $ ends up
// behind two backslashes, and one backslash becomes four. A percent sign is doubled without
// quotes, a space needs only the quotes, and a line break has no valid form, so the result is
// empty.
TEST(DesktopExecLineTest, QuotesWhatTheDesktopWouldSplitOrExpand) {
  const std::pair<std::string_view, std::string_view> cases[] = {
      {"/usr/bin/zq-gui", "/usr/bin/zq-gui %f"},
      {"/home/me/my apps/zq-gui", "\"/home/me/my apps/zq-gui\" %f"},
      {"/opt/100%/zq-gui", "/opt/100%%/zq-gui %f"},
      {"/opt/$HOME/zq", "\"/opt/\\\\$HOME/zq\" %f"},
      {"/opt/a\"b/zq", "\"/opt/a\\\\\"b/zq\" %f"},
      {"/opt/a\\b/zq", "\"/opt/a\\\\\\\\b/zq\" %f"},
      {"/opt/a\nb/zq", ""},
  };
  for (const auto& [program, line] : cases) EXPECT_EQ(framework::DesktopExecLine(program, "%f"), line) << program;
}

}  // namespace
}  // namespace zq
