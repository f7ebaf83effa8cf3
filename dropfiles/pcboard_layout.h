// Where each field the door uses sits in the PCBoard host's files: byte
// offsets from 0 in the fixed-length records of PCBOARD.SYS, USERS.SYS and
// the users file (texts with their widths), and the line of PCBOARD.DAT that
// names the users file. The readers and the writers both place fields by
// these.
#pragma once

#include <cstddef>

#include "dropfiles/binary_fields.h"

namespace lintel {

constexpr size_t kPcboardSysLength = 128;
constexpr size_t kUsersSysLength = 258;
constexpr size_t kUsersFileLength = 400;

constexpr int kPcboardDatLines = 90;
constexpr int kUsersFilePathLine = 29;

// PCBOARD.SYS, record 1. Flags are "-1" for on.
namespace pcboard_sys {
constexpr TextField kStatusLine{0, 2};
constexpr TextField kPrinter{2, 2};
constexpr TextField kPageBell{4, 2};
constexpr TextField kCallerAlarm{6, 2};
constexpr TextField kSysopNext{8, 1};
constexpr TextField kErrorCorrecting{9, 2};
constexpr TextField kGraphics{11, 1};  // "Y" for ANSI
constexpr TextField kNodeChatStatus{12, 1};
constexpr TextField kLockedRate{13, 5};
constexpr TextField kConnectRate{18, 5};
constexpr size_t kUserRecordNumber = 23;  // int16
constexpr TextField kPassword{40, 12};
constexpr size_t kLogonMinute = 52;       // int16, minutes since midnight
constexpr size_t kMinutesOn = 54;         // int16
constexpr TextField kLogonTime{56, 5};    // "hh:mm"
constexpr size_t kDailyTimeLimit = 61;    // int16, minutes
constexpr size_t kDailyKLimit = 63;       // int16, kilobytes
constexpr TextField kUserName{84, 25};
constexpr size_t kMinutesLeft = 109;      // int16
constexpr size_t kNodeNumber = 111;       // byte code
constexpr size_t kComPort = 125;          // a digit character
}  // namespace pcboard_sys

// USERS.SYS, record 1. Its names may be padded with NULs.
namespace users_sys {
constexpr size_t kByte39 = 39;            // byte code, written as 1, never read
constexpr TextField kUserName{40, 26};
constexpr TextField kCity{66, 25};
constexpr TextField kPassword{91, 13};
constexpr TextField kDataPhone{104, 14};
constexpr TextField kHomePhone{118, 14};
constexpr size_t kExpertMode = 140;       // byte code, 1 for on
constexpr TextField kDefaultProtocol{141, 1};
constexpr size_t kSecurityLevel = 145;    // int16
constexpr size_t kTimesOn = 147;          // int16
constexpr size_t kPageLength = 149;       // byte code
constexpr size_t kUploads = 150;          // int16
constexpr size_t kDownloads = 152;        // int16
constexpr size_t kBytesDownloadedToday = 154;  // int32
constexpr TextField kComment{158, 31};
constexpr size_t kMinutesUsedToday = 220;  // int16
constexpr size_t kLastConference = 226;    // int16
constexpr size_t kTotalBytesDownloaded = 228;  // int32
constexpr size_t kTotalBytesUploaded = 232;    // int32
constexpr size_t kDeleteFlag = 236;        // byte code
}  // namespace users_sys

// The users file, one record per caller by record number; only read.
namespace users_file {
constexpr TextField kCity{25, 24};
constexpr TextField kDataPhone{61, 13};
constexpr TextField kHomePhone{74, 13};
constexpr TextField kLastCallDate{87, 6};  // yymmdd
constexpr TextField kExpertMode{98, 1};
constexpr TextField kDefaultProtocol{99, 1};
constexpr TextField kLastFileScanDate{101, 6};
constexpr size_t kSecurityLevel = 107;     // byte code
constexpr size_t kTimesOn = 108;           // int16
constexpr size_t kPageLength = 110;        // byte code
constexpr size_t kUploads = 111;           // int16
constexpr size_t kDownloads = 113;         // int16
constexpr TextField kComment{123, 30};
constexpr size_t kMinutesUsedToday = 183;  // int16
constexpr TextField kExpirationDate{185, 6};
}  // namespace users_file

}  // namespace lintel
