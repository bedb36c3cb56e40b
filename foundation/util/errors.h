#pragma once
// The project's exceptions: the one base every layer's exceptions derive from, the errors
// of the general-purpose helpers (conversion and file errors, which are not
// document-exchange failures, so they do not derive from EVrexDFeException) and the
// failures of the document-exchange layers.

#include <stdexcept>
#include <string>

// The base of every exception this project raises, so "any failure of ours" is one catch.
class EKvError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// A text, number or date that cannot be converted to the type asked for.
class EConvertError : public EKvError {
 public:
  explicit EConvertError(const std::string& message) : EKvError(message) {}
};

// A file that cannot be created, opened or written.
class EFileError : public EKvError {
 public:
  explicit EFileError(const std::string& message) : EKvError(message) {}
};

// Every failure of the document-exchange layers.
class EVrexDFeException : public EKvError {
 public:
  explicit EVrexDFeException(const std::string& message) : EKvError(message) {}
};

// The certificate has no usable or exportable private key.
class EVrexDFeExceptionNoPrivateKey : public EVrexDFeException {
 public:
  using EVrexDFeException::EVrexDFeException;
};
