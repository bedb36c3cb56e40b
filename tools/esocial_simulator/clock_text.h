#pragma once
// Local clock texts in the forms the service uses.

#include <string>

namespace esim {

// "2024-05-01T10:20:30.123" (xs:dateTime, local time without zone, as the service sends)
std::string NowDateTime();
// "20240501102030" (event and totalizer Ids)
std::string NowCompact();
// "202405" (protocol numbers)
std::string NowYearMonth();

}  // namespace esim
