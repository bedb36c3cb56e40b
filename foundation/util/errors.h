#pragma once
// The project's exceptions: the errors of the general-purpose helpers (conversion
// and file errors, which are not document-exchange failures, so they do not derive
// from EVrexDFeException) and the failures of the document-exchange layers.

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

// Every failure of the document-exchange layers.
class EVrexDFeException : public std::runtime_error {
 public:
  explicit EVrexDFeException(const std::string& message) : std::runtime_error(message) {}
};

// The certificate has no usable or exportable private key.
class EVrexDFeExceptionNoPrivateKey : public EVrexDFeException {
 public:
  using EVrexDFeException::EVrexDFeException;
};
