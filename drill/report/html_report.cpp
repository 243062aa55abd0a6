#include "drill/report/html_report.h"

#include <string>

namespace holva::drill {

namespace {

constexpr std::string_view kDataMark = "/*DATA*/";

// Inside a script element nothing may read as a tag: "<" only stands in
// the JSON's strings, where "\u003c" means the same.
std::string ForScriptElement(const std::string& json) {
  std::string safe;
  safe.reserve(json.size());
  for (const char c : json) {
    if (c == '<') {
      safe += "\\u003c";
    } else {
      safe += c;
    }
  }
  return safe;
}

}  // namespace

void WriteHtmlReport(const std::string& json, std::ostream& out) {
  const std::string_view page = kReportPage;
  const std::size_t mark = page.find(kDataMark);
  out << page.substr(0, mark) << ForScriptElement(json) << page.substr(mark + kDataMark.size());
}

}  // namespace holva::drill
