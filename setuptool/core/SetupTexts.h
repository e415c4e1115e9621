#pragma once
// Every caption and message of the setup tool, in English and Chinese. The
// tool has no language files: it speaks Chinese when the system's default
// locale is 0x0804 and English otherwise, and takes its texts from here.
#include <string>

namespace tq::setup {

// Language index as the tool keeps it: 1 English, 2 Chinese.
inline constexpr int kEnglish = 1;
inline constexpr int kChinese = 2;

// 0x0804 (written "804") selects Chinese, anything else English.
int LanguageForLocale(unsigned localeId);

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
  // The protection dialog.
  ProtectTitle, ProtectQuestion, ProtectAnswer, ProtectExample, ProtectExampleQuestion,
  ProtectExampleAnswer, ProtectNote, ProtectQuestionLimit, ProtectAnswerLimit, ProtectOk, ProtectCancel,
  Count_
};

// The text in the given language (kEnglish or kChinese; any other index English).
const char* Text(Txt id, int language);

}  // namespace tq::setup
