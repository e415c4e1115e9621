#pragma once
// "--test-data FILE.ted" of read and write: the factory bench's way to carry
// the 16-byte test-data record (radio address 0x1FF0). It is taken only in
// factory test mode, decided as the program decides it: the marker file in
// the program folder and the stored factory mode. Without it the option is
// refused with one line.
#include <string>

#include "cli/CliOptions.h"
#include "cli/Console.h"
#include "model/Document.h"

namespace tq::cli {

// The option, with its text in the help of read or write.
OptionSpec TestDataOption(const std::string& helpText);

// With --test-data: switches the document into factory test mode, or prints
// why it cannot be and returns false (exit status 2). Without the option:
// true, and nothing changes.
bool EnterTestMode(const Options& options, const std::string& programFolder, const std::string& mySetupPath,
                   Document& doc, Console& console);

// write: the record of the file into the working record, after the data
// file was opened. False (with a line) when it cannot be read.
bool TakeTestDataForWrite(const Options& options, Document& doc, Console& console);

// read: the record the radio gave into the file. False (with a line) when it
// cannot be written.
bool KeepTestDataAfterRead(const Options& options, Document& doc, Console& console);

}  // namespace tq::cli
