// "Сохранить..." and "Сохранить как...": the image, the text or the bitmap into a file.
#include <algorithm>

#include "core/Cp1251.h"
#include "document/CTarnDoc.h"
#include "document/DocumentTitle.h"
#include "document/KindTraits.h"
#include "document/PngFile.h"
#include "framework/FileIo.h"

namespace zq {

namespace {

using framework::Buttons;
using framework::Icon;

/// Letters compared without regard to case (an extension typed in capitals is the same).
bool SameLetters(std::string_view a, std::string_view b) {
  return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
    auto lower = [](char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c + 32) : c; };
    return lower(x) == lower(y);
  });
}

}  // namespace

const BmpFile& CTarnDoc::BuildBmp() {
  bmp = BuildBmpFile(BuildPixelMatrix(stores));
  return bmp;
}

ImagePicture CTarnDoc::BuildPicture() const { return BuildImagePicture(BuildPixelMatrix(stores)); }

void CTarnDoc::ReportWriteError() {
  prompts_.Beep(framework::Sound::Asterisk);
  prompts_.Message(
      {std::string("Файл не сохранен!"_cp), std::string("Ошибка записи"_cp), Buttons::Ok, Icon::Error, 1});
}

bool CTarnDoc::WriteFile(const std::string& path, std::string_view bytes) {
  // The old file is replaced only after a complete write of the new one.
  if (framework::WriteFileAtomically(path, bytes)) return true;
  ReportWriteError();
  return false;
}

bool CTarnDoc::OnSave() {
  if (savePath.empty()) return OnSaveAs();
  // The choice depends only on the kind, not on the extension of the path.
  bool writesText = kind == kKindSource;
  bool taken = TakeViewText();
  if (writesText && !taken) {  // a text longer than the document holds is not cut short
    ReportWriteError();
    return false;
  }
  if (!WriteFile(savePath, writesText ? std::string_view(viewText) : image.View())) return false;
  if (taken) text = viewText;
  ClearChangeFlags();
  return true;
}

bool CTarnDoc::OnSaveAs() {
  framework::FileRequest request;
  std::string extension;
  if (const FileKindInfo* info = FindFileKind(kind)) {
    request.filters.push_back(FilterOf(*info));
    extension = info->extension.substr(1);
  }
  if (viewMode == kViewText) {
    request.filters.push_back({std::string("Текстовый файл (*.txt)"_cp), "*.txt"});
    extension = "txt";
  }
  if (viewMode == kViewHtml && HasHtml(kind)) {
    request.filters.push_back({std::string("Файл HTML (*.htm)"_cp), "*.htm"});
    extension = "htm";
  }
  if (kind == kKindScreen) {
    request.filters.push_back({std::string("Рисунок BMP (*.bmp)"_cp), "*.bmp"});
    request.filters.push_back({std::string("Рисунок PNG (*.png)"_cp), "*.png"});
    extension = "bmp";
  }
  request.filters.push_back(FilterOf(FileKinds()[kFilterCount - 1]));
  request.defaultExtension = extension;
  request.filterIndex = 1;
  request.fileName = titlePath;
  request.confirmOverwrite = true;
  request.confirmCreate = true;

  auto choice = prompts_.SaveFile(request);
  if (!choice) return false;
  // The extension decides what is written, compared without regard to case.
  std::string_view ext = ExtensionOf(choice->path);
  bool writesText = SameLetters(ext, "htm") || SameLetters(ext, "txt") || SameLetters(ext, "zql");
  bool taken = TakeViewText();
  if (writesText && !taken) {
    ReportWriteError();
    return false;
  }
  std::string_view bytes;
  std::string png;
  if (kind == kKindScreen && SameLetters(ext, "png")) {
    std::string reason;
    png = BuildPngFile(BuildPixelMatrix(stores), reason);
    if (png.empty()) {
      ReportWriteError();
      return false;
    }
  }
  if (writesText) bytes = viewText;
  else if (!png.empty()) bytes = png;
  else if (kind == kKindScreen && SameLetters(ext, "bmp"))
    bytes = {reinterpret_cast<const char*>(BuildBmp().data()), kBmpFileSize};
  else bytes = image.View();
  if (!WriteFile(choice->path, bytes)) return false;
  SetTitle(choice->path);
  if (taken) text = viewText;
  savePath = choice->path;
  shell_.AddToRecentFiles(choice->path);
  ClearChangeFlags();
  return true;
}

}  // namespace zq
