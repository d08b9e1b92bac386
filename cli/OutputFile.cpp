#include "cli/OutputFile.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <iterator>  // std::size
#include <ostream>
#include <vector>

#include "cli/CliSupport.h"
#include "framework/FileIo.h"
#include "framework/NativePath.h"

namespace zq::cli {

namespace {

// What the files of each kind hold, for the line that refuses a wrong extension.
struct KindWords {
  FileKind kind;
  std::string_view content;  // "cannot write decimal data into ..."
  std::string_view files;    // "... is the extension of decimal data files"
};

constexpr KindWords kKindWords[] = {
    {kKindProgram, "a program", "program files"},
    {kKindSource, "a source text", "source texts"},
    {kKindDecimal, "decimal data", "decimal data files"},
    {kKindBinary, "binary data", "binary data files"},
    {kKindText, "a text area", "text area files"},
    {kKindNotepad, "a notepad", "notepad files"},
    {kKindScreen, "a graphic screen", "graphic screen files"},
    {kNoFileKind, "a picture", "no kind"},
};

const KindWords& WordsFor(FileKind kind) {
  for (const KindWords& w : kKindWords)
    if (w.kind == kind) return w;
  return kKindWords[std::size(kKindWords) - 1];
}

}  // namespace

std::string_view KindContent(FileKind kind) { return WordsFor(kind).content; }

bool CheckOutput(const std::string& path, FileKind kind, std::span<const std::string> inputs, Streams io) {
  if (IsStandardStream(path)) return true;
  // Every later command goes by the extension: a file named for another kind
  // would be taken as that kind (written into the wrong memory area).
  const FileKind named = KindFromFileName(path);
  if (named != kKindUnknown && FindFileKind(named) && named != kind) {
    Fail(io, "cannot write " + std::string(WordsFor(kind).content) + " into " + path + ": " +
                 std::string(FindFileKind(named)->extension) + " is the extension of " +
                 std::string(WordsFor(named).files));
    return false;
  }
  for (const std::string& input : inputs) {
    if (!IsStandardStream(input) && framework::SameFile(path, input)) {
      Fail(io, "cannot write " + path + ": it is the input " + input + " (name another output)");
      return false;
    }
  }
  std::string error;
  if (framework::CheckOutputPath(path, &error)) return true;
  Fail(io, "cannot write " + path + ": " + error);
  return false;
}

bool WriteOutput(const std::string& path, std::string_view bytes, Streams io) {
  if (IsStandardStream(path)) {
    io.out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return FlushOutput(io);
  }
  // What is already on standard output goes first, should PATH be the same.
  io.out.flush();
  std::string error;
  if (framework::WriteOutputPath(path, bytes, &error)) return true;
  Fail(io, "cannot write " + path + ": " + error);
  return false;
}

bool WriteOutputOrKeep(const std::string& path, std::string_view bytes, std::string_view extension, Streams io) {
  std::string error;
  if (IsStandardStream(path)) {
    io.out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    io.out.flush();
    if (io.out) return true;
    error = errno != 0 ? std::strerror(errno) : "write error";
  } else {
    io.out.flush();
    if (framework::WriteOutputPath(path, bytes, &error)) return true;
  }
  const std::string kept = KeepInNewFile(path, bytes, "kept", extension);
  Fail(io, "cannot write " + path + ": " + error +
               (kept.empty() ? "; what was read could not be kept anywhere" : "; what was read is kept in " + kept));
  return false;
}

std::string KeepInNewFile(const std::string& path, std::string_view bytes, std::string_view label,
                          std::string_view extension) {
  namespace fs = std::filesystem;
  const bool stream = IsStandardStream(path);
  const fs::path wanted = framework::NativePath(stream ? "zq-read" : path);
  const bool beside = !stream && framework::OutputWayOf(path) == framework::OutputWay::kReplace;
  std::error_code ec;
  std::vector<fs::path> folders;  // an empty one: the current folder, named as PATH names it
  if (beside) folders.push_back(wanted.parent_path());
  if (fs::path temp = fs::temp_directory_path(ec); !ec && !temp.empty()) folders.push_back(temp);
  const std::string stem = framework::PathBytes(wanted.stem()) + "." + std::string(label);
  for (const fs::path& folder : folders) {
    for (int n = 1; n <= 100; ++n) {
      const fs::path file = folder /
                            framework::NativePath(stem + (n > 1 ? std::to_string(n) : "") + std::string(extension));
      if (fs::exists(fs::symlink_status(file, ec))) continue;  // taken, also by a link
      if (framework::WriteNewFile(framework::PathBytes(file), bytes)) return framework::PathBytes(file);
      if (fs::exists(fs::symlink_status(file, ec))) continue;  // made by another meanwhile
      break;                                                   // this folder takes nothing: the next one
    }
  }
  return {};
}

namespace {

// The stream's slot for the errno of its first failed write.
int FailureSlot() {
  static const int slot = std::ios_base::xalloc();
  return slot;
}

}  // namespace

bool FlushKeepingReason(std::ostream& out) {
  out.flush();
  if (out) return true;
  const int why = errno;
  long& kept = out.iword(FailureSlot());
  if (kept == 0) kept = why;
  return false;
}

std::string WriteFailure(std::ostream& out) {
  const long why = out.iword(FailureSlot());
  return why != 0 ? std::strerror(static_cast<int>(why)) : "write error";
}

bool FlushOutput(Streams io) {
  if (FlushKeepingReason(io.out)) return true;
  Fail(io, "cannot write standard output: " + WriteFailure(io.out));
  return false;
}

}  // namespace zq::cli
