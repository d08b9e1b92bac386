/*
 * Runs the read and write dialogs for a document, passing the file kind through the shared current
 * kind, which is set from the document before either dialog runs.
 */
#include "link/ReadWriteCommands.h"

namespace zq {

void ReadFileCommand(CTarnDoc& doc, SharedState& shared, CReadDlg& dialog, framework::DialogHost& host) {
  shared.currentKind = doc.kind;
  host.RunModal(dialog);
  // After a data step the document is rebuilt as the kind now in the shared state, which may
  // differ from the one set above.
  if (dialog.DataStarted()) {
    doc.OnFileRead(shared.currentKind);
    return;
  }
  // Left before any data step: the document is still the file it was.
  doc.kind = shared.currentKind;
  doc.Render();
  doc.ShowText();
}

void TakeWriteSnapshot(const CTarnDoc& doc, std::string_view pathName, SharedState& shared, CWriteDlg& dialog) {
  shared.currentKind = doc.kind;
  WriteSnapshot& s = dialog.snapshot;
  s.pathName = std::string(pathName);
  s.compiled = doc.compileContext.succeeded;
  s.textFormatted = doc.stores.textFormatted;
  // Only these kinds are sent from a copy; the others go straight from the dialog's stores.
  if (doc.kind == kKindProgram || doc.kind == kKindSource) s.cells = doc.stores.cells;
}

bool WriteFileCommand(const CTarnDoc& doc, std::string_view pathName, SharedState& shared, CWriteDlg& dialog,
                      framework::DialogHost& host, framework::Prompts& prompts) {
  TakeWriteSnapshot(doc, pathName, shared, dialog);
  // The snapshot is already taken, so a refused screen still changes the shared kind.
  if (shared.currentKind == kKindScreen) {
    framework::MessageRequest box;
    box.text = std::string(kScreenReadOnlyText);
    box.buttons = framework::Buttons::Ok;
    box.icon = framework::Icon::None;
    prompts.Message(box);
    return false;
  }
  host.RunModal(dialog);
  return true;
}

}  // namespace zq
