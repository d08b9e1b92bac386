#include "platform/qt/QtMainWindow.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QMimeData>
#include <QPageSetupDialog>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QShortcut>
#include <QStatusBar>
#include <QStatusTipEvent>
#include <QTextBlock>
#include <QToolBar>
#include <QVBoxLayout>
#include <cstdio>

#include "app/CTarnApp.h"
#include "app/CommandIds.h"
#include "app/NameLookup.h"
#include "compiler/MessageTable.h"
#include "platform/qt/FindBar.h"
#include "platform/qt/LayoutKeys.h"
#include "platform/qt/MenuMnemonics.h"
#include "platform/qt/QtGuiThread.h"
#include "platform/qt/QtText.h"
#include "platform/qt/QtTextView.h"
#include "platform/qt/TextPrinting.h"
#include "platform/qt/ToolBarIcons.h"

namespace zq::qt {

namespace {

constexpr int kRecentPathWidth = 60;  // characters of a recent file's path in the menu

/// The shortcuts of a command: the one its menu item names first, then the others of the
/// accelerator table.
QList<QKeySequence> ShortcutsOf(const MenuItem& item) {
  QList<QKeySequence> keys;
  auto add = [&keys](std::string_view key) {
    const QKeySequence sequence(QString::fromLatin1(key.data(), static_cast<qsizetype>(key.size())));
    // The item's own key may stand in the table as well and is kept once; text that parses to no
    // key is skipped.
    if (!sequence.isEmpty() && !keys.contains(sequence)) keys << sequence;
  };
  // QAction shows the first shortcut of its list beside the menu text, so the item's own key goes
  // in before the table's.
  if (!item.accelerator.empty()) add(item.accelerator);
  for (const Accelerator& a : Accelerators())
    if (a.id == item.id) add(a.key);
  return keys;
}

/// How the view colours the document: a source by its words, a program's listing by its
/// columns, nothing else; nothing while the colours are off.
Colouring ColouringOf(const CTarnApp& app) {
  if (!app.UpdateCommand(command::kViewColours).checked) return Colouring::kNone;
  const CTarnDoc& doc = app.Document();
  if (doc.kind == kKindSource) return Colouring::kSource;
  if (doc.kind == kKindProgram && doc.viewMode == kViewText) return Colouring::kListing;
  return Colouring::kNone;
}

}  // namespace

QString RecentFileText(int index, const std::string& path) {
  QString shown = QDir::toNativeSeparators(QFile::decodeName(QByteArray::fromStdString(path)));
  if (shown.size() > kRecentPathWidth) {
    // 60 / 2 - 2 = 28 characters are kept at each end, so with the three dots a long path comes to
    // 59.
    const qsizetype keep = kRecentPathWidth / 2 - 2;
    shown = shown.left(keep) + QStringLiteral("...") + shown.right(keep);
  }
  // Doubled only after the shortening, so that the cut cannot split a pair and the width counts
  // characters as shown.
  shown.replace(u'&', QStringLiteral("&&"));
  // The path goes in last, so a "%1" inside it is not taken for a place marker. Index 0 gives a
  // text that starts with "&1 ".
  return QStringLiteral("&%1 %2").arg(index + 1).arg(shown);
}

QtMainWindow::QtMainWindow() {
  setObjectName(QStringLiteral("mainWindow"));
  setWindowTitle(QStringLiteral("ZQ"));
  setAcceptDrops(true);
  resize(960, 680);

  auto* central = new QWidget(this);
  auto* layout = new QVBoxLayout(central);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  view_ = new QtTextView(central);
  findBar_ = new FindBar(*view_, central);
  layout->addWidget(view_, 1);
  layout->addWidget(findBar_);
  setCentralWidget(central);
  SetPrintMargins(printer_);

  view_->SetTypedGuard([this] { return !app_ || app_->OnTypedCharacter(); });
  connect(view_, &QtTextView::filesDropped, this, &QtMainWindow::OpenDropped);
  connect(view_, &QtTextView::definitionClicked, this, &QtMainWindow::GoToDefinition);
  connect(view_, &QPlainTextEdit::cursorPositionChanged, this, &QtMainWindow::ShowCaretAddress);
  // The edit commands' enabling follows the text, the selection and the clipboard.
  connect(view_, &QPlainTextEdit::copyAvailable, this, [this] { CommandStatesChanged(); });
  connect(view_, &QPlainTextEdit::undoAvailable, this, [this] { CommandStatesChanged(); });
  connect(view_, &QPlainTextEdit::modificationChanged, this, [this] { CommandStatesChanged(); });
  connect(QApplication::clipboard(), &QClipboard::dataChanged, this, [this] { CommandStatesChanged(); });
  // The kind and the view mode change with the text, also when a dialog changes the document
  // without a menu command (the decompile dialog's marks): the states follow once it is done.
  statesTimer_.setSingleShot(true);
  statesTimer_.setInterval(0);
  connect(&statesTimer_, &QTimer::timeout, this, [this] { CommandStatesChanged(); });
  connect(view_->document(), &QTextDocument::contentsChanged, &statesTimer_, qOverload<>(&QTimer::start));

  CreateMenus();
  CreateToolBar();
  CreateStatusBar();
  CommandStatesChanged();
}

QtMainWindow::~QtMainWindow() = default;

// The window keeps a plain pointer, so the application must outlive its use here. Only the command
// states are re-read; the recent-file items keep their placeholder until RecentFilesChanged is
// called.
void QtMainWindow::Attach(CTarnApp& app) {
  app_ = &app;
  CommandStatesChanged();
}

QAction* QtMainWindow::MakeAction(const MenuItem& item, const QString& caption) {
  auto* action = new QAction(caption, this);
  // The item may be a local of the caller, as for the recent files, so the handlers capture the id
  // by value and not the item.
  const int id = item.id;
  action->setShortcuts(ShortcutsOf(item));
  action->setCheckable(item.kind == MenuItemKind::kCheck);
  // The status pane takes the prompt through the application (hovered); the tip only makes the
  // leaving of a toolbar button known.
  action->setStatusTip(FromCp1251(PromptOf(id)));
  connect(action, &QAction::triggered, this, [this, id] { Run(id); });
  connect(action, &QAction::hovered, this, [this, id] {
    if (app_) app_->OnMenuSelect(id);
  });
  // The map holds one action per id: the last one made is what ActionOf returns and
  // CommandStatesChanged updates, so an id should stand in the menus once.
  actions_[id] = action;
  return action;
}

void QtMainWindow::AddItems(QMenu& menu, std::span<const MenuItem> items) {
  // The captions of one menu are collected first so that their mnemonics are chosen together. The
  // second loop takes the marked texts back by position, so both loops must skip the same kinds:
  // command, separator, command gives two captions, read at 0 and 1. WithMnemonics has to return
  // one text per caption, in order.
  QStringList captions;
  for (const MenuItem& item : items)
    if (item.kind != MenuItemKind::kSeparator && item.kind != MenuItemKind::kRecentFiles)
      captions << FromCp1251(item.caption).replace(u'&', QStringLiteral("&&"));
  const QStringList marked = WithMnemonics(captions);
  qsizetype next = 0;
  for (const MenuItem& item : items) {
    switch (item.kind) {
      case MenuItemKind::kSeparator: menu.addSeparator(); break;
      case MenuItemKind::kSubmenu: {
        QMenu* sub = menu.addMenu(marked[next++]);
        // The submenu collects its own captions, so its mnemonics are chosen apart from this
        // menu's.
        AddItems(*sub, item.submenu);
        break;
      }
      case MenuItemKind::kRecentFiles:
        for (int i = 0; i < command::kRecentFileCount; ++i) {
          // The slots take consecutive ids from item.id and are made once, without text;
          // RecentFilesChanged fills, shows and hides them later.
          MenuItem recent{MenuItemKind::kCommand, item.id + i, {}, {}};
          QAction* action = MakeAction(recent, QString());
          menu.addAction(action);
          recentActions_.push_back(action);
        }
        break;
      case MenuItemKind::kCommand:
      case MenuItemKind::kCheck: menu.addAction(MakeAction(item, marked[next++])); break;
    }
  }
}

void QtMainWindow::CreateMenus() {
  for (const MenuPopup& popup : MainMenu()) {
    QMenu* menu = menuBar()->addMenu(FromCp1251(popup.caption));
    AddItems(*menu, popup.items);
    // The marks are current already; a menu that opens re-reads them all the same, and the
    // status pane goes back to "Ready" when it closes.
    connect(menu, &QMenu::aboutToShow, this, [this] { CommandStatesChanged(); });
    connect(menu, &QMenu::aboutToHide, this, [this] { Idle(); });
    AddOtherLayoutMnemonic(*menu);
  }
  RecentFilesChanged();
}

void QtMainWindow::AddOtherLayoutMnemonic(QMenu& menu) {
  // "&Файл" opens from Alt and the key of "Ф" whichever layout is on: Qt matches the letter the
  // key gives, so the key's letter in the other layout gets a shortcut of its own. Two menus on
  // one key take turns, as their own mnemonics do.
  const QChar other = SameKeyInOtherLayout(MnemonicOf(menu.title()));
  if (other.isNull()) return;
  const auto key = static_cast<Qt::Key>(other.toUpper().unicode());
  auto* shortcut = new QShortcut(QKeySequence(Qt::ALT | key), this);
  auto open = [this, &menu] { menuBar()->setActiveAction(menu.menuAction()); };
  connect(shortcut, &QShortcut::activated, this, open);
  connect(shortcut, &QShortcut::activatedAmbiguously, this, open);
}

void QtMainWindow::CreateToolBar() {
  toolBar_ = addToolBar(QStringLiteral("Панель инструментов"));
  toolBar_->setObjectName(QStringLiteral("toolBar"));
  toolBar_->setAllowedAreas(Qt::AllToolBarAreas);
  for (const ToolBarButton& button : zq::ToolBar()) {
    if (button.id == 0) {
      toolBar_->addSeparator();
      continue;
    }
    // The button is the menu's own action, so enabling, check mark and shortcuts are shared. A
    // button whose command no menu item made is left out.
    QAction* action = ActionOf(button.id);
    if (!action) continue;
    const QString name = WithoutMnemonic(action->text());
    const QString tip = FromCp1251(TooltipOf(button.id));
    action->setIcon(ToolBarIcon(button.iconName, tip.isEmpty() ? name : tip));
    action->setToolTip(tip.isEmpty() ? name : tip);
    toolBar_->addAction(action);
    // Icon-only buttons: a screen reader reads the command's caption.
    if (QWidget* widget = toolBar_->widgetForAction(action)) widget->setAccessibleName(name);
  }
}

void QtMainWindow::CreateStatusBar() {
  // The message pane, and no key-state indicators. Beside it, always shown, the document's kind:
  // the Open dialog's filter decides the kind, and this is where the window says which it took.
  status_ = new QLabel(this);
  status_->setAccessibleName(QStringLiteral("Строка состояния"));
  status_->setContentsMargins(4, 0, 4, 0);
  statusBar()->addWidget(status_, 1);
  status_->setText(FromCp1251(PromptOf(command::kIdlePrompt)));
  kindPane_ = new QLabel(this);
  kindPane_->setObjectName(QStringLiteral("kindPane"));
  kindPane_->setAccessibleName(QStringLiteral("Тип файла"));
  kindPane_->setContentsMargins(4, 0, 4, 0);
  // The address the caret's line compiled to, once the source has been compiled.
  addressPane_ = new QLabel(this);
  addressPane_->setObjectName(QStringLiteral("addressPane"));
  addressPane_->setAccessibleName(QStringLiteral("Адрес строки"));
  addressPane_->setContentsMargins(4, 0, 4, 0);
  addressPane_->hide();
  statusBar()->addPermanentWidget(addressPane_);
  statusBar()->addPermanentWidget(kindPane_);
  ShowKind();
}

void QtMainWindow::ShowKind() {
  const QString text = FromCp1251(KindPaneText(app_ ? app_->DocumentKind() : kKindUnknown));
  if (kindPane_->text() == text) return;
  kindPane_->setText(text);
  // The name says what the pane is; a screen reader finds the kind itself here.
  kindPane_->setAccessibleDescription(text);
}

QAction* QtMainWindow::ActionOf(int id) const {
  auto it = actions_.find(id);
  return it == actions_.end() ? nullptr : it->second;
}

QString QtMainWindow::StatusText() const { return status_->text(); }

void QtMainWindow::Run(int id) {
  if (app_) app_->OnCommand(id);
}

// Takes the same way as a hovered command, so the application decides what the pane shows at rest.
void QtMainWindow::Idle() {
  if (app_) app_->OnMenuSelect(command::kIdlePrompt);
}

void QtMainWindow::ShowWindow() {
  show();
  view_->setFocus();
}

void QtMainWindow::CloseWindow() {
  // Must be set before close(), which calls closeEvent at once; otherwise the application would be
  // asked again about a close it has ordered itself.
  closeApproved_ = true;
  close();
}

void QtMainWindow::ActivateWindow() {
  if (isMinimized()) showNormal();
  raise();
  activateWindow();
  view_->setFocus();
}

void QtMainWindow::SetTitle(std::string_view title) { setWindowTitle(FromCp1251(title)); }

void QtMainWindow::SetStatusText(std::string_view text) {
  // A modal exchange dialog's handlers run on a worker thread; the pane is the window's.
  const QString shown = FromCp1251(text);
  // Capturing the local by reference holds because the call returns only after the work has run.
  RunOnGuiThread([this, &shown] { status_->setText(shown); });
}

void QtMainWindow::ShowToolBar(bool show) { toolBar_->setVisible(show); }
// Asks isHidden, because isVisible is also false while the window itself is not yet shown.
bool QtMainWindow::IsToolBarVisible() const { return !toolBar_->isHidden(); }
void QtMainWindow::ShowStatusBar(bool show) { statusBar()->setVisible(show); }
bool QtMainWindow::IsStatusBarVisible() const { return !statusBar()->isHidden(); }

bool QtMainWindow::Print(QPrinter& printer) {
  printer.setDocName(windowTitle());
  return PrintText(printer, *view_->document(), view_->font());
}

bool QtMainWindow::PrintView(PrintTarget target, std::string_view printerName) {
  if (target == PrintTarget::kPrinter) {
    // The command line's print: the named or the default printer, no questions; a failure is
    // told on stderr and in the exit status, as a command-line tool tells it.
    if (!printerName.empty())
      printer_.setPrinterName(
          QFile::decodeName(QByteArray(printerName.data(), static_cast<qsizetype>(printerName.size()))));
    // Only this branch writes printFailed_; a failure after the print dialog is told in a message
    // box and leaves the flag alone.
    printFailed_ = !Print(printer_);
    if (printFailed_)
      std::fprintf(stderr, "zq-gui: nothing printed: %s\n",
                   printer_.printerName().isEmpty() ? "the system has no printer" : "the printer cannot be used");
    return !printFailed_;
  }
  QPrintDialog dialog(&printer_, this);
  dialog.setWindowTitle(QStringLiteral("Печать"));
  // Cancelling returns false just as a failed print does, but without a message.
  if (dialog.exec() != QDialog::Accepted) return false;
  if (Print(printer_)) return true;
  QMessageBox::warning(this, QStringLiteral("ZQ"), QStringLiteral("Напечатать не удалось: принтер недоступен."));
  return false;
}

void QtMainWindow::PrintPreview() {
  QPrintPreviewDialog preview(&printer_, this);
  preview.setWindowTitle(QStringLiteral("Предварительный просмотр"));
  // The dialog emits this again whenever its pages need laying out anew, so Print can run many
  // times for one preview.
  connect(&preview, &QPrintPreviewDialog::paintRequested, this, [this](QPrinter* printer) { Print(*printer); });
  preview.resize(size());
  preview.exec();
}

void QtMainWindow::PrinterSetup() {
  QPageSetupDialog dialog(&printer_, this);
  dialog.setWindowTitle(QStringLiteral("Параметры печати"));
  // Accepted settings are stored in printer_, so they hold for later prints and previews.
  dialog.exec();
}

void QtMainWindow::Edit(EditAction action) {
  switch (action) {
    case EditAction::kUndo: view_->undo(); break;
    case EditAction::kCut: view_->cut(); break;
    case EditAction::kCopy: view_->copy(); break;
    case EditAction::kPaste: view_->paste(); break;
    case EditAction::kSelectAll: view_->selectAll(); break;
    case EditAction::kFind: findBar_->OpenFind(); break;
    case EditAction::kFindNext: findBar_->FindNext(); break;
    case EditAction::kReplace: findBar_->OpenReplace(); break;
    case EditAction::kNextMessage:
    case EditAction::kPreviousMessage: {
      const int message = view_->GoToMark(action == EditAction::kNextMessage);
      if (message >= 0 && app_) app_->ShowMessageInCompileDialog(message);
      break;
    }
    case EditAction::kGoToDefinition: GoToDefinition(); break;
    case EditAction::kGoBack: GoBack(); break;
  }
}

bool QtMainWindow::CanEdit(EditAction action) const {
  switch (action) {
    case EditAction::kUndo: return view_->document()->isUndoAvailable();
    case EditAction::kCut:
    case EditAction::kCopy: return view_->textCursor().hasSelection();
    case EditAction::kPaste: return view_->canPaste();
    case EditAction::kSelectAll: return !view_->document()->isEmpty();
    case EditAction::kFind:
    case EditAction::kFindNext:
    case EditAction::kReplace: return true;
    case EditAction::kNextMessage:
    case EditAction::kPreviousMessage: return view_->HasMarks();
    case EditAction::kGoToDefinition: return Compiled() != nullptr;
    case EditAction::kGoBack: return !back_.empty();
  }
  return true;
}

const CompileContext* QtMainWindow::Compiled() const {
  if (!app_ || !view_->ShowsCompiledText() || app_->Document().kind != kKindSource) return nullptr;
  return &app_->Document().compileContext;
}

void QtMainWindow::GoToDefinition() {
  const CompileContext* context = Compiled();
  const QTextCursor caret = view_->textCursor();
  // One character a byte: the caret's place in its line is the compiler's byte column.
  const auto place = context ? DefinitionAt(*context, caret.blockNumber() + 1, caret.positionInBlock())
                             : std::nullopt;
  const QTextBlock block = place ? view_->document()->findBlockByNumber(place->line - 1) : QTextBlock();
  if (!block.isValid()) {
    QApplication::beep();
    return;
  }
  back_.push_back(caret.position());
  QTextCursor to(block);
  to.setPosition(block.position() + std::min(place->column, block.length() - 1));
  view_->setTextCursor(to);
  view_->centerCursor();
  CommandStatesChanged();
}

void QtMainWindow::GoBack() {
  if (back_.empty()) return;
  QTextCursor to(view_->document());
  to.setPosition(std::min(back_.back(), view_->document()->characterCount() - 1));
  back_.pop_back();
  view_->setTextCursor(to);
  view_->centerCursor();
  CommandStatesChanged();
}

void QtMainWindow::ShowCaretAddress() {
  if (!addressPane_) return;
  const CompileContext* context = Compiled();
  const QString text = context ? FromCp1251(LineAddressText(*context, view_->textCursor().blockNumber() + 1))
                               : QString();
  if (addressPane_->text() != text) addressPane_->setText(text);
  addressPane_->setVisible(!text.isEmpty());
}

void QtMainWindow::SourceCompiled() {
  // The document puts the text into the view after the compile has told the dialog: the marks
  // go on once that is done, on the lines as they then stand.
  QTimer::singleShot(0, this, [this] { ShowMessageMarks(); });
}

void QtMainWindow::ShowMessageMarks() {
  if (!app_) return;
  std::vector<QtTextView::Mark> marks;
  const CTarnDoc& doc = app_->Document();
  marks.reserve(doc.compileContext.messages.size());
  for (const Message& m : doc.compileContext.messages) {
    QString text = FromCp1251(MessageText(m.code));
    if (!m.text.empty()) text += QStringLiteral(" - ") + FromCp1251(m.text);
    marks.push_back({m.line, m.code < kW001, text});
  }
  view_->SetMarks(marks);
  back_.clear();  // positions in a text gone by
  ShowCaretAddress();
  CommandStatesChanged();
}

// The number of slots is fixed: paths beyond it are not shown and slots beyond the paths are
// hidden. With two paths and four slots, 0 and 1 show a file and 2 and 3 vanish; with no paths
// only slot 0 stays.
void QtMainWindow::RecentFilesChanged() {
  const std::vector<std::string> paths = app_ ? app_->RecentFiles() : std::vector<std::string>{};
  for (std::size_t i = 0; i < recentActions_.size(); ++i) {
    QAction* action = recentActions_[i];
    if (i < paths.size()) {
      action->setText(RecentFileText(static_cast<int>(i), paths[i]));
      action->setVisible(true);
    } else {
      // An empty list shows the framework's disabled placeholder in the first slot.
      action->setText(QStringLiteral("Recent File"));
      action->setVisible(i == 0 && paths.empty());
    }
  }
  CommandStatesChanged();
}

void QtMainWindow::CommandStatesChanged() {
  for (auto& [id, action] : actions_) {
    const CommandState state = app_ ? app_->UpdateCommand(id) : CommandState{false, false};
    action->setEnabled(state.enabled);
    if (action->isCheckable()) action->setChecked(state.checked);
  }
  if (kindPane_) ShowKind();
  if (app_) {
    view_->ShowLineNumbers(app_->UpdateCommand(command::kViewLineNumbers).checked);
    view_->SetColouring(ColouringOf(*app_));
  }
}

bool QtMainWindow::event(QEvent* event) {
  // Prompts go to the one pane through the application; Qt's own status tips would hide it.
  if (event->type() == QEvent::StatusTip) {
    // An empty tip means that the pointer has left an item, so the idle prompt returns; other tips
    // are swallowed, as hovered has already reported the command.
    if (static_cast<QStatusTipEvent*>(event)->tip().isEmpty()) Idle();
    return true;
  }
  return QMainWindow::event(event);
}

void QtMainWindow::closeEvent(QCloseEvent* event) {
  // The order matters: the application is asked only when the close is not approved yet and there
  // is one to ask.
  if (closeApproved_ || !app_ || app_->OnCloseRequest()) {
    event->accept();
    return;
  }
  event->ignore();
}

void QtMainWindow::dragEnterEvent(QDragEnterEvent* event) {
  // Qt delivers no drop to a widget that has not accepted the drag on entry.
  if (!DroppedFiles(event->mimeData()).isEmpty()) event->acceptProposedAction();
}

// Takes drops that reach the window itself; those the text view handles arrive through its
// filesDropped signal.
void QtMainWindow::dropEvent(QDropEvent* event) {
  const QStringList files = DroppedFiles(event->mimeData());
  if (files.isEmpty()) return;
  event->acceptProposedAction();
  OpenDropped(files);
}

void QtMainWindow::OpenDropped(const QStringList& files) {
  // One document: the first file dropped is opened, as from the recent-file list.
  if (app_ && !files.isEmpty()) app_->OnDropFiles(QFile::encodeName(files.first()).toStdString());
}

}  // namespace zq::qt
