// The program's file types with the desktop: the document type at every start-up, and the six
// extensions the "Зарегистрировать в ОС" command maps after asking.
#pragma once

#include <span>
#include <string>
#include <string_view>

#include "framework/Prompts.h"
#include "framework/ShellRegistry.h"

namespace zq {

/// "ZQ.Document" / "ZQ Document" for the program `executable`.
framework::DocumentType ZqDocumentType(std::string executable);

/// The six extensions the command maps, in its order: source text, decimal data, binary data,
/// text, notepad, graphic screen (the packages' MIME types are checked against them). Programs
/// (".zqp") are not mapped.
std::span<const framework::ExtensionType> MappedExtensions();

/// Start-up: the document type with its open and print commands; a failure is not reported.
void RegisterDocumentTypeSilently(framework::ShellRegistry& registry, const std::string& executable);

/// The registration command: the question, then every extension in order, a warning for each
/// one that could not be written. False when the user said no.
bool RegisterFileTypes(framework::ShellRegistry& registry, framework::Prompts& prompts,
                       const std::string& executable);

}  // namespace zq
