// The protection password: what a write asks and writes, the "*" display
// and the Protect button, and the remembered answer kept only as a salted
// hash in mysetup.ini.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "SetupFakes.h"
#include "platform/core/IniFile.h"

namespace tq::setup::testing {
namespace {

std::string FileText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// Reads the radio, types a password, writes; returns the rig for checks.
void ReadTypeWrite(SetupRig& rig, const std::optional<std::string>& password) {
  rig.model->Read();
  ASSERT_TRUE(rig.Run());
  if (password) rig.model->SetBoxText(Box::ProgramPassword, *password);
  rig.model->Write();
  ASSERT_TRUE(rig.Run());
}

TEST(SetupProtection, RadioWithoutPasswordGetsPasswordQuestionAndAnswer) {
  SetupRig rig;
  rig.Start();
  rig.window.answers.push_back({"My phone", "3456", true});
  ReadTypeWrite(rig, "1234");
  ASSERT_EQ(rig.window.dialogs.size(), 1u);
  EXPECT_TRUE(rig.window.dialogs[0].newQuestion);
  EXPECT_EQ(rig.window.messages.back(), Txt::WriteComplete);
  EXPECT_EQ(RadioText(*rig.radio, sim::kProgramPassword), "1234");
  EXPECT_EQ(RadioText(*rig.radio, sim::kProtectQuestion), "My phone");
  EXPECT_EQ(RadioText(*rig.radio, sim::kProtectAnswer), "3456");
  // Remembered: the question in clear, the answer only as a salted hash.
  EXPECT_EQ(ini::Read(rig.Config(), "language", "Question"), "My phone");
  const std::string record = ini::Read(rig.Config(), "language", "Answer");
  EXPECT_TRUE(IsAnswerRecord(record)) << record;
  EXPECT_EQ(FileText(rig.Config()).find("3456"), std::string::npos);
  // The window shows the password in clear: the PC knows the answer.
  EXPECT_FALSE(rig.model->PasswordMasked());
  EXPECT_FALSE(rig.model->ProtectEnabled());
}

TEST(SetupProtection, UnknownAnswerMasksThePasswordUntilProtectIsAnswered) {
  SetupRig rig;
  rig.radio = MakeRadio("1234", "My phone", "3456");
  rig.Start();
  rig.model->Read();
  ASSERT_TRUE(rig.Run());
  EXPECT_TRUE(rig.model->PasswordMasked());
  EXPECT_TRUE(rig.model->ProtectEnabled());
  EXPECT_EQ(rig.model->BoxText(Box::ProgramPassword), "1234");  // the view shows "****"

  rig.window.answers.push_back({std::nullopt, "0000", true});  // wrong: said so
  rig.model->Protect();
  EXPECT_TRUE(rig.model->PasswordMasked());
  EXPECT_EQ(rig.window.messages.back(), Txt::ProtectAnswerError);
  rig.window.answers.push_back({std::nullopt, std::nullopt, false});  // Cancel: nothing said
  rig.model->Protect();
  EXPECT_EQ(rig.window.messages.size(), 2u);
  EXPECT_EQ(ini::Read(rig.Config(), "language", "Answer"), "");
  rig.window.answers.push_back({std::nullopt, "3456", true});  // right
  rig.model->Protect();
  ASSERT_EQ(rig.window.dialogs.size(), 3u);
  EXPECT_FALSE(rig.window.dialogs[2].newQuestion);
  EXPECT_EQ(rig.window.dialogs[2].question, "My phone");  // the radio's question
  EXPECT_FALSE(rig.model->PasswordMasked());
  EXPECT_FALSE(rig.model->ProtectEnabled());
  EXPECT_TRUE(IsAnswerRecord(ini::Read(rig.Config(), "language", "Answer")));

  // A later run remembers: the same radio shows in clear at once.
  SetupRig again;
  again.radio = MakeRadio("1234", "My phone", "3456");
  std::filesystem::copy_file(rig.Config(), again.Config());
  again.Start();
  again.model->Read();
  ASSERT_TRUE(again.Run());
  EXPECT_FALSE(again.model->PasswordMasked());
}

// Changing a protected password: the answer decides; a wrong one writes
// the old password back.
TEST(SetupProtection, ChangingAProtectedPasswordNeedsTheAnswer) {
  const struct {
    const char* answer;
    const char* written;
    bool dropped;
  } cases[] = {{"9999", "1234", true}, {"3456", "5678", false}};
  for (const auto& c : cases) {
    SetupRig rig;
    rig.radio = MakeRadio("1234", "My phone", "3456");
    rig.Start();
    rig.window.answers.push_back({std::nullopt, c.answer, true});
    ReadTypeWrite(rig, "5678");
    ASSERT_EQ(rig.window.dialogs.size(), 1u) << c.answer;
    EXPECT_FALSE(rig.window.dialogs[0].newQuestion);
    EXPECT_EQ(rig.window.dialogs[0].question, "My phone");
    const std::vector<Txt> wrong{Txt::ReadComplete, Txt::ProtectAnswerError, Txt::WriteComplete};
    const std::vector<Txt> right{Txt::ReadComplete, Txt::WriteComplete};
    EXPECT_EQ(rig.window.messages, c.dropped ? wrong : right) << c.answer;
    EXPECT_EQ(RadioText(*rig.radio, sim::kProgramPassword), c.written);
    EXPECT_EQ(RadioText(*rig.radio, sim::kProtectQuestion), "My phone");
    EXPECT_EQ(RadioText(*rig.radio, sim::kProtectAnswer), "3456");
    EXPECT_EQ(rig.model->PasswordChangeDropped(), c.dropped);
    EXPECT_EQ(rig.model->BoxText(Box::ProgramPassword), c.written);
  }
}

// The decisions of a write, case by case. A radio protected by an answer the
// PC does not know is asked no new question: its password, question and
// answer go back as they were, and the window says why.
TEST(SetupProtection, WhatAWriteAsks) {
  const struct Case {
    const char* what;
    const char* radioPassword;
    const char* radioAnswer;
    const char* remembered;            // the answer this PC remembers
    std::optional<std::string> typed;  // nullopt: the password box as read
    bool expectDialog;
    bool newQuestion;
    bool kept;
  } cases[] = {
      {"empty password, radio without one: nothing", "", "", "", "", false, false, false},
      {"unchanged password without answer: new question", "1234", "", "", std::nullopt, true, true, false},
      {"changed password, radio without answer: nothing", "1234", "", "", "4321", false, false, false},
      {"unchanged empty password: nothing", "", "", "", std::nullopt, false, false, false},
      {"unchanged password, unknown answer: kept", "1234", "ans", "", std::nullopt, false, false, true},
      {"unchanged password, remembered answer: new question", "1234", "ans", "ans", std::nullopt, true, true, false},
      {"unchanged password, another answer remembered: kept", "1234", "ans", "other", std::nullopt, false, false,
       true},
  };
  for (const auto& c : cases) {
    SetupRig rig;
    rig.radio = MakeRadio(c.radioPassword, "", c.radioAnswer);
    if (*c.remembered) rig.dir.Write("mysetup.ini", std::string("[language]\nAnswer=") + c.remembered + "\n");
    rig.Start();
    if (c.expectDialog) rig.window.answers.push_back({"Q", "A", false});
    ReadTypeWrite(rig, c.typed);
    EXPECT_EQ(rig.window.dialogs.size(), c.expectDialog ? 1u : 0u) << c.what;
    if (c.expectDialog && !rig.window.dialogs.empty()) {
      EXPECT_EQ(rig.window.dialogs[0].newQuestion, c.newQuestion) << c.what;
    }
    EXPECT_EQ(rig.window.messages.back(), Txt::WriteComplete) << c.what;
    EXPECT_EQ(rig.model->ProtectionKept(), c.kept) << c.what;
    EXPECT_EQ(rig.window.details.back().find("written back unchanged") != std::string::npos, c.kept) << c.what;
    EXPECT_EQ(RadioText(*rig.radio, sim::kProtectAnswer), c.radioAnswer) << c.what;  // Cancel keeps them
    EXPECT_EQ(RadioText(*rig.radio, sim::kProgramPassword), c.typed ? *c.typed : c.radioPassword) << c.what;
  }
}

// The walk that found the hole: a radio with password, question and answer,
// read on a PC that does not remember the answer. A wrong answer at Protect,
// then Write: no new question is asked, the radio keeps all three, and the
// password stays hidden. With the right answer the same write sets new ones.
TEST(SetupProtection, ANewQuestionOrPasswordNeedsTheRadiosAnswer) {
  for (const bool right : {false, true}) {
    SCOPED_TRACE(right ? "right answer" : "wrong answer");
    SetupRig rig;
    rig.radio = MakeRadio("1234", "My phone", "3456");
    rig.Start();
    rig.ReadRadio();
    EXPECT_TRUE(rig.model->PasswordMasked());
    rig.window.answers.push_back({std::nullopt, right ? "3456" : "0000", true});
    rig.model->Protect();
    EXPECT_EQ(rig.model->PasswordMasked(), !right);
    // Write with the password unchanged: a new pair is offered only with the answer.
    if (right) rig.window.answers.push_back({"Pet", "rex", true});
    rig.model->Write();
    ASSERT_TRUE(rig.Run());
    EXPECT_EQ(rig.window.messages.back(), Txt::WriteComplete);
    EXPECT_EQ(rig.window.dialogs.size(), right ? 2u : 1u);
    EXPECT_EQ(RadioText(*rig.radio, sim::kProgramPassword), "1234");
    EXPECT_EQ(RadioText(*rig.radio, sim::kProtectQuestion), right ? "Pet" : "My phone");
    EXPECT_EQ(RadioText(*rig.radio, sim::kProtectAnswer), right ? "rex" : "3456");
    EXPECT_EQ(rig.model->PasswordMasked(), !right);  // never shown in clear without the answer
    // A new password: the radio's question is asked; without the answer the old one goes back.
    rig.model->SetBoxText(Box::ProgramPassword, "9999");
    rig.window.answers.push_back({std::nullopt, right ? "rex" : "0000", true});
    rig.model->Write();
    ASSERT_TRUE(rig.Run());
    EXPECT_EQ(RadioText(*rig.radio, sim::kProgramPassword), right ? "9999" : "1234");
    EXPECT_EQ(RadioText(*rig.radio, sim::kProtectAnswer), right ? "rex" : "3456");
    EXPECT_EQ(rig.model->PasswordChangeDropped(), !right);
    EXPECT_EQ(rig.model->ProtectionKept(), !right);
    EXPECT_EQ(rig.model->BoxText(Box::ProgramPassword), right ? "9999" : "1234");
    // Nothing wrong was remembered.
    EXPECT_EQ(ini::Read(rig.Config(), "language", "Answer").empty(), !right);
  }
}

// A PC that remembers the radio's answer (as a hash only, from an earlier
// run): at the radio's question an empty box, or Cancel, lets the remembered
// answer speak; a wrong one typed is refused.
TEST(SetupProtection, TheRememberedAnswerProvesTheRadioWhenNoneIsTyped) {
  const struct {
    DialogAnswer answer;
    bool changes;
  } cases[] = {{{std::nullopt, "", true}, true}, {{std::nullopt, std::nullopt, false}, true},
               {{std::nullopt, "0000", true}, false}};
  for (const auto& c : cases) {
    SetupRig rig;
    rig.radio = MakeRadio("1234", "My phone", "3456");
    rig.dir.Write("mysetup.ini", "[language]\nQuestion=My phone\nAnswer=3456\n");
    rig.Start();
    SetupRig later;  // the file as a later run finds it: the answer only as a hash
    std::filesystem::copy_file(rig.Config(), later.Config());
    later.radio = MakeRadio("1234", "My phone", "3456");
    later.Start();
    later.window.answers.push_back(c.answer);
    ReadTypeWrite(later, "5678");
    EXPECT_FALSE(later.model->PasswordMasked() && c.changes);
    EXPECT_EQ(RadioText(*later.radio, sim::kProgramPassword), c.changes ? "5678" : "1234");
  }
}

// A radio with an answer but no password: a new password needs the answer
// as well; the answer given beforehand (the command line's) proves it.
TEST(SetupProtection, APasswordForARadioWithOnlyAnAnswerNeedsTheAnswer) {
  const struct {
    std::optional<std::string> given;
    bool changes;
  } cases[] = {{std::nullopt, false}, {"wrong", false}, {"3456", true}};
  for (const auto& c : cases) {
    SetupRig rig;
    rig.radio = MakeRadio("", "My phone", "3456");
    rig.Start();
    rig.model->SetGivenAnswer(c.given);
    rig.ReadRadio();
    rig.model->SetBoxText(Box::ProgramPassword, "5555");
    if (!c.changes) rig.window.answers.push_back({std::nullopt, std::nullopt, false});  // the radio's question: Cancel
    else rig.window.answers.push_back({"Pet", "rex", true});                            // the new pair
    rig.model->Write();
    ASSERT_TRUE(rig.Run());
    ASSERT_EQ(rig.window.dialogs.size(), 1u);
    EXPECT_EQ(rig.window.dialogs[0].newQuestion, c.changes);
    EXPECT_EQ(RadioText(*rig.radio, sim::kProgramPassword), c.changes ? "5555" : "");
    EXPECT_EQ(RadioText(*rig.radio, sim::kProtectAnswer), c.changes ? "rex" : "3456");
  }
}

// After a wrong answer the next dialog does not offer it (or any answer) again.
TEST(SetupProtectionDialog, AWrongAnswerIsNotOfferedAgain) {
  SetupRig rig;
  rig.radio = MakeRadio("1234", "My phone", "3456");
  rig.Start();
  // This run knows an answer (of another radio), offered at first.
  rig.model->Remembered().SetAnswer("7777");
  rig.ReadRadio();
  rig.window.answers.push_back({std::nullopt, "0000", true});
  rig.model->Protect();
  rig.window.answers.push_back({std::nullopt, std::nullopt, false});
  rig.model->Protect();
  ASSERT_EQ(rig.window.dialogs.size(), 2u);
  EXPECT_EQ(rig.window.dialogs[0].answer, "7777");
  EXPECT_EQ(rig.window.dialogs[1].answer, "");
  EXPECT_TRUE(rig.model->Remembered().Matches("7777"));  // the wrong answer replaced nothing
}

TEST(SetupProtectionDialog, BoxesRefuseWhatTheyMust) {
  EXPECT_EQ(ProtectDialogModel::FilterQuestion("Who? am I?"), "Who am I");
  EXPECT_EQ(ProtectDialogModel::FilterAnswer("a b?c"), "abc");
  EXPECT_EQ(ProtectDialogModel::FilterQuestion("0123456789ABCDEFGHIJ"), "0123456789ABCDEF");
  EXPECT_EQ(ProtectDialogModel::FilterAnswer("123456789"), "12345678");
  // Chinese in UTF-8 is cut at a whole character: five of them fit 16 bytes.
  EXPECT_EQ(ProtectDialogModel::FilterQuestion("我的电话号码尾数"), "我的电话号");

  SetupRig rig;
  rig.Start();
  rig.window.answers.push_back({"Pet name?", "Rex", true});
  rig.ReadRadio();
  rig.model->SetBoxText(Box::ProgramPassword, "1111");
  rig.model->Write();
  ASSERT_TRUE(rig.Run());
  EXPECT_EQ(RadioText(*rig.radio, sim::kProtectQuestion), "Pet name");
  EXPECT_EQ(ini::Read(rig.Config(), "language", "Question"), "Pet name");
}

TEST(SetupProtectionDialog, PrefillsWhatThisRunKnows) {
  SetupRig rig;
  rig.Start();
  rig.window.answers.push_back({"My phone", "3456", true});
  rig.ReadRadio();
  rig.model->SetBoxText(Box::ProgramPassword, "1111");
  rig.model->Write();
  ASSERT_TRUE(rig.Run());
  // Within the run the answer typed is offered again.
  rig.window.answers.push_back({std::nullopt, std::nullopt, false});
  EXPECT_TRUE(rig.model->NewProtectPassword() == false);
  EXPECT_EQ(rig.window.dialogs.back().question, "My phone");
  EXPECT_EQ(rig.window.dialogs.back().answer, "3456");

  // After a restart only the question can be offered: the answer is a hash.
  SetupRig later;
  std::filesystem::copy_file(rig.Config(), later.Config());
  later.Start();
  later.window.answers.push_back({std::nullopt, std::nullopt, false});
  later.model->NewProtectPassword();
  EXPECT_EQ(later.window.dialogs.back().question, "My phone");
  EXPECT_EQ(later.window.dialogs.back().answer, "");
}

// Answering the radio's question, the question box shows it and keeps it.
TEST(SetupProtectionDialog, TheRadiosQuestionCannotBeChanged) {
  ProtectMemory memory;
  memory.SetQuestion("Remembered");
  ProtectDialogModel answer(memory, false, "Radio's");
  EXPECT_FALSE(answer.QuestionEditable());
  answer.SetQuestionBox("Changed");
  EXPECT_EQ(answer.QuestionBox(), "Radio's");
  ProtectDialogModel fresh(memory, true, "Radio's");
  EXPECT_TRUE(fresh.QuestionEditable());
  EXPECT_EQ(fresh.QuestionBox(), "Remembered");
  fresh.SetQuestionBox("Changed");
  EXPECT_EQ(fresh.QuestionBox(), "Changed");
}

// What the command line gives whole is checked, not cut: the radio keeps 16
// bytes of question and 8 of answer.
TEST(SetupProtectionDialog, WholeTextsThatDoNotFitAreRefused) {
  const struct {
    const char* text;
    InputProblem question;
    InputProblem answer;
  } cases[] = {
      {"Zanzibar", InputProblem::None, InputProblem::None},
      {"Zanzibar42", InputProblem::None, InputProblem::TooLong},
      {"Pet?", InputProblem::RefusedCharacter, InputProblem::RefusedCharacter},
      {"my pet", InputProblem::None, InputProblem::RefusedCharacter},
      {"0123456789ABCDEF", InputProblem::None, InputProblem::TooLong},
      {"0123456789ABCDEFG", InputProblem::TooLong, InputProblem::TooLong},
      {"\xe6\x88\x91\xe7\x9a\x84\xe7\x94\xb5", InputProblem::None, InputProblem::TooLong},  // 9 bytes
  };
  for (const auto& c : cases) {
    EXPECT_EQ(CheckQuestion(c.text), c.question) << c.text;
    EXPECT_EQ(CheckAnswer(c.text), c.answer) << c.text;
  }
}

TEST(SetupProtectMemory, ClearAnswerOfAnOldFileIsRewrittenOnce) {
  fakes::TempDir dir;
  const std::string path = dir.Write("mysetup.ini", "[language]\ncomPort=3\nQuestion=My phone\nAnswer=3456\n");
  ProtectMemory m;
  EXPECT_TRUE(m.Load(path));
  EXPECT_EQ(m.Question(), "My phone");
  EXPECT_TRUE(m.Matches("3456"));
  EXPECT_FALSE(m.Matches("3457"));
  EXPECT_FALSE(m.Matches(""));
  const std::string record = ini::Read(path, "language", "Answer");
  EXPECT_TRUE(IsAnswerRecord(record));
  EXPECT_EQ(FileText(path).find("3456"), std::string::npos);
  EXPECT_EQ(ini::Read(path, "language", "comPort"), "3");

  ProtectMemory again;
  EXPECT_FALSE(again.Load(path));  // already a record: nothing rewritten
  EXPECT_EQ(ini::Read(path, "language", "Answer"), record);
  EXPECT_TRUE(again.Matches("3456"));
  EXPECT_TRUE(again.Matches("3456\0junk"));  // compared as the radio's text: cut at NUL
  EXPECT_FALSE(again.ClearAnswer().has_value());

  // No answer at all matches only an empty one; salts differ between records.
  ProtectMemory none;
  EXPECT_TRUE(none.Matches(""));
  EXPECT_FALSE(none.Matches("x"));
  ProtectMemory a, b;
  a.SetAnswer("same");
  b.SetAnswer("same");
  EXPECT_NE(a.Record(), b.Record());
}

}  // namespace
}  // namespace tq::setup::testing
