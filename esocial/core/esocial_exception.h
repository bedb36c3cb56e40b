#pragma once
// EVrexeSocialException: failures of the eSocial layer itself — provider settings unfit
// for eSocial, schema errors of an event or of the lot.

#include "foundation/util/errors.h"

class EVrexeSocialException : public EVrexDFeException {
 public:
  using EVrexDFeException::EVrexDFeException;
};
