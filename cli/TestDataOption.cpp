/*
 * Provides the --test-data option and the three steps that use its file: EnterTestMode before a
 * transfer, then TakeTestDataForWrite for a write or KeepTestDataAfterRead after a read. Each of
 * the three returns true and does nothing when no file was given. Each failure prints one line on
 * the error console and returns false.
 */
#include "cli/TestDataOption.h"

#include "app/core/TestModeMarker.h"
#include "model/TestDataFile.h"
#include "platform/core/IniFile.h"

namespace tq::cli {

OptionSpec TestDataOption(const std::string& helpText) {
  return {.name = "test-data", .value = "FILE.ted", .text = helpText,
          .take = [](Options& o, const std::string& v) -> std::string {
            // An empty value is refused, so an empty testData always means that the option was not
            // given.
            if (v.empty()) return "--test-data needs a file";
            o.testData = v;
            return {};
          }};
}

bool EnterTestMode(const Options& options, const std::string& programFolder, const std::string& mySetupPath,
                   Document& doc, Console& console) {
  if (options.testData.empty()) return true;
  // The marker is checked before the stored factory mode, so an installation without a marker gets
  // this message even when factory mode is on.
  if (!TestMarkerMatches(programFolder, TestMarkerText(mySetupPath))) {
    console.Err("tq318: --test-data needs factory test mode, and this installation has no test marker (" +
                std::string(kTestMarkerFile) + " in " + programFolder + ")\n");
    return false;
  }
  if (!FactoryTestModeOn(programFolder, mySetupPath)) {
    console.Err("tq318: --test-data needs factory test mode, and factory mode is off (switch it on with the "
                "factory button of TQ_318)\n");
    return false;
  }
  // Only testMode changes here; the record itself is loaded or saved by the other two steps.
  doc.testMode = true;
  return true;
}

bool TakeTestDataForWrite(const Options& options, Document& doc, Console& console) {
  if (options.testData.empty()) return true;
  if (LoadTestData(doc, options.testData, doc.workingTest)) return true;
  console.Err("tq318: cannot read 16 bytes of test data from " + options.testData + "\n");
  return false;
}

bool KeepTestDataAfterRead(const Options& options, Document& doc, Console& console) {
  if (options.testData.empty()) return true;
  if (SaveTestData(doc, options.testData, doc.workingTest)) return true;
  console.Err("tq318: cannot write " + options.testData + "\n");
  return false;
}

}  // namespace tq::cli
