// Runs inside the game's module before main(): the saves' folder and the page's settings.
//
// The data folder (/save, given to the game as --data-dir by the page) is an IndexedDB-backed
// folder of Emscripten's file system; it is loaded from IndexedDB before main() starts, and
// the game flushes it back after every save (engine/platform/BrowserStorage.h).
// Module.sdBoardUrl, when the page sets it, becomes the game's SD_BOARD_URL setting.
Module.preRun = Module.preRun || [];
Module.preRun.push(function () {
  var dir = Module.sdDataDir || "/save";
  FS.mkdir(dir);
  FS.mount(IDBFS, {}, dir);
  addRunDependency("sd-save-folder");
  FS.syncfs(true, function (err) {
    if (err) console.error("the saves could not be read from IndexedDB:", err);
    Module.sdSavesLoaded = true;
    removeRunDependency("sd-save-folder");
  });
  if (Module.sdBoardUrl) ENV.SD_BOARD_URL = Module.sdBoardUrl;
});
