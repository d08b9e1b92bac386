#include "compiler/CompileReport.h"

#include <algorithm>
#include <cstdio>

#include "compiler/MessageTable.h"
#include "core/Cp1251.h"
#include "core/ProgramCells.h"

namespace zq {
namespace {

constexpr std::string_view kLineEnd = "\r\n";

void AddLine(CompileReport& report, std::string_view text, int line) {
  report.text += text;
  report.text += kLineEnd;
  if (report.lines.size() < kReportLineCapacity) report.lines.push_back(line);
}

void MessagesPage(const CompileContext& context, const CellStore& cells, CompileReport& report) {
  std::string line;
  auto add = [&](int code, int number, std::string_view argument) {
    line.assign(MessageText(code));
    line += " в строке "_cp;
    line += std::to_string(number);
    line += " - ";
    line += argument;
    AddLine(report, line, number);
  };
  for (const Message& m : context.messages) add(m.code, m.line, m.text);
  if (context.messagesOverflowed) add(kE001, 0, {});
  if (!context.succeeded) return;
  AddLine(report, std::string("Начальная страница: "_cp) + std::to_string(cells.startPage), 0);
  AddLine(report, std::string("Размер программы: "_cp) + std::to_string(cells.pageCount), 0);
  report.text += "Компиляция завершена"_cp;
  report.lines.push_back(0);
}

void SymbolsPage(const std::vector<Symbol>& table, CompileReport& report) {
  std::string line;
  for (const Symbol& s : table) {
    if (!(s.flags & kSymbolDefined)) continue;
    line.assign(s.name);
    line += " \t";
    line += std::to_string(s.value);
    AddLine(report, line, s.line);
  }
}

// Pages 3 and 4: rows of ten cells of the program's pages.
void DumpPage(const CellStore& cells, bool wholeValues, CompileReport& report) {
  const int first = cells.startPage * kCellsPerPage;
  const int end = (cells.startPage + cells.pageCount) * kCellsPerPage;
  char buffer[32];
  for (int row = first; row < end; row += 10) {
    std::snprintf(buffer, sizeof buffer, "\r\n%04d\t", row);
    report.text += buffer;
    for (int i = row; i < row + 10; ++i) {
      std::int32_t value = cells.cells[static_cast<std::size_t>(i)];
      if (wholeValues) std::snprintf(buffer, sizeof buffer, "%02Xh,\t", static_cast<unsigned>(value));
      else std::snprintf(buffer, sizeof buffer, "%02Xh,\t", static_cast<unsigned>(value) & 0xFFu);
      report.text += buffer;
    }
  }
}

}  // namespace

CompileReport BuildReport(const CompileContext& context, CellStore& cells, int page,
                          const ProgramListingRenderer& renderListing) {
  cells.startPage = std::clamp(cells.startPage, 0, kPageCount - 1);
  cells.pageCount = std::clamp(cells.pageCount, 0, kPageCount - cells.startPage);
  CompileReport report;
  switch (page) {
    case 0: MessagesPage(context, cells, report); break;
    case 1: SymbolsPage(context.labels, report); break;
    case 2: SymbolsPage(context.identifiers, report); break;
    case 3: DumpPage(cells, false, report); break;
    case 4: DumpPage(cells, true, report); break;
    case 5:
      // Only the compiled pages go into the image, and the renderer unpacks it
      // into a store of its own, cleared, as when a program file is opened. So
      // the operand bytes shown for a command in the last cells of those pages
      // (cells past the last page read as 00h) and the wrap cells behind cell
      // 9999 (cells 0 and 1 of that store) come from it, not from the
      // compiler's cells. Which store they come from is left open by the rules;
      // this keeps what the text view shows for the same program file.
      if (renderListing) {
        // Just the program's bytes: the listing grows what it reads.
        FileImage image = FileImage::Lean();
        StoreProgramCells(cells, image);
        report.text = renderListing(image);
      }
      break;
    default: report.text = "Тип отображаемой информации не определен"_cp; break;
  }
  if (report.text.size() > kReportTextCapacity) report.text.resize(kReportTextCapacity);
  return report;
}

}  // namespace zq
