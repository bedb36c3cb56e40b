#pragma once
// Failures of the xBase engine. Every message names the file (and the record
// or tag where one applies) so that the user can tell the support what broke.

#include <stdexcept>
#include <string>

#include "foundation/util/errors.h"

namespace xbase {

// Base of every engine failure.
class EXBaseError : public EKvError {
 public:
  explicit EXBaseError(const std::string& message) : EKvError(message) {}
};

// A file is not a valid DBF, FPT or CDX (short header, wrong record length,
// bad page, unknown structure).
class ECorruptFile : public EXBaseError {
 public:
  using EXBaseError::EXBaseError;
};

// A record, header or table lock held by another user or process.
class ELockRefused : public EXBaseError {
 public:
  using EXBaseError::EXBaseError;
};

// A value that cannot be converted to the requested type (non-numeric text
// read as a number, a malformed date, a number too wide for its field).
class EConversionError : public EXBaseError {
 public:
  using EXBaseError::EXBaseError;
};

// An index that does not agree with its table, or a key expression the
// engine cannot compute.
class EIndexError : public EXBaseError {
 public:
  using EXBaseError::EXBaseError;
};

// A SQL text that cannot be prepared or run.
class ESqlError : public EXBaseError {
 public:
  using EXBaseError::EXBaseError;
};

}  // namespace xbase
