#pragma once
// Regional settings. The application fixes them at start-up (dd/mm/yyyy,
// "," decimal, "." thousands); nothing is read from the operating system.

#include <string>

struct TFormatSettings {
  std::string CurrencyString = "R$";
  int CurrencyFormat = 2;  // "R$ 1"
  int NegCurrFormat = 9;   // "-R$ 1"
  char ThousandSeparator = '.';
  char DecimalSeparator = ',';
  int CurrencyDecimals = 2;
  char DateSeparator = '/';
  std::string ShortDateFormat = "dd/mm/yyyy";
  std::string LongDateFormat = "dddd, d' de 'mmmm' de 'yyyy";
  char TimeSeparator = ':';
  std::string TimeAMString;
  std::string TimePMString;
  std::string ShortTimeFormat = "hh:nn";
  std::string LongTimeFormat = "hh:nn:ss";
  int TwoDigitYearCenturyWindow = 50;
  char ListSeparator = ';';
};

// The program's current settings; set up once at start-up, read everywhere.
TFormatSettings& FormatSettings();

// A fresh copy of the settings as they were at start-up, unaffected by later
// changes to FormatSettings().
TFormatSettings StartupFormatSettings();
