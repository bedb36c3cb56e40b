#pragma once
// Errors of the general-purpose helpers (the counterparts of the runtime's
// conversion and file errors). They are not document-exchange failures, so
// they do not derive from EVrexDFeException.

#include <stdexcept>
#include <string>

// A text, number or date that cannot be converted to the type asked for.
class EConvertError : public std::runtime_error {
 public:
  explicit EConvertError(const std::string& message) : std::runtime_error(message) {}
};

// A file that cannot be created, opened or written.
class EFileError : public std::runtime_error {
 public:
  explicit EFileError(const std::string& message) : std::runtime_error(message) {}
};
