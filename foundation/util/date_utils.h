#pragma once
// Date-time formatting by mask and the compact date-time form.

#include <string>
#include <string_view>

#include "foundation/util/date_time.h"
#include "foundation/util/format_settings.h"

// Mask specifiers (letter case ignored): d dd ddd dddd, m mm mmm mmmm (minutes
// when right after an hour), yy yyyy, h hh, n nn, s ss, z zzz, "/" (date
// separator), ":" (time separator), text in single or double quotes copied
// as it is; any other character is copied.
std::string FormatDateTimeWith(std::string_view mask, TDateTime value,
                               const TFormatSettings& settings);

// An empty mask means "DD/MM/YYYY hh:nn:ss"; formats under the start-up
// settings with "/" and ":" as separators.
std::string FormatDateTimeMask(TDateTime value, std::string_view mask = {});
// An empty mask means "DD/MM/YYYY"; the time of day is truncated away.
std::string FormatDateMask(TDateTime value, std::string_view mask = {});

// "yyyymmddhhnnss" (trimmed; each part 0 when not a number) to a date-time;
// 0 when the parts do not form a valid date-time.
TDateTime CompactDateTimeToDateTime(std::string_view text);

// The runtime's default date-time text: the short date, and the long time
// when the value has a time of day.
std::string DateTimeToText(TDateTime value, const TFormatSettings& settings);
// Reads "dd/mm/yyyy" with an optional "hh:nn[:ss]"; false when it is not a
// valid date-time in that form.
bool TryTextToDateTime(std::string_view text, TDateTime& value);
