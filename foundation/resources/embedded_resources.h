#pragma once
// Data files built into the program. Every foundation/resources/*.ini is turned into a
// generated source at build time (cmake/EmbedResources.cmake) and found here by its file
// name without the extension, ignoring letter case.

#include <span>
#include <stdexcept>
#include <string>
#include <string_view>

#include "foundation/util/errors.h"

struct TEmbeddedResource {
  std::string_view Name;
  std::string_view Data;
};

// Raised when a resource is asked for that the program does not carry.
class EResNotFound : public EKvError {
 public:
  explicit EResNotFound(const std::string& name) : EKvError("Recurso não encontrado: " + name) {}
};

// Every resource of the program (defined by the generated source).
std::span<const TEmbeddedResource> EmbeddedResources();

bool FindEmbeddedResource(std::string_view name, std::string_view& data);
// The resource's bytes; raises EResNotFound when there is none of that name.
std::string_view LoadEmbeddedResource(std::string_view name);
