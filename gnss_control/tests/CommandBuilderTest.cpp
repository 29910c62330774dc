// The bytes of every command builder, taken out of the port's write queue (no device needed).
#include "FrameBuilders.h"
#include "PortTestSupport.h"
#include "RoverConfig.h"
#include "TSIPFormat.h"
#include "TrimblePort.h"

#include <cstring>
#include <functional>

namespace {

using porttest::Packet;
using porttest::TakeQueue;
using porttest::Tarvel;

// Lets the cases write receiver types as plain numbers, including -1, which vSendTarvelString and
// vSendLandCmd are given below.
GPSOEMTYPE T(int type) { return static_cast<GPSOEMTYPE>(type); }

std::string S(const frames::Bytes& b) { return std::string(b.begin(), b.end()); }

// "02 00 06" -> bytes.
std::string H(const char* hex) {
    // The digits must come in full pairs, with spaces only between pairs: p moves two characters
    // per byte, so an odd digit would carry it past the terminating zero.
    std::string out;
    for (const char* p = hex; *p;) {
        if (*p == ' ') {
            ++p;
            continue;
        }
        // The two-character copy stops strtol after one pair; on p itself it would run on through
        // adjoining digits, so "01AB" would not give 01 and AB.
        out += static_cast<char>(std::strtol(std::string(p, 2).c_str(), nullptr, 16));
        p += 2;
    }
    return out;
}

// Builds the expected frame with the test library instead of the port's own code, so both sides
// have to agree on header, length and checksum. The GetSerial case spells its frame out in hex and
// so does not depend on this helper.
std::string Trimble(BYTE type, const std::string& data) {
    return S(frames::Trimble(type, frames::Bytes(data.begin(), data.end())));
}

// One builder call, or a short run of them, with the packets it must leave in the queue in sending
// order. An empty expected list is a real check: the call must queue nothing.
struct Case {
    const char* name;
    std::function<void(CTrimblePort&)> build;
    std::vector<Packet> expected;  // bytes and pause; group 0
};

// GoogleTest finds this overload by argument type and prints the case name in a failure message,
// where it would otherwise dump the object's raw bytes.
void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

class CommandBuilder : public ::testing::TestWithParam<Case> {};

// The port is new for each case and is not opened here; the builders just fill its queue, and
// TakeQueue hands over what they left there. State set inside build, such as m_bRLLetter,
// therefore cannot reach another case.
TEST_P(CommandBuilder, QueuesTheExpectedPackets) {
    const Case& c = GetParam();
    CTrimblePort port;
    c.build(port);
    const std::vector<Packet> got = TakeQueue(port);
    // Must be fatal: the loop runs over got and indexes c.expected with the same i, so a surplus
    // packet would read past the end of the expected list.
    ASSERT_EQ(got.size(), c.expected.size());
    for (size_t i = 0; i < got.size(); ++i) {
        // Compared as hex because the packets hold binary bytes, zeros included, which would be
        // unreadable in a failure message.
        EXPECT_EQ(porttest::Hex(got[i].bytes), porttest::Hex(c.expected[i].bytes)) << "packet " << i;
        EXPECT_EQ(got[i].pause, c.expected[i].pause) << "packet " << i;
        // The group is compared with 0, not with expected[i].group, so a third number other than 0
        // in a case would have no effect. Grouped transfers have their own test further down.
        EXPECT_EQ(got[i].group, 0u) << "packet " << i;
    }
}

// Sets just the two fields the rover cases vary. The mask record they expect starts 0D 01 06, that
// is 13 and 6, and comes from values left at the CRoverConfig defaults, so a changed default
// breaks those cases.
CRoverConfig RoverWithFormat(int trimbleFormat, const char* index) {
    CRoverConfig cfg;
    cfg.m_uTrimbleDifFormat = static_cast<BYTE>(trimbleFormat);
    cfg.m_strIndex = index;
    return cfg;
}

// The seven bytes in front of the first record, in the form expected for types 7 and 8. The old
// form, expected for type 0, has 06 in place of 08 as its fifth byte and is written out in the
// cases. Records() skips the same seven bytes.
const std::string kSvsHeader = H("00 00 00 03 08 01 00");
const std::string kGsofHeader = H("00 00 00 03 06 01 01");

std::string Gsof67() {
    std::string data = kGsofHeader;
    // Each turn adds one record of type 07 with length 08, and its eight body bytes differ just in
    // the fifth, t. Six records of 10 bytes after the 7-byte header make 67 bytes.
    for (int t : {1, 3, 6, 9, 12, 14}) data += H("07 08 0A 03 03 00") + static_cast<char>(t) + H("00 00 00");
    return data;
}

// Packets are written as bytes, pause, group. The pairs of old and new form pin the record
// lengths: vSetPortBaud(2, 38400) gives record 02 with 6 body bytes for type 7 and 4 for type 0,
// both starting 02 05 for port 2 and rate code 5. A rate without a code, 14400, is still sent,
// with code 00. Case names become test names, so they must be unique within one list and hold just
// letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Trimble, CommandBuilder,
    ::testing::Values(
        Case {"GetSerial", [](CTrimblePort& p) { p.vGetSerial(); }, {{H("02 00 06 00 06 03"), 0, 0}}},
        Case {"GetStat1", [](CTrimblePort& p) { p.vGetStat1(); }, {{Trimble(0x08, ""), 0, 0}}},
        Case {"GetSVData", [](CTrimblePort& p) { p.vGetSVData(0, 0); }, {{Trimble(0x54, H("00 00 00")), 0, 0}}},
        Case {"GetBreakInfo", [](CTrimblePort& p) { p.vGetBreakInfo(); },
              {{Trimble(0x49, H("02 02 05 00 01 00")), 0, 0}}},
        Case {"ResetTBGPS", [](CTrimblePort& p) { p.vResetTBGPS(); }, {{Trimble(0x58, H("FF 03") + "RESET"), 0, 0}}},
        Case {"GetAppFile", [](CTrimblePort& p) { p.vGetAppFile(0x0102); }, {{Trimble(0x65, H("01 02")), 0, 0}}},
        Case {"CloseTGPS", [](CTrimblePort& p) { p.vCloseTGPS(); }, {{Trimble(0x5A, H("00")), 0, 0}}},
        Case {"ActAppFileSendsNothing", [](CTrimblePort& p) { p.vActAppFile(3); }, {}},
        Case {"ReadCurrentFrequency", [](CTrimblePort& p) { p.vReadTCurFre(3); },
              {{Trimble(0x84, H("84 83")), 100, 0}, {Trimble(0x77, H("0D")), 0, 0}}},
        Case {"WriteChannel", [](CTrimblePort& p) { p.vWriteTChannel(9); }, {{Trimble(0x77, H("0E 09")), 0, 0}}},
        Case {"PortBaudNewForm", [](CTrimblePort& p) { p.vSetPortBaud(2, 38400, T(7)); },
              {{Trimble(0x64, H("00 00 00 03 08 01 00 02 06 02 05 00 00 00 00")), 0, 0}}},
        Case {"PortBaudOldForm", [](CTrimblePort& p) { p.vSetPortBaud(2, 38400, T(0)); },
              {{Trimble(0x64, H("00 00 00 03 06 01 00 02 04 02 05 00 00")), 0, 0}}},
        Case {"PortBaudUnknownRate", [](CTrimblePort& p) { p.vSetPortBaud(1, 14400, T(7)); },
              {{Trimble(0x64, H("00 00 00 03 08 01 00 02 06 01 00 00 00 00 00")), 0, 0}}},
        Case {"UnlogallNewForm", [](CTrimblePort& p) { p.vUnlogallPort(3, T(8)); },
              {{Trimble(0x64, kSvsHeader + H("07 08 FF 03 00 00 00 00 00 00")), 0, 0}}},
        Case {"GsofOutput", [](CTrimblePort& p) { p.vOutputGSOFInfo(3, T(0)); }, {{Trimble(0x64, Gsof67()), 0, 0}}},
        Case {"MaskNewFormIsTheShorter", [](CTrimblePort& p) { p.vSetMask(10, 6, T(7)); },
              {{Trimble(0x64, kSvsHeader + H("01 06 0A 01 06 00 00 00")), 0, 0}}},
        Case {"MaskOldForm", [](CTrimblePort& p) { p.vSetMask(10, 6, T(0)); },
              {{Trimble(0x64, H("00 00 00 03 06 01 00 01 08 0A 01 06 00 00 00 00 00")), 0, 0}}},
        Case {"RoverAnyStation",
              [](CTrimblePort& p) {
                  // With index "ANY", format 0 and type 7 the packet carries three records: 01 for
                  // the mask, 02 for the port, and 10 hex, whose body ends in FF FF.
                  CRoverConfig cfg = RoverWithFormat(0, "ANY");
                  p.vSetRoverStationTrimble(&cfg, T(7));
              },
              {{Trimble(0x64, kSvsHeader + H("01 06 0D 01 06 00 00 00") + H("02 06 02 03 00 00 00 00") +
                                  H("10 06 00 03 0D 40 FF FF")),
                0, 0}}},
        Case {"RoverNamedStationCmr",
              [](CTrimblePort& p) {
                  // Format 2 with a numbered station ends in record 19 instead, three bytes long,
                  // where index "17" appears as 11 hex. This case enters through vSetRoverStation,
                  // which must lead type 0 to the Trimble builder with the old, differently sized
                  // records.
                  CRoverConfig cfg = RoverWithFormat(2, "17");
                  p.vSetRoverStation(&cfg, T(0));
              },
              {{Trimble(0x64, H("00 00 00 03 06 01 00") + H("01 08 0D 01 06 00 00 00 00 00") +
                                  H("02 04 02 03 00 00") + H("19 03 11 00 00")),
                0, 0}}},
        Case {"RoverOfAnotherFamilySendsNothing",
              [](CTrimblePort& p) {
                  // Type 3 has to leave the queue empty, which the empty expected list checks. The
                  // config keeps its defaults because no byte of it should be sent.
                  CRoverConfig cfg;
                  p.vSetRoverStation(&cfg, T(3));
              },
              {}},
        Case {"TsipStuffsDataBytes",
              [](CTrimblePort& p) {
                  // The data is 10 00 00 00. Since 10 hex also opens the frame and introduces the
                  // closing 03, a data byte of that value must be sent twice, which gives 10 35,
                  // then 10 10 00 00 00, then 10 03.
                  TSIPPKT pkt {};
                  pkt.code = 0x35;
                  pkt.cnt = 4;
                  pkt.buf[0] = 0x10;
                  p.vSendTSIPCmd(&pkt, 0);
              },
              {{H("10 35 10 10 00 00 00 10 03"), 0, 0}}}),
    [](const ::testing::TestParamInfo<Case>& info) { return info.param.name; });

// The first frame shows the layout: "$$", two letters, a byte that varies with the receiver type,
// the data length, the data, a checksum and CR LF. B201 is the byte C9, and 52^47^38^01^C9 = E5.
// Through an OEM4 the same kind of frame is padded into a binary message of 24 bytes: 10 of header
// holding the length 0A 00, 10 of frame and 4 zeros. Item values go low byte first: W258 gives 02
// 01, and B300 (12C hex) keeps 2C.
INSTANTIATE_TEST_SUITE_P(
    Maker, CommandBuilder,
    ::testing::Values(
        Case {"TarvelFrame", [](CTrimblePort& p) { p.vSendTarvelString(T(5), "RG,B201"); },
              {{H("24 24 52 47 38 01 C9 E5 0D 0A"), 50, 0}}},
        Case {"TarvelThroughOem4SecondPort", [](CTrimblePort& p) { p.vSendTarvelString(T(1), "RG,B201", 30); },
              {{"SENDHEX COM2 24 AA44120A000000000A00242452474801C9950D0A00000000\r\n", 30, 0}}},
        Case {"TextItemTakesTheRest", [](CTrimblePort& p) { p.vSendTarvelString(T(5), "RZ,Slog bestposb ontime 1"); },
              {{Tarvel("RZ", 0x38, "log bestposb ontime 1"), 50, 0}}},
        Case {"ByteItemKeepsTheLowByte", [](CTrimblePort& p) { p.vSendTarvelString(T(0), "XY,B300"); },
              {{Tarvel("XY", 0x19, H("2C")), 50, 0}}},
        Case {"WordAndLongItems", [](CTrimblePort& p) { p.vSendTarvelString(T(-1), "XY,W258,L1", 7); },
              {{Tarvel("XY", 0x18, H("02 01 01 00 00 00")), 7, 0}}},
        Case {"ItemLettersCountOnlyAfterSeparators", [](CTrimblePort& p) { p.vSendTarvelString(T(4), "RHB5 b6,x7"); },
              {{Tarvel("RH", 0x39, H("06")), 50, 0}}},
        Case {"NoLettersGivesTheEmptyFrame", [](CTrimblePort& p) { p.vSendTarvelString(T(5), "12,3"); },
              {{H("24 24 00 0D 0A"), 50, 0}}},
        Case {"AlternateLetters",
              [](CTrimblePort& p) {
                  // The same builder must change its letters from RK to RL once m_bRLLetter is
                  // set, so the order of these three lines matters. The first call also shows the
                  // default pause of 50, the second an explicit 5.
                  p.vSendTarvelRKCmd(T(6), 192);
                  p.m_bRLLetter = 1;
                  p.vSendTarvelRKCmd(T(6), 0, 5);
              },
              {{Tarvel("RK", 0x18, H("C0")), 50, 0}, {Tarvel("RL", 0x18, H("00")), 5, 0}}},
        Case {"Oem4TextCommand",
              [](CTrimblePort& p) {
                  // Three calls but two expected packets: type 1 gets the bare text, type 6 gets
                  // it inside an RZ frame, and type 2 gets nothing.
                  p.vSendNOEM4Cmd("log gpgga\r\n", T(1), 20);
                  p.vSendNOEM4Cmd("log gpgga\r\n", T(6), 20);
                  p.vSendNOEM4Cmd("log gpgga\r\n", T(2), 20);
              },
              {{"log gpgga\r\n", 20, 0}, {Tarvel("RZ", 0x18, "log gpgga\r\n"), 20, 0}}},
        Case {"Oem4CommandToARover",
              [](CTrimblePort& p) {
                  // Static so that it outlives this lambda: the port lives on in the test body,
                  // and the rover set-up test below shows that a port can hold the address of its
                  // rover config.
                  static CRoverConfig cfg;
                  cfg.m_uDifFormat = 4;
                  // With the rover marked as set, this one command must grow into six packets: an
                  // RK frame with 00 first, then the command itself and four further text
                  // commands, each in its own RZ frame. The pause argument of 0 comes out as 1 on
                  // the five text frames.
                  p.m_bRoverSet = 1;
                  p.vSendNOEM4Cmd("fix none\r\n", T(5), &cfg, 0);
              },
              {{Tarvel("RK", 0x38, H("00")), 50, 0},
               {Tarvel("RZ", 0x38, "fix none\r\n"), 1, 0},
               {Tarvel("RZ", 0x38, "log bestposb ontime 1\r\n"), 1, 0},
               {Tarvel("RZ", 0x38, "log psrdopb onchanged\r\n"), 1, 0},
               {Tarvel("RZ", 0x38, "log psrdopb onchanged\r\n"), 1, 0},
               {Tarvel("RZ", 0x38, "\r\ninterfacemode thisport rtcm novatel\r\n"), 1, 0}}},
        Case {"HexString", [](CTrimblePort& p) { p.vSendHexString(1, H("01 AB"), 3); }, {{"SENDHEX COM1 2 01AB\r\n", 3, 0}}},
        Case {"NmeaChecksum", [](CTrimblePort& p) { p.vWriteToPortNMEA("$PMCAG,000,6"); },
              {{porttest::Checked("$PMCAG,000,6"), 50, 0}}},
        Case {"ThalesChecksum", [](CTrimblePort& p) { p.vWriteThalesCmd("$ABC", 4); }, {{"$ABC*40\r\n", 4, 0}}},
        Case {"CmcPacket", [](CTrimblePort& p) { p.vSendCMCCMD(0x14, 1, 0, nullptr, 9, T(2)); },
              {{H("01 94 6B 00 00 01"), 9, 0}}},
        Case {"CmcPacketInsideRzFrames",
              [](CTrimblePort& p) {
                  // The cast is needed where char is signed: A0 hex does not fit, and a braced
                  // list rejects the narrowing.
                  const char data[] = {static_cast<char>(0xA0)};
                  // Types 11 and 12 get the CMC packet wrapped in an RZ frame and type 1 gets
                  // nothing, hence two expected packets for three calls. Type 2 in the case above
                  // gets it bare: 01, 94, its complement 6B, length 00, then the sum 01+94+6B =
                  // 100 hex with the low byte first, 00 01.
                  p.vSendCMCCMD(0x6E, 0, 1, data, 0, T(11));
                  p.vSendCMCCMD(0x6E, 0, 1, data, 0, T(12));
                  p.vSendCMCCMD(0x6E, 0, 1, data, 0, T(1));
              },
              {{Tarvel("RZ", 0x18, S(frames::Cmc(0x6E, {0xA0}))), 0, 0},
               {Tarvel("RZ", 0x38, S(frames::Cmc(0x6E, {0xA0}))), 0, 0}}},
        Case {"RadioShortFrame",
              [](CTrimblePort& p) {
                  // In the expected frame DE is the complement of 21, 02 is the data length, and
                  // the last byte is the XOR of those before it: 40^21^DE^02^00^01^02 = BE.
                  const BYTE data[] = {0x01, 0x02};
                  p.vSendCmdRadio(0x21, 1, 2, data);
              },
              {{H("40 21 DE 02 00 01 02 BE"), 0, 0}}},
        Case {"BluetoothTextInSevens", [](CTrimblePort& p) { p.vSendBTVVStr("ABCDEFGHIJ"); },
              {{"VVAABCDEFG", 20, 0}, {"VVBHIJ", 0, 0}}},
        Case {"BluetoothEmptyText", [](CTrimblePort& p) { p.vSendBTVVStr(""); }, {}},
        Case {"LandTextInPiecesOf55",
              [](CTrimblePort& p) { p.vSendLandCmd(CString(std::string(55, 'a') + "bcdef"), T(-1)); },
              {{Tarvel("VL", 0x18, std::string(55, 'a')), 100, 0}, {Tarvel("VL", 0x18, "bcdef"), 50, 0}}},
        Case {"GgaTextInPiecesOf55", [](CTrimblePort& p) { p.vSendGGAMsg("$GPGGA", T(10)); },
              {{Tarvel("VF", 0x3B, "$GPGGA"), 50, 0}}},
        Case {"Via320",
              [](CTrimblePort& p) {
                  const BYTE data[] = {1, 200};
                  CSerialWrite packet;
                  // The data is followed by its length 2, the pause 6 and the group 0; the
                  // expected packet shows the pause surviving the wrapping.
                  packet.bSetData(data, 2, 6, 0);
                  // A first argument of 0 must return false and leave the packet as it was. Had it
                  // wrapped the data too, the next call would put a frame inside a frame and the
                  // bytes 01 C8 would no longer match.
                  EXPECT_FALSE(packet.bAdjust2Via320(0, T(4)));
                  EXPECT_TRUE(packet.bAdjust2Via320(1, T(4)));
                  // The packet and its data are gone by the time the test body reads the queue, so
                  // the queued entry must not depend on either of them.
                  p.WriteToPort(&packet);
              },
              {{Tarvel("VS", 0x39, H("01 C8")), 6, 0}}}),
    [](const ::testing::TestParamInfo<Case>& info) { return info.param.name; });

// These calls queue whole set-up sequences, where the order of the packets counts as much as their
// bytes. In the CMC pair the last packet starts with 0F for the rover and 8F for the base, which
// differ in the top bit; the base also sends a second 5B packet, with 1 1, before it.
INSTANTIATE_TEST_SUITE_P(
    Setup, CommandBuilder,
    ::testing::Values(
        Case {"CmcRover", [](CTrimblePort& p) { p.vSetRoverStationCMC(1); },
              {{S(frames::Cmc(0x5B, {0, 0})), 50, 0},
               {S(frames::Cmc(0x50, frames::FromText("UGPS-R00" + std::string(24, '\0')))), 50, 0},
               {S(frames::Cmc(0x53, frames::FromText(H("0F 1E 00 20 00 00 00 00 00 00 00 00 03") + std::string(8, '\0')))),
                50, 0}}},
        Case {"CmcBase",
              [](CTrimblePort& p) { p.vSetBaseStationCMC(BLH(0.5, 2.0, 30.0)); },
              {{S(frames::Cmc(0x5B, {0, 0})), 50, 0},
               {[] {
                    // Built by a lambda called on the spot, because the body mixes text, single
                    // bytes and numbers and cannot be written as one literal.
                    frames::Bytes body = frames::FromText("UGPS-B");
                    body.push_back(0xEB);
                    body.push_back(0x17);
                    // The height goes first, then the two angles, although BLH takes them as 0.5,
                    // 2.0, 30.0. The numbers are low byte first here, the reverse of the Trimble
                    // reference record below.
                    frames::PutLittle(body, 30.0);
                    frames::PutLittle(body, 0.5);
                    frames::PutLittle(body, 2.0);
                    return S(frames::Cmc(0x50, body));
                }(),
                50, 0},
               {S(frames::Cmc(0x5B, {1, 1})), 50, 0},
               {S(frames::Cmc(0x53, frames::FromText(H("8F 1E 00 20 00 00 00 00 00 00 00 00 03") + std::string(8, '\0')))),
                50, 0}}},
        Case {"ThalesInit", [](CTrimblePort& p) { p.vInitThales('B'); },
              [] {
                  // Thirteen packets in two groups: eight general commands with a pause of 10,
                  // which also switch the messages off on ports A to D, then five that switch on
                  // messages at a pause of 50. Switching off has to come first, or it would undo
                  // the second group.
                  std::vector<Packet> v;
                  for (const char* s : {"$PASHS,ANR,OFF", "$PASHS,NME,ALL,A,OFF", "$PASHS,NME,ALL,B,OFF",
                                        "$PASHS,NME,ALL,C,OFF", "$PASHS,NME,ALL,D,OFF", "$PASHS,NME,TAG,V30",
                                        "$PASHS,HGT,ELG", "$PASHS,SEM,OFF"})
                      v.push_back({porttest::Checked(s), 10, 0});
                  // The letter B in these texts is the argument of vInitThales; the texts of the
                  // first loop do not depend on it.
                  for (const char* s : {"$PASHS,NME,GGA,B,ON,1", "$PASHS,NME,GSA,B,ON,2", "$PASHS,NME,GST,B,ON,2",
                                        "$PASHS,NME,SAT,B,ON,2", "$PASHS,NME,ZDA,B,ON,1"})
                      v.push_back({porttest::Checked(s), 50, 0});
                  return v;
              }()},
        Case {"ThalesBaudUnchanged", [](CTrimblePort& p) { p.vChangeThalesBaud('A', 5, 5, 1); }, {}},
        Case {"Oem4FixedBase",
              [](CTrimblePort& p) {
                  // The one mask value, 12, must appear in two commands. The position is given in
                  // radians and sent in degrees: 0.5 becomes 28.64788976 and 2.0 becomes
                  // 114.59155903, while the height 31.25 is written with three decimals.
                  CBaseConfig cfg;
                  cfg.m_uEleMask = 12;
                  p.vSetBaseStation(&cfg, BLH(0.5, 2.0, 31.25), "BASE", T(1));
                  // Checked inside the lambda because the test body compares just the queue. A
                  // failure here still counts against the running case.
                  EXPECT_EQ(p.m_bBaseSet, 1);
              },
              {{"ecutoff 12\r\n", 200, 0},
               {"rtkelevmask user 12\r\n", 200, 0},
               {"fix position 28.64788976 114.59155903 31.250\r\n", 0, 0}}}),
    [](const ::testing::TestParamInfo<Case>& info) { return info.param.name; });

// The "$$" and long 0x40 commands are frames the recogniser itself accepts.
TEST(MakerCommands, FramesPassTheRecogniser) {
    CTrimblePort port;
    port.vSendTarvelString(T(5), "RG,B201");
    port.vFindNearGPS(0xFFFF);
    port.vMaskIntCmd(0x1234, 0, 0xAA, 0xBB);
    port.vGetSerial();
    // The frames are joined into one stream, so the recogniser has to find where each ends from
    // the bytes alone. A wrong length in one frame would spoil those behind it, and the count of
    // four would fail.
    const std::string all = porttest::Joined(TakeQueue(port));
    CNOut recogniser;
    const auto got = frames::ReadAll(recogniser, frames::Bytes(all.begin(), all.end()));
    ASSERT_EQ(got.size(), 4u);
    EXPECT_EQ(got[0].type, LOG_ZV_FRAME);
    EXPECT_EQ(got[0].id, 128u);
    EXPECT_EQ(got[1].type, LOG_LONG_40);
    EXPECT_EQ(got[1].id, 0x97u);
    // The id 97 is followed by its complement 68, the data length 2 as 02 00, and the argument
    // FFFF.
    EXPECT_EQ(porttest::Hex(std::string(got[1].bytes.begin(), got[1].bytes.begin() + 7)), "4097680200FFFF");
    EXPECT_EQ(got[2].type, LOG_LONG_40);
    // The last two arguments of vMaskIntCmd go out in reverse order: BB, passed last, comes before
    // AA.
    EXPECT_EQ(got[2].bytes[7], 0xBB);
    EXPECT_EQ(got[2].bytes[8], 0xAA);
    EXPECT_EQ(got[3].type, LOG_TRIMBLE);
    EXPECT_TRUE(CTrimblePort::bCheckSum(got[3].bytes.data(), static_cast<int>(got[3].bytes.size())));
}

TEST(MakerCommands, TransferGoesInFramesOf55UnderOneNewGroup) {
    CTrimblePort port;
    std::string data;
    // The 120 bytes are all different, so a piece cut at the wrong place or sent out of order
    // cannot match by chance.
    for (int i = 0; i < 120; ++i) data += static_cast<char>(i);
    port.vSendVDCmd(reinterpret_cast<const BYTE*>(data.data()), 120, T(12));
    // A length of zero must queue nothing: the three packets counted below are the pieces of the
    // first call.
    port.vSendVDCmd(reinterpret_cast<const BYTE*>(data.data()), 0, T(12));
    const auto got = TakeQueue(port);
    ASSERT_EQ(got.size(), 3u);
    // 120 bytes split into 55 + 55 + 10; the last frame is short, not padded.
    const size_t sizes[] = {55, 55, 10};
    size_t at = 0;
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(got[i].bytes, Tarvel("VD", 0x18, data.substr(at, sizes[i])));
        EXPECT_EQ(got[i].pause, 50);
        // The pieces share one group number, which ties them together as one transfer. The
        // commands tested above are queued under group 0.
        EXPECT_EQ(got[i].group, 0x10001u);
        at += sizes[i];
    }
    // 55 data bytes plus 9 of framing: "$$", two letters, the type byte, the length, the checksum
    // and CR LF.
    EXPECT_EQ(got[0].bytes.size(), 64u);
    // Adding one to this value would give 0, the group of ordinary commands, so the next transfer
    // is expected under 10000 hex.
    port.m_dwGroupId = 0xFFFFFFFF;  // a counter that wraps starts again at the first group
    port.vSendVDCmd(reinterpret_cast<const BYTE*>(data.data()), 1, T(0));
    EXPECT_EQ(TakeQueue(port).at(0).group, 0x10000u);
}

TEST(MakerCommands, PackedDecimalNumber) {
    // Each byte holds two digits with the earlier one in the low half: 21 reads as 1, 2 and 09 as
    // 9, 0. The F in the last byte ends the number, so six bytes give eleven digits.
    const BYTE bcd[6] = {0x21, 0x43, 0x65, 0x87, 0x09, 0xF1};
    EXPECT_EQ(CString(CTrimblePort::strGetNum(bcd)), CString("12345678901"));
}

TEST(MakerCommands, OversizedRadioFrameIsNotBuilt) {
    // The buffer has 251 bytes, enough for both calls. The frame adds 6 bytes to its data, so 250
    // gives exactly 256, the largest that is built, and 251 leaves the length at 0.
    std::vector<BYTE> data(251, 0x11);
    CSerialWrite big(0x21, 1, 251, data.data());
    EXPECT_EQ(big.m_dwLength, 0u);
    CSerialWrite largest(0x21, 1, 250, data.data());
    EXPECT_EQ(largest.m_dwLength, 256u);
}

// Walks the records of an application-file packet: every record must hold exactly the bytes its
// length byte declares, or the receiver would read the rest of the packet out of step.
std::vector<std::pair<BYTE, std::string>> Records(const std::string& packet) {
    std::vector<std::pair<BYTE, std::string>> records;
    // The fourth byte of the packet is the data length and the data starts right after it. The
    // cast keeps lengths above 127 from turning negative where char is signed.
    const std::string data = packet.substr(4, static_cast<BYTE>(packet[3]));
    // Skips the seven header bytes in front of the first record.
    size_t at = 7;
    while (at + 2 <= data.size()) {
        const BYTE type = static_cast<BYTE>(data[at]);
        const size_t length = static_cast<BYTE>(data[at + 1]);
        // A record that claims more than is left ends the walk with at short of the end, so the
        // check after the loop reports it.
        if (at + 2 + length > data.size()) break;
        records.emplace_back(type, data.substr(at + 2, length));
        at += 2 + length;
    }
    EXPECT_EQ(at, data.size()) << "records do not fill the packet";
    return records;
}

// Runs both record forms against formats 0 to 6, with and without a second output, 28 combinations
// in all. The trace names the combination in a failure message, which the shared line numbers
// could not tell apart.
TEST(TrimbleBase, EveryRecordCarriesItsDeclaredBody) {
    for (int type : {0, 7}) {
        for (int format = 0; format <= 6; ++format) {
            for (int second : {0, 1}) {
                SCOPED_TRACE(::testing::Message() << "type " << type << " format " << format << " second " << second);
                CTrimblePort port;
                CBaseConfig cfg;
                cfg.m_uTrimbleDifFormat = static_cast<BYTE>(format);
                cfg.m_uTrimbleOutPort = 2;
                cfg.m_bSecondOutput = static_cast<BYTE>(second);
                cfg.m_strStationId = "1027";
                cfg.m_uEleMask = 10;
                cfg.m_uPDOPMask = 6;
                // The name has 11 characters, more than the 8 the reference record holds, so a
                // builder that let it run over would put the records behind it out of step.
                port.vSetBaseStation(&cfg, BLH(0.5, 2.0, 31.25), "STATIONNAME", T(type));
                const auto packets = TakeQueue(port);
                ASSERT_EQ(packets.size(), 1u);
                EXPECT_TRUE(CTrimblePort::bCheckSum(reinterpret_cast<const BYTE*>(packets[0].bytes.data()),
                                                    static_cast<int>(packets[0].bytes.size())));
                const auto records = Records(packets[0].bytes);
                ASSERT_GE(records.size(), 4u);
                EXPECT_EQ(records[0].first, 1);
                EXPECT_EQ(records[1].first, 2);
                EXPECT_EQ(records[2].first, 3);
                EXPECT_EQ(records[3].first, 7);
                // Type 7 uses the longer output record with 8 body bytes, type 0 the one with 5.
                EXPECT_EQ(records[3].second.size(), type ? 8u : 5u);
                // A second output adds a record of its own just for formats 3 and 4; for the
                // others the flag must change nothing.
                const bool twoOutputs = (format == 3 || format == 4) && second;
                EXPECT_EQ(records.size(), twoOutputs ? 5u : 4u);
            }
        }
    }
}

TEST(TrimbleBase, ReferenceAndOutputRecords) {
    CTrimblePort port;
    CBaseConfig cfg;
    cfg.m_uTrimbleDifFormat = 1;
    cfg.m_uTrimbleOutPort = 2;
    cfg.m_bSecondOutput = 1;
    // 1027 needs more bits than either field has: 1027 - 1024 leaves 3 in ten bits, and the lowest
    // five bits are also 3. These are the 00 03 and the 03 that close the reference record.
    cfg.m_strStationId = "1027";  // 0x403: 10 bits 0x003, 5 bits 0x03
    port.vSetBaseStationTrimble(&cfg, BLH(0.5, 2.0, 31.25), "AB", T(7));
    const auto records = Records(TakeQueue(port).at(0).bytes);
    ASSERT_EQ(records.size(), 4u);
    // Two zero bytes, then the name padded with spaces to eight characters. The numbers follow
    // high byte first, in the order latitude, longitude, height.
    frames::Bytes reference = {0, 0, 'A', 'B', ' ', ' ', ' ', ' ', ' ', ' '};
    frames::PutBig(reference, 0.5);
    frames::PutBig(reference, 2.0);
    frames::PutBig(reference, 31.25);
    reference.insert(reference.end(), {0x00, 0x03, 0x03});
    EXPECT_EQ(porttest::Hex(records[2].second), porttest::Hex(S(reference)));
    // Format 1 gives a single output record even though m_bSecondOutput is set, which is why four
    // records are expected above.
    EXPECT_EQ(porttest::Hex(records[3].second), "030203000B000000");
}

// The rover set-up of the maker's OEM4-based receivers ends with the "RM" command.
TEST(RoverSetup, MakersReceiverGetsItsFormatAndMaskInOneByte) {
    platform::EnsureUiRuntime();
    // Declared before the port, and so destroyed after it: the port keeps the address of this
    // config, not a copy, as the check of m_pRoverConfig shows.
    CRoverConfig cfg;
    cfg.m_uDifFormat = 4;
    cfg.m_fElevMask = 10.0f;
    CTrimblePort port;
    port.vSetRoverStationNovatel(&cfg, T(5));
    EXPECT_EQ(port.m_bRoverSet, 1);
    EXPECT_EQ(port.m_pRoverConfig, &cfg);
    const auto got = TakeQueue(port);
    ASSERT_EQ(got.size(), 1u);  // no "SC,B247" for type 5
    // The format goes in the high four bits and the mask in the low four: 4 * 16 + 10 = 74, which
    // is 4A hex.
    EXPECT_EQ(got[0].bytes, Tarvel("RM", 0x38, H("4A")));
    EXPECT_EQ(got[0].pause, 2000);
}

// Without a running monitor thread the queue never empties: the OEM4 rover set-up stops after the
// baud request and leaves the port at 9600.
TEST(RoverSetup, Oem4StopsWhenTheQueueDoesNotEmpty) {
    platform::EnsureUiRuntime();
    porttest::FakeReceiver receiver(9);
    ASSERT_TRUE(receiver.ok());
    CTrimblePort port;
    ASSERT_TRUE(port.InitPort(nullptr, 9, 38400));
    CRoverConfig cfg;
    port.vSetRoverStationNovatel(&cfg, T(1));
    const auto got = TakeQueue(port);
    ASSERT_EQ(got.size(), 3u);
    // F7 hex is 247, the "SC,B247" that type 5 does not get. Type 1 is reached through the OEM4,
    // so the frame travels inside a SENDHEX command.
    EXPECT_EQ(got[0].bytes, porttest::SendHex(Tarvel("SC", 0x48, H("F7"))));
    EXPECT_EQ(got[1].bytes, "com com2 38400\r\n");
    EXPECT_EQ(got[2].bytes, "com thisport 38400\r\n");
    EXPECT_EQ(got[2].pause, 20);
    EXPECT_EQ(CString(port.strGetBaud()), CString("9600"));
}

struct BaseOutputCase {
    const char* name;
    int format;
    int outPort;
    // A code, not a rate: in the cases 7 gives 38400, 9 gives 115200, and both 5 and 12 give 9600.
    int baud;
    int type;
    // The button the operator is taken to press. With IDOK the expected lines also contain
    // saveconfig and an SJ frame.
    int answer;
    std::vector<std::string> lines;  // what the receiver gets, in order (text or frames)
};

void PrintTo(const BaseOutputCase& c, std::ostream* os) { *os << c.name; }

class BaseOutput : public ::testing::TestWithParam<BaseOutputCase> {};

TEST_P(BaseOutput, SendsTheFormatsCommands) {
    platform::EnsureUiRuntime();
    platform::test::Reset();
    const BaseOutputCase& c = GetParam();
    CTrimblePort port;
    // Set beforehand so that the check after the call can see the base set-up clear it.
    port.m_bRoverSet = 1;
    CBaseConfig cfg;
    cfg.m_uDifFormat = static_cast<BYTE>(c.format);
    cfg.m_uOutPort = static_cast<BYTE>(c.outPort);
    cfg.m_uBaud = static_cast<BYTE>(c.baud);
    cfg.m_uRate = 2;
    cfg.m_strStationId = "12";
    // Must be queued before the call, because the question is asked while vSetBaseStationNovatel1
    // runs and nobody is there to press a button.
    platform::test::QueueMessageBoxAnswer(c.answer);
    port.vSetBaseStationNovatel1(T(c.type), &cfg);
    EXPECT_EQ(port.m_bRoverSet, 0);
    std::vector<std::string> got;
    // Just the bytes are kept, so these cases do not check pauses or groups.
    for (const Packet& p : TakeQueue(port)) got.push_back(p.bytes);
    EXPECT_EQ(got, c.lines);
    // Exactly one question may be asked, whatever the answer; the check is fatal because the next
    // line reads entry 0.
    ASSERT_EQ(platform::test::MessageBoxes().size(), 1u);
    EXPECT_EQ(platform::test::MessageBoxes()[0].type & MB_TYPEMASK, static_cast<UINT>(MB_OKCANCEL));
}

std::string Rz(const std::string& text) { return Tarvel("RZ", 0x18, text); }

// The port number counts from 0, so 1 means com2. The second port is also given a bestposb log,
// while the first gets an interfacemode command. Rate 2 sets the interval of the observation log,
// and the reference log stays at 10. RTCA pads station 12 to four characters inside quotes. Type 6
// gets each text in an RZ frame and a closing ST frame.
INSTANTIATE_TEST_SUITE_P(
    Oem4, BaseOutput,
    ::testing::Values(
        BaseOutputCase {"CmrOnSecondPort", 3, 1, 7, 1, IDCANCEL,
                        {"unlogall com2\r\n", "log com2 bestposb ontime 5\r\n", "dgpstxid cmr 12\r\n",
                         "log com2 cmrobsb ontime 2\r\n", "log com2 cmrrefb ontime 10\r\n",
                         "log com2 cmrdescb ontime 10 5\r\n", "com com2 38400\r\n"}},
        BaseOutputCase {"CmrOnFirstPortSetsItsInterface", 3, 0, 12, 1, IDOK,
                        {"unlogall com1\r\n", "interfacemode com1 novatel cmr\r\n", "dgpstxid cmr 12\r\n",
                         "log com1 cmrobsb ontime 2\r\n", "log com1 cmrrefb ontime 10\r\n",
                         "log com1 cmrdescb ontime 10 5\r\n", "com com1 9600\r\n", "saveconfig\r\n",
                         Tarvel("SJ", 0x18, H("28 01"))}},
        BaseOutputCase {"RtcaQuotesTheStationId", 2, 1, 5, 1, IDCANCEL,
                        {"unlogall com2\r\n", "log com2 bestposb ontime 5\r\n", "dgpstxid rtca \"  12\"\r\n",
                         "log com2 rtcaobsb ontime 2\r\n", "log com2 rtcarefb ontime 10\r\n",
                         "log com2 rtca1b ontime 10 3\r\n", "com com2 9600\r\n"}},
        BaseOutputCase {"MakersReceiverWrapsAndSwitches", 7, 0, 9, 6, IDCANCEL,
                        {Rz("unlogall com1\r\n"), Rz("interfacemode com1 novatel rtcmv3\r\n"),
                         Rz("dgpstxid rtcmv3 12\r\n"), Rz("log com1 rtcm1004b ontime 2\r\n"),
                         Rz("log com1 rtcm1005b ontime 10\r\n"), Rz("com com1 115200\r\n"),
                         Tarvel("ST", 0x18, H("01"))}}),
    [](const ::testing::TestParamInfo<BaseOutputCase>& info) { return info.param.name; });

}  // namespace
