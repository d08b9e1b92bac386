/*
 * Registers a document type by turning it into pairs of key and text, then writing each as the
 * default value of a key. Building the pairs compiles on every system; the writing is only for
 * Windows. Text stays UTF-8 until an API call needs it wide. Type entries and extension mappings
 * both end in SetDefaultValue, and only Refresh tells the shell, so call it after the last write.
 */
#include "framework/Win32ShellRegistry.h"

#ifdef _WIN32
#include <windows.h>
#include <shlobj.h>
#endif

namespace zq::framework {

std::vector<ClassesEntry> DocumentTypeEntries(const DocumentType& type, std::string_view shortPath) {
  std::string path(shortPath);
  return {
      {type.typeKey, type.typeName},
      {type.typeKey + "\\DefaultIcon", path + ",1"},
      {type.typeKey + "\\shell\\open\\command", path + " \"%1\""},
      {type.typeKey + "\\shell\\print\\command", path + " /p \"%1\""},
      {type.typeKey + "\\shell\\printto\\command", path + " /pt \"%1\" \"%2\" \"%3\" \"%4\""},
  };
}

#ifdef _WIN32

namespace {

// The first call only measures. With an explicit length no terminator is counted, and empty text
// returns early because the API fails on length zero.
std::wstring Wide(std::string_view utf8) {
  if (utf8.empty()) return {};
  int n = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), nullptr, 0);
  std::wstring out(static_cast<std::size_t>(n), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), out.data(), n);
  return out;
}

std::string Narrow(std::wstring_view wide) {
  if (wide.empty()) return {};
  int n = WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()), nullptr, 0, nullptr, nullptr);
  std::string out(static_cast<std::size_t>(n), '\0');
  WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()), out.data(), n, nullptr, nullptr);
  return out;
}

/// The default value of a key below HKCU\Software\Classes, the key made when missing.
bool SetDefaultValue(const std::string& key, const std::string& value) {
  std::wstring path = L"Software\\Classes\\" + Wide(key);
  HKEY handle = nullptr;
  if (RegCreateKeyExW(HKEY_CURRENT_USER, path.c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_SET_VALUE, nullptr,
                      &handle, nullptr) != ERROR_SUCCESS)
    return false;
  std::wstring data = Wide(value);
  // REG_SZ data is sized in bytes with its terminator: "abc" gives (3 + 1) * 2 = 8.
  LONG result = RegSetValueExW(handle, nullptr, 0, REG_SZ, reinterpret_cast<const BYTE*>(data.c_str()),
                               static_cast<DWORD>((data.size() + 1) * sizeof(wchar_t)));
  RegCloseKey(handle);
  return result == ERROR_SUCCESS;
}

std::string ShortPath(const std::string& path) {
  std::wstring wide = Wide(path);
  // Without a buffer the call returns the size with the terminator; the second call returns the
  // length without it, hence the resize. Zero means failure and keeps the path as given.
  DWORD n = GetShortPathNameW(wide.c_str(), nullptr, 0);
  if (n == 0) return path;
  std::wstring out(n, L'\0');
  n = GetShortPathNameW(wide.c_str(), out.data(), n);
  out.resize(n);
  return Narrow(out);
}

}  // namespace

bool Win32ShellRegistry::RegisterDocumentType(const DocumentType& type) {
  bool written = true;
  // The write stands left of && so that a failed entry does not stop the later ones.
  for (const ClassesEntry& e : DocumentTypeEntries(type, ShortPath(type.executable)))
    written = SetDefaultValue(e.key, e.value) && written;
  return written;
}

bool Win32ShellRegistry::MapExtension(const DocumentType& type, const ExtensionType& extension) {
  return SetDefaultValue(std::string(extension.extension), type.typeKey);
}

void Win32ShellRegistry::Refresh() { SHChangeNotify(SHCNE_ASSOCCHANGED, SHCNF_IDLIST, nullptr, nullptr); }

#endif

}  // namespace zq::framework
