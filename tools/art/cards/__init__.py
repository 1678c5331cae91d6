"""Drawing pieces of the fish card sheet: pixel masks, lettering and the sixteen catches."""
