// The raw bytes of the open file.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>     // std::span
#include <utility>  // std::move
#include <string_view>
#include <vector>

namespace zq {

/// The open file's bytes and their count; only the first `Length()` bytes are
/// valid. A default image holds the full capacity, so that the document can pad
/// it in place up to the size of its kind; a one-shot caller (zq show) may make
/// a lean image of just the file's bytes, which the padding code then grows
/// (zero-filled) to the size the kind needs, never beyond the capacity. A lean
/// image given another file stays lean and keeps its buffer; under
/// AddressSanitizer the spare capacity it keeps beyond its bytes is marked as outside it,
/// so that a read there is caught as a read beyond a buffer of just those bytes.
///
/// Every access is checked against the bytes held (`Size()`): an operation that
/// would reach past them does nothing and says so, so that no unit of a file or
/// of a reply is ever written beyond the end.
class FileImage {
 public:
  static constexpr std::size_t kCapacity = 4'194'300;

  /// A full image: the whole capacity, zero-filled, of length 0.
  FileImage() : bytes_(kCapacity, 0) {}
  /// A lean image holding exactly `data` (at most the capacity of it).
  static FileImage Lean(std::string_view data = {});

  FileImage(const FileImage& other);
  FileImage(FileImage&& other) noexcept;
  FileImage& operator=(const FileImage& other);
  FileImage& operator=(FileImage&& other) noexcept;
  ~FileImage();

  /// The count of valid bytes.
  std::size_t Length() const { return length_; }
  /// The count of bytes held, valid or not: what every offset is checked against.
  std::size_t Size() const { return bytes_.size(); }
  /// The valid bytes.
  std::string_view View() const { return {reinterpret_cast<const char*>(bytes_.data()), length_}; }

  /// Sets the count of valid bytes; refused beyond the bytes held.
  bool SetLength(std::size_t length);
  /// Replaces the contents with `data`; false when `data` is longer than the
  /// capacity, of which only the first capacity bytes are then kept. A full
  /// image stays full with zeros behind the data; a lean one becomes exactly
  /// the data (in the buffer it has, when that is large enough).
  bool Assign(std::string_view data);
  /// Grows a lean image, zero-filled, to hold at least `size` bytes; the length
  /// stays. Refused (nothing grows) beyond the capacity.
  bool MakeRoom(std::size_t size);

  /// Copies `unit` to `offset`; refused when any of it would land beyond the
  /// bytes held. The length stays.
  bool Write(std::size_t offset, std::span<const std::uint8_t> unit);
  /// Sets `count` bytes from `offset` to `value`; refused as Write is.
  bool Fill(std::size_t offset, std::size_t count, std::uint8_t value);
  /// The `count` bytes from `offset`, valid or not; empty when they do not all
  /// lie within the bytes held.
  std::span<const std::uint8_t> Read(std::size_t offset, std::size_t count) const;
  /// The same bytes, to be written in place; empty when they do not all fit.
  std::span<std::uint8_t> Room(std::size_t offset, std::size_t count);

 private:
  explicit FileImage(std::vector<std::uint8_t> bytes)
      : bytes_(std::move(bytes)), length_(bytes_.size()), lean_(true) {}
  bool Holds(std::size_t offset, std::size_t count) const {
    // Written so that no sum can wrap around.
    return offset <= bytes_.size() && count <= bytes_.size() - offset;
  }
  /// Under AddressSanitizer: the buffer's bytes from `from` to `to` marked as outside the image
  /// (to < from) or opened again (to > from).
  void MarkRoom(std::size_t from, std::size_t to);
  /// The buffer holds `size` bytes: the first of `data` when given, else those it holds and zeros
  /// behind them; its spare capacity stays marked.
  void Hold(std::size_t size, const std::uint8_t* data);

  std::vector<std::uint8_t> bytes_;
  std::size_t length_ = 0;
  bool lean_ = false;
};

}  // namespace zq
