#include "engine/platform/BrowserStorage.h"

#include <emscripten.h>

#include "engine/core/Log.h"
#include "engine/platform/DataFolder.h"

namespace {

bool due = false;      // a flush is scheduled after this frame
bool running = false;  // a flush is under way
bool again = false;    // a commit came during the running flush
int done = 0;

void startFlush(void*);

}  // namespace

extern "C" EMSCRIPTEN_KEEPALIVE void sd_storage_flushed(int ok) {
    running = false;
    ++done;
    if (!ok) sd::Log::write("存档写入浏览器存储失败");
    if (again) {
        again = false;
        sd::BrowserStorage::persistSoon();
    }
}

namespace {

// clang-format off
EM_JS(void, sd_storage_flush, (), {
    FS.syncfs(false, function(err) {
        if (err) console.error("syncfs", err);
        Module.sdPersisted = (Module.sdPersisted || 0) + 1;
        _sd_storage_flushed(err ? 0 : 1);
    });
});
// clang-format on

void startFlush(void*) {
    due = false;
    if (running) {
        again = true;
        return;
    }
    running = true;
    sd_storage_flush();
}

}  // namespace

namespace sd {

void BrowserStorage::install() {
    DataFolder::setCommitListener([] { persistSoon(); });
}

void BrowserStorage::persistSoon() {
    if (due) return;
    due = true;
    emscripten_async_call(startFlush, nullptr, 0);
}

int BrowserStorage::flushesDone() { return done; }

}  // namespace sd
