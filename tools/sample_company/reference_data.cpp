/*
 * Formats integers and dates as zero-padded text with snprintf into a 48-byte buffer.
 */
#include "reference_data.h"

#include <cstdio>

namespace sample {

std::string Pad(int v, int width) {
  char buf[48];
  std::snprintf(buf, sizeof buf, "%0*d", width, v);
  return buf;
}

std::string Date(int d, int m, int y) {
  char buf[48];
  std::snprintf(buf, sizeof buf, "%02d/%02d/%04d", d, m, y);
  return buf;
}

}  // namespace sample
