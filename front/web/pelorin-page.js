// The page's side of the controls and the frame, which the C++ calls. Each
// hands on to the page's own object, `Module.page` (front/web/site/pelorin.mjs).
mergeInto(LibraryManager.library, {
  pelorin_page_caption: function (utf8) {
    Module.page.caption(UTF8ToString(utf8));
  },
  pelorin_page_control_shown: function (control, shown) {
    Module.page.controlShown(control, shown !== 0);
  },
  pelorin_page_list_clear: function () {
    Module.page.listClear();
  },
  pelorin_page_list_add: function (utf8) {
    Module.page.listAdd(UTF8ToString(utf8));
  },
  pelorin_page_play_sound: function () {
    Module.page.playSound();
  },
  pelorin_page_catch_written: function (fishIndex) {
    Module.page.catchWritten(fishIndex);
  },
  // Rows of 152 pixels of 0xAARRGGBB, little-endian: B, G, R, A in memory.
  pelorin_page_blit: function (pixels, x, y, width, height) {
    Module.page.blit(HEAPU8, pixels, x, y, width, height);
  },
});
