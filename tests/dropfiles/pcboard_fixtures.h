// A PCBoard node as the host leaves it for the door: PCBOARD.SYS, USERS.SYS,
// PCBOARD.DAT and the users file, assembled field by field. Integers are
// laid out little-endian here by hand, apart from the code under test. The
// values are in the form the write-back gives them, so a read and an
// unchanged write-back reproduce them byte for byte.
#pragma once

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

namespace lintel {

struct RecordBuilder {
  explicit RecordBuilder(size_t length, char fill = ' ') : bytes(length, fill) {}

  RecordBuilder& Text(size_t offset, std::string_view text) {
    bytes.replace(offset, text.size(), text);
    return *this;
  }
  RecordBuilder& Byte(size_t offset, int value) { return Integer(offset, 1, value); }
  RecordBuilder& Int16(size_t offset, int value) { return Integer(offset, 2, value); }
  RecordBuilder& Int32(size_t offset, int64_t value) { return Integer(offset, 4, value); }

  std::string bytes;

 private:
  RecordBuilder& Integer(size_t offset, int width, int64_t value) {
    for (int i = 0; i < width; ++i) bytes[offset + i] = static_cast<char>((value >> (8 * i)) & 0xFF);
    return *this;
  }
};

// Node 3, a 14400 call on COM2 by caller record 2, logged on at 10:00.
inline RecordBuilder PcboardSysFixture() {
  return RecordBuilder(128)
      .Text(0, "-1")            // status line
      .Text(2, " 0")            // printer
      .Text(4, "-1")            // page bell
      .Text(6, " 0")            // caller alarm
      .Text(8, " ")             // sysop next
      .Text(9, "-1")            // error-correcting
      .Text(11, "Y")            // graphics
      .Text(12, "A")            // node chat status
      .Text(13, "38400")        // locked rate
      .Text(18, "14400")        // connect rate
      .Int16(23, 2)             // user record
      .Text(25, "JOHN")         // first name, not read
      .Text(40, "SECRET")       // password
      .Int16(52, 600)           // logon minute
      .Int16(54, 20)            // minutes on
      .Text(56, "10:00")
      .Int16(61, 90)            // daily time limit
      .Int16(63, 512)           // kilobytes a day
      .Byte(65, 7)              // not used
      .Text(66, "\xff\x01\x02") // unread bytes must go back as they were
      .Text(84, "JOHN DOE")
      .Int16(109, 45)           // time left
      .Byte(111, 3)             // node
      .Text(125, "2")           // port
      .Byte(126, 1)
      .Byte(127, 0);
}

// The same node as a host that zero-fills the record writes it: its texts
// padded with NULs, the sysop-next mark a NUL.
inline RecordBuilder ZeroFilledPcboardSysFixture() {
  RecordBuilder record = PcboardSysFixture();
  struct Field {
    size_t offset, width;
  };
  for (Field field : {Field{8, 1}, Field{25, 15}, Field{40, 12}, Field{84, 25}}) {
    for (size_t i = field.offset; i < field.offset + field.width; ++i) {
      if (record.bytes[i] == ' ') record.bytes[i] = '\0';
    }
  }
  return record;
}

// Record 2 of the users file: the caller of PcboardSysFixture.
inline RecordBuilder UsersFileFixture() {
  return RecordBuilder(400)
      .Text(25, "SPRINGFIELD, IL")
      .Text(61, "217-555-0100")
      .Text(74, "217-555-0199")
      .Text(87, "910514")     // last call, yymmdd
      .Text(98, "Y")          // expert
      .Text(99, "Z")          // protocol
      .Text(101, "940301")    // last file scan
      .Byte(107, 200)         // security level, above 127 on purpose
      .Int16(108, 321)        // times on
      .Byte(110, 24)          // page length
      .Int16(111, 5)          // uploads
      .Int16(113, -2)         // downloads
      .Text(123, "Likes tapes")
      .Int16(183, 30)         // minutes used today
      .Text(185, "951231");   // expiration
}

// The same caller as USERS.SYS holds him, NUL-padded as the host writes it.
inline RecordBuilder UsersSysFixture() {
  return RecordBuilder(258, '\0')
      .Int16(0, 1)
      .Byte(39, 1)
      .Text(40, "JANE ROE")
      .Text(66, "PEORIA")
      .Text(91, "HUSH")
      .Text(104, "309-555-0123")        // NULs after it stay part of it
      .Text(118, "309-555-0124  ")
      .Text(134, "ABCDEF")              // not read
      .Byte(140, 1)                     // expert
      .Text(141, "X")                   // protocol
      .Int16(145, 110)                  // security level
      .Int16(147, 12)                   // times on
      .Byte(149, 23)                    // page length
      .Int16(150, 4)
      .Int16(152, 9)
      .Int32(154, 150000)               // bytes downloaded today
      .Text(158, "Tape fan")
      .Int16(220, 30)                   // minutes used today
      .Int16(224, 7)                    // not read
      .Int16(226, 3)                    // last conference
      .Int32(228, 5000000)
      .Int32(232, 2500000)
      .Byte(236, 0)                     // delete flag
      .Int32(250, 40)                   // messages read
      .Int32(254, -3);                  // messages left
}

// 90 lines, line 29 naming the users file.
inline std::string PcboardDat(const std::string& usersFilePath) {
  std::string text;
  for (int line = 1; line <= 90; ++line) {
    text += (line == 29 ? usersFilePath : "line " + std::to_string(line)) + "\r\n";
  }
  return text;
}

// The whole node under directory: pcb/pcboard.sys, pcb/users.sys,
// pcb/pcboard.dat and main/users, whose record 2 is the caller. Lower-case
// names: the drop-file path names them upper-cased.
inline void WritePcboardNode(const std::string& directory) {
  std::filesystem::create_directories(directory + "/pcb");
  std::filesystem::create_directories(directory + "/main");
  auto write = [&](const std::string& name, const std::string& bytes) {
    std::ofstream(directory + "/" + name, std::ios::binary) << bytes;
  };
  write("pcb/pcboard.sys", PcboardSysFixture().bytes);
  write("pcb/users.sys", UsersSysFixture().bytes);
  write("pcb/pcboard.dat", PcboardDat("main/users"));
  write("main/users", RecordBuilder(400).Text(0, "SYSOP").bytes + UsersFileFixture().bytes);
}

}  // namespace lintel
