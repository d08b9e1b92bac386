/*
 * Registers the program's document type and maps the table's extensions to it. The start-up path
 * and the command both build the type with ZqDocumentType, so for one executable they agree on its
 * id and name. The command asks first, then tries each extension in table order, and refreshes the
 * registry once after the last.
 */
#include "app/FileTypeRegistration.h"

#include <array>

#include "core/Cp1251.h"

namespace zq {

namespace {

// The extensions the command maps, in its order; programs (".zqp") are not mapped.
constexpr std::array<framework::ExtensionType, 6> kExtensions{{
    {".zql", "text/x-zq-source", "ZQ program source text"},
    {".zqd", "application/x-zq-decimal", "ZQ decimal data registers"},
    {".zqb", "application/x-zq-binary", "ZQ binary data registers"},
    {".zqt", "application/x-zq-text", "ZQ text area"},
    {".zqn", "application/x-zq-notepad", "ZQ notepad groups"},
    {".zqi", "application/x-zq-screen", "ZQ graphic screen"},
}};

}  // namespace

framework::DocumentType ZqDocumentType(std::string executable) {
  return {"ZQ.Document", "ZQ Document", std::move(executable)};
}

std::span<const framework::ExtensionType> MappedExtensions() { return kExtensions; }

void RegisterDocumentTypeSilently(framework::ShellRegistry& registry, const std::string& executable) {
  registry.RegisterDocumentType(ZqDocumentType(executable));
}

// True means that the user agreed, not that every mapping was written: if two of the six
// extensions fail, two warnings appear, the other four are still mapped and the result is true.
// Any answer other than Yes returns before the registry is touched.
bool RegisterFileTypes(framework::ShellRegistry& registry, framework::Prompts& prompts,
                       const std::string& executable) {
  framework::MessageRequest question;
  question.text = "Для регистрации типа файла в ОС требуются полномочия администратора системы. Продолжить?"_cp;
  question.caption = "Регистрация в ОС"_cp;
  question.buttons = framework::Buttons::YesNo;
  question.icon = framework::Icon::Question;
  question.defaultButton = 2;
  question.taskModal = true;
  if (prompts.Message(question) != framework::Answer::Yes) return false;

  framework::DocumentType type = ZqDocumentType(executable);
  for (const framework::ExtensionType& extension : kExtensions) {
    if (registry.MapExtension(type, extension)) continue;
    framework::MessageRequest warning;
    warning.text = "Warning: registration database update failed for key";
    warning.caption = "ZQ";
    warning.buttons = framework::Buttons::Ok;
    warning.icon = framework::Icon::Warning;
    prompts.Message(warning);
  }
  registry.Refresh();
  return true;
}

}  // namespace zq
