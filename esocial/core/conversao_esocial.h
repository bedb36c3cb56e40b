#pragma once
// Every enumeration of the eSocial model with its conversions: the event
// types, layout versions, schemas and services (event_types.h) and the code
// enumerations of the document fields (esocial_enums.h).

#include "esocial/core/esocial_enums.h"
#include "esocial/core/event_types.h"
