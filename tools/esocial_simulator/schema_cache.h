#pragma once
// The government's XSD files, each compiled once on first use.

#include <libxml/tree.h>
#include <libxml/xmlschemas.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace esim {

class SchemaCache {
 public:
  explicit SchemaCache(std::filesystem::path folder);
  ~SchemaCache();
  SchemaCache(const SchemaCache&) = delete;
  SchemaCache& operator=(const SchemaCache&) = delete;

  // Full path of a file of the folder, matched without regard to letter case
  // (S-1298's file is "evtReabreEvper-..." for the root evtReabreEvPer); empty
  // when absent.
  std::filesystem::path Find(const std::string& file_name) const;
  bool Has(const std::string& file_name) const { return !Find(file_name).empty(); }

  // Validates doc against the named XSD. Returns one text per error ("path: message").
  // Throws std::runtime_error when the XSD is missing or does not compile.
  std::vector<std::string> Validate(xmlDoc* doc, const std::string& file_name);

  const std::filesystem::path& folder() const { return folder_; }

 private:
  xmlSchemaPtr Load(const std::string& file_name);

  std::filesystem::path folder_;
  std::map<std::string, std::filesystem::path> files_;  // lower-case name -> path
  std::map<std::string, xmlSchemaPtr> compiled_;
};

}  // namespace esim
