/*
 * Keeps the protection question in clear and the answer only as a salted record, both under one
 * INI section. SetAnswer is the one place a record is made, with a fresh salt each time; Load
 * turns an answer found in clear into a record and writes that back at once; Matches compares
 * cleaned text against the record.
 */
#include "setuptool/core/ProtectMemory.h"

#include <random>

#include "app/core/AccessCode.h"
#include "platform/core/IniFile.h"
#include "setuptool/core/SetupFields.h"

namespace tq::setup {
namespace {

// Sixteen hex characters, each taken from the low four bits of one random_device draw.
std::string NewSalt() {
  static const char kHex[] = "0123456789abcdef";
  std::random_device random;
  std::string salt;
  for (int i = 0; i < 16; ++i) salt.push_back(kHex[random() & 0x0F]);
  return salt;
}

}  // namespace

bool IsAnswerRecord(const std::string& value) {
  const auto dollar = value.find('$');
  // A record has at least one character before the first '$' and exactly 64 hex characters after
  // it: "s$" plus 64 hex digits passes, while a value starting with '$' fails.
  if (dollar == std::string::npos || dollar == 0 || value.size() - dollar - 1 != 64) return false;
  for (std::size_t i = dollar + 1; i < value.size(); ++i) {
    const char c = value[i];
    if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'))) return false;
  }
  return true;
}

void ProtectMemory::SetQuestion(const std::string& question) { question_ = CleanText(question); }

void ProtectMemory::SetAnswer(const std::string& answer) {
  const std::string clean = CleanText(answer);
  clear_ = clean;
  record_ = clean.empty() ? std::string() : MakeAccessCodeRecord(NewSalt(), clean);
}

bool ProtectMemory::Matches(const std::string& text) const {
  const std::string clean = CleanText(text);
  // With no record, only text that cleans to "" matches.
  if (record_.empty()) return clean.empty();
  if (clean.empty()) return false;
  return AccessCodeMatches(record_, clean);
}

bool ProtectMemory::Load(const std::string& configPath) {
  question_ = CleanText(ini::Read(configPath, kConfigSection, kQuestionKey));
  const std::string stored = ini::Read(configPath, kConfigSection, kAnswerKey);
  // A stored record's clear answer cannot be known in this run, so it is dropped before the value
  // is looked at.
  clear_.reset();
  if (stored.empty() || IsAnswerRecord(stored)) {
    record_ = stored;
    return false;
  }
  // An answer in clear: remembered as a record from now on.
  SetAnswer(stored);
  // The return of this write is not checked; Load still returns true.
  ini::Write(configPath, kConfigSection, kAnswerKey, record_);
  return true;
}

bool ProtectMemory::Save(const std::string& configPath) const {
  // The answer is written only when writing the question succeeded.
  return ini::Write(configPath, kConfigSection, kQuestionKey, question_) &&
         ini::Write(configPath, kConfigSection, kAnswerKey, record_);
}

}  // namespace tq::setup
