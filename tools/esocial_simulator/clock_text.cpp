/*
 * Turns one system clock reading per call into local-time text: LocalNow breaks the time down with
 * localtime_r and keeps the millisecond part, and Format renders it with strftime into a 40-byte
 * buffer.
 */
#include "clock_text.h"

#include <chrono>
#include <cstdio>
#include <ctime>

namespace esim {

namespace {

struct Now {
  std::tm tm{};
  int millis = 0;
};

Now LocalNow() {
  auto now = std::chrono::system_clock::now();
  std::time_t seconds = std::chrono::system_clock::to_time_t(now);
  Now result;
  localtime_r(&seconds, &result.tm);
  // Milliseconds are the epoch count modulo 1000: a count ending in ...123 gives 123, which
  // NowDateTime shows as ".123".
  result.millis = static_cast<int>(
      std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000);
  return result;
}

std::string Format(const char* pattern, const std::tm& tm) {
  char buffer[40];
  size_t size = std::strftime(buffer, sizeof buffer, pattern, &tm);
  return std::string(buffer, size);
}

}  // namespace

std::string NowDateTime() {
  Now now = LocalNow();
  char millis[8];
  std::snprintf(millis, sizeof millis, ".%03d", now.millis);
  return Format("%Y-%m-%dT%H:%M:%S", now.tm) + millis;
}

std::string NowCompact() {
  return Format("%Y%m%d%H%M%S", LocalNow().tm);
}

std::string NowYearMonth() {
  return Format("%Y%m", LocalNow().tm);
}

}  // namespace esim
