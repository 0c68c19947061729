#pragma once
// How Browser opens an address when no launcher was set: on a desktop argv ({"xdg-open", url})
// is started directly (posix_spawnp, never a shell) and reaped when it ends; in a browser the
// address opens in a new tab of the page's own browser (argv[1]).
#include <string>
#include <vector>

#include "engine/platform/Result.h"

namespace sd::detail {

Status launchSystemBrowser(const std::vector<std::string>& argv);

}  // namespace sd::detail
