#pragma once
// TMemIniFile: INI text held in memory, for the services file and other small settings.
//
// Reading rules:
//  - a UTF-8 byte-order mark at the start is skipped; lines end in CR LF, LF or CR;
//  - blank lines and lines whose first non-blank character is ';' or '#' are comments;
//  - "[name]" opens a section; the name is trimmed;
//  - "key=value" splits at the first '='; key and value are trimmed; a line without '='
//    and entries before the first section are ignored;
//  - section names and keys are found without regard to ASCII letter case;
//  - duplicates: the first occurrence of a key in a section wins and later ones are
//    ignored; a repeated section header continues the same section.
//  Values are taken as they are (no quote stripping, no escapes).

#include <string>
#include <string_view>
#include <utility>
#include <vector>

class TMemIniFile {
 public:
  TMemIniFile() = default;
  explicit TMemIniFile(std::string_view text) { SetText(text); }

  // Replaces the content with the text, or with the lines.
  void SetText(std::string_view text);
  void SetStrings(const std::vector<std::string>& lines);
  void Clear() { FSections.clear(); }

  bool SectionExists(std::string_view section) const;
  bool ValueExists(std::string_view section, std::string_view key) const;
  std::string ReadString(std::string_view section, std::string_view key,
                         std::string_view def = {}) const;

  // Section names as written, in order of first appearance.
  std::vector<std::string> ReadSections() const;
  // Keys of a section as written, in file order; empty for a missing section.
  std::vector<std::string> ReadSection(std::string_view section) const;
  // Keys and values of a section, in file order.
  std::vector<std::pair<std::string, std::string>> ReadSectionValues(
      std::string_view section) const;

 private:
  struct Section {
    std::string name;
    std::vector<std::pair<std::string, std::string>> entries;
  };
  const Section* FindSection(std::string_view name) const;
  Section& SectionFor(std::string_view name);
  void AddLine(Section*& current, std::string_view line);

  std::vector<Section> FSections;
};

// The lines of a text (CR LF, LF or CR breaks), a leading UTF-8 byte-order mark dropped.
std::vector<std::string> SplitIniLines(std::string_view text);
// The text without a leading UTF-8 byte-order mark.
std::string_view SkipUTF8Bom(std::string_view text);
