/*
 * Runs WithTelnetPort and HasTelnetPort on whole port.sys texts held as strings and compares the
 * results byte for byte, column blanks included. One pair of texts, before and after, serves both
 * the adding of a port and the finding of it again; short hand-written texts cover line ends,
 * empty lists and files that are refused.
 */
#include "setup/port_sys.h"

#include <gtest/gtest.h>

namespace holva::setup {
namespace {

// port.sys as the host's set-up writes it for one radio port.
const char kRadioOnly[] =
    "# FBB7.0.11\n#\n#Ports TNCs\n 1     1\n#\n#Com Interface Adress (Hex) Baud\n"
    " 1   9         0            9600\n#\n"
    "#TNC NbCh Com MultCh Pacln Maxfr NbFwd MxBloc M/P-Fwd Mode  Freq\n"
    " 0   0    0   0      0     0     0     0      00/01   ----  File-fwd.\n"
    " 1   4    1   vhf    250   2     1     10     00/15   XUWYL 145\n"
    "#\n# End of file.\n#\n";

// kRadioOnly with both counts raised from 1 to 2, a second interface line and a second port line.
// A change to the column widths in WithTelnetPort has to be made here too.
const char kWithTelnet[] =
    "# FBB7.0.11\n#\n#Ports TNCs\n 2     2\n#\n#Com Interface Adress (Hex) Baud\n"
    " 1   9         0            9600\n"
    " 2   9         189C         0\n#\n"
    "#TNC NbCh Com MultCh Pacln Maxfr NbFwd MxBloc M/P-Fwd Mode  Freq\n"
    " 0   0    0   0      0     0     0     0      00/01   ----  File-fwd.\n"
    " 1   4    1   vhf    250   2     1     10     00/15   XUWYL 145\n"
    " 2   4    2   0      250   2     2     10     00/01   TUY   Telnet\n"
    "#\n# End of file.\n#\n";

TEST(PortSys, ATelnetPortIsAddedOnANewInterfaceWithItsPortInHex) {
  const TelnetPortPlan plan = WithTelnetPort(kRadioOnly, 6300);
  EXPECT_EQ(plan.problem, "");
  EXPECT_FALSE(plan.present);
  EXPECT_EQ(plan.letter, 'B');
  EXPECT_EQ(plan.interfaceLine, " 2   9         189C         0");
  EXPECT_EQ(plan.portLine, " 2   4    2   0      250   2     2     10     00/01   TUY   Telnet");
  EXPECT_EQ(plan.text, kWithTelnet);
  EXPECT_FALSE(HasTelnetPort(kRadioOnly));
  EXPECT_TRUE(HasTelnetPort(plan.text));
}

TEST(PortSys, APortThatIsThereAlreadyIsKept) {
  const TelnetPortPlan plan = WithTelnetPort(kWithTelnet, 6300);
  EXPECT_TRUE(plan.present);
  EXPECT_EQ(plan.letter, 'B');
  // The text comes back unchanged, so adding the port twice is the same as adding it once.
  EXPECT_EQ(plan.text, kWithTelnet);
  // Another TCP port is another interface and another letter.
  const TelnetPortPlan other = WithTelnetPort(kWithTelnet, 6301);
  EXPECT_FALSE(other.present);
  EXPECT_EQ(other.letter, 'C');
  // 6301 is 189D in hex, one more than the 189C of interface 2, so that interface does not match.
  EXPECT_EQ(other.interfaceLine, " 3   9         189D         0");
  EXPECT_NE(other.text.find("\n 3     3\n"), std::string::npos) << other.text;
}

// The first text counts one interface and no ports, so its table holds port 0 alone and the new
// port is number 1. TCP port 23 is 17 in hex, padded to the same column as a longer number.
TEST(PortSys, TheFilesLineEndsAndAnEndWithoutOneAreKept) {
  const TelnetPortPlan dos =
      WithTelnetPort("1 0\r\n1 9 0 9600\r\n0 0 0 0 0 0 0 0 00/01 ---- File-fwd.\r\n", 23);
  EXPECT_EQ(dos.text,
            " 2     1\r\n1 9 0 9600\r\n 2   9         17           0\r\n"
            "0 0 0 0 0 0 0 0 00/01 ---- File-fwd.\r\n"
            " 1   4    2   0      250   2     2     10     00/01   TUY   Telnet\r\n");
  EXPECT_EQ(dos.letter, 'A');
  const TelnetPortPlan noInterfaces =
      WithTelnetPort("0 0\n0 0 0 0 0 0 0 0 00/01 ---- File-fwd.", 6300);
  // The last line of this input has no line end; it gets one because the port line now follows it.
  EXPECT_EQ(noInterfaces.text,
            " 1     1\n 1   9         189C         0\n0 0 0 0 0 0 0 0 00/01 ---- File-fwd.\n"
            " 1   4    1   0      250   2     2     10     00/01   TUY   Telnet\n");
}

// Each case stops at a different check in ListsOf: no line that counts, a counts line of one word,
// and counts of "1 1" that need four lines where two are present.
TEST(PortSys, AFileThatDoesNotAddUpIsNotTouched) {
  struct Case {
    const char* text;
    const char* problem;
  };
  const Case cases[] = {
      {"# only comments\n", "port.sys has no line that counts its ports"},
      {"one\n", "port.sys's first line is not \"ports TNCs\""},
      {" 1 1\n 1 9 0 9600\n", "port.sys has fewer lines than its counts say"},
  };
  for (const Case& c : cases) {
    const TelnetPortPlan plan = WithTelnetPort(c.text, 6300);
    EXPECT_EQ(plan.problem, c.problem) << c.text;
    EXPECT_EQ(plan.text, "") << c.text;
    EXPECT_FALSE(HasTelnetPort(c.text)) << c.text;
  }
}

}  // namespace
}  // namespace holva::setup
