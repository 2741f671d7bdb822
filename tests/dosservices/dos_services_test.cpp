/*
 * Checks how INTCALL passes a register block to the machine's interrupts and brings the reply
 * back. A Recorder stands in for the interrupts, keeps what it was given and answers with fixed
 * values. The output block is filled with markers beforehand, so that a field INTCALL leaves alone
 * can be told from one it writes.
 */
#include "dosservices/dos_services.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "platform/dos/data_segment.h"
#include "platform/dos/registers.h"
#include "platform/tree/host_tree.h"
#include "support/own_machine.h"
#include "support/scoped_part.h"

namespace {

using dosservices::DOSREGS;

// Records what it was given and leaves fixed values in every register.
class Recorder : public platform::Interrupts {
 public:
  void interrupt(std::uint8_t number, platform::Registers& registers) override {
    numbers.push_back(number);
    // The copy must be taken before the next line, which overwrites the same object with the
    // reply.
    seen.push_back(registers);
    registers = {0x1111, 0x2222, 0x3333, 0x4444, 0x5555, 0x6666, 0x7777, 0x0001, 0x8888, 0x9999};
  }
  std::vector<int> numbers;
  std::vector<platform::Registers> seen;
};

// Each field has its own value: ax is 11, di is 17 and es is 20.
DOSREGS marked_block() { return {11, 12, 13, 14, 15, 16, 17, 18, 19, 20}; }

TEST(Intcall, NumbersOutside0To255IssueNothing) {
  support::OwnMachine own{platform::real_host_tree()};
  Recorder recorder;
  support::ScopedPart<platform::Interrupts> installed(own.machine.interrupts, recorder);
  // INTCALL also writes to number, setting it to -1 on refusal, so each round works on a copy of
  // the list's element.
  for (std::int16_t number :
       {std::int16_t{256}, std::int16_t{-1}, std::int16_t{-300}, std::int16_t{32767}}) {
    DOSREGS out = marked_block();
    dosservices::INTCALL(own.doscalls, number, DOSREGS{}, out);
    EXPECT_EQ(number, -1);
    EXPECT_EQ(out.ax, 11);
    EXPECT_EQ(out.es, 20);
  }
  EXPECT_TRUE(recorder.numbers.empty());
}

TEST(Intcall, LoadsAndReturnsTheRegisters) {
  support::OwnMachine own{platform::real_host_tree()};
  Recorder recorder;
  support::ScopedPart<platform::Interrupts> installed(own.machine.interrupts, recorder);
  DOSREGS in;
  in.ax = 0x4E00;
  in.bx = 2;
  in.cx = 0xFF;
  in.dx = -2;  // FFFEh
  in.si = 5;
  DOSREGS out = marked_block();
  std::int16_t number = 33;
  dosservices::INTCALL(own.doscalls, number, in, out);
  ASSERT_EQ(recorder.seen.size(), 1u);
  EXPECT_EQ(recorder.numbers[0], 0x21);
  EXPECT_EQ(number, 33);
  const platform::Registers& seen = recorder.seen[0];
  EXPECT_EQ(seen.ax, 0x4E00);
  EXPECT_EQ(seen.bx, 2);
  EXPECT_EQ(seen.cx, 0xFF);
  EXPECT_EQ(seen.dx, 0xFFFE);
  EXPECT_EQ(seen.si, 5);
  EXPECT_EQ(seen.ds, platform::DataSegment::segment);  // -1: the program's data segment
  EXPECT_EQ(seen.es, platform::DataSegment::segment);
  // The block is ten 16-bit fields without padding, so memcmp covers them all. The casts are
  // needed because 8888h exceeds 32767; as a signed field it is -30584.
  const DOSREGS expected_out = {0x1111,
                                0x2222,
                                0x3333,
                                0x4444,
                                0x5555,
                                0x6666,
                                17,
                                1,
                                static_cast<std::int16_t>(0x8888),
                                static_cast<std::int16_t>(0x9999)};
  EXPECT_EQ(std::memcmp(&out, &expected_out, sizeof out), 0);  // di is not returned

  // Unlike -1, a segment of 0 is passed on as given, just as 1234h is.
  in.ds = 0x1234;
  in.es = 0;
  number = 16;
  dosservices::INTCALL(own.doscalls, number, in, out);
  EXPECT_EQ(recorder.numbers[1], 16);
  EXPECT_EQ(recorder.seen[1].ds, 0x1234);
  EXPECT_EQ(recorder.seen[1].es, 0);
}

}  // namespace
