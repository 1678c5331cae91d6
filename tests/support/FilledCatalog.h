#pragma once

#include "game/FishCatalog.h"

namespace pelorin::test {

// The sixteen fish as Form_Load fills them in.
inline const FishCatalog& filledCatalog() {
  static const FishCatalog catalog = [] {
    FishCatalog filled;
    filled.fill();
    return filled;
  }();
  return catalog;
}

}  // namespace pelorin::test
