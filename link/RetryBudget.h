#pragma once
// How often a request to the radio is sent again before the link gives up.
// The programming link (ModComm) and the setup tool's conversation both
// spend their resends from here, so that the two cables forgive the same
// faults: a lost reply, a reply with a bad checksum, stray bytes on the line.
namespace tq {

// A handshake that stays unanswered is sent again this often (4 frames in all).
inline constexpr int kHandshakeResends = 3;
// A block request (read or write) that stays unanswered is sent again this
// often before the transfer fails (4 frames in all for one block).
inline constexpr int kBlockResends = 3;

// The identification and the password block are asked for this often in all
// within one attempt of a transfer (a failure prompt's restart renews them):
// an unanswered identification goes back to the handshake, an unanswered
// password block is asked for again, until the last of them times out.
inline constexpr int kIdentTries = 3;
inline constexpr int kPasswordTries = 3;

// One request's time-out: true, and one resend spent, when the request may go
// out again; false when the budget is used up and the transfer fails.
template <class Counter>
constexpr bool SpendResend(Counter& left) {
  if (left < 1) return false;
  --left;
  return true;
}

// One time-out of a request counted in tries (the counter starts at its
// tries and counts the asks left, the one that timed out included): one try
// spent; true when another is left and the request may go out again.
template <class Counter>
constexpr bool SpendTry(Counter& left) {
  return left-- >= 2;
}

}  // namespace tq
