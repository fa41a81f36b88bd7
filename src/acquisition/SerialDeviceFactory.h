#pragma once

#include "SerialDevice.h"

#include <memory>

namespace vezha {

// The serial device this system reads with: the terminal interface on Unix, the communications
// API on Windows.
std::unique_ptr<SerialDevice> makeSerialDevice();

} // namespace vezha
