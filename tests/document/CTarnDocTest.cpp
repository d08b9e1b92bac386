/*
 * The document's commands for New, Open, kind switches, view modes, closing and caret movement run
 * against a scripted set of prompts, a view and a profile file. Most tests walk a table: they set
 * the document's fields directly, queue the answers, call one command and compare fields, view
 * text and recorded dialogs. Two flags run through the whole: the view's modified flag, which
 * decides whether Open and closing ask, and typedChange, which decides whether replacing the
 * document asks. Fields and recorded dialogs carry over from one table row to the next unless the
 * loop resets them.
 */
#include <gtest/gtest.h>

#include <string>

#include "core/Cp1251.h"
#include "DocumentFixture.h"
#include "document/DocumentTitle.h"

namespace zq {
namespace {

using framework::Answer;
using framework::Icon;
using namespace std::string_literals;

// Through views: clang 14 crashes on a string variable initialised straight from such a literal.
constexpr std::string_view kMenuLineText = "; Для изменения типа создаваемого файла используйте меню\r\n"_cp;
constexpr std::string_view kUnknownTextText =
    "Тип открытого файла не опознан\r\nРекомендуется закрыть файл без сохранения"_cp;
// Owning copies, so that the tests can join them with + and pass them where a std::string is
// expected.
const std::string kMenuLine(kMenuLineText);
const std::string kUnknownText(kUnknownTextText);

// Appends `line` n times; zero or a negative n gives an empty string.
std::string Repeat(std::string_view line, int n) {
  std::string s;
  for (int i = 0; i < n; ++i) s += line;
  return s;
}

TEST(DocumentTitleTest, PathWithoutItsExtension) {
  struct Case {
    const char* path;
    const char* title;
    const char* extension;
  };
  // Only the last dot of the file name counts: a.b.zql splits into a.b and zql. A dot in a folder
  // name does not, so /home/my.dir/prog stays whole and has no extension. A trailing dot is cut
  // from the title and leaves an empty extension.
  const Case cases[] = {
      {"/home/u/prog.zqp", "/home/u/prog", "zqp"},
      {"a.b.zql", "a.b", "zql"},
      {"noname", "noname", ""},
      // A "." at the start of the file name keeps the title whole, yet still begins the
      // extension that Save As looks at.
      {".zqrc", ".zqrc", "zqrc"},
      {"dir/.txt", "dir/.txt", "txt"},
      {"/home/my.dir/prog", "/home/my.dir/prog", ""},
      {"C:\\x.y\\PIC.BMP", "C:\\x.y\\PIC", "BMP"},
      {"end.", "end", ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(TitleFromPath(c.path), c.title) << c.path;
    EXPECT_EQ(ExtensionOf(c.path), c.extension) << c.path;
  }
}

TEST_F(DocumentTest, StartsEmpty) {
  EXPECT_EQ(doc->kind, kKindUnknown);
  EXPECT_EQ(doc->viewMode, kViewText);
  EXPECT_EQ(doc->text, "");
  EXPECT_EQ(doc->title, "noname");
  EXPECT_FALSE(doc->typedChange);
  EXPECT_FALSE(view.Modified());
  EXPECT_FALSE(doc->stores.textFormatted || doc->stores.screenLoaded);
  EXPECT_TRUE(doc->registers.built());
}

TEST_F(DocumentTest, NewMakesAnEmptyDocumentOfTheCurrentKind) {
  struct Case {
    FileKind before;
    FileKind after;
    std::string_view header;
    const char* savePath;
  };
  // Only the unknown kind changes, to source; the others stay, even a letter such as Y that has no
  // format. Kinds without a header of their own get just the menu line and a save path without an
  // extension.
  const Case cases[] = {
      {kKindUnknown, kKindSource, "; Текст новой программы\r\n"_cp, "noname.zql"},
      {kKindSource, kKindSource, "; Текст новой программы\r\n"_cp, "noname.zql"},
      {kKindProgram, kKindProgram, "; Программа ZQ\r\n"_cp, "noname.zqp"},
      {kKindDecimal, kKindDecimal, "; Десятичные данные\r\n"_cp, "noname.zqd"},
      {kKindBinary, kKindBinary, "; Двоичные данные\r\n"_cp, "noname.zqb"},
      {kKindNotepad, kKindNotepad, "; Блокнот\r\n"_cp, "noname.zqn"},
      {kKindText, kKindText, "", "noname"},
      {kKindScreen, kKindScreen, "", "noname"},
      {'Y', 'Y', "", "noname"},
  };
  for (const Case& c : cases) {
    // These fields are spoiled on purpose, so that whatever New must reset is seen to change.
    doc->kind = c.before;
    doc->viewMode = kViewHtml;
    doc->title = "old";
    doc->image.SetLength(5);
    doc->typedChange = true;
    view.Type("edited");
    doc->OnFileNew();
    EXPECT_EQ(doc->kind, c.after);
    EXPECT_EQ(doc->text, std::string(c.header) + kMenuLine) << c.before;
    EXPECT_EQ(view.Text(), doc->text);
    // The path is not empty after New, which is why a following Save writes the file without
    // asking for a name.
    EXPECT_EQ(doc->savePath, c.savePath);
    EXPECT_EQ(doc->title, "noname");
    EXPECT_EQ(doc->viewMode, kViewText);
    EXPECT_EQ(doc->image.Length(), 5u);  // New leaves the image alone
    EXPECT_FALSE(view.Modified() || doc->typedChange);
  }
}

TEST_F(DocumentTest, OpenTakesTheKindFromTheFilter) {
  struct Case {
    const char* name;
    int filter;
    FileKind kind;
    std::string textStart;
  };
  // clang-format off
  const Case cases[] = {
      {"prog.zqd", 1, kKindProgram, "8200 \t2Fh"},  // the filter wins over the extension
      {"a.zqd", 3, kKindDecimal, "000 \t"},
      {"a.zqd", 8, kKindDecimal, "000 \t"},
      {"data.txt", 8, kKindUnknown, kUnknownText},
      {"x.zqy", 8, 'Y', kUnknownText},
      {"src.zqb", 2, kKindSource, "R/S"},
  };
  // clang-format on
  int n = 0;
  for (const Case& c : cases) {
    std::string path = Put(c.name, "R/S");
    // Opening must go back to the text view, whatever view was active before.
    doc->viewMode = kViewHtml;
    Open(path, c.filter);
    ++n;
    EXPECT_EQ(doc->kind, c.kind) << c.name;
    EXPECT_EQ(doc->text.substr(0, c.textStart.size()), c.textStart) << c.name;
    EXPECT_EQ(view.Text(), doc->text);
    EXPECT_EQ(doc->viewMode, kViewText);
    EXPECT_EQ(doc->savePath, path);
    EXPECT_EQ(doc->title, TitleFromPath(path));
    // The chosen filter is remembered in the profile, where a later Open without a known kind
    // finds it.
    EXPECT_EQ(profile->ReadInt("File", "Index", 0), c.filter);
    // The recent list is not cleared between rows, so it must grow by exactly one entry per opened
    // file.
    ASSERT_EQ(shell.recent.size(), static_cast<std::size_t>(n));
    EXPECT_EQ(shell.recent.back(), path);
  }
  const auto& request = prompts.openRequests.back();
  // The list is indexed from 0 but filterIndex counts from 1: filters[6] is the screen filter,
  // number 7.
  ASSERT_EQ(request.filters.size(), 8u);
  EXPECT_EQ(request.filters[0].label, "Программа ZQ (*.zqp)"_cp);
  EXPECT_EQ(request.filters[6].pattern, "*.zqi");
  EXPECT_EQ(request.filters[7].label, "Все файлы (*.*)"_cp);
  EXPECT_TRUE(request.fileMustExist);
}

TEST_F(DocumentTest, OpenSelectsTheFilterOfTheCurrentKindFirst) {
  struct Case {
    FileKind kind;
    const char* profile;  // contents of the profile file, or null for none
    int filter;
  };
  // A known kind wins over the profile: decimal gives 3 although Index says 6. For the unknown
  // kind the stored number is used, with 77 limited to 8 and unreadable text or a missing file
  // giving 1.
  const Case cases[] = {
      {kKindProgram, nullptr, 1},
      {kKindDecimal, "[File]\nIndex=6\n", 3},
      {kKindScreen, nullptr, 7},
      {kKindUnknown, nullptr, 1},
      {kKindUnknown, "[File]\nIndex=5\n", 5},
      {kKindUnknown, "[File]\nIndex=77\n", 8},
      {kKindUnknown, "[File]\nIndex=junk\n", 1},
  };
  for (const Case& c : cases) {
    // The file is removed for each row, so that rows with a null profile do not read the Index of
    // an earlier one.
    std::filesystem::remove(profile->Path());
    if (c.profile) Put("zq.ini", c.profile);
    doc->kind = c.kind;
    doc->OnFileOpen();  // cancelled
    EXPECT_EQ(prompts.openRequests.back().filterIndex, c.filter) << c.kind;
    EXPECT_EQ(doc->kind, c.kind);
  }
}

TEST_F(DocumentTest, OpenAsksAboutChangesFirst) {
  std::string path = Put("d.zqd", "");
  std::string saved = Path("saved.zql");
  struct Case {
    const char* name;
    Answer answer;
    std::string savePath;  // where Yes saves
    bool opened;
  };
  // The open dialog may appear only if the changes were dropped or really saved. The last row
  // points into a folder that does not exist: Yes is answered, the save fails, and Open has to
  // stop there.
  const Case cases[] = {
      {"cancel keeps everything", Answer::Cancel, saved, false},
      {"no drops the changes", Answer::No, saved, true},
      {"yes saves first", Answer::Yes, saved, true},
      {"yes with a failed save stops", Answer::Yes, Path("none/saved.zql"), false},
  };
  for (const Case& c : cases) {
    // Removed so that the later Get(saved) can only see what this row has written.
    std::filesystem::remove(saved);
    // An earlier row may have opened the decimal file, so the kind is put back to source.
    doc->kind = kKindSource;
    doc->title = "/t/prog";
    doc->text = "old";
    doc->savePath = c.savePath;
    view.Type("typed");
    prompts.messages.clear();
    prompts.openRequests.clear();
    prompts.answers = {c.answer};
    prompts.openChoices.push_back(framework::FileChoice{path, 3});
    doc->OnFileOpen();
    ASSERT_FALSE(prompts.messages.empty()) << c.name;
    // The first message, not the last: when the save fails, the error box follows the question.
    const auto& box = prompts.messages[0];
    EXPECT_EQ(box.text, "Файл /t/prog был изменен.\r\nСохранить изменения?"_cp);
    EXPECT_EQ(box.caption, "Закрытие документа ZQ"_cp);
    EXPECT_EQ(box.buttons, framework::Buttons::YesNoCancel);
    EXPECT_EQ(box.icon, Icon::Question);
    // Buttons count from 1 in the order Yes, No, Cancel, so the default is Cancel and a stray
    // Enter loses nothing.
    EXPECT_EQ(box.defaultButton, 3);
    EXPECT_EQ(prompts.openRequests.size(), c.opened ? 1u : 0u) << c.name;
    EXPECT_EQ(doc->kind, c.opened ? kKindDecimal : kKindSource) << c.name;
    // A refused open leaves the document modified; a completed one starts it unmodified.
    EXPECT_EQ(view.Modified(), !c.opened) << c.name;
    if (c.answer == Answer::Yes && c.opened) {
      EXPECT_EQ(Get(saved), "typed");
    }
    if (!c.opened) {
      EXPECT_EQ(view.Text(), "typed") << c.name;
    }
    // Rows that stop before the dialog leave their choice in the queue, and the next row would
    // take it.
    prompts.openChoices.clear();
  }
}

TEST_F(DocumentTest, OpenFailureShowsTheErrorBox) {
  doc->image.Assign("keep");
  doc->text = "kept";
  view.SetText("kept");
  // Set without typing into the view: the single message expected below is the error box, so this
  // flag alone does not make Open ask about saving.
  doc->typedChange = true;
  Open(Path("missing.zqd"), 3);
  EXPECT_EQ(prompts.beeps, std::vector{framework::Sound::Asterisk});
  ASSERT_EQ(prompts.messages.size(), 1u);
  EXPECT_EQ(prompts.messages[0].text, "Файл не найден!"_cp);
  EXPECT_EQ(prompts.messages[0].caption, "Ошибка чтения"_cp);
  EXPECT_EQ(prompts.messages[0].icon, Icon::Error);
  EXPECT_EQ(doc->image.View(), "keep");
  EXPECT_EQ(view.Text(), "kept");
  EXPECT_TRUE(shell.recent.empty());
  EXPECT_FALSE(doc->typedChange);  // the flags are cleared whatever happened

  prompts.openChoices.push_back(std::nullopt);  // cancelled
  doc->typedChange = true;
  doc->OnFileOpen();
  EXPECT_EQ(view.Text(), "kept");
  EXPECT_FALSE(doc->typedChange);
}

TEST_F(DocumentTest, AFileLongerThanTheImageIsOpenedCutWithAWarningAndNotSavedOverItself) {
  // Exactly at capacity against one byte over. Both images end up with the same length, so only
  // the warning and the emptied savePath tell a cut file from a whole one.
  const std::string fits = Put("fits.zql", std::string(FileImage::kCapacity, 'y'));
  const std::string longer = Put("long.zql", std::string(FileImage::kCapacity + 1, 'x'));
  for (const std::string& path : {fits, longer}) {
    SCOPED_TRACE(path);
    prompts.messages.clear();
    prompts.openChoices.push_back(framework::FileChoice{path, 2});
    doc->OnFileOpen();
    EXPECT_EQ(doc->image.Length(), FileImage::kCapacity);
    if (path == fits) {
      EXPECT_TRUE(prompts.messages.empty());
      EXPECT_EQ(doc->savePath, fits);
    } else {
      ASSERT_EQ(prompts.messages.size(), 1u);
      EXPECT_EQ(prompts.messages[0].icon, Icon::Warning);
      // The warning must name the limit in figures, so that the user can see how much was kept.
      EXPECT_NE(prompts.messages[0].text.find("4194300"), std::string::npos);
      // With the path kept, a plain Save would replace the longer file by its shortened copy.
      EXPECT_EQ(doc->savePath, "");  // "Сохранить" asks for another name
    }
  }
}

TEST_F(DocumentTest, OpenByNameTakesTheKindFromTheName) {
  // Ten bytes more than the image can hold, to show that opening by name cuts the file too and
  // still returns true.
  std::string big(FileImage::kCapacity + 10, 'x');
  std::string path = Put("BIG.ZQL", big);
  doc->savePath = "old.zql";
  view.Type("edit");
  EXPECT_TRUE(doc->OpenByName(path));
  EXPECT_EQ(doc->kind, kKindSource);
  // The title keeps the folder and loses only the extension; the upper-case ZQL is still
  // recognised as source.
  EXPECT_EQ(doc->title, Path("BIG"));
  EXPECT_EQ(doc->image.Length(), FileImage::kCapacity);  // the rest is ignored
  EXPECT_EQ(doc->text.size(), FileImage::kCapacity);
  EXPECT_EQ(doc->savePath, "");  // a later Save asks for a name
  EXPECT_FALSE(view.Modified());
  EXPECT_TRUE(shell.recent.empty());  // the framework keeps that list itself

  // The extension ends at ZQ with no letter for the kind after it, so the file opens as unknown
  // and shows the notice instead of its contents.
  EXPECT_EQ(doc->OpenByName(Put("SCREEN.ZQ", "abc")), true);
  EXPECT_EQ(doc->kind, kKindUnknown);
  EXPECT_EQ(doc->text, kUnknownText);
  EXPECT_FALSE(doc->OpenByName(Path("gone.zqp")));
  EXPECT_EQ(prompts.messages.back().text, "Файл не найден!"_cp);
}

TEST_F(DocumentTest, SetKindSwitchesBetweenAllKinds) {
  const std::string zeroLine = "00000" + Repeat(" \t 0", 4) + "\r\n";
  struct Case {
    FileKind from;
    FileKind to;
    std::string textStart;
    std::size_t textSize;
    bool emptied;  // image, savePath and title were emptied
  };
  // The sizes come from empty images: 4096 bytes at 22 characters a line, 128 text lines of 24
  // spaces plus a line end, and 1000 registers at 9 characters. An empty notepad still shows one
  // zero line. Decimal to decimal renders the listing again, whereas screen to screen leaves the
  // text "old" alone.
  const Case cases[] = {
      {kKindDecimal, kKindBinary, "1000 \t   0\t ; 00h \t\x7F\r\n", 4096 * 22, true},
      {kKindDecimal, kKindText, std::string(24, ' ') + "\r\n", 128 * 26, true},
      {kKindDecimal, kKindNotepad, zeroLine, zeroLine.size(), true},
      {kKindDecimal, kKindScreen, "", 0, true},
      {kKindDecimal, kKindSource, "", 0, true},
      {kKindDecimal, kKindProgram, "", 0, true},
      {kKindUnknown, kKindDecimal, "000 \t 0\r\n", 1000 * 9, true},
      {kKindDecimal, kKindDecimal, "000 \t 0\r\n", 1000 * 9, false},
      {kKindSource, kKindDecimal, "000 \t 0\r\n", 1000 * 9, true},
      {kKindProgram, kKindNotepad, zeroLine, zeroLine.size(), true},
      {kKindScreen, kKindSource, "", 0, true},
      {kKindNotepad, kKindProgram, "", 0, true},
      {kKindScreen, kKindScreen, "old", 3, false},  // the same kind: nothing emptied
  };
  for (const Case& c : cases) {
    // Where the image is kept it is filled with zeros instead, because the decimal listing
    // rendered from it must also begin with 0.
    doc->kind = c.from;
    // Bytes that would show in any listing: an emptied image renders as zeros.
    doc->image.Assign(std::string(8000, c.emptied ? '\x41' : '\0'));
    doc->savePath = "keep.zqd";
    doc->title = "keep";
    doc->text = "old";
    doc->OnSetKind(c.to);
    EXPECT_EQ(doc->kind, c.to);
    EXPECT_EQ(doc->viewMode, kViewText);
    EXPECT_EQ(doc->text.substr(0, c.textStart.size()), c.textStart) << c.from << c.to;
    EXPECT_EQ(doc->text.size(), c.textSize) << c.from << c.to;
    EXPECT_EQ(view.Text(), doc->text);
    EXPECT_EQ(doc->savePath.empty(), c.emptied) << c.from << c.to;
    // For source and program the title is left unchecked here; their switches go through the
    // cells.
    if (c.to != kKindSource && c.to != kKindProgram) {
      EXPECT_EQ(doc->title, c.emptied ? "noname" : "keep") << c.from << c.to;
    }
  }
}

TEST_F(DocumentTest, SourceAndProgramSwitchThroughTheCells) {
  // The cells are filled by hand, without compiling any text: the switch to program must build its
  // image from them alone. One page starting at page 2 covers addresses 200 to 299, so the listing
  // begins at 0200 with 50h.
  auto& cells = doc->stores.cells;
  cells.startPage = 2;
  cells.pageCount = 1;
  cells.cells[200] = 0x50;
  doc->kind = kKindSource;
  doc->savePath = "p.zql";
  doc->OnSetKind(kKindProgram);
  EXPECT_EQ(doc->kind, kKindProgram);
  EXPECT_EQ(doc->image.Length(), 201u);
  EXPECT_EQ(doc->text.substr(0, 8), "0200 \t50");
  EXPECT_EQ(doc->savePath, "");

  doc->title = "/t/prog";
  doc->savePath = "p.zqp";
  doc->OnSetKind(kKindSource);  // decompiles
  EXPECT_EQ(doc->kind, kKindSource);
  EXPECT_EQ(doc->text.substr(0, 17), ".CHARSET 1251\r\n\r\n");
  EXPECT_NE(doc->text.find("/t/prog"), std::string::npos);
  EXPECT_EQ(view.Text(), doc->text);
  EXPECT_EQ(doc->savePath, "");
  EXPECT_EQ(shell.decompileShown, 1);
  EXPECT_EQ(shell.compileShown, 0);
  EXPECT_EQ(shell.currentKind, kKindSource);

  view.Type("typed source");
  doc->OnSetKind(kKindSource);  // the current kind again keeps what was typed
  EXPECT_EQ(view.Text(), "typed source");

  doc->kind = kKindProgram;
  // Text and view are made to differ, so it shows which one survives: the view is refilled from
  // doc->text, which is not rendered again.
  doc->text = "listing";
  view.SetText("other");
  doc->OnSetKind(kKindProgram);  // the text is only put into the view again
  EXPECT_EQ(view.Text(), "listing");
}

TEST_F(DocumentTest, ViewModesChangeOnlyForTheirKinds) {
  struct Case {
    FileKind kind;
    bool html;
  };
  // Source, plain text, screen and unknown kinds have no HTML form: OnViewHtml leaves both their
  // mode and the view's text as they are.
  const Case cases[] = {{kKindProgram, true}, {kKindDecimal, true}, {kKindBinary, true},  {kKindNotepad, true},
                        {kKindSource, false}, {kKindText, false},   {kKindScreen, false}, {kKindUnknown, false}};
  for (const Case& c : cases) {
    doc->kind = c.kind;
    doc->viewMode = kViewText;
    doc->image.Assign("\x01\x02");
    view.SetText("shown");
    doc->OnViewHtml();
    EXPECT_EQ(doc->viewMode, c.html ? kViewHtml : kViewText) << c.kind;
    EXPECT_EQ(view.Text().starts_with("<HTML>"), c.html) << c.kind;
    if (!c.html) {
      EXPECT_EQ(view.Text(), "shown");
    }

    // HTML mode is forced even on kinds that cannot enter it by command, because OnViewText must
    // lead back to text mode from any of these kinds.
    doc->viewMode = kViewHtml;
    view.SetText("shown");
    doc->OnViewText();
    EXPECT_EQ(doc->viewMode, kViewText);
    // Plain text has no HTML form but is still rendered from the image, so it joins the four kinds
    // whose view changes here.
    bool renders = c.html || c.kind == kKindText;
    EXPECT_EQ(view.Text() != "shown", renders) << c.kind;
  }
}

TEST_F(DocumentTest, ClosePromptsFollowTheAnswers) {
  struct Case {
    const char* name;
    bool modified;
    Answer answer;
    std::optional<framework::FileChoice> saveAs;
    bool frameCloses;
    bool documentCloses;
  };
  const framework::FileChoice target{"", 1};
  // The two close checks differ in one row: after Yes and a completed save, CanCloseFrame returns
  // true but SaveModified returns false. A cancelled Save As blocks both, just like Cancel.
  const Case cases[] = {
      {"unchanged", false, Answer::Cancel, std::nullopt, true, true},
      {"yes and saved", true, Answer::Yes, target, true, false},
      {"yes and cancelled", true, Answer::Yes, std::nullopt, false, false},
      {"no", true, Answer::No, std::nullopt, true, true},
      {"cancel", true, Answer::Cancel, std::nullopt, false, false},
  };
  for (const Case& c : cases) {
    // Both checks run on the same row, so text, flags and queues are set up again for each.
    for (bool frame : {true, false}) {
      doc->kind = kKindSource;
      view.SetText("src");
      view.SetModified(c.modified);
      doc->typedChange = c.modified;
      prompts.messages.clear();
      prompts.answers = {c.answer};
      // A row that never reaches the Save As dialog leaves its choice unread; without clearing,
      // the next pass would use it.
      prompts.saveChoices.clear();
      // The row is const, so the path is filled into a copy; a row with no choice passes on
      // nullopt, which cancels the dialog.
      auto choice = c.saveAs;
      if (choice) choice->path = Path("closed.zql");
      prompts.saveChoices.push_back(choice);
      bool closes = frame ? doc->CanCloseFrame() : doc->SaveModified();
      EXPECT_EQ(closes, frame ? c.frameCloses : c.documentCloses) << c.name << frame;
      EXPECT_EQ(prompts.messages.size(), c.modified ? 1u : 0u) << c.name;
      if (c.saveAs) {
        EXPECT_EQ(Get(Path("closed.zql")), "src");
      }
      // No drops the changes by clearing the flag, so the same question does not come up a second
      // time.
      if (c.answer == Answer::No && c.modified) {
        EXPECT_FALSE(view.Modified());
      }
      if (c.answer == Answer::Cancel && c.modified) {
        EXPECT_TRUE(view.Modified());
      }
    }
  }
}

TEST_F(DocumentTest, ReplacePromptAsksOnlyAboutTypedChanges) {
  struct Case {
    bool typed;
    Answer answer;
    bool replaces;
    bool savedAs;
  };
  // The first row has a modified view but typedChange off: no question is asked and the queued
  // Cancel goes unused. Yes opens the Save As dialog once; No and Cancel do not open it.
  const Case cases[] = {{false, Answer::Cancel, true, false},
                        {true, Answer::Yes, true, true},
                        {true, Answer::No, true, false},
                        {true, Answer::Cancel, false, false}};
  for (const Case& c : cases) {
    doc->kind = kKindSource;
    view.Type("typed");
    // Set after Type, so that the row's value holds whatever typing does to the flag.
    doc->typedChange = c.typed;
    prompts.messages.clear();
    prompts.saveRequests.clear();
    prompts.answers = {c.answer};
    EXPECT_EQ(doc->CanReplaceDocument(), c.replaces);
    EXPECT_EQ(prompts.saveRequests.size(), c.savedAs ? 1u : 0u);
    if (!c.typed) {
      EXPECT_TRUE(prompts.messages.empty());
      continue;
    }
    ASSERT_EQ(prompts.messages.size(), 1u);
    EXPECT_EQ(prompts.messages[0].text, "Файл был изменен, сохранить?"_cp);
    EXPECT_EQ(prompts.messages[0].caption, "Файл изменен"_cp);
    EXPECT_EQ(prompts.messages[0].icon, Icon::Warning);
    EXPECT_EQ(prompts.messages[0].defaultButton, 3);
    // Both flags are off after any of the three answers, Cancel included, although Cancel still
    // refuses the replacement.
    EXPECT_FALSE(view.Modified() || doc->typedChange);
  }
}

TEST_F(DocumentTest, TitleIsSystemTextWhateverThePath) {
  std::string path = Put("Программа.zqd", std::string(8000, '\0'));  // a UTF-8 name
  ASSERT_TRUE(doc->OpenByName(path));
  // Paths are UTF-8, but the title is shown in cp1251 dialogs, so it is converted once the
  // extension has been cut.
  EXPECT_EQ(doc->title, Utf8ToCp1251(TitleFromPath(path)));
  EXPECT_TRUE(doc->title.ends_with("Программа"_cp));
  view.Type("x");
  prompts.answers = {Answer::Cancel};
  doc->OnFileOpen();
  EXPECT_NE(prompts.messages.back().text.find("Программа был изменен"_cp), std::string::npos);
  // CFh F0h is not valid UTF-8, since F0h cannot continue a sequence. Converting such a title
  // again would garble it, so only the extension is removed.
  doc->SetTitle("C:\\\xCF\xF0\xEE\xE3.zqp");  // already cp1251: kept as it is
  EXPECT_EQ(doc->title, "C:\\\xCF\xF0\xEE\xE3");
}

TEST_F(DocumentTest, ReadFromTheCalculatorShowsTheImage) {
  // The image is filled before the call: OnFileRead takes the bytes already there, sets the kind
  // and renders them. 41h appears as 65 and the letter A.
  doc->image.Assign(std::string(4096, '\x41'));
  doc->OnFileRead(kKindBinary);
  EXPECT_EQ(doc->kind, kKindBinary);
  EXPECT_TRUE(view.Text().starts_with("1000 \t  65\t ; 41h \tA\r\n"));
}

TEST_F(DocumentTest, GoToLinePlacesTheCaret) {
  view.SetText("one\r\ntwo\r\nthree");
  doc->GoToLine(3);
  EXPECT_EQ(view.FirstVisibleLine(), 2);
  EXPECT_EQ(view.Selection().start, 10u);
  doc->GoToLine(1);
  EXPECT_EQ(view.FirstVisibleLine(), 0);
  EXPECT_EQ(view.Selection().start, 0u);
  // A position away from both ends, so that a caret moved to the start or the end of the text
  // would be noticed.
  view.SetSelection({4, 4});
  doc->GoToLine(9);  // beyond the end: the caret stays
  EXPECT_EQ(view.Selection().start, 4u);
}

}  // namespace
}  // namespace zq
