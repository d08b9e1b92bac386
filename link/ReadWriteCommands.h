// The document commands "Считать файл..." and "Записать файл...": what they
// hand to the read and write dialogs, and what the document takes back.
#pragma once

#include <string_view>

#include "core/Cp1251.h"
#include "document/CTarnDoc.h"
#include "framework/DialogHost.h"
#include "framework/Prompts.h"
#include "link/CReadDlg.h"
#include "link/CWriteDlg.h"
#include "link/SharedState.h"

namespace zq {

/// The box the write command shows for a graphic-screen document.
inline constexpr std::string_view kScreenReadOnlyText =
    "Файл графического экрана не может быть записан в ZQ.\r\n Доступ только для чтения"_cp;

/// "Считать файл...": runs `dialog` (made on the document's image and notepad
/// store) modally; afterwards, whatever its outcome, the document takes the
/// shared current kind, renders the image anew and shows the text. Once a data
/// step has begun, the document is a new one of the kind read (CTarnDoc::
/// OnFileRead); a dialog closed before any data step leaves kind, image, save
/// path and title as they were.
void ReadFileCommand(CTarnDoc& doc, SharedState& shared, CReadDlg& dialog, framework::DialogHost& host);

/// Takes the transfer snapshot of the document into `dialog` and the shared
/// current kind: the kind, the compiled and text-formatted flags, and for a
/// program or source text the whole cell store.
void TakeWriteSnapshot(const CTarnDoc& doc, std::string_view pathName, SharedState& shared, CWriteDlg& dialog);

/// "Записать файл...": the snapshot, then the read-only box for a screen, or
/// the dialog modally (made on the document's stores). False when refused.
bool WriteFileCommand(const CTarnDoc& doc, std::string_view pathName, SharedState& shared, CWriteDlg& dialog,
                      framework::DialogHost& host, framework::Prompts& prompts);

}  // namespace zq
