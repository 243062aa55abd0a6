// Fuzz target: any bytes as a DOS text file. Lines read from it never hold
// a line end or a Ctrl-Z and never pass 255 characters; the line table
// reader fills at most its entries; appending keeps what stood before the
// Ctrl-Z cut and ends the file with the new line.
#include <cstdlib>

#include "core/dos_text_file.h"
#include "core/line_table.h"
#include "fuzz_station.h"

using namespace holva;

namespace {

void CheckLine(const String255& line) {
  for (char c : line.view()) {
    if (c == '\r' || c == '\n' || c == kCtrlZ) std::abort();
  }
}

void ReadWhole(std::size_t size) {
  TextReader reader;
  if (!reader.Open("T.TXT").ok()) std::abort();
  std::size_t lines = 0;
  while (!reader.AtEnd()) {
    CheckLine(reader.ReadLine());
    if (++lines > size) std::abort();
  }
  reader.Close();
}

void Append(const std::string& bytes) {
  TextWriter writer;
  if (!writer.OpenAppend("T.TXT").ok()) std::abort();
  writer.WriteLine("new");
  writer.Close();
  const std::string after = fuzzing::ReadFile("T.TXT");
  const std::size_t kept = after.size() - 5;
  if (after.compare(kept, 5, "new\r\n") != 0 || bytes.compare(0, kept, after, 0, kept) != 0) {
    std::abort();
  }
  if (kept < bytes.size() && bytes[kept] != kCtrlZ) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const fuzzing::InputStation station;
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  fuzzing::WriteFile("T.TXT", bytes);
  ReadWhole(size);
  LineTable<20> table;
  RunContext run;
  fuzzing::RunCatchingEnd([&] { ReadLineTable(run, "T.TXT", table.entries()); });
  for (const String255& entry : table.entries()) {
    CheckLine(entry);
    if (entry.StartsWith('#')) std::abort();
  }
  Append(bytes);
  return 0;
}
