#pragma once
// The platform seam: everything the system needs from the machine, each
// behind a small interface with a production form and a test form.
#include "common/clock.h"
#include "common/display.h"
#include "common/file_system.h"
#include "common/keyboard.h"
#include "common/printer.h"

namespace rentora {

struct Platform {
  Display& display;
  Keyboard& keyboard;
  Pauses& pauses;
  Clock& clock;
  FileSystem& files;
  PrinterPort& printer;
};

}  // namespace rentora
