#pragma once
// The radio memory buffers of a transfer and the conversions between them
// and the document, under the names the transfers call them by: packing the
// working image before a write, unpacking it after a read, the
// identification reply, the option bits and the radio information block.
// The byte format itself (which field lies where) is the document's:
// model/MemoryImage.h walks the field catalogue; addresses: model/MemoryMap.h.
#include <array>
#include <cstdint>
#include <optional>
#include <span>

#include "link/MemoryMap.h"
#include "model/Document.h"
#include "model/FieldCatalogue.h"
#include "model/MemoryImage.h"

namespace tq {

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
  int FirstUnpackableChannel() const { return tq::FirstUnpackableChannel(doc_.working); }

  // The first channel field or setting of the working document outside the
  // values its page offers (the field catalogue); the write and verify
  // refuse such a document before they pack it.
  std::optional<fields::RangeProblem> FirstRangeProblem() const {
    return fields::FirstRangeProblem(doc_.working, doc_.workingSide);
  }

  // Fills the main buffer from the working image. Precondition: the buffer is
  // all 0xFF. Returns false, changing nothing, when FirstUnpackableChannel()
  // finds a channel that cannot be packed. Every bit field is masked to its
  // width, so no value reaches a neighbouring field.
  bool PackImage() { return tq::PackImage(doc_, main_); }
  // Rebuilds channels, test pairs, model, settings and option bits of the
  // working image (and the document's model and band) from the main buffer.
  // FM presets are left as they are.
  void UnpackImage() {
    tq::UnpackImage(main_, doc_);
    StoreOptionBits();
  }
  // Fills the document's radio information record from the information buffer.
  void UnpackInfo() { tq::UnpackInfo(info_, doc_.info); }
  // Copies a 16-byte identification reply ('P', 14 bytes, 0x06) into the
  // model block; the model code only outside test mode. Then StoreOptionBits.
  void StoreIdentReply(std::span<const std::uint8_t, 16> reply, bool testMode) {
    tq::StoreIdentReply(main_, reply, testMode);
    StoreOptionBits();
  }
  // Takes the option byte at 0x0B0C apart; a bit once seen stays set in the
  // remembered copy.
  void StoreOptionBits();

  bool RemoteKill() const { return bits_.remoteKill; }
  bool RemoteStun() const { return bits_.remoteStun; }
  bool Scrambler() const { return bits_.scrambler; }
  bool DtmfOption() const { return bits_.dtmf; }

  // The buffer that holds the 16-byte block at a radio address, or null when
  // no buffer holds all of it.
  std::uint8_t* BlockAt(int address);
  const std::uint8_t* BlockAt(int address) const;

 private:
  Document& doc_;
  RememberedOptionBits& remembered_;
  MainBuffer main_{};
  InfoBuffer info_{};
  OptionBits bits_;
};

}  // namespace tq
