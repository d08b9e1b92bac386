// zq-gui: the desktop window over the application's logic.
#include <QApplication>
#include <QSessionManager>
#include <string>
#include <vector>

#include "app/CTarnApp.h"
#include "framework/IniProfile.h"
#include "platform/qt/QtApplicationSetup.h"
#include "platform/qt/QtDialogHost.h"
#include "platform/qt/QtMainWindow.h"
#include "platform/qt/QtPrompts.h"
#include "platform/qt/QtTextView.h"

int main(int argc, char** argv) {
  Q_INIT_RESOURCE(WindowIcons);   // compiled into the static zq_qt, so not registered by itself
  QApplication qapp(argc, argv);  // takes Qt's own options out of argv
  zq::qt::SetUpApplication(qapp);

  // The arguments as the system gives them: a file name is never converted.
  std::vector<std::string> args(argv + 1, argv + argc);

  zq::framework::IniProfile profile(zq::framework::IniProfile::DefaultPath());
  zq::qt::QtMainWindow window;
  zq::qt::QtPrompts prompts(&window);
  zq::qt::QtDialogHost host(&window);
  zq::CTarnApp app;
  window.Attach(app);

  // The session ending asks about unsaved changes as the close box does.
  QObject::connect(&qapp, &QGuiApplication::commitDataRequest, &window, [&app](QSessionManager& session) {
    if (session.allowsInteraction() && !app.OnCloseRequest()) session.cancel();
    session.release();
  });

  switch (app.InitInstance(args, window, window.View(), prompts, host, profile)) {
    case zq::StartResult::kFailed: return 1;
    case zq::StartResult::kDone: {
      const int status = app.ExitInstance();
      return window.PrintFailed() ? 1 : status;
    }
    case zq::StartResult::kRun: break;
  }
  QApplication::exec();
  return app.ExitInstance();
}
