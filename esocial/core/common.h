#pragma once
// The data classes that more than one event uses: the base of every event
// object, the identification groups and the shared groups and repeated
// groups of worker, contract, payroll, termination, process and
// work-environment data. Each class mirrors one XML group; builders fill
// them, writers turn them into XML. The ownership patterns (plain members,
// groups made on first read with their `...Inst` predicates, owned
// collections) are described in owned_collection.h.
//
// Every field starts empty: texts "", numbers 0, dates 0 (unset),
// enumerations at their first value, booleans false.

#include "esocial/core/common_contract.h"
#include "esocial/core/common_environment.h"
#include "esocial/core/common_ident.h"
#include "esocial/core/common_payroll.h"
#include "esocial/core/common_worker.h"
#include "esocial/core/owned_collection.h"
