#pragma once
// The radio memory buffers and the conversions between them and the
// document: packing the working image before a write, unpacking it after a
// read, the identification reply, the option bits and the radio information
// block. Addresses and bit positions: MemoryMap.h.
#include <array>
#include <optional>
#include <cstdint>
#include <span>
#include <initializer_list>
#include <string>

#include "link/MemoryMap.h"
#include "model/Document.h"
#include "model/FieldRanges.h"

namespace tq {

using MainBuffer = std::array<std::uint8_t, mem::kMainSize>;
using InfoBuffer = std::array<std::uint8_t, mem::kInfoSize>;
using RememberedOptionBits = std::array<std::uint8_t, 4>;  // kill, stun, scrambler, DTMF

class ModCommFun {
 public:
  // remembered: the four option bits kept in the program settings ("Setting.ini").
  ModCommFun(Document& doc, RememberedOptionBits& remembered) : doc_(doc), remembered_(remembered) {
    main_.fill(0xFF);
    info_.fill(0xFF);
  }

  MainBuffer& Main() { return main_; }
  const MainBuffer& Main() const { return main_; }
  InfoBuffer& Info() { return info_; }
  const InfoBuffer& Info() const { return info_; }
  void ClearMain() { main_.fill(0xFF); }

  // ChNo of the first channel in the list whose receive frequency is neither
  // empty nor a number (such a channel cannot be packed); 0 when all can.
  int FirstUnpackableChannel() const;

  // The first channel field or setting of the working document outside the
  // values its page offers (FieldRanges.h); the write and verify refuse such
  // a document before they pack it.
  std::optional<RangeProblem> FirstRangeProblem() const;

  // Fills the main buffer from the working image. Precondition: the buffer is
  // all 0xFF. Returns false, changing nothing, when FirstUnpackableChannel()
  // finds a channel that cannot be packed. Every bit field is masked to its
  // width, so no value reaches a neighbouring field.
  bool PackImage();
  // Rebuilds channels, test pairs, model, settings and option bits of the
  // working image (and the document's model and band) from the main buffer.
  // FM presets are left as they are.
  void UnpackImage();
  // Fills the document's radio information record from the information buffer.
  void UnpackInfo();
  // Copies a 16-byte identification reply ('P', 14 bytes, 0x06) into the
  // model block; the model code only outside test mode. Then StoreOptionBits.
  void StoreIdentReply(std::span<const std::uint8_t, 16> reply, bool testMode);
  // Takes the option byte at 0x0B0C apart.
  void StoreOptionBits();

  bool RemoteKill() const { return remoteKill_; }
  bool RemoteStun() const { return remoteStun_; }
  bool Scrambler() const { return scrambler_; }
  bool DtmfOption() const { return dtmf_; }

  // The buffer that holds the 16-byte block at a radio address, or null when
  // no buffer holds all of it.
  std::uint8_t* BlockAt(int address);
  const std::uint8_t* BlockAt(int address) const;

 private:
  std::uint8_t& M(int address) { return main_[static_cast<std::size_t>(address - mem::kMainBase)]; }
  std::uint8_t M(int address) const { return main_[static_cast<std::size_t>(address - mem::kMainBase)]; }

  // A radio-wide bit field as read from the main buffer.
  Integer Get(const mem::BitField& field) const { return static_cast<Integer>(field.Get(M(field.byte))); }
  void PackChannel(ChannelRecord& ch);
  void PackDtmfCode(int address, const DtmfCode& code);
  void PackSettings();
  void UnpackChannels();
  void UnpackSettings();
  DtmfCode UnpackDtmfCode(int address) const;

  Document& doc_;
  RememberedOptionBits& remembered_;
  MainBuffer main_{};
  InfoBuffer info_{};
  bool remoteKill_ = false;
  bool remoteStun_ = false;
  bool scrambler_ = false;
  bool dtmf_ = false;
};

}  // namespace tq
