#pragma once
// The transfers of a run over many radios, through the program's own link:
// ModComm's probe, radio-information read, write and read, on the port and
// timers its owner gives. One ModComm writes the document prepared for the
// radio's position; another reads (probe, information, the read back) into
// a document of its own, so the file's document is never replaced. Questions
// are answered as a run without a person at each radio must answer them:
// confirmations yes, a failure prompt or a doubtful band no (the radio fails
// with what the link said), a version hand-over no.
//
// The owner delivers the port's receive event and the timer ticks to OnComm
// and OnTimer, and calls Start on the loop it made with this as its link.
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "link/FleetLoop.h"
#include "link/ModComm.h"

namespace tq {

struct FleetTransferSetup {
  SerialPort& port;
  Timers& timers;
  const TextSource& texts;
  const VersionTable& versions;
  PortSettings settings;
  std::string password;  // for every radio; empty: none given
  // The same texts in English, for the log's words of what the link said
  // (null: the log takes them as said).
  const TextSource* english = nullptr;
};

class FleetTransfers : public FleetLink,
                       public MessageSink,
                       public PasswordDialog,
                       public ProgressWindow,
                       public LinkViews,
                       public TransferObserver,
                       public VersionHandOver {
 public:
  // The file's document, as opened; the radio's values go into a copy of it.
  FleetTransfers(const Document& file, FleetTransferSetup setup);
  ~FleetTransfers() override;

  // The loop to tell how each transfer ended.
  void SetLoop(FleetLoop* loop) { loop_ = loop; }

  // Fills the document for a position (it starts as a copy of the file);
  // false with the reason when the values cannot be given.
  std::function<bool(int position, Document& doc, std::string& error)> prepare;
  // Compares the radio as read back with what was written: Ok when the radio
  // holds the data, else a failed step (VerifyDiffers with the first
  // difference). The writer's main buffer holds the image as it was packed
  // for the radio.
  std::function<FleetStep(const Document& written, const MainBuffer& sent, const Document& radio,
                          const MainBuffer& read)>
      compare;
  // Keeps the radio's data as read before its write (the radio as the last
  // information read told it): empty when kept, else why not.
  std::function<std::string(const Document& radioData, const FleetRadio& radio)> keepBackup;
  // Told the percentage of the transfer under way.
  std::function<void(int percent)> onPercent;

  // --- from the owner's event loop ---
  void OnComm();
  void OnTimer(LinkTimer timer);

  // --- FleetLink ---
  void Probe() override;
  void ReadInfo() override;
  void ReadBackup() override;
  void Write(int position) override;
  void Verify(int position) override;
  void Cancel() override;

  // The radio of the last information read.
  FleetRadio LastRadio() const;
  // The document written to the last radio (the file with its values).
  const Document& Written() const { return written_; }
  // The radio memory (0x0000..0x0B0F) the write sent to the radio under way,
  // as packed with the radio's identification; empty until a write of that
  // radio has sent something to it.
  const std::optional<MainBuffer>& SentImage() const { return sentImage_; }

  // --- MessageSink ---
  Answer Show(const Message& message) override;
  // --- PasswordDialog: no new entry; the password of the run stands ---
  void ShowModal(PasswordState& state) override { state.PasswordAccepted = true; }
  // --- ProgressWindow ---
  void Show() override { visible_ = true; }
  void Close() override { visible_ = false; }
  bool IsVisible() const override { return visible_; }
  void SetCaption(const std::string&) override {}
  void SetLabel(const std::string&) override {}
  void SetPercent(int percent) override {
    if (onPercent) onPercent(percent);
  }
  // --- LinkViews: nothing shows the documents of the run ---
  void StorePendingEdits(int) override {}
  void RadioInfoOutdated() override {}
  void ReadReceived() override {}
  void ShowResult(int) override {}
  // --- TransferObserver ---
  void TransferFinished(const TransferOutcome& outcome) override;
  // --- VersionHandOver: declined ---
  void HandOver(const std::string&) override {}

 private:
  ModComm& Active() { return writing_ ? *writer_ : *reader_; }
  std::string InEnglish(const Message& m) const;
  void Said(const Message& m);
  void Begin(bool writing);

  FleetTransferSetup setup_;
  const Document& file_;
  Document written_;
  Document readBack_;
  RememberedOptionBits writerBits_{};
  RememberedOptionBits readerBits_{};
  Ui ui_;
  std::unique_ptr<ModComm> writer_;
  std::unique_ptr<ModComm> reader_;
  FleetLoop* loop_ = nullptr;
  bool writing_ = false;
  bool visible_ = false;
  bool backingUp_ = false;  // the read under way is the backup's
  FleetRadio radio_;        // of the last information read
  std::optional<MainBuffer> sentImage_;  // of the radio under way
  std::string said_;         // what the link told the user during the transfer
  std::string saidEnglish_;  // the same in English
};

}  // namespace tq
