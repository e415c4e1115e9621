#pragma once
// How often a request to the radio is sent again before the link gives up.
// The programming link (ModComm) and the setup tool's conversation both
// spend their resends from here, so that the two cables forgive the same
// faults: a lost reply, a reply with a bad checksum, stray bytes on the line,
// a radio that asks for a block again.
//
// Every budget counts the resends still allowed: it starts at its constant,
// each resend spends one (SpendResend), and when none is left the request
// has failed.
namespace tq {

// A handshake that stays unanswered is sent again this often (4 frames in all).
inline constexpr int kHandshakeResends = 3;
// A block request (read or write) that stays unanswered is sent again this
// often before the transfer fails (4 frames in all for one block).
inline constexpr int kBlockResends = 3;

// The identification and the password block are asked for again this often
// within one attempt of a transfer (3 asks in all; a failure prompt's restart
// renews them): an unanswered identification goes back to the handshake, an
// unanswered password block is asked for again.
inline constexpr int kIdentResends = 2;
inline constexpr int kPasswordResends = 2;

// A radio that answers a block with "send it again" (0x0A) is sent the block
// again at once, this often in a row; one that still asks does not take the
// block, and the transfer fails naming it. A budget of its own, renewed with
// every new block: time-outs do not spend it.
inline constexpr int kResendRequests = 32;

// One resend asked for (a time-out, or the radio's 0x0A): true, and one
// resend spent, when the request may go out again; false when the budget is
// used up.
template <class Counter>
constexpr bool SpendResend(Counter& left) {
  if (left < 1) return false;
  --left;
  return true;
}

}  // namespace tq
