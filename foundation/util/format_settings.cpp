/*
 * Holds one mutable settings object, copied on first use from default-built start-up settings that
 * stay untouched.
 */
#include "foundation/util/format_settings.h"

namespace {

const TFormatSettings kStartupSettings{};

}  // namespace

TFormatSettings& FormatSettings() {
  static TFormatSettings settings = kStartupSettings;
  return settings;
}

TFormatSettings StartupFormatSettings() {
  return kStartupSettings;
}
