// The file types on Windows (run under wine): the document type and an extension written under the
// current user's classes, read back from the registry, then removed again.
#ifdef _WIN32
#include "framework/Win32ShellRegistry.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <string>

namespace zq::framework {
namespace {

/// The default value of HKCU\Software\Classes\<key> as UTF-8; nothing when the key is missing.
std::string DefaultValue(const std::wstring& key) {
  std::wstring path = L"Software\\Classes\\" + key;
  wchar_t buffer[1024];
  DWORD size = sizeof buffer;
  if (RegGetValueW(HKEY_CURRENT_USER, path.c_str(), nullptr, RRF_RT_REG_SZ, nullptr, buffer, &size) != ERROR_SUCCESS)
    return "<missing>";
  int n = WideCharToMultiByte(CP_UTF8, 0, buffer, -1, nullptr, 0, nullptr, nullptr);
  std::string out(static_cast<std::size_t>(n), '\0');
  WideCharToMultiByte(CP_UTF8, 0, buffer, -1, out.data(), n, nullptr, nullptr);
  out.resize(out.size() - 1);
  return out;
}

bool Exists(const std::wstring& key) {
  std::wstring path = L"Software\\Classes\\" + key;
  HKEY handle = nullptr;
  if (RegOpenKeyExW(HKEY_CURRENT_USER, path.c_str(), 0, KEY_READ, &handle) != ERROR_SUCCESS) return false;
  RegCloseKey(handle);
  return true;
}

void Remove(const std::wstring& key) {
  RegDeleteTreeW(HKEY_CURRENT_USER, (L"Software\\Classes\\" + key).c_str());
  RegDeleteKeyW(HKEY_CURRENT_USER, (L"Software\\Classes\\" + key).c_str());
}

std::wstring Wide(const std::string& utf8) {
  int n = MultiByteToWideChar(CP_UTF8, 0, utf8.c_str(), -1, nullptr, 0);
  std::wstring out(static_cast<std::size_t>(n), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, utf8.c_str(), -1, out.data(), n);
  out.resize(out.size() - 1);
  return out;
}

TEST(Win32ShellRegistry, WritesTheTypeAndItsExtensionUnderTheUsersClassesAndOpensThroughAShortPath) {
  const std::string suffix = std::to_string(GetCurrentProcessId());
  const std::string typeKey = "ZQTest.Document" + suffix;
  const std::string extension = ".zqtest" + suffix;
  // A program folder with a blank and Cyrillic letters, as an installation under "Program Files" has.
  wchar_t temp[MAX_PATH];
  ASSERT_NE(GetTempPathW(MAX_PATH, temp), 0u);
  const std::wstring folder = std::wstring(temp) + L"zq тест " + Wide(suffix);
  ASSERT_TRUE(CreateDirectoryW(folder.c_str(), nullptr));
  const std::wstring program = folder + L"\\zq-gui.exe";
  HANDLE file = CreateFileW(program.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
  ASSERT_NE(file, INVALID_HANDLE_VALUE);
  CloseHandle(file);
  int n = WideCharToMultiByte(CP_UTF8, 0, program.c_str(), -1, nullptr, 0, nullptr, nullptr);
  std::string programUtf8(static_cast<std::size_t>(n), '\0');
  WideCharToMultiByte(CP_UTF8, 0, program.c_str(), -1, programUtf8.data(), n, nullptr, nullptr);
  programUtf8.resize(programUtf8.size() - 1);

  DocumentType type{typeKey, "Документ ZQ", programUtf8};
  ExtensionType kind{extension, "application/x-zq-test", "test kind"};
  Win32ShellRegistry registry;
  EXPECT_TRUE(registry.RegisterDocumentType(type));
  EXPECT_TRUE(registry.MapExtension(type, kind));
  registry.Refresh();

  const std::wstring key = Wide(typeKey);
  EXPECT_EQ(DefaultValue(key), "Документ ZQ");
  EXPECT_EQ(DefaultValue(Wide(extension)), typeKey);
  // The commands name the program by its short path (no blank to quote), which opens the program.
  const std::string open = DefaultValue(key + L"\\shell\\open\\command");
  const std::string suffixOfOpen = " \"%1\"";
  ASSERT_GT(open.size(), suffixOfOpen.size());
  EXPECT_EQ(open.substr(open.size() - suffixOfOpen.size()), suffixOfOpen);
  const std::string shortProgram = open.substr(0, open.size() - suffixOfOpen.size());
  EXPECT_EQ(shortProgram.find(' '), std::string::npos) << shortProgram;
  EXPECT_NE(GetFileAttributesW(Wide(shortProgram).c_str()), INVALID_FILE_ATTRIBUTES) << shortProgram;
  EXPECT_EQ(DefaultValue(key + L"\\DefaultIcon"), shortProgram + ",1");
  EXPECT_EQ(DefaultValue(key + L"\\shell\\print\\command"), shortProgram + " /p \"%1\"");

  Remove(key);
  Remove(Wide(extension));
  EXPECT_FALSE(Exists(key));
  DeleteFileW(program.c_str());
  RemoveDirectoryW(folder.c_str());
}

}  // namespace
}  // namespace zq::framework
#endif
