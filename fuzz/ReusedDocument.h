// One document, made once per fuzz process and reset for every input: a fresh
// CTarnDoc builds the register reference and clears megabytes, which would
// cost each input milliseconds. The image is lean (just the file's bytes,
// grown by whoever reads further), as zq show hands it in, so that code
// reading past what it made room for is caught too (the buffer is kept from one
// input to the next, its spare capacity beyond the bytes marked as outside it).
// The stores are cleared as ReusedStores clears them, not copied whole, and the
// view reuses the buffer of its text.
#pragma once

#include <memory>

#include "compiler/CompileContext.h"
#include "core/Stores.h"
#include "document/CTarnDoc.h"
#include "framework/HeadlessPrompts.h"
#include "framework/HeadlessTextView.h"
#include "fuzz/MemoryProfile.h"
#include "fuzz/ReusedStores.h"

namespace zq::fuzz {

struct ReusedDocument {
  framework::HeadlessTextView view;
  framework::HeadlessPrompts prompts;
  MemoryProfile profile;
  CTarnDoc doc{view, prompts, profile};
  const CompileContext emptyContext{};

  /// The document as a new process leaves it after the framework's first empty document.
  CTarnDoc& Reset() {
    view.SetText({});  // also the caret and the first visible line
    view.SetModified(false);
    prompts = framework::HeadlessPrompts{};
    profile.Clear();
    doc.kind = kKindUnknown;
    doc.viewMode = kViewText;
    doc.text.clear();
    doc.savePath.clear();
    doc.typedChange = false;
    doc.viewText.clear();
    doc.title.clear();
    doc.image.Assign({});  // lean, in the buffer it had
    ClearStores(doc.stores);
    doc.compileContext = emptyContext;
    doc.OnNewDocument();
    return doc;
  }

  static ReusedDocument& Get() {
    static ReusedDocument* reused = [] {
      auto* b = new ReusedDocument;
      b->doc.image = zq::FileImage::Lean();  // lean from the start
      return b;
    }();
    return *reused;
  }
};

}  // namespace zq::fuzz
