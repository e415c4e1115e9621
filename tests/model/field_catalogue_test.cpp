// The field catalogue: the values each field accepts as the write checks
// them, and the places it gives every field in the data file and in radio
// memory, which must tile their byte formats without gaps or overlaps.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <vector>

#include "model/FieldCatalogue.h"
#include "model/ImageFile.h"
#include "model/MemoryMap.h"
#include "support/FakeUi.h"

namespace tq {
namespace {

using fields::Field;
using fields::MemoryKind;

TEST(FieldCatalogue, WhatEachFieldAccepts) {
  struct Case { const char* name; int value; bool allowed; };
  for (const Case& c : std::vector<Case>{
           {"TxPower", 2, true}, {"TxPower", 3, false}, {"TxPower", -1, false},
           {"RxTone", 282, true}, {"RxTone", 283, false},
           {"BusyLock", 3, true}, {"BusyLock", 4, false}, {"AutoDial2", 16, true}, {"AutoDial2", 17, false},
           {"OffSetDir", 2, true}, {"OffSetDir", 9, false},
           // A step: only multiples of 15 seconds.
           {"Settings.Features.TotTime", 240, true}, {"Settings.Features.TotTime", 100, false},
           {"Settings.Features.TotTime", 255, false},
           // A list of values.
           {"Settings.Dtmf.StarHashTime", 10, true}, {"Settings.Dtmf.StarHashTime", 5, false},
           // The first-digit time and delay: only what their lists show (steps of 100 ms).
           {"Settings.Dtmf.FirstDigitTime", 20, true}, {"Settings.Dtmf.FirstDigitTime", 3, false},
           {"Settings.Dtmf.FirstDigitTime", 22, false}, {"Settings.Dtmf.FirstDigitDelay", 4, true},
           {"Settings.Dtmf.FirstDigitDelay", 3, false}, {"Settings.Dtmf.FirstDigitDelay", 0, true},
           // The value of a cleared image is accepted below the page's range.
           {"Settings.Features.ChannelGroup", 0, true}, {"Settings.Features.ChannelGroup", 9, false},
           {"Settings.Scan.ScanBackTimeA", 0, true}, {"Settings.Scan.ScanBackTimeA", 4, false},
           {"Settings.Keys.LongPressTime", 10, true}, {"Settings.Keys.LongPressTime", 0, false},
           // In range although the radio keeps fewer values: allowed.
           {"Settings.Features.VoxDelay", 9, true}, {"Settings.Features.VoxDelay", 10, false},
           {"SideRecord.Flag", 1, true}, {"SideRecord.Flag", 2, false}}) {
    const Field* f = fields::Find(c.name);
    ASSERT_NE(f, nullptr) << c.name;
    EXPECT_EQ(f->values.Accepts(c.value), c.allowed) << c.name << " = " << c.value;
  }
  EXPECT_EQ(fields::Find("Settings.Dtmf.Bot.Code"), nullptr);
}

TEST(FieldCatalogue, FirstProblemNamesChannelOrSetting) {
  RadioImage img;
  img.Settings.Keys.LongPressTime = 10;
  img.Settings.Keys.AlarmLongPressTime = 10;
  SideRecord side;
  EXPECT_FALSE(fields::FirstRangeProblem(img, side));

  img.ChannelCount = 2;
  img.Channels[0].ChNo = 9;
  img.Channels[0].RxFre = std::string(1, '\0') + "3510000";  // no frequency: its bytes count for nothing
  img.Channels[0].TxPower = 7;
  img.Channels[1].ChNo = 5;
  img.Channels[1].RxFre = "43510000";
  img.Settings.Features.SquelchLevel = 10;
  ASSERT_TRUE(fields::FirstRangeProblem(img, side));
  EXPECT_EQ(fields::FirstRangeProblem(img, side)->Describe(), "Settings.Features.SquelchLevel = 10");
  img.Channels[1].PttId = 4;
  EXPECT_EQ(fields::FirstRangeProblem(img, side)->Describe(), "CH-5 PttId = 4");
  side.Flag = 3;
  EXPECT_EQ(fields::SettingRangeProblems(img, side).size(), 2u);
  img.Channels[1].PttId = 0;
  img.Settings.Features.SquelchLevel = 0;
  side.Flag = 0;
  img.Settings.Dtmf.FirstDigitTime = 3;  // 150 ms: the list offers steps of 100 ms
  EXPECT_EQ(fields::FirstRangeProblem(img, side)->Describe(), "Settings.Dtmf.FirstDigitTime = 3");
}

// How a stored value finds its item: exactly, or for the time-out timer the
// nearest step.
TEST(FieldCatalogue, ValuesMapToPositionsAndBack) {
  fakes::FakeTexts texts;
  const auto& tot = fields::Get("Settings.Features.TotTime").values;
  EXPECT_EQ(tot.PositionOf(100), 7);  // shows 105
  EXPECT_EQ(tot.PositionOf(255), -1);  // beyond the list
  EXPECT_EQ(tot.ValueAt(7), 105);
  EXPECT_EQ(tot.TextOf(0, texts), "T16040");
  const auto& time = fields::Get("Settings.Dtmf.FirstDigitTime").values;
  EXPECT_EQ(time.PositionOf(3), -1);
  EXPECT_EQ(time.PositionOf(4), 2);
  EXPECT_EQ(time.TextOf(4, texts), "200");
  EXPECT_EQ(time.ValueOf("1000", texts), 20);
  const auto& delay = fields::Get("Settings.Features.VoxDelay").values;
  EXPECT_EQ(delay.TextOf(0, texts), "0.5");
  EXPECT_EQ(delay.TextOf(9, texts), "5.0");
  const auto& revert = fields::Get("Settings.Scan.RevertChoice").values;
  EXPECT_EQ(revert.TextOf(6, texts), "T26002" "1 + T26033");
  // Every list round-trips between values and positions.
  for (const auto* list : {&fields::ChannelFields(), &fields::DocumentFields()})
    for (const Field& f : *list)
      for (std::size_t i = 0; i < f.values.items.size(); ++i)
        EXPECT_EQ(f.values.PositionOf(f.values.ValueAt(static_cast<int>(i))), static_cast<int>(i)) << f.name;
}

TEST(FieldCatalogue, NamesAndKeysAreUnique) {
  std::set<std::string> names, keys, controls;
  for (const auto* list : {&fields::ChannelFields(), &fields::DocumentFields()}) {
    for (const Field& f : *list) {
      EXPECT_TRUE(names.insert(f.name).second) << f.name;
      if (!f.key.empty()) {
        EXPECT_TRUE(keys.insert(f.key).second) << f.key;
      }
      if (!f.control.Empty()) {
        EXPECT_TRUE(controls.insert(f.control.window + "/" + f.control.name).second) << f.name;
      }
    }
  }
}

// Marks the bytes of one byte format a field takes; no byte twice.
void Cover(std::vector<int>& owner, std::size_t at, std::size_t width, int field, const std::string& name) {
  for (std::size_t i = at; i < at + width; ++i) {
    ASSERT_LT(i, owner.size()) << name;
    EXPECT_EQ(owner[i], -1) << name << " overlaps byte " << i;
    owner[i] = field;
  }
}

std::size_t FileWidth(const Field& f) {
  switch (f.storage) {
    case fields::Storage::Integer: return 2;
    case fields::Storage::Byte: return 1;
    case fields::Storage::Text: return static_cast<std::size_t>(f.textSize);
    case fields::Storage::Code: return 2 + static_cast<std::size_t>(f.textSize);
  }
  return 0;
}

// The data file: every byte of the 60-byte channel record, of the image and
// of the side record belongs to exactly one field.
TEST(FieldCatalogue, FileOffsetsTileTheDataFile) {
  std::vector<int> channel(file::kChannelSize, -1);
  for (std::size_t i = 0; i < fields::ChannelFields().size(); ++i) {
    const Field& f = fields::ChannelFields()[i];
    Cover(channel, f.fileOffset, FileWidth(f), static_cast<int>(i), f.name);
  }
  std::vector<int> image(file::kImageSize, -1), side(file::kSideSize, -1);
  Cover(image, file::kChannels, file::kChannelSize * kMaxChannels, 1000, "Channels");
  for (std::size_t i = 0; i < fields::DocumentFields().size(); ++i) {
    const Field& f = fields::DocumentFields()[i];
    Cover(f.scope == fields::Scope::Side ? side : image, f.fileOffset, FileWidth(f), static_cast<int>(i), f.name);
  }
  for (const auto* bytes : {&channel, &image, &side})
    for (std::size_t i = 0; i < bytes->size(); ++i) EXPECT_NE((*bytes)[i], -1) << "byte " << i << " has no field";
}

// Radio memory: no bit is given to two fields, every value a field accepts
// fits its bits (except VoxDelay, which the radio gives back as at most 3),
// and every codec converts both ways.
TEST(FieldCatalogue, MemoryPlacesNeitherOverlapNorOverflow) {
  std::map<int, int> slotBits, bits;  // byte -> bits taken
  auto take = [](std::map<int, int>& taken, mem::BitField b, const std::string& name) {
    EXPECT_EQ(taken[b.byte] & b.ByteMask(), 0) << name << " shares bits of byte " << b.byte;
    taken[b.byte] |= b.ByteMask();
  };
  for (const auto* list : {&fields::ChannelFields(), &fields::DocumentFields()}) {
    for (const Field& f : *list) {
      auto& taken = f.scope == fields::Scope::Channel ? slotBits : bits;
      const fields::MemoryPlace& m = f.memory;
      switch (m.kind) {
        case MemoryKind::Bits:
        case MemoryKind::BitsReadAtMost:
          take(taken, m.bits, f.name);
          if (m.kind == MemoryKind::BitsReadAtMost) {
            EXPECT_LT(m.limit, m.bits.Max()) << f.name;
          } else if (f.values.kind != fields::ValueKind::None) {
            EXPECT_LE(f.values.Max(), m.bits.Max()) << f.name;
          }
          break;
        case MemoryKind::Byte:
        case MemoryKind::ByteReadBits:
          take(taken, {m.address, 0, 8}, f.name);
          EXPECT_LE(f.values.Max(), 255) << f.name;
          break;
        case MemoryKind::Tone:
          take(taken, {m.address, 0, 8}, f.name);
          take(taken, m.bits, f.name);
          break;
        case MemoryKind::Codec:
          ASSERT_NE(m.codec, nullptr) << f.name;
          EXPECT_NE(m.codec->pack, nullptr) << f.name;
          EXPECT_NE(m.codec->unpack, nullptr) << f.name;
          break;
        case MemoryKind::None: break;
      }
      if (f.scope == fields::Scope::Channel && m.kind != MemoryKind::Codec && m.kind != MemoryKind::None) {
        EXPECT_LT(m.address, mem::kChannelSlotSize) << f.name;
      }
    }
  }
}

}  // namespace
}  // namespace tq
