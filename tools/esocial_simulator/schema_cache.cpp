/*
 * Indexes the regular files of one folder by lower-cased name at construction, compiles each
 * requested XSD with libxml2 on first use and keeps the compiled schema until destruction.
 * Validate goes through Load, which goes through Find, so a name given in any letter case reaches
 * the file. The compiled map, though, is keyed by the name exactly as passed. Parse errors inside
 * an XSD are discarded and reported only as "does not compile", while validation errors are
 * gathered as texts and warnings are dropped.
 */
#include "schema_cache.h"

#include <algorithm>
#include <cctype>
#include <stdexcept>

#include "xml_util.h"

namespace esim {

namespace {

std::string Lower(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return text;
}

// Structured error callback for validation, where context is the caller's vector of texts. Each
// non-warning error becomes "element path: trimmed message", or just the message when libxml gives
// no node, or "invalid" when it gives no message.
void CollectError(void* context, const xmlError* error) {
  auto* errors = static_cast<std::vector<std::string>*>(context);
  if (!error || error->level == XML_ERR_WARNING) return;
  std::string where;
  if (error->node) where = ElementPath(static_cast<const xmlNode*>(error->node));
  std::string message = error->message ? Trim(error->message) : "invalid";
  errors->push_back(where.empty() ? message : where + ": " + message);
}

void IgnoreError(void*, const xmlError*) {}

}  // namespace

// Directory errors land in ec and leave the index partial or empty, so a missing folder shows up
// only later as "not found". Two names that differ only in case share one key, and the entry met
// later in iteration wins.
SchemaCache::SchemaCache(std::filesystem::path folder) : folder_(std::move(folder)) {
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator(folder_, ec))
    if (entry.is_regular_file(ec)) files_[Lower(entry.path().filename().string())] = entry.path();
}

SchemaCache::~SchemaCache() {
  for (auto& [name, schema] : compiled_) xmlSchemaFree(schema);
}

std::filesystem::path SchemaCache::Find(const std::string& file_name) const {
  auto it = files_.find(Lower(file_name));
  return it == files_.end() ? std::filesystem::path{} : it->second;
}

xmlSchemaPtr SchemaCache::Load(const std::string& file_name) {
  auto cached = compiled_.find(file_name);
  if (cached != compiled_.end()) return cached->second;
  auto path = Find(file_name);
  if (path.empty())
    throw std::runtime_error("schema " + file_name + " not found in " + folder_.string());
  xmlSchemaParserCtxtPtr parser = xmlSchemaNewParserCtxt(path.c_str());
  xmlSchemaSetParserStructuredErrors(parser, reinterpret_cast<xmlStructuredErrorFunc>(IgnoreError),
                                     nullptr);
  xmlSchemaPtr schema = xmlSchemaParse(parser);
  xmlSchemaFreeParserCtxt(parser);
  if (!schema) throw std::runtime_error("schema " + path.string() + " does not compile");
  // Cached under the name as given, so "A.xsd" and "a.xsd" compile the same file twice.
  compiled_[file_name] = schema;
  return schema;
}

std::vector<std::string> SchemaCache::Validate(xmlDoc* doc, const std::string& file_name) {
  xmlSchemaPtr schema = Load(file_name);
  std::vector<std::string> errors;
  xmlSchemaValidCtxtPtr valid = xmlSchemaNewValidCtxt(schema);
  xmlSchemaSetValidStructuredErrors(valid, reinterpret_cast<xmlStructuredErrorFunc>(CollectError),
                                    &errors);
  int result = xmlSchemaValidateDoc(valid, doc);
  xmlSchemaFreeValidCtxt(valid);
  // A failure with nothing collected, such as only warnings or an internal failure, still yields
  // one text, so callers can treat an empty vector as valid.
  if (result != 0 && errors.empty()) errors.push_back("document does not conform to " + file_name);
  return errors;
}

}  // namespace esim
