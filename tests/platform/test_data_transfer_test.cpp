// The factory test-data record through a real pseudo-terminal: a write in
// test mode puts it at 0x1FF0 with its last byte 0xA5 and keeps that byte in
// the working record; a read in test mode brings it back.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "link/MemoryMap.h"
#include "radio_fixture.h"
#include "support/TempDir.h"

namespace tq {
namespace {

using testing_pty::Bytes;
using testing_pty::QtLinkRig;
using testing_pty::Radiosim;
using testing_pty::ReadFileBytes;
using testing_pty::SampleDocument;

TEST(TestDataTransfer, WriteSendsByte15As0xA5AndAReadBringsTheRecordBack) {
  fakes::TempDir dir;
  const std::string dump = dir / "dump.bin";
  TestDataRecord record{};
  for (int i = 0; i < 15; ++i) record[static_cast<std::size_t>(i)] = static_cast<Byte>(0x10 + i);
  record[15] = 0;
  {
    Radiosim radio({"--dump-on-exit", dump});
    ASSERT_TRUE(radio.Ok());
    QtLinkRig rig(radio.Device());
    rig.doc = SampleDocument();
    rig.doc.testMode = true;
    rig.doc.workingTest = record;
    rig.doc.referenceTest = record;
    rig.link.StartWrite();
    ASSERT_TRUE(rig.RunTransfer());
    ASSERT_TRUE(rig.Succeeded()) << ::testing::PrintToString(rig.ui.messages.Keys());
    // The working record keeps the byte it was sent with; the reference does not.
    EXPECT_EQ(rig.doc.workingTest[15], mem::kTestDataMarker);
    EXPECT_EQ(rig.doc.referenceTest[15], 0);
    ASSERT_TRUE(radio.Stop());
  }
  const Bytes memory = ReadFileBytes(dump);
  ASSERT_EQ(memory.size(), 0x2000u);
  for (int i = 0; i < 15; ++i) EXPECT_EQ(memory[mem::kTestDataBlock + i], 0x10 + i) << i;
  EXPECT_EQ(memory[mem::kTestDataBlock + 15], 0xA5);

  // Read back from that radio in test mode: the working record is the radio's.
  Radiosim radio({"--memory", dump});
  ASSERT_TRUE(radio.Ok());
  QtLinkRig rig(radio.Device());
  rig.doc.testMode = true;
  rig.link.StartRead();
  ASSERT_TRUE(rig.RunTransfer());
  ASSERT_TRUE(rig.Succeeded()) << ::testing::PrintToString(rig.ui.messages.Keys());
  TestDataRecord expected = record;
  expected[15] = 0xA5;
  EXPECT_EQ(rig.doc.workingTest, expected);
}

}  // namespace
}  // namespace tq
