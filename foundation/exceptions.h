#pragma once
// Exceptions of the document-exchange layers.

#include <stdexcept>
#include <string>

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
