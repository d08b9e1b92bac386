// The document on a headless view and host, with the compile and decompile dialogs wired to
// it as the application wires them: the document's convert command shows them through its shell.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <string_view>

#include "app/CCompileDlg.h"
#include "app/CDecompileDlg.h"
#include "core/ProgramCells.h"
#include "document/CTarnDoc.h"
#include "framework/HeadlessDialogHost.h"
#include "framework/HeadlessPrompts.h"
#include "framework/HeadlessTextView.h"
#include "tests/link/DialogTestProfile.h"

namespace zq {

class ConvertDialogsTest : public ::testing::Test {
 protected:
  struct Shell : DocumentShell {
    explicit Shell(ConvertDialogsTest& t) : test(t) {}
    void ShowCompileDialog() override {
      ++test.compileShown;
      test.compile.Show(test.host);
    }
    void ShowDecompileDialog() override {
      ++test.decompileShown;
      test.decompile.Show(test.host);
    }
    ConvertDialogsTest& test;
  };

  /// The source goes into the view and "Преобразовать файл" compiles it.
  void Compile(std::string_view source) {
    doc->kind = kKindSource;
    view.SetText(source);
    doc->OnConvert();
  }

  /// The document holds the compiled source as an opened program file: its listing in the view.
  void OpenProgram(std::string_view source, ViewMode mode = kViewText) {
    doc->text.assign(source);
    doc->CompileDocument();
    doc->kind = kKindProgram;
    doc->viewMode = mode;
    StoreProgramCells(doc->stores.cells, doc->image);
    doc->Render();
    doc->ShowText();
  }

  framework::HeadlessWindow& CompileWindow() {
    framework::HeadlessWindow* w = host.WindowOf(compile);
    EXPECT_NE(w, nullptr);
    return *w;
  }
  framework::HeadlessWindow& DecompileWindow() {
    framework::HeadlessWindow* w = host.WindowOf(decompile);
    EXPECT_NE(w, nullptr);
    return *w;
  }

  /// The offset of the first character of line `n` (from 0) of `text`.
  static int LineStart(std::string_view text, int n) {
    std::size_t pos = 0;
    for (int i = 0; i < n; ++i) pos = text.find('\n', pos) + 1;
    return static_cast<int>(pos);
  }

  framework::HeadlessTextView view;
  framework::HeadlessPrompts prompts;
  testing::MemoryProfile profile;
  framework::HeadlessDialogHost host;
  Shell shell{*this};
  std::unique_ptr<CTarnDoc> doc = std::make_unique<CTarnDoc>(view, prompts, profile, &shell);
  int activations = 0;
  int compileShown = 0;
  int decompileShown = 0;
  CCompileDlg compile{*doc, view, prompts, [this] { ++activations; }};
  CDecompileDlg decompile{*doc, view};
};

}  // namespace zq
