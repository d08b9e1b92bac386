// zqsim --link PATH: a symbolic link to the pseudo-terminal, so that a script
// or the README can name the calculator's port before zqsim has said which
// device it got. Made before zqsim announces itself, removed when it ends.
#pragma once

#include <string>

namespace zq::sim {

class PtyLink {
 public:
  PtyLink() = default;
  ~PtyLink() { Remove(); }
  PtyLink(const PtyLink&) = delete;
  PtyLink& operator=(const PtyLink&) = delete;

  /// Makes `linkPath` a symbolic link to `target`. A symbolic link already
  /// there (left by a run that was killed) is replaced; a file, a folder or
  /// anything else is left alone and refused. False with `error` set.
  bool Make(const std::string& linkPath, const std::string& target, std::string* error);
  /// Removes the link, if it still leads to our pseudo-terminal.
  void Remove();

 private:
  std::string path_;
  std::string target_;
};

}  // namespace zq::sim
