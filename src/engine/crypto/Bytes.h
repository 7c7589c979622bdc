#pragma once

#include <cstdint>
#include <vector>

namespace engine {

/// Raw octets, as the crypto helpers take and give them.
using Bytes = std::vector<std::uint8_t>;

}
