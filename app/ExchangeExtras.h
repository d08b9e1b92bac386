// The window's extras of the ZQ menu, kept in the profile's section "Extras": "Проверять запись"
// reads every write back and compares the units, "Журнал обмена" appends every exchange of the
// link dialogs, decoded, to a file in the user's data folder.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "app/ExtrasProfile.h"
#include "app/FrameWindow.h"
#include "framework/DialogHost.h"
#include "framework/Profile.h"
#include "framework/Prompts.h"
#include "link/CReadBackDlg.h"
#include "link/CSerialLink.h"
#include "link/SharedState.h"
#include "link/WriteCheck.h"

namespace zq {

/// What the extras show and store through: the window's status bar and boxes, the modal
/// runs, the profile. Everything outlives the extras.
struct ExtrasWindow {
  FrameWindow& frame;
  framework::Prompts& prompts;
  framework::DialogHost& host;
  framework::Profile& profile;
  /// Where the exchange log goes; empty: the user's data folder (framework::UserDataFolder).
  std::string dataFolder;
};

/// The exchange log's path in `dataFolder`, or in the user's data folder when that is empty;
/// empty without either.
std::string ExchangeLogPath(const std::string& dataFolder);

class ExchangeExtras {
 public:
  /// The read-back dialog on `shared` and `opener`; the settings are off until Load.
  ExchangeExtras(SharedState& shared, const PortOpener& opener, ExtrasWindow window);

  /// The settings from the profile; a log that was on is opened again, silently (off when it
  /// cannot be opened).
  void Load();
  const ExtrasSettings& Settings() const { return settings_; }

  /// "Проверять запись" and "Журнал обмена": switched, stored in the profile. A log that cannot
  /// be opened stays off, with why in the status bar, and the profile keeps what it had.
  void ToggleVerifyWrites();
  void ToggleExchangeLog();
  /// An on/off setting of the section (the exact decompilation, the view's line numbers and
  /// colours): switched, stored in the profile under `key`.
  void Toggle(bool ExtrasSettings::*setting, std::string_view key);
  /// The exchange log's path (in the data folder), whether it is on or not.
  std::string ExchangeLogPath() const { return zq::ExchangeLogPath(window_.dataFolder); }

  /// Every exchange of a link dialog into the log while it is on.
  void Observe(CSerialLink& link) { Record(link, nullptr); }
  /// The same for the write dialog's link, whose requests a checked write compares.
  void ObserveWrites(CSerialLink& link) { Record(link, &sentUnits_); }

  /// Before a write: nothing sent yet.
  void StartWrite() { sentUnits_ = {}; }
  /// After a write whose dialog ran with `writeLog`: whether it is to be read back.
  bool ReadBackDue(const std::string& writeLog) const;
  /// Reads back what the write sent, in the read-back dialog; false when nothing was sent.
  /// The kind the exchanges share stays the document's.
  bool ReadBack();
  const CSerialLink& ReadBackLink() const { return readBackDlg_->link; }
  /// After ReadBack: a box names the first unit that differs, or says the read failed; the
  /// status bar says a write read back as it was sent.
  void TellReadBack();

 private:
  /// Opens the exchange log (its folder made first); false, with why in the status bar when
  /// `tell`, when it cannot be opened.
  bool OpenExchangeLog(bool tell);
  /// Every exchange of `link` into `recorder` (when there is one) and the log.
  void Record(CSerialLink& link, UnitRecorder* recorder);

  SharedState& shared_;
  ExtrasWindow window_;
  std::unique_ptr<CReadBackDlg> readBackDlg_;
  ExtrasSettings settings_;
  /// The open exchange log; empty while "Журнал обмена" is off.
  std::function<void(const ExchangeRecord&)> exchangeLog_;
  /// The units the last write sent and its read-back got.
  UnitRecorder sentUnits_;
  UnitRecorder readBackUnits_;
};

}  // namespace zq
