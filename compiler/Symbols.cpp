/*
 * Keeps identifiers and labels in two vectors, each with an index from name to position. The label
 * vector holds defined labels and forward references together, but only definitions enter the
 * index, so FindLabel does not find a name that is merely awaited. For a reference the value is
 * the waiting cell, and referenceAt leads from that cell back to its entry. Definitions check both
 * indexes first, which keeps a defined label and an identifier from sharing a name.
 */
#include "compiler/Symbols.h"

#include <string>

#include "compiler/MessageTable.h"

namespace zq {
namespace {

// Storing and looking up both cut, so names that agree in their first kNameLength characters are
// one name.
std::string_view Cut(std::string_view name) { return name.substr(0, kNameLength); }

// The pointer leads into the vector and may dangle after the next Append to that table; the index
// therefore stores positions.
Symbol* Find(std::vector<Symbol>& table, const NameIndex& index, std::string_view name) {
  auto it = index.find(Cut(name));
  return it == index.end() ? nullptr : &table[static_cast<std::size_t>(it->second)];
}

int Append(std::vector<Symbol>& table, std::string_view name, std::int32_t value, int line, int flags) {
  Symbol& s = table.emplace_back();
  s.name.assign(Cut(name));
  s.value = value;
  s.line = line;
  s.flags = flags;
  return static_cast<int>(table.size() - 1);
}

// The checks shared by a label definition and a forward reference; true when
// the entry may be appended.
bool LabelMayBeRecorded(CompileContext& context, std::string_view name) {
  if (FindIdentifier(context, name)) {
    Report(context, kE015, Cut(name));
    return false;
  }
  if (FindLabel(context, name)) {
    Report(context, kE013, Cut(name));
    return false;
  }
  // Forward references count towards the capacity as well as labels.
  if (context.labels.size() >= static_cast<std::size_t>(kSymbolCapacity)) {
    Report(context, kE012);
    return false;
  }
  return true;
}

}  // namespace

Symbol* FindIdentifier(CompileContext& context, std::string_view name) {
  return Find(context.identifiers, context.identifierIndex, name);
}

Symbol* FindLabel(CompileContext& context, std::string_view name) {
  return Find(context.labels, context.labelIndex, name);
}

const Symbol* ReferenceAt(const CompileContext& context, std::int32_t cellAddress) {
  // The vector stays empty until the first reference is recorded, so the size check also covers a
  // program without any.
  if (cellAddress < 0 || static_cast<std::size_t>(cellAddress) >= context.referenceAt.size()) return nullptr;
  int entry = context.referenceAt[static_cast<std::size_t>(cellAddress)];
  return entry < 0 ? nullptr : &context.labels[static_cast<std::size_t>(entry)];
}

void DefineLabel(CompileContext& context, std::string_view name, std::int32_t address) {
  if (!LabelMayBeRecorded(context, name)) return;
  // A label at 10000 (after the last cell) is recorded as defined; every use
  // of it then fails the 0..9999 range check with E014.
  int entry = Append(context.labels, name, address, context.lineNumber, kSymbolDefined);
  context.labelIndex.emplace(std::string(Cut(name)), entry);
}

void RecordReference(CompileContext& context, std::string_view name, std::int32_t cellAddress) {
  if (!LabelMayBeRecorded(context, name)) return;
  // The entry is left out of labelIndex on purpose: a later use would otherwise take the cell
  // address as the label's value, and the definition would fail as a duplicate. Each use therefore
  // gets its own entry.
  int entry = Append(context.labels, name, cellAddress, context.lineNumber, kForwardReference);
  if (cellAddress >= 0 && cellAddress < kCellCount) {
    // Entry 0 is valid, so -1 marks a cell with no reference.
    if (context.referenceAt.size() != static_cast<std::size_t>(kCellCount))
      context.referenceAt.assign(kCellCount, -1);
    int& first = context.referenceAt[static_cast<std::size_t>(cellAddress)];
    // The first reference at a cell stays the one ReferenceAt returns; a later one is only
    // appended to labels. Listing the cell once is enough for ClearSymbols.
    if (first < 0) {
      first = entry;
      context.referencedCells.push_back(cellAddress);
    }
  }
}

void DefineIdentifier(CompileContext& context, std::string_view name, std::int32_t value) {
  if (FindLabel(context, name)) {
    Report(context, kE015, Cut(name));
    return;
  }
  if (FindIdentifier(context, name)) {
    Report(context, kE004, Cut(name));
    return;
  }
  if (context.identifiers.size() >= static_cast<std::size_t>(kSymbolCapacity)) {
    Report(context, kE003);
    return;
  }
  int entry = Append(context.identifiers, name, value, context.lineNumber, kSymbolDefined);
  context.identifierIndex.emplace(std::string(Cut(name)), entry);
}

void RecordNamePlace(CompileContext& context, std::string_view name, std::size_t column, std::size_t length,
                     bool label, bool definition) {
  if (!context.recordPlaces) return;
  NamePlace& place = context.namePlaces.emplace_back();
  place.name.assign(Cut(name));
  place.line = context.lineNumber;
  place.column = static_cast<int>(column);
  // The length covers the whole name in the line, even where the stored name is cut.
  place.length = static_cast<int>(length);
  place.label = label;
  place.definition = definition;
}

void ClearSymbols(CompileContext& context) {
  context.identifiers.clear();
  context.labels.clear();
  context.identifierIndex.clear();
  context.labelIndex.clear();
  // Only the cells at which references were recorded, not all of them.
  if (context.referenceAt.size() == static_cast<std::size_t>(kCellCount))
    for (int cell : context.referencedCells) context.referenceAt[static_cast<std::size_t>(cell)] = -1;
  // Emptied only after the loop above has used it; a cell left unreset would keep an index into
  // the cleared labels.
  context.referencedCells.clear();
}

}  // namespace zq
