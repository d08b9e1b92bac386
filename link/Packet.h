// The frames of one exchange, without a port: the request built from its fields and the reply
// judged from the bytes that arrived. Frame of a request and of its reply (multi-byte numbers
// low byte first):
//   00, network number, length L (2 bytes, counts the bytes from offset 4 to the end), command
//   (reply: kind, '@' for an error), b, c, payload, checksum (sum of all bytes before it,
//   modulo 256).
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

namespace zq {

inline constexpr int kPacketBufferSize = 1024;
inline constexpr int kMaxPayload = kPacketBufferSize - 8;  // 1016
inline constexpr int kDefaultReplyLimit = 256;
inline constexpr int kReplyPayloadOffset = 7;
inline constexpr char kErrorReplyKind = '@';

/// Results of Transact besides 0 (valid reply) and 1..255 (the calculator's error code).
inline constexpr int kNoReply = 256;
inline constexpr int kBadReply = 257;
inline constexpr int kPortFailed = 258;

/// What one exchange came to. The calculator's error codes and the link's own failures share
/// one number in Transact's result and in the logs (0, 1..255, 256, 257, 258); this says which
/// of them it is.
class ExchangeResult {
 public:
  enum class Kind {
    kReply,       // a valid normal reply, or an error reply carrying code 0
    kErrorReply,  // the calculator's error code 1..255
    kNoReply,
    kBadReply,
    kPortFailed,
  };

  constexpr ExchangeResult() = default;
  static constexpr ExchangeResult Failed(Kind kind) { return ExchangeResult(kind, 0); }
  /// An error reply's code: 0 passes for a reply.
  static constexpr ExchangeResult ErrorCode(std::uint8_t code) {
    return code == 0 ? ExchangeResult() : ExchangeResult(Kind::kErrorReply, code);
  }

  /// The result a number as Transact returns it stands for (anything outside them: a bad reply).
  static constexpr ExchangeResult FromValue(int value) {
    if (value == kNoReply) return Failed(Kind::kNoReply);
    if (value == kPortFailed) return Failed(Kind::kPortFailed);
    if (value < 0 || value > 0xFF) return Failed(Kind::kBadReply);
    return ErrorCode(static_cast<std::uint8_t>(value));
  }

  constexpr Kind kind() const { return kind_; }
  constexpr bool Good() const { return kind_ == Kind::kReply; }
  /// The calculator answered, with a valid reply or an error code: it listens at this speed.
  constexpr bool Answered() const { return kind_ == Kind::kReply || kind_ == Kind::kErrorReply; }
  /// The calculator's code of an error reply, 0 for anything else.
  constexpr int Code() const { return code_; }
  /// The number Transact returns and the logs show.
  constexpr int Value() const {
    switch (kind_) {
      case Kind::kReply: return 0;
      case Kind::kErrorReply: return code_;
      case Kind::kNoReply: return kNoReply;
      case Kind::kBadReply: return kBadReply;
      case Kind::kPortFailed: return kPortFailed;
    }
    return kBadReply;
  }
  friend constexpr bool operator==(ExchangeResult, ExchangeResult) = default;

 private:
  constexpr ExchangeResult(Kind kind, int code) : kind_(kind), code_(code) {}

  Kind kind_ = Kind::kReply;
  int code_ = 0;
};

/// Why an exchange or an identification ended as it did; the words are the link's.
enum class LinkFault {
  kNone,
  kPayload,
  kOpen,
  kLine,
  kTimeouts,
  kShortWrite,
  kSilent,
  kCutHead,
  kTooLong,
  kTooShort,
  kCut,
  kChecksum,
  kStart,
  kOtherNumber,
  kOtherRequest,
  kErrorNoCode,
  kErrorCode,
  kNotZq,
  kNoUnit,
  kUnitSize,
};

/// A result with why, and the two numbers the words of why need.
struct ExchangeOutcome {
  ExchangeResult result;
  LinkFault fault = LinkFault::kNone;
  long long a = 0;
  long long b = 0;
};

/// Sum of `count` bytes modulo 256.
std::uint8_t Checksum(const std::uint8_t* bytes, int count);

/// Writes the request frame of `payload` to the calculator `address` into `out`, which holds at
/// least payload.size() + 8 bytes; address, command, b and c are sent as their low 8 bits.
/// Returns the frame's length.
int BuildRequest(std::span<std::uint8_t> out, int address, int command, int b, int c,
                 std::span<const std::uint8_t> payload);

/// The reply limit in use: kept within the reply buffer whatever a caller set.
int BodyLimit(int replyLimit);

/// The length field of a reply header (its bytes 2 and 3).
int ReplyLengthField(std::span<const std::uint8_t> reply);

/// A reply's body is read only when its length field is above 0 and below `limit`.
bool BodyIsRead(int lengthField, int limit);

/// What a reply judged came to, and the length of the whole reply (L + 4) once its length field
/// is in range, else 0.
struct ReplyVerdict {
  ExchangeOutcome outcome;
  int replyLength = 0;
};

/// Judges the reply to the request for `address` with sub-fields `b` and `c`: `reply` holds the
/// bytes read (zero past them, its length field's bytes and more), `received` of them arrived,
/// bodies were read below `limit`. An error reply without an error code is a bad reply, and a
/// reply that broke off is called cut rather than by the check its missing end fails.
ReplyVerdict JudgeReply(std::span<const std::uint8_t> reply, std::size_t received, int address, int b, int c,
                        int limit);

/// Whether `reply` (a whole reply frame, checksum included) is one unit of
/// `unitBytes`: a normal reply whose payload is exactly that long. An error
/// reply's payload is its code, even when the code 0 lets it pass for success.
bool IsUnitReply(std::span<const std::uint8_t> reply, int unitBytes);

}  // namespace zq
