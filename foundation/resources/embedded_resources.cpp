/*
 * Finds resources by a case-insensitive linear scan of the generated table. LoadEmbeddedResource
 * turns a miss into EResNotFound.
 */
#include "foundation/resources/embedded_resources.h"

#include "foundation/util/text_utils.h"

bool FindEmbeddedResource(std::string_view name, std::string_view& data) {
  for (const TEmbeddedResource& resource : EmbeddedResources()) {
    if (SameTextAscii(resource.Name, name)) {
      // data views the table's bytes, so nothing is copied.
      data = resource.Data;
      return true;
    }
  }
  return false;
}

std::string_view LoadEmbeddedResource(std::string_view name) {
  std::string_view data;
  if (!FindEmbeddedResource(name, data)) throw EResNotFound(std::string(name));
  return data;
}
