#pragma once
// Every caption and message of the setup tool, looked up by number in the
// same language files as the programming software ("language/english.ini"
// and "language/chinese.ini" beside the program, section "Others", keys from
// 31000). Where both programs name the same field they share its key (Area
// Code 21002, Manufacture Code 21003, the OK button 9017). The language is
// the one the programming software was last set to ("CurrentLanguage" in
// the root's language/mysetup.ini); before that has been written, the
// system locale's.
#include <string>

#include "app/core/LanguageTexts.h"

namespace tq::setup {

// Language index as the tool keeps it: 1 English, 2 Chinese.
inline constexpr int kEnglish = 1;
inline constexpr int kChinese = 2;

// The programming software's language setting: 1 or 2 from "CurrentLanguage"
// of its mysetup.ini; otherwise (no file, no key, another value) Chinese when
// the system locale is Chinese, else English.
int LanguageFromMainSettings(const std::string& mainSetupPath, bool localeIsChinese);
// The programming software's mysetup.ini: language/mysetup.ini in the root
// above the program folder (in the user's own folder for an installed tree).
std::string MainSetupPathFor(const std::string& programFolder);

enum class Txt {
  WindowTitle,
  // Field labels, in the order of the window's values.
  RadioType, Frequency, AreaCode, SerialNumber, ProducedDate, MaintainedDate,
  MaintainedDescription, Version, ManufactureCode, UserCode, DealerCode, StockDate,
  SellDate, Seller, ProgramPassword,
  // Frames and checks.
  FrameRadioSetting, FrameDealerInformation,
  CheckDtmf, CheckScrambler, CheckStun, CheckKill, CheckFactory,
  // Port, buttons, batch.
  ComPort, ButtonRead, ButtonWrite, ButtonExit, ButtonProtect, ButtonMulWrite, ButtonStopMulWrite,
  RadioCount, RadioNo,
  // Messages and status line.
  UnknownOs, CannotOpenPort, CommunicationError, ReadComplete, WriteComplete, MulWriteComplete,
  StatusWriting, StatusWaitingNext, ProtectAnswerError, RadioCountNotNumber,
  // How a transfer failed (the typed outcome), and what a write left behind.
  NoAnswerHandshake, NoAnswerBlock, RefusedBlock, PortLost, NotTheRadioRead, ReadFirst,
  NoNextRadio, PartlyWritten, NothingWritten, BatchRadio,
  ProtectionQuestionField, ProtectionAnswerField, NoneConfirmed,
  // A write that kept the radio's protection, and why.
  ProtectionKept, BatchProtectionKept,
  // The protection dialog.
  ProtectTitle, ProtectQuestion, ProtectAnswer, ProtectExample, ProtectExampleQuestion,
  ProtectExampleAnswer, ProtectNote, ProtectQuestionLimit, ProtectAnswerLimit, ProtectOk, ProtectCancel,
  // The OK button of the message boxes.
  MessageOk,
  Count_
};

// The language file key of a text.
int KeyOf(Txt id);
// The section of the language files that holds the tool's own keys.
inline constexpr const char* kSetupSection = "Others";
inline constexpr int kFirstSetupKey = 31000;
inline constexpr int kLastSetupKey = 31199;

// The texts of one language.
class SetupTexts {
 public:
  SetupTexts() = default;
  // programFolder holds "language/english.ini" and "language/chinese.ini".
  SetupTexts(const std::string& programFolder, int language);

  int Language() const { return language_; }
  std::string operator()(Txt id) const { return texts_.Text(KeyOf(id)); }
  const LanguageTexts& Source() const { return texts_; }

 private:
  int language_ = kEnglish;
  LanguageTexts texts_;
};

// The text with "%1" replaced by the argument.
std::string WithArgument(const std::string& text, const std::string& argument);

}  // namespace tq::setup
