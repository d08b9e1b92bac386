// What zq-gui sets on its QApplication before any window opens.
#pragma once

class QCoreApplication;
class QIcon;

namespace zq::qt {

/// The program's names and icon, and Qt's own texts (the standard buttons, the file, print and
/// preview dialogs, with their sizes, dates and file types) in Russian whatever the system's
/// language. No display name is set: the
/// platforms would append it to every dialog's caption, while the main window's title carries
/// the program's name by itself.
void SetUpApplication(QCoreApplication& app);

/// The program's icon from the resources compiled into it (for a window started from the build
/// folder, where no icon theme has it); a null icon when they hold none.
QIcon BuiltInProgramIcon();

/// Loads Qt's own Russian texts into `app`: from the "translations" folder beside the program
/// when it holds them (where the Windows package keeps them), else from Qt's translations
/// folder. False when neither has them; the window then keeps Qt's English.
bool InstallQtRussianTexts(QCoreApplication& app);

}  // namespace zq::qt
