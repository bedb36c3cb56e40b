/*
 * Parses INI text into ordered sections of ordered key-value pairs and answers lookups by linear
 * search with ASCII case-insensitive names. Text is split into lines, and AddLine classifies each
 * trimmed line, carrying the open section between calls through a pointer it updates. SetText and
 * SetStrings rebuild everything from scratch.
 */
#include "foundation/util/ini_file.h"

#include "foundation/util/text_utils.h"

namespace {

constexpr std::string_view kBom = "\xEF\xBB\xBF";

bool IsComment(std::string_view line) {
  return line.empty() || line.front() == ';' || line.front() == '#';
}

}  // namespace

std::string_view SkipUTF8Bom(std::string_view text) {
  if (text.starts_with(kBom)) text.remove_prefix(kBom.size());
  return text;
}

std::vector<std::string> SplitIniLines(std::string_view text) {
  text = SkipUTF8Bom(text);
  std::vector<std::string> lines;
  std::size_t start = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '\r' && text[i] != '\n') continue;
    lines.emplace_back(text.substr(start, i - start));
    // A CR directly followed by LF ends one line, not two: "a\r\nb" gives ["a","b"], while
    // "a\r\rb" gives ["a","","b"].
    if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
    start = i + 1;
  }
  // A final line without a break is kept; a trailing break adds no empty line.
  if (start < text.size()) lines.emplace_back(text.substr(start));
  return lines;
}

void TMemIniFile::SetText(std::string_view text) {
  SetStrings(SplitIniLines(text));
}

void TMemIniFile::SetStrings(const std::vector<std::string>& lines) {
  FSections.clear();
  Section* current = nullptr;
  bool first = true;
  for (const std::string& raw : lines) {
    std::string_view line = raw;
    // Lines handed straight to SetStrings may still carry the mark on their first line.
    if (first) line = SkipUTF8Bom(line);
    first = false;
    AddLine(current, line);
  }
}

void TMemIniFile::AddLine(Section*& current, std::string_view line) {
  line = TrimView(line);
  if (IsComment(line)) return;
  // Text after ']' is ignored, and "[]" opens a section whose name is empty.
  if (line.front() == '[') {
    std::size_t close = line.find(']');
    // A header without ']' is dropped and the previously open section stays current, so the keys
    // that follow land there.
    if (close == std::string_view::npos) return;
    // Sections are only added here, so `current` never outlives a reallocation.
    current = &SectionFor(TrimView(line.substr(1, close - 1)));
    return;
  }
  // Entries before any header have no section to go to and are discarded.
  if (current == nullptr) return;
  std::size_t eq = line.find('=');
  if (eq == std::string_view::npos) return;
  std::string_view key = TrimView(line.substr(0, eq));
  if (key.empty()) return;
  for (const auto& entry : current->entries)
    if (SameTextAscii(entry.first, key)) return;  // the first occurrence wins
  current->entries.emplace_back(std::string(key), std::string(TrimView(line.substr(eq + 1))));
}

const TMemIniFile::Section* TMemIniFile::FindSection(std::string_view name) const {
  for (const Section& section : FSections)
    if (SameTextAscii(section.name, name)) return &section;
  return nullptr;
}

TMemIniFile::Section& TMemIniFile::SectionFor(std::string_view name) {
  for (Section& section : FSections)
    if (SameTextAscii(section.name, name)) return section;
  // Appended only when no section matches, so a repeated header keeps the letter case it was first
  // written with.
  FSections.push_back(Section{std::string(name), {}});
  return FSections.back();
}

bool TMemIniFile::SectionExists(std::string_view section) const {
  return FindSection(section) != nullptr;
}

bool TMemIniFile::ValueExists(std::string_view section, std::string_view key) const {
  const Section* found = FindSection(section);
  if (found == nullptr) return false;
  for (const auto& entry : found->entries)
    if (SameTextAscii(entry.first, key)) return true;
  return false;
}

std::string TMemIniFile::ReadString(std::string_view section, std::string_view key,
                                    std::string_view def) const {
  if (const Section* found = FindSection(section))
    for (const auto& entry : found->entries)
      if (SameTextAscii(entry.first, key)) return entry.second;
  // A missing section and a missing key both give the default; a present key with an empty value
  // gives that empty value.
  return std::string(def);
}

std::vector<std::string> TMemIniFile::ReadSections() const {
  std::vector<std::string> names;
  for (const Section& section : FSections) names.push_back(section.name);
  return names;
}

std::vector<std::string> TMemIniFile::ReadSection(std::string_view section) const {
  std::vector<std::string> keys;
  if (const Section* found = FindSection(section))
    for (const auto& entry : found->entries) keys.push_back(entry.first);
  return keys;
}

std::vector<std::pair<std::string, std::string>> TMemIniFile::ReadSectionValues(
    std::string_view section) const {
  if (const Section* found = FindSection(section)) return found->entries;
  return {};
}
