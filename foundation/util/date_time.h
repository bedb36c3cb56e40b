#pragma once
// TDateTime: a date-time as days since 30/12/1899 (day 0) with the time of
// day as the fraction. 0 means "unset" throughout the program.

#include <compare>
#include <cstdint>

struct TDateTime {
  double value = 0.0;

  constexpr TDateTime() = default;
  constexpr explicit TDateTime(double days) : value(days) {}

  // Builds a date (and optional time); an invalid date gives the unset value.
  static TDateTime FromDate(int year, int month, int day);
  static TDateTime FromDateTime(int year, int month, int day, int hour, int minute, int second,
                                int millisecond = 0);
  static bool IsValidDate(int year, int month, int day);
  // The local wall-clock time of the machine.
  static TDateTime Now();

  bool IsZero() const { return value == 0.0; }
  // Whole days (the date part); time of day truncated away.
  TDateTime DatePart() const;

  void DecodeDate(int& year, int& month, int& day) const;
  void DecodeTime(int& hour, int& minute, int& second, int& millisecond) const;

  friend constexpr bool operator==(TDateTime a, TDateTime b) { return a.value == b.value; }
  friend constexpr auto operator<=>(TDateTime a, TDateTime b) { return a.value <=> b.value; }
};
