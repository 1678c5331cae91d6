#pragma once

#include "toolkit/Picture.h"

namespace pelorin {

// The card of fish `index` cut from the card sheet, whole pixels as drawn; of
// no size while the sheet is smaller than the card's place in it.
Picture fishCardPicture(const Picture& cardSheet, int index);

// The card of a fish not caught yet, made from the card itself: its frame as
// it is, its background dimmed, the drawing one dark shape, and the lettering
// under the drawing (name, size, faces) gone, so nothing tells what it is.
// The album of every front end shows it.
Picture cardSilhouette(const Picture& card);

}  // namespace pelorin
