#!/usr/bin/env python3
"""Hand-made radio memory images and the documents they stand for.

The files in this folder check the program's packer (document -> radio memory)
and unpacker (radio memory -> document) against an independent description:
everything here is written from the radio's memory map, the data-file layout
and the frequency and tone codecs, never from the program's own code, and the
program's packer or data-file writer never made any of these bytes.

Run it from anywhere with Python 3 (standard library only); it rewrites:

  main_memory.bin, document.dat, document.NVD, main.fixture
      One rich configuration that survives the round trip exactly: the document
      packs to the image, and the image unpacks to the document.
  pack_edges_document.dat/.NVD, pack_edges_memory.bin, pack_edges.fixture
      Packing only: document values whose packing cannot be undone by a read
      (the radio gives something else back).
  unpack_edges_memory.bin, unpack_edges_document.dat/.NVD, unpack_edges.fixture
      Unpacking only: radio bytes that no packing writes (stray bits, lengths
      out of range, zero test frequencies ...) and what a read makes of them.
  memory_fields.txt, document_fields.txt
      The field of every main-memory address and of every data-file offset,
      for the test's messages.

A .fixture file is a small text manifest for the test: which files belong
together, the five extra test pairs (they travel with a transfer but are not
part of a data file), the model and band the document takes after a read,
and for packing the Reserved value each channel entry gets and the addresses
whose bytes the packing rules leave open.

The script checks itself before it writes: the main configuration is packed
and unpacked here and must come back unchanged, the unpack-only expectations
written by hand must agree with the unpack rules below, and the edge cases of
the memory map are asserted byte by byte.
"""

import pathlib
import struct

HERE = pathlib.Path(__file__).resolve().parent

# ---------------------------------------------------------------------------
# Tones, bands, step kinds
# ---------------------------------------------------------------------------

CTCSS = ["67.0", "69.3", "71.9", "74.4", "77.0", "79.7", "82.5", "85.4", "88.5", "91.5",
         "94.8", "97.4", "100.0", "103.5", "107.2", "110.9", "114.8", "118.8", "123.0", "127.3",
         "131.8", "136.5", "141.3", "146.2", "151.4", "156.7", "159.8", "162.2", "165.5", "167.9",
         "171.3", "173.8", "177.3", "179.9", "183.5", "186.2", "189.9", "192.8", "196.6", "199.5",
         "203.5", "206.5", "210.7", "218.1", "225.7", "229.1", "233.6", "241.8", "250.3", "254.1"]
DCS = ("017 023 025 026 031 032 036 043 047 050 051 053 054 055 065 071 072 073 074 114 115 116 "
       "122 125 131 132 134 135 143 145 152 155 156 162 165 172 174 205 212 217 223 225 226 243 "
       "244 245 246 251 252 254 255 261 263 265 266 271 274 305 306 311 315 325 331 332 343 345 "
       "346 351 356 364 365 371 411 412 413 423 425 431 432 445 446 452 454 455 462 464 465 466 "
       "503 506 516 523 526 532 534 546 565 606 612 624 627 631 632 645 654 662 664 703 712 723 "
       "731 732 734 743 754 765").split()
assert len(CTCSS) == 50 and len(DCS) == 116


def tone(text):
    """Tone index of a tone as the pages show it: "off", "67.0", "017N", "017I"."""
    if text == "off":
        return 0
    if text in CTCSS:
        return 1 + CTCSS.index(text)
    code, polarity = text[:3], text[3]
    return (51 if polarity == "N" else 167) + DCS.index(code)


BANDS = {0: "400 - 480 MHz", 1: "430 - 450 MHz", 2: "400 - 440 MHz", 3: "440 - 512 MHz",
         4: "400 - 450 MHz", 5: "450 - 480 MHz", 6: "430 - 440 MHz", 7: "430 - 480 MHz",
         8: "136 - 174 MHz", 9: "136 - 150 MHz", 10: "150 - 174 MHz", 11: "136 - 145 MHz",
         12: "145 - 174 MHz", 13: "144 - 146 MHz", 14: "144 - 148 MHz", 16: "350 - 390 MHz",
         32: "450 - 520 MHz", 40: "66 - 88 MHz"}


def lower_limit_units(band_code):
    return int(BANDS[band_code].split(" - ")[0]) * 100000


def units(mhz):
    """A frequency in MHz, written as text, in 10 Hz units (exact)."""
    whole, _, frac = mhz.partition(".")
    frac = (frac + "00000")[:5]
    assert len(mhz.partition(".")[2]) <= 5, mhz
    return int(whole) * 100000 + int(frac)


def step_kind(freq_units, lower_units):
    """Raster class of a frequency; the fixture only uses frequencies that are
    already on their raster, so the snapping of the channel editor changes nothing."""
    o = freq_units - lower_units
    r500, r625, r2500 = o % 500, o % 625, o % 2500
    r833 = r2500 % 833
    if r500 == 0:
        return 0
    if r625 == 0:
        return 1
    if r833 == 0:
        assert round((r2500 - r833) / 833) != 3, "2499 units above a boundary would be snapped"
        return 2
    raise AssertionError(f"{freq_units} is not on a raster")


# ---------------------------------------------------------------------------
# Text fields of the document
# ---------------------------------------------------------------------------

def fixed(text, n):
    """Text(n): a shorter value padded with blanks, a longer one cut."""
    return (text + " " * n)[:n]


def with_nul(text, n):
    """A text followed by a NUL when it is shorter than the field (how a read
    stores texts), then padded with blanks."""
    return fixed(text + "\0" if len(text) < n else text, n)


EMPTY8 = "\0" + " " * 7      # an empty frequency of a cleared image
NUL7 = "\0" * 7             # the offset of a channel created in the program


def meaningful(raw):
    """The meaningful part of a stored text: trailing blanks removed, then cut
    at the first NUL."""
    return raw.rstrip(" ").split("\0")[0]


# ---------------------------------------------------------------------------
# The document, in readable form
# ---------------------------------------------------------------------------

CHANNEL_FIELDS = ["TxInhibit", "RevTalkSel", "Scramble", "BusyLock", "TalkAround", "SignalRelation",
                  "Whisper", "PttId", "ChSpace", "OptSignal", "Compander", "Reverse", "TxPower",
                  "AutoDial1", "AutoDial2", "ScanSkip"]

NONE, MINUS, PLUS = 0, 1, 2


def channel(ch_no, rx, offset=None, rx_tone="off", tx_tone="off", lower=None, **fields):
    """One channel record. rx in MHz ("440.00625"); offset as the channel table
    shows it with the offset preference on ("+5.00000", "-0.60000") or None for
    simplex. RxStep and TxStep are the raster classes of the two frequencies.
    Any record field may be given raw by name (OffSet=, OffSetDir=, RxFre=,
    Reserved=, RxStep=, TxStep=)."""
    rx_units = units(rx)
    c = {"ChNo": ch_no, "Reserved": 0, "RxFre": f"{rx_units:08d}",
         "RxTone": tone(rx_tone), "TxTone": tone(tx_tone)}
    if offset is None:
        c["OffSetDir"], c["OffSet"] = NONE, "0000000"
        tx_units = rx_units
    else:
        sign, magnitude = offset[0], units(offset[1:])
        c["OffSetDir"] = PLUS if sign == "+" else MINUS
        c["OffSet"] = f"{magnitude // 100000:02d}{magnitude % 100000:05d}"
        tx_units = rx_units + magnitude if sign == "+" else rx_units - magnitude
    if lower is not None:
        c["RxStep"] = step_kind(rx_units, lower)
        c["TxStep"] = step_kind(tx_units, lower)
    for name in CHANNEL_FIELDS:
        c[name] = 0
    for name, value in fields.items():
        assert name in c or name in ("RxStep", "TxStep"), name
        c[name] = value
    c.setdefault("RxStep", 0)
    c.setdefault("TxStep", 0)
    return c


def code(text, length=None):
    """A DTMF code entry: (length, Text(16)). By default the length is that of
    the text and the text is stored as a read stores it (followed by a NUL)."""
    if length is None:
        length = len(text)
    return (length, with_nul(text, 16))


def page_code(text, length=None):
    """A DTMF code entry as the DTMF page stores it: padded with blanks, no NUL."""
    return (len(text) if length is None else length, fixed(text, 16))


def cleared_code():
    return (0, fixed("", 16))


FEATURE_ORDER = ["SquelchLevel", "VoicePrompt", "VoiceVolume", "TailElimMode", "BatterySave",
                 "VoxEnable", "VoxTone", "ChannelLock", "GroupSelect", "TotPreAlert", "WiredClone",
                 "NoSigTailElim", "TotTime", "TotRekey", "TotReset", "VoxLevel", "VoxDelay",
                 "ChannelGroup"]
DTMF_OPTIONS = ["DtmfSpeed", "FirstDigitTime", "FirstDigitDelay", "StarHashTime", "DKeySetting",
                "SideTone", "CallResponse", "GroupCode", "AutoResetTime"]
KEY_ORDER = ["LongPressTime", "AlarmLongPressTime", "Pf1LongFunction", "Pf1ShortFunction",
             "Pf2LongFunction", "Pf2ShortFunction"]
ALERT_ORDER = ["AlarmType", "AlarmIdType", "AlarmIdCode", "AlarmTime", "AlarmTxTime", "AlarmRxTime",
               "AlarmChannelSelect", "AlarmGroup", "AlarmChannel", "AlarmCycle"]
SCAN_ORDER = ["ScanMode", "PriorityMode", "RevertChoice", "ScanBackTimeA", "ScanBackTimeB",
              "RxResumeDelay", "TxResumeDelay", "ScanEntryTone", "Priority1Group",
              "Priority1Channel", "Priority2Group", "Priority2Channel"]

NEW_DOCUMENT_EXTRA_PAIRS = [("40000000", "40010000"), ("42050000", "42060000"),
                            ("44000000", "44010000"), ("47050000", "46060000"),
                            ("48000000", "47990000")]


def fm_presets():
    # Not part of radio memory: packing ignores them and a read leaves them as
    # they are. Two stored presets and eighteen empty ones.
    presets = [(0, "08810000"), (0, "10770000")]
    return presets + [(1, fixed("", 8))] * 18


# ---------------------------------------------------------------------------
# The main configuration: exact both ways
# ---------------------------------------------------------------------------

def main_document():
    band = 3                                  # "440 - 512 MHz"
    lo = lower_limit_units(band)
    ch = lambda *a, **k: channel(*a, lower=lo, **k)  # noqa: E731
    channels = [
        # Group 1 holds channels 1, 2, 3, 5 and 16 (a gap at 4 and at 6..15).
        ch(1, "440.00000", TxPower=2),
        ch(2, "440.00625", "+5.00000", "67.0", "254.1",          # 6.25 kHz raster both ways
           TxInhibit=1, PttId=1, ChSpace=1, TxPower=1, ScanSkip=1, AutoDial1=1),
        ch(3, "440.00833", "+1.00000", "017N", "017I",           # 8.33 kHz raster; 017I is byte 51 + flag
           RevTalkSel=1, Whisper=1, PttId=2, OptSignal=1, BusyLock=2, AutoDial2=16),
        ch(5, "490.00000", "-45.00000", "162I", "765I",          # tone 200 is 162I: byte 84 + flag
           Scramble=1, TalkAround=1, SignalRelation=1, PttId=3, Compander=1, ChSpace=2,
           BusyLock=3, TxPower=0),
        ch(16, "445.50000", "-0.60000", "765N", "765N",
           Reverse=1, BusyLock=2, AutoDial1=3, AutoDial2=5, ScanSkip=1, TxPower=2),
        # Group 2: 17 and 20.
        ch(17, "450.01250", None, "97.4", "off", BusyLock=1, Whisper=1, Compander=1, TxPower=1),
        ch(20, "460.02500", "+10.00000", "off", "254N",
           TalkAround=1, SignalRelation=1, PttId=1, OptSignal=1, Reverse=1, TxPower=2),
        # Group 3 is empty. Group 4: 49 and 64.
        ch(49, "470.00000", "-0.00625", "151.4", "151.4", Scramble=1, TxInhibit=1, ChSpace=1),
        ch(64, "480.00000", "+0.00833", "023N", "023N", RevTalkSel=1, AutoDial1=16, AutoDial2=1),
        # Group 7: 100. Group 8: 127 and 128 (the last slot, on the band's upper limit).
        ch(100, "500.00000", None, ScanSkip=1, TxInhibit=1, TxPower=1),
        ch(127, "511.99000", "-5.00000", "250.3", "023I", ChSpace=2, Whisper=1),
        ch(128, "512.00000", None, "765I", "017I",
           TxInhibit=1, RevTalkSel=1, Scramble=1, BusyLock=3, TalkAround=1, SignalRelation=1,
           Whisper=1, PttId=3, ChSpace=2, OptSignal=1, Compander=1, Reverse=1, TxPower=2,
           AutoDial1=16, AutoDial2=16),
    ]
    # Every per-channel bit field is non-zero on some channel, and both step kinds 1 and 2 occur.
    for name in CHANNEL_FIELDS + ["RxStep", "TxStep"]:
        assert any(c[name] for c in channels), name
    assert {1, 2} <= {c["RxStep"] for c in channels} and {1, 2} <= {c["TxStep"] for c in channels}

    features = dict(SquelchLevel=9, VoicePrompt=2, VoiceVolume=5, TailElimMode=2, BatterySave=1,
                    VoxEnable=1, VoxTone=1, ChannelLock=1, GroupSelect=1, TotPreAlert=10,
                    WiredClone=1, NoSigTailElim=1, TotTime=240, TotRekey=60, TotReset=30,
                    VoxLevel=2,
                    # The page offers 0..9, but a read gives back at most 3: the
                    # largest value that survives the round trip.
                    VoxDelay=3,
                    ChannelGroup=8)
    dtmf = dict(DtmfSpeed=7, FirstDigitTime=6, FirstDigitDelay=14, StarHashTime=10, DKeySetting=9,
                SideTone=1, CallResponse=2, GroupCode=5, AutoResetTime=15,
                # Seven digits (an odd count: the digit positions after them,
                # half of 0x0863 and all of 0x0864, hold 0); stored as a read
                # stores it, followed by a NUL.
                OwnId=with_nul("4711235", 10), OwnIdLength=7,
                Bot=code("1A2B3C4D"),
                Eot=code("#*0"),
                Stun=code("ABCD*#9"),
                CodeTable=[code("0123456789ABCD*#"),          # kill code: 16 characters, no NUL
                           code("12*"),                         # group 1: 0x12 0xE0, length 3
                           code(""),                      # group 2: undefined
                           code("5"), code("#"), code("99*#"), code(""), code("7777777"),
                           code("ABCD"), code("0"), code(""), code("*"), code("123456789"),
                           code(""), code("DDDDDDDDDDDDDDD"), code("A1B2C3"), code("D")])
    messages = [with_nul("HELLO", 16),                          # five characters, then eleven 0x00
                "TQ-318 RADIO #1!",                             # sixteen characters, no NUL
                with_nul("", 16),                               # an empty line
                with_nul("15 CHARS ~LINE.", 16)]
    assert len(messages[1]) == 16 and len(meaningful(messages[3])) == 15
    keys = dict(LongPressTime=17, AlarmLongPressTime=25,
                Pf1LongFunction=4,     # long-press lists only
                Pf1ShortFunction=8,    # needs scanning on (ScanMode 1)
                Pf2LongFunction=21,    # MV734G only
                Pf2ShortFunction=22)   # needs VOX on (VoxEnable 1)
    alert = dict(AlarmType=2, AlarmIdType=1, AlarmIdCode=5, AlarmTime=60, AlarmTxTime=255,
                 AlarmRxTime=1, AlarmChannelSelect=1, AlarmGroup=4, AlarmChannel=1, AlarmCycle=200)
    scan = dict(ScanMode=1, PriorityMode=3, RevertChoice=6, ScanBackTimeA=50, ScanBackTimeB=5,
                RxResumeDelay=33, TxResumeDelay=12, ScanEntryTone=1,
                Priority1Group=2, Priority1Channel=4,      # channel 20
                Priority2Group=8, Priority2Channel=16)     # channel 128
    test_pairs = [("43510000", "FFFFFFFF"),   # no transmit frequency, as a read gives it back
                  ("44012500", "44112500"),
                  ("50000000", "45000000"),
                  ("FFFFFFFF", "FFFFFFFF"),   # an empty pair
                  ("13600000", "17400000"),
                  ("00000001", "99999999"),
                  ("FFFFFFFF", "44000000"),
                  ("47000625", "47000833"),
                  ("FFFFFFFF", "FFFFFFFF"),
                  ("51200000", "51100000"),
                  ("44400000", "44400000")]
    return dict(
        FormatTag="V200", channels=channels, fm=fm_presets(), test_pairs=test_pairs,
        # A read stores the model name followed by a NUL.
        model=(with_nul("MV734G", 7), band), band_text=BANDS[band], model_code="MV734G",
        features=features, reset_inhibit=1, dtmf=dtmf, messages=messages, keys=keys,
        alert=alert, scan=scan, side_flag=1,
        extra_pairs=[("44100000", "44200000"), ("45012500", "45112500"),
                     ("FFFFFFFF", "FFFFFFFF"), ("38000000", "37500000"), ("50000000", "50500000")])


# ---------------------------------------------------------------------------
# Packing only
# ---------------------------------------------------------------------------

def pack_edges_document():
    band = 8                                  # "136 - 174 MHz"
    lo = lower_limit_units(band)
    channels = [
        # Channels 1, 2 and 17 with ScanSkip 0, entered in the order 17, 1, 2:
        # slots 0, 1 and 16, bytes 0x0800 and 0x0810 = 0xFC, 0x0802 and 0x0812 = 0xFE.
        channel(17, "146.00000", None, "88.5", "88.5", lower=lo,
                # Direction minus with a zero offset: the slot's transmit frequency
                # equals the receive frequency, yet byte 15 carries the direction
                # (0x10); a read derives "none" from the frequencies.
                OffSetDir=MINUS, OffSet="0000000",
                TxInhibit=0, RevTalkSel=1, Scramble=0, BusyLock=2, TalkAround=1,
                SignalRelation=0, Whisper=1, PttId=1, ChSpace=2, OptSignal=1, Compander=0,
                Reverse=1, TxPower=0, AutoDial1=2, AutoDial2=9),
        # A channel created in the program: its offset holds seven NULs until one is set.
        channel(1, "145.00000", None, "off", "023I", lower=lo, OffSet=NUL7,
                TxInhibit=1, RevTalkSel=0, Scramble=1, BusyLock=1, TalkAround=0, SignalRelation=1,
                Whisper=0, PttId=2, ChSpace=1, OptSignal=0, Compander=1, Reverse=0, TxPower=1,
                AutoDial1=16, AutoDial2=0),
        # Direction none with offset digits: the digits are not sent, the
        # transmit frequency is the receive frequency. Reserved 1 from the file
        # is set to 0, because the channel has a frequency.
        channel(2, "145.50000", None, "123.0", "off", lower=lo, OffSet="0060000", Reserved=1,
                PttId=3, TxPower=2),
        # No receive frequency: Reserved becomes 1 and the slot stays marked
        # empty (its scan-skip bit stays 1 although ScanSkip is 0).
        channel(100, "145.00000", None, lower=lo, RxFre=fixed("", 8)),
        channel(101, "145.00000", None, lower=lo, RxFre="FFFFFFFF", ScanSkip=1),
    ]
    features = dict(SquelchLevel=3, VoicePrompt=1, VoiceVolume=2, TailElimMode=1, BatterySave=2,
                    # The one-bit options alternate here (and the other way round in
                    # the unpack edges), so two swapped bits cannot go unnoticed.
                    VoxEnable=1, VoxTone=0, ChannelLock=1, GroupSelect=0, WiredClone=0,
                    NoSigTailElim=1,
                    TotPreAlert=3, TotTime=15, TotRekey=1, TotReset=29, VoxLevel=1,
                    # Offered by the page ("3.0 s"), written as 0x5 in bits 7-4 of
                    # 0x0837; a read gives back 3.
                    VoxDelay=5,
                    ChannelGroup=1)
    dtmf = dict(DtmfSpeed=1, FirstDigitTime=20, FirstDigitDelay=50, StarHashTime=2, DKeySetting=16,
                SideTone=0, CallResponse=1, GroupCode=6, AutoResetTime=1,
                # OwnIdLength 12 is outside 3..10: written as 3, so only "987" is sent.
                OwnId=fixed("9876543210", 10), OwnIdLength=12,
                # As the DTMF page stores "12*": blanks, no NUL.
                Bot=page_code("12*"),
                # A code shorter than its length is padded with "0": "12" of length 4 is 0x12 0x00.
                Eot=page_code("12", 4),
                # A length above 16 is treated as 0: only the length byte (0) is written.
                Stun=page_code("", 17),
                CodeTable=[page_code("*#")] + [cleared_code()] * 8 + [page_code("9")] +
                          [cleared_code()] * 7)
    messages = [fixed("HELLO\0", 16),       # the page's form: NUL then blanks
                fixed("\0", 16),            # a cleared line: sixteen 0x00
                "ABCDEFGHIJKLMNOP",
                fixed("HI\0JUNK", 16)]      # only the text before the NUL counts
    keys = dict(LongPressTime=10, AlarmLongPressTime=11, Pf1LongFunction=11, Pf1ShortFunction=0,
                Pf2LongFunction=1, Pf2ShortFunction=20)
    alert = dict(AlarmType=1, AlarmIdType=0, AlarmIdCode=0, AlarmTime=1, AlarmTxTime=2,
                 AlarmRxTime=3, AlarmChannelSelect=0, AlarmGroup=2, AlarmChannel=1, AlarmCycle=0)
    scan = dict(ScanMode=0, PriorityMode=2, RevertChoice=7, ScanBackTimeA=6, ScanBackTimeB=49,
                RxResumeDelay=1, TxResumeDelay=50, ScanEntryTone=0,
                Priority1Group=1, Priority1Channel=2, Priority2Group=2, Priority2Channel=1)
    test_pairs = ([("43510000", fixed("", 8)),        # written FF FF FF FF 43 51 00 00
                   (fixed("4351", 8), "1460125")]      # shorter texts: padded with "0" on the right
                  + [(EMPTY8, EMPTY8)] * 9)            # cleared pairs: all 0xFF
    return dict(
        FormatTag="V200", channels=channels, fm=fm_presets(), test_pairs=test_pairs,
        model=(fixed("MV734", 7), band), band_text=BANDS[band], model_code="MV734",
        features=features, reset_inhibit=0, dtmf=dtmf, messages=messages, keys=keys,
        alert=alert, scan=scan, side_flag=0,
        # A new document followed by a write sends these in slots 11..15.
        extra_pairs=NEW_DOCUMENT_EXTRA_PAIRS)


# ---------------------------------------------------------------------------
# The data-file layout
# ---------------------------------------------------------------------------

def le16(value):
    return struct.pack("<h", value)


def text_bytes(raw, n):
    assert len(raw) == n, (raw, n)
    return raw.encode("latin-1")


def encode_channel(c):
    b = bytearray(60)
    b[0:2] = le16(c["ChNo"])
    b[2:4] = le16(c["Reserved"])
    b[4:12] = text_bytes(fixed(c["RxFre"], 8), 8)
    b[12] = c["OffSetDir"]
    b[13:20] = text_bytes(fixed(c["OffSet"], 7), 7)
    ints = [c["RxTone"], c["TxTone"], c["RxStep"], c["TxStep"]] + [c[n] for n in CHANNEL_FIELDS]
    for i, v in enumerate(ints):
        b[20 + 2 * i: 22 + 2 * i] = le16(v)
    assert len(b) == 60
    return bytes(b)


UNUSED_CHANNEL = bytes(4) + b" " * 8 + bytes(1) + b" " * 7 + bytes(40)


def encode_code(entry):
    length, raw = entry
    return le16(length) + text_bytes(raw, 16)


def encode_document(d):
    out = bytearray()
    out += text_bytes(d["FormatTag"], 4)
    out += le16(len(d["channels"]))
    for c in d["channels"]:
        out += encode_channel(c)
    out += UNUSED_CHANNEL * (128 - len(d["channels"]))
    assert len(out) == 7686
    for blank, freq in d["fm"]:
        out += le16(blank) + text_bytes(freq, 8)
    assert len(out) == 7886
    for rx, tx in d["test_pairs"]:
        out += text_bytes(fixed(rx, 8), 8) + text_bytes(fixed(tx, 8), 8)
    assert len(out) == 8062
    name, band = d["model"]
    out += text_bytes(name, 7) + le16(band)
    settings = bytearray()
    for n in FEATURE_ORDER:
        settings += le16(d["features"][n])
    dt = d["dtmf"]
    for n in DTMF_OPTIONS:
        settings += le16(dt[n])
    settings += text_bytes(dt["OwnId"], 10) + le16(dt["OwnIdLength"])
    for n in ("Bot", "Eot", "Stun"):
        settings += encode_code(dt[n])
    for entry in dt["CodeTable"]:
        settings += encode_code(entry)
    assert len(settings) == 426
    for line in d["messages"]:
        settings += text_bytes(line, 16)
    for n in KEY_ORDER:
        settings += le16(d["keys"][n])
    settings += bytes(d["alert"][n] for n in ALERT_ORDER)
    settings += bytes(d["scan"][n] for n in SCAN_ORDER)
    assert len(settings) == 524
    out += settings
    out += le16(d["reset_inhibit"])
    assert len(out) == 8597
    return bytes(out)


def encode_side(flag):
    return b"V200" + bytes([flag])


# ---------------------------------------------------------------------------
# Radio memory: packing
# ---------------------------------------------------------------------------

MAIN_SIZE = 0x0B10


def bits(*fields):
    """A byte built from (value, lowest bit, width) fields; other bits 0."""
    b = 0
    for value, shift, width in fields:
        assert 0 <= value < (1 << width), (value, shift, width)
        b |= value << shift
    return b


def tone_to_radio(index):
    return (index, 0) if index <= 166 else (index - 116, 1)


def be32(value):
    return struct.pack(">I", value)


def bcd(text):
    """A test frequency: its eight digits two per byte in text order; empty
    (blank or only NULs) is four 0xFF bytes; a shorter text is padded with "0"."""
    t = meaningful(text).strip(" ")
    if not t:
        return b"\xff" * 4
    t = (t + "00000000")[:8]
    return bytes(int(t[i:i + 2], 16) for i in range(0, 8, 2))


def dtmf_nibbles(entry):
    """Code bytes and length byte of a DTMF code entry, as packing writes them."""
    length, raw = entry
    if length > 16:
        length = 0
    text = meaningful(raw).strip(" ").replace("*", "E").replace("#", "F")
    # The fixture never holds a code longer than its length (the page cannot
    # make one, and what the radio should get for one is not settled).
    assert len(text) <= length, (raw, length)
    text = text + "0" * (length - len(text))     # a shorter code is padded with "0"
    # An odd length leaves half a byte: that nibble is 0. The bytes after the
    # last digit (and all eight for length 0) are not written: they stay fill.
    if length % 2:
        text += "0"
    return bytes(int(text[i:i + 2], 16) for i in range(0, len(text), 2)), length


def pack(d):
    """The main buffer as packing fills it from a 0xFF-filled buffer."""
    m = bytearray(b"\xff" * MAIN_SIZE)
    for c in d["channels"]:
        n = c["ChNo"] - 1
        rx_text = meaningful(c["RxFre"]).rstrip(" ")
        has_frequency = rx_text not in ("", "FFFFFFFF")
        if has_frequency:
            m[0x0800 + n // 8] &= ~(1 << (n % 8)) & 0xFF
            if c["ScanSkip"] == 0:
                m[0x0810 + n // 8] &= ~(1 << (n % 8)) & 0xFF
        else:
            continue   # its slot bytes: see "loose" in the manifest
        rx = int(rx_text)
        offset_digits = meaningful(c["OffSet"])
        offset = (int(offset_digits[:2]) * 100000 + int(offset_digits[2:])
                  if len(offset_digits) == 7 and offset_digits.isdigit() else 0)
        tx = rx + offset if c["OffSetDir"] == PLUS else rx - offset if c["OffSetDir"] == MINUS else rx
        rxt, rxf = tone_to_radio(c["RxTone"])
        txt, txf = tone_to_radio(c["TxTone"])
        slot = bytearray(16)
        slot[0:4] = be32(rx)
        slot[4:8] = be32(tx)
        slot[8], slot[9] = rxt, txt
        slot[10] = bits((rxf, 7, 1), (c["TxInhibit"], 6, 1), (c["RevTalkSel"], 5, 1),
                        (c["Scramble"], 4, 1), (c["BusyLock"], 2, 2), (c["RxStep"], 0, 2))
        slot[11] = bits((txf, 7, 1), (c["TalkAround"], 6, 1), (c["SignalRelation"], 5, 1),
                        (c["Whisper"], 4, 1), (c["PttId"], 2, 2), (c["TxStep"], 0, 2))
        slot[12] = bits((c["ChSpace"], 6, 2), (c["OptSignal"], 4, 2), (c["Compander"], 3, 1),
                        (c["Reverse"], 2, 1), (c["TxPower"], 0, 2))
        slot[13], slot[14] = c["AutoDial1"], c["AutoDial2"]
        # The direction goes to bits 7-4 of byte 15 even where the transmit
        # frequency says otherwise; a read never looks at this byte.
        slot[15] = bits((c["OffSetDir"], 4, 4))
        m[n * 16: n * 16 + 16] = slot

    pairs = list(d["test_pairs"]) + list(d["extra_pairs"])
    for k, (rx, tx) in enumerate(pairs):
        m[0x0A00 + 8 * k: 0x0A00 + 8 * k + 8] = bcd(tx) + bcd(rx)

    # The model code is the document's (a read stores it followed by a NUL,
    # a Save padded with blanks); the band code is the document's band.
    band = d["model"][1]
    model = meaningful(d["model_code"])
    m[0x0B00:0x0B07] = model.encode("ascii").ljust(7, b"\0")
    m[0x0B07] = band
    m[0x0B08:0x0B0C] = b"V200"
    # 0x0B0C (option bits) and 0x0B0D come from the radio's identification
    # reply during a transfer; packing leaves them, so they stay 0xFF here.

    f = d["features"]
    m[0x0830] = bits((f["SquelchLevel"], 4, 4))
    m[0x0831] = bits((f["VoicePrompt"], 6, 2), (f["VoiceVolume"], 3, 3), (f["WiredClone"], 2, 1),
                     (f["BatterySave"], 0, 2))
    m[0x0832] = bits((f["VoxEnable"], 7, 1), (f["VoxTone"], 6, 1), (f["ChannelLock"], 5, 1),
                     (f["GroupSelect"], 4, 1), (f["TotPreAlert"], 0, 4))
    m[0x0833] = bits((f["TailElimMode"], 6, 2), (f["NoSigTailElim"], 5, 1),
                     (d["reset_inhibit"], 4, 1))
    m[0x0834], m[0x0835], m[0x0836] = f["TotTime"], f["TotRekey"], f["TotReset"]
    m[0x0837] = bits((f["VoxDelay"], 4, 4), (f["VoxLevel"], 0, 4))
    m[0x0838] = f["ChannelGroup"]

    k = d["keys"]
    for i, n in enumerate(KEY_ORDER):
        m[0x083A + i] = k[n]

    s = d["scan"]
    m[0x0840] = bits((s["ScanMode"], 7, 1), (s["ScanEntryTone"], 6, 1), (s["PriorityMode"], 4, 2),
                     (s["RevertChoice"], 0, 3))
    for i, n in enumerate(SCAN_ORDER[8:12]):
        m[0x0841 + i] = s[n]
    for i, n in enumerate(SCAN_ORDER[3:7]):
        m[0x0845 + i] = s[n]

    dt = d["dtmf"]
    m[0x0849] = dt["DtmfSpeed"]
    m[0x084A] = dt["FirstDigitTime"]
    m[0x084B] = dt["FirstDigitDelay"]
    m[0x084C] = dt["StarHashTime"]
    m[0x084D] = dt["DKeySetting"]
    m[0x084E] = bits((dt["SideTone"], 7, 1), (dt["CallResponse"], 4, 2))
    m[0x084F] = dt["GroupCode"]
    m[0x0850] = dt["AutoResetTime"]

    a = d["alert"]
    m[0x0851] = bits((a["AlarmType"], 0, 2), (a["AlarmIdType"], 2, 1),
                     (a["AlarmChannelSelect"], 3, 1), (d["side_flag"], 4, 1))
    m[0x0852] = a["AlarmGroup"]
    m[0x0853] = a["AlarmChannel"]
    for i, n in enumerate(ALERT_ORDER[2:6]):
        m[0x0854 + i] = a[n]
    m[0x0858] = a["AlarmCycle"]

    length = dt["OwnIdLength"]
    if not 3 <= length <= 10:
        length = 3       # outside 3..10, in either direction: 3
    digits = meaningful(dt["OwnId"])[:length].ljust(length, "0").ljust(10, "0")
    m[0x0860:0x0865] = bytes(int(digits[i:i + 2], 16) for i in range(0, 10, 2))
    m[0x0868] = length

    entries = [dt["Bot"], dt["Eot"], dt["Stun"]] + list(dt["CodeTable"])
    for i, entry in enumerate(entries):
        at = 0x08C0 + 16 * i
        data, length = dtmf_nibbles(entry)
        m[at:at + len(data)] = data          # bytes past the digits stay fill
        m[at + 8] = length

    for i, line in enumerate(d["messages"]):
        text = meaningful(line).encode("latin-1")
        m[0x0A80 + 16 * i: 0x0A90 + 16 * i] = text.ljust(16, b"\0")
    return bytes(m)


# ---------------------------------------------------------------------------
# Radio memory: unpacking
# ---------------------------------------------------------------------------

def hex_digits(data):
    return "".join(f"{b:02X}" for b in data)


def unpack(m):
    """The document fields a read takes from the main buffer."""
    channels = []
    for n in range(128):
        if m[0x0800 + n // 8] >> (n % 8) & 1:
            continue
        slot = m[n * 16: n * 16 + 16]
        rx = struct.unpack(">I", slot[0:4])[0]
        tx = struct.unpack(">I", slot[4:8])[0]
        # Direction and offset come from the two frequencies; equal ones give
        # direction none and the zero offset (the old offset handed in is "0").
        diff = tx - rx
        direction = PLUS if diff > 0 else MINUS if diff < 0 else NONE
        mag = abs(diff)
        assert mag < 100 * 100000, "offsets of 100 MHz and more are not part of the fixture"
        c = {"ChNo": n + 1, "Reserved": 0, "RxFre": f"{rx:08d}", "OffSetDir": direction,
             "OffSet": f"{mag // 100000:02d}{mag % 100000:05d}",
             "RxTone": slot[8] + 116 * (slot[10] >> 7), "TxTone": slot[9] + 116 * (slot[11] >> 7),
             "TxInhibit": slot[10] >> 6 & 1, "RevTalkSel": slot[10] >> 5 & 1,
             "Scramble": slot[10] >> 4 & 1, "BusyLock": slot[10] >> 2 & 3, "RxStep": slot[10] & 3,
             "TalkAround": slot[11] >> 6 & 1, "SignalRelation": slot[11] >> 5 & 1,
             "Whisper": slot[11] >> 4 & 1, "PttId": slot[11] >> 2 & 3, "TxStep": slot[11] & 3,
             "ChSpace": slot[12] >> 6 & 3, "OptSignal": slot[12] >> 4 & 3,
             "Compander": slot[12] >> 3 & 1, "Reverse": slot[12] >> 2 & 1,
             "TxPower": slot[12] & 3, "AutoDial1": slot[13], "AutoDial2": slot[14],
             "ScanSkip": m[0x0810 + n // 8] >> (n % 8) & 1}
        # Byte 15 is not read.
        channels.append(c)

    def test_frequency(data):
        t = hex_digits(data)
        return "FFFFFFFF" if t == "00000000" else t

    pairs = [(test_frequency(m[0x0A00 + 8 * k + 4: 0x0A00 + 8 * k + 8]),
              test_frequency(m[0x0A00 + 8 * k: 0x0A00 + 8 * k + 4])) for k in range(16)]

    name = ""
    for b in m[0x0B00:0x0B07]:
        if b in (0x00, 0xFF):
            break
        name += chr(b)
    band = m[0x0B07]

    f = dict(SquelchLevel=m[0x0830] >> 4, VoicePrompt=m[0x0831] >> 6, VoiceVolume=m[0x0831] >> 3 & 7,
             WiredClone=m[0x0831] >> 2 & 1, BatterySave=m[0x0831] & 3, VoxEnable=m[0x0832] >> 7,
             VoxTone=m[0x0832] >> 6 & 1, ChannelLock=m[0x0832] >> 5 & 1,
             GroupSelect=m[0x0832] >> 4 & 1, TotPreAlert=m[0x0832] & 15,
             TailElimMode=m[0x0833] >> 6, NoSigTailElim=m[0x0833] >> 5 & 1,
             TotTime=m[0x0834], TotRekey=m[0x0835], TotReset=m[0x0836],
             VoxDelay=min(m[0x0837] >> 4, 3),      # a value above 3 is taken as 3
             VoxLevel=m[0x0837] & 15, ChannelGroup=m[0x0838])
    reset_inhibit = m[0x0833] >> 4 & 1

    keys = {n: m[0x083A + i] for i, n in enumerate(KEY_ORDER)}

    scan = dict(ScanMode=m[0x0840] >> 7, ScanEntryTone=m[0x0840] >> 6 & 1,
                PriorityMode=m[0x0840] >> 4 & 3, RevertChoice=m[0x0840] & 7)
    scan.update({n: m[0x0841 + i] for i, n in enumerate(SCAN_ORDER[8:12])})
    scan.update({n: m[0x0845 + i] for i, n in enumerate(SCAN_ORDER[3:7])})

    length = m[0x0868]
    if not 3 <= length <= 10:
        length = 3
    dt = dict(DtmfSpeed=m[0x0849], FirstDigitTime=m[0x084A], FirstDigitDelay=m[0x084B],
              StarHashTime=m[0x084C], DKeySetting=m[0x084D], SideTone=m[0x084E] >> 7,
              CallResponse=m[0x084E] >> 4 & 3,
              GroupCode=m[0x084F] & 15,             # read back from bits 3-0 only
              AutoResetTime=m[0x0850],
              OwnId=with_nul(hex_digits(m[0x0860:0x0865])[:length], 10), OwnIdLength=length)

    def code_at(at):
        n = m[at + 8]
        if n > 16:
            n = 0
        t = hex_digits(m[at: at + (n + 1) // 2])[:n].replace("E", "*").replace("F", "#")
        return (n, with_nul(t, 16))

    entries = [code_at(0x08C0 + 16 * i) for i in range(20)]
    dt["Bot"], dt["Eot"], dt["Stun"] = entries[0:3]
    dt["CodeTable"] = entries[3:]

    messages = []
    for i in range(4):
        raw = m[0x0A80 + 16 * i: 0x0A90 + 16 * i]
        if 0xFF in raw:
            raw = raw[:raw.index(0xFF)]
        text = raw.decode("latin-1").split("\0")[0].rstrip(" ")
        messages.append(with_nul(text, 16))

    alert = dict(AlarmType=m[0x0851] & 3, AlarmIdType=m[0x0851] >> 2 & 1,
                 AlarmChannelSelect=m[0x0851] >> 3 & 1, AlarmGroup=m[0x0852],
                 AlarmChannel=m[0x0853], AlarmCycle=m[0x0858])
    alert.update({n: m[0x0854 + i] for i, n in enumerate(ALERT_ORDER[2:6])})
    side_flag = m[0x0851] >> 4 & 1

    return dict(channels=channels, test_pairs=pairs[:11], extra_pairs=pairs[11:],
                model=(with_nul(name, 7), band), model_code=name, band_text=BANDS.get(band, ""),
                features=f, reset_inhibit=reset_inhibit, dtmf=dt, messages=messages, keys=keys,
                alert=alert, scan=scan, side_flag=side_flag)


UNPACKED_KEYS = ["channels", "test_pairs", "extra_pairs", "model", "model_code", "band_text",
                 "features", "reset_inhibit", "dtmf", "messages", "keys", "alert", "scan",
                 "side_flag"]


def assert_unpacks_to(memory, document, label):
    got = unpack(memory)
    for key in UNPACKED_KEYS:
        want = document[key]
        if key == "channels":
            want = [dict(c) for c in want]
        if key in ("test_pairs", "extra_pairs"):
            want = [tuple(p) for p in want]
        assert got[key] == want, f"{label}: {key}\n got  {got[key]!r}\n want {want!r}"


# ---------------------------------------------------------------------------
# Unpacking only: radio bytes written by hand
# ---------------------------------------------------------------------------

def unpack_edges():
    m = bytearray(b"\xff" * MAIN_SIZE)

    def slot(n, rx_mhz, tx_mhz, rx_tone, tx_tone, b10, b11, b12, dial1, dial2, b15):
        data = be32(units(rx_mhz)) + be32(units(tx_mhz)) + bytes([rx_tone, tx_tone, b10, b11, b12,
                                                                     dial1, dial2, b15])
        m[n * 16: n * 16 + 16] = data

    # Slot 4 (channel 5): transmit 5 MHz below receive, so direction minus,
    # although byte 15 says plus and has stray low bits: byte 15 is not read.
    # The receive tone byte 5 carries the flag: 5 + 116 = 121, whatever the byte.
    slot(4, "380.00000", "375.00000", 5, 0, 0b1_0_1_0_01_10, 0b0_1_0_1_10_01, 0b01_01_0_1_10, 7, 8,
         0x2F)
    # Slot 31 (channel 32): equal frequencies, so direction none and offset
    # "0000000", whatever byte 15 holds. Tones 017N and 017I (byte 51 without
    # and with the flag).
    slot(31, "360.00000", "360.00000", 51, 51, 0b0_1_0_1_11_00, 0b1_0_1_0_00_10, 0b10_00_1_0_01, 0, 16,
         0x10)
    # Slot 127 (channel 128): transmit 40 MHz above: direction plus, "4000000".
    slot(127, "350.00000", "390.00000", 166, 167 - 116, 0, 0b1_0_0_0_00_00, 0, 16, 0, 0x20)
    # Slot 0 holds bytes but is marked empty: skipped.
    m[0:16] = be32(units("355.00000")) * 2 + bytes(8)
    m[0x0800:0x0810] = b"\xff" * 16
    for n in (4, 31, 127):
        m[0x0800 + n // 8] &= ~(1 << (n % 8)) & 0xFF
    m[0x0810:0x0820] = b"\xff" * 16
    m[0x0810] = 0b1110_1110    # channel 5 not skipped; slot 0's bit clear but the slot is empty
    m[0x0813] = 0b1111_1111    # channel 32 skipped
    m[0x081F] = 0b0111_1111    # channel 128 not skipped

    # Optional features, with bits outside every field set: they are cut off.
    m[0x0830] = 0x5F           # SquelchLevel 5; bits 3-0 are not a field
    m[0x0831] = 0b01_010_1_10  # VoicePrompt 1, VoiceVolume 2, WiredClone 1, BatterySave 2
    m[0x0832] = 0b0_1_0_1_0101  # VoxEnable 0, VoxTone 1, ChannelLock 0, GroupSelect 1, TotPreAlert 5
    m[0x0833] = 0b11_0_1_1010  # TailElimMode 3, NoSigTailElim 0, ResetInhibit 1; bits 3-0 stray
    m[0x0834:0x0837] = bytes([105, 0, 1])
    m[0x0837] = 0x51           # VoxDelay 5, taken as 3; VoxLevel 1
    m[0x0838] = 3
    m[0x083A:0x0840] = bytes([10, 10, 0, 1, 2, 3])
    m[0x0840] = 0b1_0_10_1_011  # ScanMode 1, ScanEntryTone 0, PriorityMode 2, stray bit 3, RevertChoice 3
    m[0x0841:0x0845] = bytes([1, 5, 8, 16])
    m[0x0845:0x0849] = bytes([5, 50, 50, 1])
    m[0x0849:0x084E] = bytes([10, 0, 2, 20, 0])
    m[0x084E] = 0b0_1_01_1111  # SideTone 0, CallResponse 1; bits 6 and 3-0 stray
    m[0x084F] = 0xA6           # GroupCode: bits 3-0 only, 6
    m[0x0850] = 0
    m[0x0851] = 0b111_0_0_0_11  # AlarmType 3, AlarmIdType 0, select 0, Flag 0; bits 7-5 stray
    m[0x0852:0x0859] = bytes([8, 16, 16, 255, 1, 128, 255])
    # OwnIdLength 12 reads as 3: "123" of the ten digits.
    m[0x0860:0x0865] = bytes([0x12, 0x34, 0x56, 0x78, 0x90])
    m[0x0868] = 12
    # DTMF code entries: Bot length 17 reads as 0 (empty); Eot length 5 from
    # "123F4A": the nibble past the length does not count; Stun length 0 with
    # digits present; kill code 16 digits ending E, F; group 1 length 255.
    codes = [(b"\x12\x34\x56\x78\x90\x12\x34\x56", 17), (b"\x12\x3F\x4A", 5), (b"\x99\x99", 0),
             (b"\xFE\xDC\xBA\x98\x76\x54\x32\x10", 16), (b"\x11", 255)]
    for i, (data, length) in enumerate(codes):
        at = 0x08C0 + 16 * i
        m[at:at + len(data)] = data
        m[at + 8] = length
    for i in range(len(codes), 20):
        m[0x08C0 + 16 * i + 8] = 0
    # Test pairs: pair 0 four zero bytes both ways (no frequency); pair 1
    # transmit zero, receive 435.10000; the rest 0xFF.
    m[0x0A00:0x0A08] = bytes(8)
    m[0x0A08:0x0A10] = bytes(4) + bytes([0x43, 0x51, 0x00, 0x00])
    # Message lines: sixteen "A" (no NUL on reading); "HI" ended by 0xFF;
    # "AB" and two blanks before a NUL (the blanks go); all 0xFF (empty).
    m[0x0A80:0x0A90] = b"A" * 16
    m[0x0A90:0x0AA0] = b"HI\xffJK" + b"\0" * 11
    m[0x0AA0:0x0AB0] = b"AB  \0XYZ" + b"\0" * 8
    # Model "MV734G" ended by 0xFF, band 16 ("350 - 390 MHz").
    m[0x0B00:0x0B07] = b"MV734G\xff"
    m[0x0B07] = 16
    m[0x0B08:0x0B0C] = b"V100"
    m[0x0B0C] = 0x03

    cleared = (0, with_nul("", 16))
    expected = dict(
        channels=[
            dict(ChNo=5, Reserved=0, RxFre="38000000", OffSetDir=MINUS, OffSet="0500000",
                 RxTone=121, TxTone=0, TxInhibit=0, RevTalkSel=1, Scramble=0, BusyLock=1, RxStep=2,
                 TalkAround=1, SignalRelation=0, Whisper=1, PttId=2, TxStep=1, ChSpace=1,
                 OptSignal=1, Compander=0, Reverse=1, TxPower=2, AutoDial1=7, AutoDial2=8,
                 ScanSkip=0),
            dict(ChNo=32, Reserved=0, RxFre="36000000", OffSetDir=NONE, OffSet="0000000",
                 RxTone=51, TxTone=167, TxInhibit=1, RevTalkSel=0, Scramble=1, BusyLock=3, RxStep=0,
                 TalkAround=0, SignalRelation=1, Whisper=0, PttId=0, TxStep=2, ChSpace=2,
                 OptSignal=0, Compander=1, Reverse=0, TxPower=1, AutoDial1=0, AutoDial2=16,
                 ScanSkip=1),
            dict(ChNo=128, Reserved=0, RxFre="35000000", OffSetDir=PLUS, OffSet="4000000",
                 RxTone=166, TxTone=167, TxInhibit=0, RevTalkSel=0, Scramble=0, BusyLock=0,
                 RxStep=0, TalkAround=0, SignalRelation=0, Whisper=0, PttId=0, TxStep=0, ChSpace=0,
                 OptSignal=0, Compander=0, Reverse=0, TxPower=0, AutoDial1=16, AutoDial2=0,
                 ScanSkip=0),
        ],
        test_pairs=[("FFFFFFFF", "FFFFFFFF"), ("43510000", "FFFFFFFF")] + [("FFFFFFFF", "FFFFFFFF")] * 9,
        extra_pairs=[("FFFFFFFF", "FFFFFFFF")] * 5,
        model=(with_nul("MV734G", 7), 16), model_code="MV734G", band_text=BANDS[16],
        features=dict(SquelchLevel=5, VoicePrompt=1, VoiceVolume=2, WiredClone=1, BatterySave=2,
                      VoxEnable=0, VoxTone=1, ChannelLock=0, GroupSelect=1, TotPreAlert=5,
                      TailElimMode=3, NoSigTailElim=0, TotTime=105, TotRekey=0, TotReset=1,
                      VoxDelay=3, VoxLevel=1, ChannelGroup=3),
        reset_inhibit=1,
        dtmf=dict(DtmfSpeed=10, FirstDigitTime=0, FirstDigitDelay=2, StarHashTime=20, DKeySetting=0,
                  SideTone=0, CallResponse=1, GroupCode=6, AutoResetTime=0,
                  OwnId=with_nul("123", 10), OwnIdLength=3,
                  Bot=cleared, Eot=(5, with_nul("123#4", 16)), Stun=cleared,
                  CodeTable=[(16, "#*DCBA9876543210"), cleared] + [cleared] * 15),
        messages=["A" * 16, with_nul("HI", 16), with_nul("AB", 16), with_nul("", 16)],
        keys=dict(LongPressTime=10, AlarmLongPressTime=10, Pf1LongFunction=0, Pf1ShortFunction=1,
                  Pf2LongFunction=2, Pf2ShortFunction=3),
        alert=dict(AlarmType=3, AlarmIdType=0, AlarmIdCode=16, AlarmTime=255, AlarmTxTime=1,
                   AlarmRxTime=128, AlarmChannelSelect=0, AlarmGroup=8, AlarmChannel=16,
                   AlarmCycle=255),
        scan=dict(ScanMode=1, PriorityMode=2, RevertChoice=3, ScanBackTimeA=5, ScanBackTimeB=50,
                  RxResumeDelay=50, TxResumeDelay=1, ScanEntryTone=0, Priority1Group=1,
                  Priority1Channel=5, Priority2Group=8, Priority2Channel=16),
        side_flag=0,
    )
    document = dict(expected, FormatTag="V200", fm=fm_presets())
    return bytes(m), document


# ---------------------------------------------------------------------------
# Names of the bytes (for the test's messages)
# ---------------------------------------------------------------------------

SLOT_FIELDS = [(0, 3, "RxFre"), (4, 7, "transmit frequency"), (8, 8, "RxTone byte"),
               (9, 9, "TxTone byte"),
               (10, 10, "RxTone flag, TxInhibit, RevTalkSel, Scramble, BusyLock, RxStep"),
               (11, 11, "TxTone flag, TalkAround, SignalRelation, Whisper, PttId, TxStep"),
               (12, 12, "ChSpace, OptSignal, Compander, Reverse, TxPower"),
               (13, 13, "AutoDial1"), (14, 14, "AutoDial2"), (15, 15, "OffSetDir")]


def memory_fields():
    """(first address, last address, name) for every byte of the main buffer."""
    f = []
    for n in range(128):
        for first, last, name in SLOT_FIELDS:
            f.append((n * 16 + first, n * 16 + last, f"channel {n + 1} (slot {n}) {name}"))
    for i in range(16):
        f.append((0x0800 + i, 0x0800 + i, f"empty-slot bitmap, slots {8 * i}..{8 * i + 7}"))
    for i in range(16):
        f.append((0x0810 + i, 0x0810 + i, f"scan-skip bitmap, slots {8 * i}..{8 * i + 7}"))
    f += [(0x0820, 0x082F, "fill"),
          (0x0830, 0x0830, "Features.SquelchLevel"),
          (0x0831, 0x0831, "Features.VoicePrompt, VoiceVolume, WiredClone, BatterySave"),
          (0x0832, 0x0832, "Features.VoxEnable, VoxTone, ChannelLock, GroupSelect, TotPreAlert"),
          (0x0833, 0x0833, "Features.TailElimMode, NoSigTailElim, ResetInhibit"),
          (0x0834, 0x0834, "Features.TotTime"), (0x0835, 0x0835, "Features.TotRekey"),
          (0x0836, 0x0836, "Features.TotReset"), (0x0837, 0x0837, "Features.VoxDelay, VoxLevel"),
          (0x0838, 0x0838, "Features.ChannelGroup"), (0x0839, 0x0839, "fill")]
    f += [(0x083A + i, 0x083A + i, f"Keys.{n}") for i, n in enumerate(KEY_ORDER)]
    f.append((0x0840, 0x0840, "Scan.ScanMode, ScanEntryTone, PriorityMode, RevertChoice"))
    f += [(0x0841 + i, 0x0841 + i, f"Scan.{n}") for i, n in enumerate(SCAN_ORDER[8:12])]
    f += [(0x0845 + i, 0x0845 + i, f"Scan.{n}") for i, n in enumerate(SCAN_ORDER[3:7])]
    f += [(0x0849 + i, 0x0849 + i, f"Dtmf.{n}")
          for i, n in enumerate(["DtmfSpeed", "FirstDigitTime", "FirstDigitDelay", "StarHashTime",
                                 "DKeySetting", "SideTone, CallResponse", "GroupCode",
                                 "AutoResetTime"])]
    f += [(0x0851, 0x0851, "Alert.AlarmType, AlarmIdType, AlarmChannelSelect, alarm switch (side Flag)"),
          (0x0852, 0x0852, "Alert.AlarmGroup"), (0x0853, 0x0853, "Alert.AlarmChannel")]
    f += [(0x0854 + i, 0x0854 + i, f"Alert.{n}") for i, n in enumerate(ALERT_ORDER[2:6])]
    f += [(0x0858, 0x0858, "Alert.AlarmCycle"), (0x0859, 0x085F, "fill"),
          (0x0860, 0x0864, "Dtmf.OwnId digits"), (0x0865, 0x0867, "fill"),
          (0x0868, 0x0868, "Dtmf.OwnIdLength"), (0x0869, 0x08BF, "fill")]
    entries = ["Bot", "Eot", "Stun"] + [f"CodeTable[{k}]" for k in range(17)]
    for i, e in enumerate(entries):
        at = 0x08C0 + 16 * i
        f += [(at, at + 7, f"Dtmf.{e} digits"), (at + 8, at + 8, f"Dtmf.{e} length"),
              (at + 9, at + 15, f"Dtmf.{e} fill")]
    for k in range(16):
        pair = f"TestPairs[{k}]" if k < 11 else f"extra test pair {k - 10}"
        f += [(0x0A00 + 8 * k, 0x0A03 + 8 * k, f"{pair} TxFre"),
              (0x0A04 + 8 * k, 0x0A07 + 8 * k, f"{pair} RxFre")]
    f += [(0x0A80 + 16 * i, 0x0A8F + 16 * i, f"MessageLines[{i}]") for i in range(4)]
    f += [(0x0AC0, 0x0AFF, "fill"), (0x0B00, 0x0B06, "model code"), (0x0B07, 0x0B07, "BandCode"),
          (0x0B08, 0x0B0B, "firmware version"), (0x0B0C, 0x0B0C, "option bits"),
          (0x0B0D, 0x0B0D, "model block byte 13"), (0x0B0E, 0x0B0F, "fill")]
    return f


def document_fields():
    """(first offset, last offset, name) for every byte of a data file."""
    f = [(0, 3, "FormatTag"), (4, 5, "ChannelCount")]
    names = ([("ChNo", 2), ("Reserved", 2), ("RxFre", 8), ("OffSetDir", 1), ("OffSet", 7)] +
             [(n, 2) for n in ["RxTone", "TxTone", "RxStep", "TxStep"] + CHANNEL_FIELDS])
    for i in range(128):
        at = 6 + 60 * i
        for n, size in names:
            f.append((at, at + size - 1, f"Channels[{i}].{n}"))
            at += size
    for i in range(20):
        at = 7686 + 10 * i
        f += [(at, at + 1, f"FmPresets[{i}].Blank"), (at + 2, at + 9, f"FmPresets[{i}].Frequency")]
    for i in range(11):
        at = 7886 + 16 * i
        f += [(at, at + 7, f"TestPairs[{i}].RxFre"), (at + 8, at + 15, f"TestPairs[{i}].TxFre")]
    f += [(8062, 8068, "Model.ModelName"), (8069, 8070, "Model.BandCode")]
    at = 8071
    for n in FEATURE_ORDER:
        f.append((at, at + 1, f"Settings.Features.{n}"))
        at += 2
    for n in DTMF_OPTIONS:
        f.append((at, at + 1, f"Settings.Dtmf.{n}"))
        at += 2
    f += [(at, at + 9, "Settings.Dtmf.OwnId"), (at + 10, at + 11, "Settings.Dtmf.OwnIdLength")]
    at += 12
    for e in ["Bot", "Eot", "Stun"] + [f"CodeTable[{k}]" for k in range(17)]:
        f += [(at, at + 1, f"Settings.Dtmf.{e}.Length"), (at + 2, at + 17, f"Settings.Dtmf.{e}.Code")]
        at += 18
    for i in range(4):
        f.append((at, at + 15, f"Settings.MessageLines[{i}]"))
        at += 16
    for n in KEY_ORDER:
        f.append((at, at + 1, f"Settings.Keys.{n}"))
        at += 2
    for n in ALERT_ORDER:
        f.append((at, at, f"Settings.Alert.{n}"))
        at += 1
    for n in SCAN_ORDER:
        f.append((at, at, f"Settings.Scan.{n}"))
        at += 1
    f.append((at, at + 1, "ResetInhibit"))
    return f


def write_fields(path, fields, size, what):
    covered = [False] * size
    for first, last, _ in fields:
        for a in range(first, last + 1):
            assert not covered[a], (path, a)
            covered[a] = True
    assert all(covered), path
    path.write_text(f"# Written by make_fixture.py: first and last {what} of each field, then its name.\n" +
                    "".join(f"0x{a:04X} 0x{b:04X} {n}\n" for a, b, n in sorted(fields)))


# ---------------------------------------------------------------------------
# Writing
# ---------------------------------------------------------------------------

def manifest(path, memory, document, direction, d, reserved=None, loose=()):
    lines = ["# Written by make_fixture.py; see there for what each value means.",
             f"memory {memory}", f"document {document}", f"direction {direction}",
             f"model {meaningful(d['model_code'])}", f"band {d['band_text']}"]
    for rx, tx in d["extra_pairs"]:
        lines.append(f"extra_pair {rx} {tx}")
    if reserved is not None:
        lines.append("reserved_after_pack " + " ".join(str(r) for r in reserved))
    for start, end, why in loose:
        lines.append(f"loose 0x{start:04X} 0x{end:04X} {why}")
    path.write_text("\n".join(lines) + "\n")


def check_main(memory):
    # The edge cases of the memory map that this image holds.
    slot = lambda ch_no: memory[(ch_no - 1) * 16:(ch_no - 1) * 16 + 16]  # noqa: E731
    assert slot(5)[8] == 84 and slot(5)[10] >> 7 == 1          # tone 200: byte 84 with the flag
    assert slot(3)[9] == 51 and slot(3)[11] >> 7 == 1          # 167 (017I): byte 51 with the flag
    assert slot(3)[8] == 51 and slot(3)[10] >> 7 == 0          # 51 (017N): byte 51 without it
    assert slot(2)[0:4] == bytes([0x02, 0x9F, 0x65, 0x71])     # 440.00625 MHz = 44000625
    assert memory[0x0810] >> 1 & 1 == 1 and memory[0x0810] & 1 == 0   # ScanSkip 1 and 0
    assert memory[0x0900:0x0902] == b"\x12\xE0" and memory[0x0908] == 3   # "12*"
    assert memory[0x0A00:0x0A08] == b"\xff" * 4 + b"\x43\x51\x00\x00"
    assert memory[0x0A80:0x0A90] == b"HELLO" + b"\0" * 11
    assert memory[0x0A90:0x0AA0] == b"TQ-318 RADIO #1!"


def check_pack_edges(memory):
    bitmaps_empty = [0xFC, 0xFF, 0xFE] + [0xFF] * 13
    assert list(memory[0x0800:0x0810]) == bitmaps_empty
    assert list(memory[0x0810:0x0820]) == bitmaps_empty
    for n in range(128):
        if n not in (0, 1, 16, 99, 100):
            assert memory[n * 16:n * 16 + 16] == b"\xff" * 16, n
    assert memory[16 * 16 + 15] == 0x10                        # channel 17: minus in byte 15
    assert memory[16 * 16:16 * 16 + 4] == memory[16 * 16 + 4:16 * 16 + 8]
    assert memory[0x0837] >> 4 == 5                            # VoxDelay 5
    assert memory[0x0868] == 3 and memory[0x0860:0x0865] == b"\x98\x70\x00\x00\x00"
    assert memory[0x08D0:0x08D2] == b"\x12\x00" and memory[0x08D8] == 4
    assert memory[0x08E0:0x08E9] == b"\xff" * 8 + b"\x00"       # length 17 -> 0
    assert memory[0x0A00:0x0A08] == b"\xff" * 4 + b"\x43\x51\x00\x00"
    assert memory[0x0A08:0x0A10] == b"\x14\x60\x12\x50\x43\x51\x00\x00"
    assert memory[0x0AB0:0x0AC0] == b"HI" + b"\0" * 14


def main():
    write_fields(HERE / "memory_fields.txt", memory_fields(), MAIN_SIZE, "address")
    write_fields(HERE / "document_fields.txt", document_fields(), 8597, "data-file offset")

    # The main configuration: exact both ways.
    doc = main_document()
    memory = pack(doc)
    check_main(memory)
    assert_unpacks_to(memory, doc, "main")
    (HERE / "main_memory.bin").write_bytes(memory)
    (HERE / "document.dat").write_bytes(encode_document(doc))
    (HERE / "document.NVD").write_bytes(encode_side(doc["side_flag"]))
    manifest(HERE / "main.fixture", "main_memory.bin", "document.dat", "both", doc)

    # Packing only.
    doc = pack_edges_document()
    memory = pack(doc)
    check_pack_edges(memory)
    (HERE / "pack_edges_memory.bin").write_bytes(memory)
    (HERE / "pack_edges_document.dat").write_bytes(encode_document(doc))
    (HERE / "pack_edges_document.NVD").write_bytes(encode_side(doc["side_flag"]))
    reserved = [0 if meaningful(c["RxFre"]).rstrip(" ") not in ("", "FFFFFFFF") else 1
                for c in doc["channels"]]
    assert reserved == [0, 0, 0, 1, 1]
    why = ("channel without a receive frequency: marked empty, but what its slot bytes hold is not "
           "fixed (a blank or FFFFFFFF text has no binary frequency)")
    loose = [((c["ChNo"] - 1) * 16, (c["ChNo"] - 1) * 16 + 15, why)
             for c, r in zip(doc["channels"], reserved) if r]
    manifest(HERE / "pack_edges.fixture", "pack_edges_memory.bin", "pack_edges_document.dat", "pack",
             doc, reserved=reserved, loose=loose)

    # Unpacking only.
    memory, doc = unpack_edges()
    assert_unpacks_to(memory, doc, "unpack_edges")
    (HERE / "unpack_edges_memory.bin").write_bytes(memory)
    (HERE / "unpack_edges_document.dat").write_bytes(encode_document(doc))
    (HERE / "unpack_edges_document.NVD").write_bytes(encode_side(doc["side_flag"]))
    manifest(HERE / "unpack_edges.fixture", "unpack_edges_memory.bin", "unpack_edges_document.dat",
             "unpack", doc)


if __name__ == "__main__":
    main()
