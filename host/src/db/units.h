// units.h - the drawing's unit settings, read from and written to its header.
#pragma once

namespace brimlo::db {

struct DrawingUnits {
  int lunits = 2;
  int luprec = 4;
  int aunits = 0;
  int auprec = 0;
  bool operator==(const DrawingUnits&) const = default;
};

}  // namespace brimlo::db
