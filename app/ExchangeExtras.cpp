#include "app/ExchangeExtras.h"

#include <filesystem>
#include <system_error>

#include "app/VerifyMessages.h"
#include "core/Cp1251.h"
#include "framework/DataFolder.h"
#include "framework/NativePath.h"
#include "link/ExchangeTrace.h"

namespace zq {

ExchangeExtras::ExchangeExtras(SharedState& shared, const PortOpener& opener, ExtrasWindow window)
    : shared_(shared), window_(std::move(window)), readBackDlg_(std::make_unique<CReadBackDlg>(shared, opener)) {
  Record(readBackDlg_->link, &readBackUnits_);
}

void ExchangeExtras::Load() {
  settings_ = LoadExtras(window_.profile);
  if (settings_.exchangeLog) settings_.exchangeLog = OpenExchangeLog(/*tell=*/false);
}

void ExchangeExtras::Toggle(bool ExtrasSettings::*setting, std::string_view key) {
  settings_.*setting = !(settings_.*setting);
  window_.profile.WriteInt(kExtrasSection, key, settings_.*setting ? 1 : 0);
}

void ExchangeExtras::ToggleVerifyWrites() {
  settings_.verifyWrites = !settings_.verifyWrites;
  window_.profile.WriteInt(kExtrasSection, kVerifyWritesKey, settings_.verifyWrites ? 1 : 0);
}

void ExchangeExtras::ToggleExchangeLog() {
  if (settings_.exchangeLog) {
    exchangeLog_ = {};
    settings_.exchangeLog = false;
  } else {
    settings_.exchangeLog = OpenExchangeLog(/*tell=*/true);
    if (!settings_.exchangeLog) return;  // the status bar says why; the profile keeps what it had
  }
  window_.profile.WriteInt(kExtrasSection, kExchangeLogKey, settings_.exchangeLog ? 1 : 0);
}

std::string ExchangeLogPath(const std::string& dataFolder) {
  std::string folder = !dataFolder.empty() ? dataFolder : framework::UserDataFolder();
  if (folder.empty()) return {};
  return framework::PathBytes(framework::NativePath(folder) / framework::NativePath(kExchangeLogFile));
}

bool ExchangeExtras::OpenExchangeLog(bool tell) {
  const std::string path = ExchangeLogPath();
  std::string error;
  if (!path.empty()) {
    std::error_code ec;
    std::filesystem::create_directories(framework::NativePath(path).parent_path(), ec);
    exchangeLog_ = OpenTrace(path, error);
  }
  if (!exchangeLog_) {
    if (tell)
      window_.frame.SetStatusText(std::string("Не удалось открыть журнал обмена "_cp) +
                                  (path.empty() ? std::string("(нет домашней папки)"_cp) : Utf8ToCp1251(path)));
    return false;
  }
  if (tell) window_.frame.SetStatusText(std::string("Журнал обмена: "_cp) + Utf8ToCp1251(path));
  return true;
}

void ExchangeExtras::Record(CSerialLink& link, UnitRecorder* recorder) {
  // The link's observer runs on the dialog's worker thread; the recorders are read only after
  // the modal run has returned. The log is looked at when each exchange ends, so a log switched
  // on or off takes effect at the next dialog.
  link.SetObserver([this, recorder](const ExchangeRecord& record) {
    if (recorder) recorder->Observe(record);
    if (exchangeLog_) exchangeLog_(record);
  });
}

bool ExchangeExtras::ReadBackDue(const std::string& writeLog) const {
  return settings_.verifyWrites && writeLog.ends_with("Передача завершена\r\n"_cp);
}

bool ExchangeExtras::ReadBack() {
  if (sentUnits_.written.empty()) return false;
  readBackUnits_ = {};
  readBackDlg_->range = ReadBackRange(sentUnits_);
  // The read-back reads into its own image; the kind the exchanges share stays the document's.
  const FileKind kind = shared_.currentKind;
  window_.host.RunModal(*readBackDlg_);
  shared_.currentKind = kind;
  return true;
}

void ExchangeExtras::TellReadBack() {
  framework::MessageRequest box;
  box.caption = "ZQ";
  box.icon = framework::Icon::Warning;
  if (!readBackDlg_->Completed()) {
    box.text = VerifyNotReadText();
  } else if (UnitDifference difference = FirstDifference(sentUnits_, readBackUnits_)) {
    box.text = VerifyDifferenceText(difference);
  } else {
    window_.frame.SetStatusText(VerifiedText(sentUnits_.written.size()));
    return;
  }
  window_.prompts.Beep(framework::Sound::Exclamation);
  window_.prompts.Message(box);
}

}  // namespace zq
