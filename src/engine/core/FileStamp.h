#pragma once

#include <string>

namespace engine {

/// "20261225-045012", the current time in UTC, so that names of kept files sort in time order whatever
/// the time zone.
std::string UtcFileStamp();

}
